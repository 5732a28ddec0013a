// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/Posti.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Posti {
bool ripristina(QWidget *finestra, const QByteArray &geometria)
{
    if (geometria.isEmpty() || !finestra->restoreGeometry(geometria))
        return false;
    if (finestra->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return true;
    const QRect g = finestra->geometry();
    const QList<QScreen *> schermi = QGuiApplication::screens();
    if (std::any_of(schermi.begin(), schermi.end(), [&](QScreen *s) { return s->availableGeometry().contains(g); }))
        return true;
    // Its screen is gone, or it reaches past every screen: on the primary one, whole, as near to
    // where it was as that allows.
    const QScreen *primo = QGuiApplication::primaryScreen();
    if (!primo)
        return true;
    const QRect a = primo->availableGeometry();
    const QSize d = g.size().boundedTo(a.size()).expandedTo(finestra->minimumSize());
    finestra->setGeometry(QRect(QPoint(std::clamp(g.left(), a.left(), std::max(a.left(), a.right() + 1 - d.width())),
                                       std::clamp(g.top(), a.top(), std::max(a.top(), a.bottom() + 1 - d.height()))),
                                d));
    return true;
}
} // namespace Posti
