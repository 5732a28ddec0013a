// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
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
// Its narrower face, for texts the regular one makes too wide.
QFont sansSerifStretto(qreal punti, bool grassetto = false);
// Gives the labels and buttons one font, the largest that lets each of their texts fit: their
// own, else a quarter point smaller at a time, at each size their own face before the narrower.
void adatta(const QList<QWidget *> &controlli);
// The system's fixed-pitch font at `punti`, spaced to `passo` pixels a character.
QFont fisso(qreal punti, qreal passo);
// Background colour (transparent: none), text colour and a one-pixel border of a label.
void colora(QLabel *l, const QColor &sfondo, const QColor &testo = Qt::black, bool bordo = false);
// The contrast of two colours as WCAG measures it: 1 (none) to 21 (black on white).
qreal contrasto(const QColor &a, const QColor &b);
// A coloured text on whatever background the colour scheme gives: the colour, made lighter or
// darker as little as it takes to be read (4.5:1).
void testoColorato(QWidget *w, const QColor &colore);
void trascrizione(QPlainTextEdit *box);
// A warning that does not block: shown as soon as the event loop runs, gone when dismissed.
void avviso(QWidget *genitore, const QString &nome, const QString &testo);
void rigaChat(QLineEdit *riga);
} // namespace Aspetto
