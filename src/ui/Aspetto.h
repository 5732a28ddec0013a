#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The look shared by the windows: free fonts standing in for the classic ones, and the
// colours of the chat boxes and labels.
class QRect;

namespace Aspetto {
// A plain-text label (peer text must never render as markup), named for tests and screen readers.
QLabel *etichetta(QWidget *genitore, const char *nome, const QString &testo, const QRect &dove);
QFont sansSerif(qreal punti, bool grassetto = false);
// Background colour (transparent: none), text colour and a one-pixel border of a label.
void colora(QLabel *l, const QColor &sfondo, const QColor &testo = Qt::black, bool bordo = false);
void trascrizione(QPlainTextEdit *box);
// A warning that does not block: shown as soon as the event loop runs, gone when dismissed.
void avviso(QWidget *genitore, const QString &nome, const QString &testo);
void rigaChat(QLineEdit *riga);
} // namespace Aspetto
