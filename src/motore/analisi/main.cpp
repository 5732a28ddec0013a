// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// zelto4-analisi: exact scores of positions read one a line from standard input.
//
//   zelto4-analisi [--colonne 9|7] [--tabella BIT]
//
// A line is the columns played from the empty board, 1 the leftmost. For each line it prints
// "<position> <score> <best column> <nodes> <microseconds>": the score for the side to move
// (positive: it wins, (cells + 1 - moves) / 2 for a win with its next stone, less for a later
// one; 0 a draw; negative a loss), the best column (1 the leftmost, 0 when the board is full),
// and the nodes and time the solver spent on the line. A line that is no position (a digit past
// the board, a full column, a move after a win, a position already won) prints
// "<position> invalid". The table of proven scores is kept from line to line.

#include "motore/Risolutore.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

std::string pulita(const std::string &riga)
{
    const auto inizio = riga.find_first_not_of(" \t\r");
    if (inizio == std::string::npos)
        return {};
    return riga.substr(inizio, riga.find_last_not_of(" \t\r") - inizio + 1);
}

template<int W, int H> int analizza(int bitTabella)
{
    using P = motore::Posizione<W, H>;
    motore::Risolutore<W, H> risolutore(bitTabella);
    std::string riga;
    while (std::getline(std::cin, riga)) {
        const std::string mosse = pulita(riga);
        P p;
        bool valida = mosse.size() <= static_cast<size_t>(P::Celle);
        for (size_t i = 0; valida && i < mosse.size(); ++i) {
            const int c = mosse[i] - '1';
            valida = mosse[i] >= '1' && mosse[i] <= '9' && p.puoGiocare(c) && !p.vinta();
            if (valida)
                p.gioca(c);
        }
        if (!valida || p.vinta()) {
            std::cout << mosse << " invalid" << std::endl;
            continue;
        }
        const auto inizio = std::chrono::steady_clock::now();
        const uint64_t nodi = risolutore.nodi();
        const auto a = risolutore.analizza(p, motore::Limiti{});
        const auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inizio);
        std::cout << mosse << ' ' << a->punteggio << ' ' << a->colonna + 1 << ' ' << risolutore.nodi() - nodi << ' '
                  << us.count() << std::endl;
    }
    return 0;
}

int uso()
{
    std::fputs("usage: zelto4-analisi [--colonne 9|7] [--tabella BIT]  (positions on standard input)\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int colonne = 9;
    int bit = 25; // 256 MiB of proven bounds
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--colonne") && i + 1 < argc)
            colonne = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--tabella") && i + 1 < argc)
            bit = std::atoi(argv[++i]);
        else
            return uso();
    }
    std::ios::sync_with_stdio(false);
    if (colonne == 9)
        return analizza<9, 6>(bit);
    if (colonne == 7)
        return analizza<7, 6>(bit);
    return uso();
}
