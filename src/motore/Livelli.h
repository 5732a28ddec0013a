// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <cstdint>

namespace motore {

enum class Livello { Principiante, Facile, Medio, Forte, Fortissimo };
inline constexpr int NumeroLivelli = 5;

// A level is one engine with a budget and a rule.
struct Regola {
    int profondita = 64;       // most plies of the playing search
    uint64_t nodi = 0;         // nodes of the playing search per move, 0: no limit
    int millisecondi = 0;      // processor time per move, 0: no limit
    int rumore = 0;            // a random amount up to this is added to each move's score
    int sbaglioPerMille = 0;   // chance of a move picked at random (never instead of a win or a block)
    bool evitaTrappole = true; // never plays right under a cell where the opponent would win
    int vuoteEsatte = 0;       // solves exactly from this many empty cells down...
    uint64_t nodiEsatti = 0;   // ...within this many nodes (0: no limit), then searches as usual
    int vuoteDeboli = 0;       // from this many down, when the exact score is out of reach: win, draw or loss
    int quotaEsatta = 50;      // the share of the time per move, in percent, for solving
    bool riduzioni = false;    // late quiet moves are searched one ply shallower first
    bool fasi = false;         // the evaluation weighs the opening with weights of its own
    bool libro = false;        // plays the opening book's move where it has one
};

Regola regola(Livello livello);

// The level's name: linguaggio 0 Italian, 1 English. Plain ASCII.
const char *nomeLivello(Livello livello, int linguaggio);

// The level with this number (0 the weakest), clamped into the range.
Livello livelloDaNumero(int numero);

} // namespace motore
