// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QByteArray>

class QWidget;

// The place and size of a window from one run to the next, as QWidget::saveGeometry keeps them.
namespace Posti {
// Puts a window not yet shown back where the value says, on the screen it was on when that is
// still there, else on the primary screen. False for a value that is no window's place (empty,
// damaged, cut short, of another format), which leaves the window as it was.
bool ripristina(QWidget *finestra, const QByteArray &geometria);
// Once shown, with its frame: a window reaching past every screen comes wholly onto the primary
// one, as near to where it was as that allows.
void tuttaVisibile(QWidget *finestra);
} // namespace Posti
