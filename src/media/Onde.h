// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QString>

namespace Onde {
// Inline, so the player module finds the sounds carried by the program without linking the
// room that carries them.
inline QString wave(int id) { return QStringLiteral(":/wave%1.wav").arg(id); }
} // namespace Onde
