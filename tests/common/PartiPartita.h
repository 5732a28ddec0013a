// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "game/Cronometro.h"
#include "game/Lampeggio.h"
#include "game/Partita.h"

#include <QtGlobal>

// The game's parts, its children: the tests drive their timers through the tick slots and watch
// whether they run.
inline Cronometro &cronometro(const Partita &p)
{
    auto *c = p.findChild<Cronometro *>();
    if (!c)
        qFatal("The game has no clock");
    return *c;
}

inline Lampeggio &lampeggio(const Partita &p)
{
    auto *l = p.findChild<Lampeggio *>();
    if (!l)
        qFatal("The game has no blink");
    return *l;
}
