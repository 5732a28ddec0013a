// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/PulsanteGrafico.h"
#include "ui/StartWin.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPlainTextEdit>

// The main window's controls, found by their names as the tests and a screen reader know them.
template<class T> T *controllo(const StartWin *w, const QString &nome) { return w ? w->findChild<T *>(nome) : nullptr; }
inline QAction *azione(const StartWin *w, const char *nome) { return controllo<QAction>(w, QLatin1String(nome)); }
inline QMenu *menu(const StartWin *w, const char *nome) { return controllo<QMenu>(w, QLatin1String(nome)); }
inline QLabel *etichetta(const StartWin *w, const char *nome) { return controllo<QLabel>(w, QLatin1String(nome)); }
inline QFrame *pannello(const StartWin *w, const char *nome) { return controllo<QFrame>(w, QLatin1String(nome)); }
inline PulsanteGrafico *pulsante(const StartWin *w, const char *nome)
{
    return controllo<PulsanteGrafico>(w, QLatin1String(nome));
}
// The image of a board cell, 0..53.
inline QLabel *cella(const StartWin *w, int k) { return controllo<QLabel>(w, QStringLiteral("img%1").arg(k)); }
// The button above a column, 0..8.
inline PulsanteGrafico *colonna(const StartWin *w, int k)
{
    return controllo<PulsanteGrafico>(w, QStringLiteral("cmdBall%1").arg(k));
}
inline QList<PulsanteGrafico *> colonne(const StartWin *w)
{
    QList<PulsanteGrafico *> l;
    for (int k = 0; k < 9; ++k)
        l << colonna(w, k);
    return l;
}
// The chat strip under the board (the separate chat window has boxes of the same names).
inline QPlainTextEdit *trascrizioneStriscia(const StartWin *w)
{
    return w ? w->centralWidget()->findChild<QPlainTextEdit *>(QStringLiteral("txtChat"), Qt::FindDirectChildrenOnly)
             : nullptr;
}
inline QLineEdit *rigaStriscia(const StartWin *w)
{
    return w ? w->centralWidget()->findChild<QLineEdit *>(QStringLiteral("txtChatInput"), Qt::FindDirectChildrenOnly)
             : nullptr;
}
