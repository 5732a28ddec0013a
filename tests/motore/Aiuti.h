// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once
// What the engine's tests share: positions from digit strings and an exhaustive score.

#include "motore/Posizione.h"

#include <QString>
#include <QtGlobal>

#include <random>
#include <unordered_map>

// The position after the columns of the string ("1" the leftmost).
template<int W, int H> motore::Posizione<W, H> daCifre(const QString &cifre)
{
    motore::Posizione<W, H> p;
    for (QChar c : cifre) {
        const int colonna = c.digitValue() - 1;
        Q_ASSERT(p.puoGiocare(colonna) && !p.vinta());
        p.gioca(colonna);
    }
    return p;
}

// The score by looking at every line of play, no pruning; for small trees only.
template<int W, int H> int esaustivo(const motore::Posizione<W, H> &p, std::unordered_map<uint64_t, int> &visti)
{
    if (const auto v = visti.find(p.chiave()); v != visti.end())
        return v->second;
    int meglio = -1000;
    bool mossa = false;
    for (int c = 0; c < W; ++c) {
        if (!p.puoGiocare(c))
            continue;
        mossa = true;
        auto q = p;
        q.gioca(c);
        meglio = std::max(meglio, q.vinta() ? (W * H + 1 - p.mosse()) / 2 : -esaustivo(q, visti));
    }
    if (!mossa)
        meglio = 0;
    visti.emplace(p.chiave(), meglio);
    return meglio;
}

// A random position with this many empty cells that nobody has won yet.
template<int W, int H> motore::Posizione<W, H> casuale(int vuote, std::mt19937 &caso)
{
    for (;;) {
        motore::Posizione<W, H> p;
        while (p.mosse() < W * H - vuote) {
            const int c = static_cast<int>(caso() % W);
            if (!p.puoGiocare(c))
                continue;
            p.gioca(c);
            if (p.vinta())
                break;
        }
        if (!p.vinta())
            return p;
    }
}
