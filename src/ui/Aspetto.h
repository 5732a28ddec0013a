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
// Background colour, border and text colour of a label, as one style sheet.
void colora(QWidget *w, const QColor &sfondo, const QColor &testo = Qt::black, bool bordo = false);
void trascrizione(QPlainTextEdit *box);
// A warning that does not block: shown as soon as the event loop runs, gone when dismissed.
void avviso(QWidget *genitore, const QString &nome, const QString &testo);
void rigaChat(QLineEdit *riga);
} // namespace Aspetto
