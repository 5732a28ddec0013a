// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QByteArray>

class QWidget;

// The place and size of a window from one run to the next, as QWidget::saveGeometry keeps them.
namespace Posti {
// Puts a window not yet shown back where the value says, wholly on a screen: on the one it was
// on when that is still there, else on the primary screen. False for a value that is no
// window's place (empty, damaged, another program's), which leaves the window as it was.
bool ripristina(QWidget *finestra, const QByteArray &geometria);
} // namespace Posti
