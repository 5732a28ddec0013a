// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "motore/Livelli.h"

namespace motore {

Regola regola(Livello livello)
{
    Regola r;
    switch (livello) {
    case Livello::Principiante:
        // Sees two plies, weighs them loosely, and now and then plays without looking.
        r.profondita = 2;
        r.rumore = 700;
        r.sbaglioPerMille = 250;
        r.evitaTrappole = false;
        break;
    case Livello::Facile:
        r.profondita = 4;
        r.rumore = 250;
        r.sbaglioPerMille = 60;
        break;
    case Livello::Medio:
        r.profondita = 8;
        r.rumore = 60;
        r.vuoteEsatte = 12;
        r.nodiEsatti = 200'000;
        break;
    case Livello::Forte:
        r.nodi = 400'000;
        r.riduzioni = true;
        r.vuoteEsatte = 28;
        r.nodiEsatti = 1'500'000;
        break;
    case Livello::Fortissimo:
        // A second per move. Near the end the exact score; before, whether the game is won,
        // drawn or lost, which takes a fraction of the work and is all a move needs to keep.
        r.millisecondi = 1000;
        r.vuoteEsatte = 24;
        r.vuoteDeboli = 40;
        r.quotaEsatta = 60;
        r.riduzioni = true;
        r.fasi = true;
        r.libro = true;
        break;
    }
    return r;
}

const char *nomeLivello(Livello livello, int linguaggio)
{
    static constexpr const char *nomi[NumeroLivelli][2] = {
        {"Principiante", "Beginner"}, {"Facile", "Easy"},          {"Medio", "Medium"},
        {"Forte", "Strong"},          {"Fortissimo", "Strongest"},
    };
    return nomi[static_cast<int>(livello)][linguaggio == 1 ? 1 : 0];
}

Livello livelloDaNumero(int numero)
{
    if (numero < 0)
        numero = 0;
    if (numero >= NumeroLivelli)
        numero = NumeroLivelli - 1;
    return static_cast<Livello>(numero);
}

} // namespace motore
