// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QRect>
#include <QtMath>

// Layout is designed in twips; 15 twips make one pixel at 96 dpi and Qt scales pixels
// for the screen.
constexpr int tw(int twips) { return (twips + 7) / 15; }
constexpr QRect twRect(int sinistra, int alto, int larghezza, int altezza)
{
    return QRect(tw(sinistra), tw(alto), tw(larghezza), tw(altezza));
}
