#pragma once

#include "game/Cronometro.h"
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
