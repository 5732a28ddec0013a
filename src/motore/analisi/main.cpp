// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// zelto4-analisi: scores of positions read one a line from standard input.
//
//   zelto4-analisi [--colonne 9|7] [--tabella BIT] [--secondi S] [--nodi N] [--tutte] [--debole]
//
// A line is the columns played from the empty board, 1 the leftmost. For each line it prints
// "<position> <score> <best column> <nodes> <microseconds>": the score for the side to move
// (positive: it wins, (cells + 1 - moves) / 2 for a win with its next stone, less for a later
// one; 0 a draw; negative a loss), the best column (1 the leftmost, 0 when the board is full),
// and the nodes and processor time spent on the line. A score with "~" is a guess: the position
// was not solved within the bounds (--secondi of processor time, 10 by default, and --nodi), and
// the column is the playing search's. --tutte adds the score of every column ("-" for a full
// one); --debole gives 1, 0 or -1 (win, draw, loss) and is faster. A line that is no position
// (empty, a digit past the board, a full column, a move after a win, a position already won)
// prints "<position> invalid". The tables are kept from line to line.

#include "Analista.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

namespace {

constexpr const char *Uso = "usage: zelto4-analisi [--colonne 9|7] [--tabella BIT] [--secondi S] [--nodi N] "
                            "[--tutte] [--debole]  (positions on standard input)\n";

[[noreturn]] void esci(const std::string &perche)
{
    std::fprintf(stderr, "zelto4-analisi: %s\n%s", perche.c_str(), Uso);
    std::exit(2);
}

uint64_t intero(const char *opzione, const char *testo, uint64_t minimo, uint64_t massimo)
{
    char *fine = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(testo, &fine, 10);
    if (!(*testo >= '0' && *testo <= '9') || *fine || errno || v < minimo || v > massimo)
        esci(std::string(opzione) + " takes a whole number from " + std::to_string(minimo) + " to "
             + std::to_string(massimo) + ", not \"" + testo + "\"");
    return v;
}

double secondi(const char *testo)
{
    char *fine = nullptr;
    const double v = std::strtod(testo, &fine);
    if (!(*testo >= '0' && *testo <= '9') || *fine || !std::isfinite(v) || v > 1e6)
        esci(std::string("--secondi takes a number of seconds from 0 to 1000000, not \"") + testo + "\"");
    return v;
}

template<int W, int H> int analizza(const analisi::Opzioni &o)
{
    analisi::Analista<W, H> analista(o);
    std::string riga;
    while (std::getline(std::cin, riga))
        std::cout << analista.riga(riga) << std::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int colonne = 9;
    analisi::Opzioni o;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        const bool valore = i + 1 < argc;
        if (!std::strcmp(a, "--tutte"))
            o.tutte = true;
        else if (!std::strcmp(a, "--debole"))
            o.debole = true;
        else if (!std::strcmp(a, "--colonne") || !std::strcmp(a, "--tabella") || !std::strcmp(a, "--secondi")
                 || !std::strcmp(a, "--nodi")) {
            if (!valore)
                esci(std::string(a) + " needs a value");
            const char *v = argv[++i];
            if (!std::strcmp(a, "--colonne")) {
                colonne = static_cast<int>(intero(a, v, 7, 9));
                if (colonne == 8)
                    esci("--colonne takes 7 or 9, not 8");
            } else if (!std::strcmp(a, "--tabella")) {
                o.bitTabella =
                    static_cast<int>(intero(a, v, motore::TabellaEsatta::BitMin, motore::TabellaEsatta::BitMax));
            } else if (!std::strcmp(a, "--secondi")) {
                o.secondi = secondi(v);
            } else {
                o.nodi = intero(a, v, 0, 1'000'000'000'000'000);
            }
        } else {
            esci(std::string("unknown option ") + a);
        }
    }
    std::ios::sync_with_stdio(false);
    try {
        return colonne == 9 ? analizza<9, 6>(o) : analizza<7, 6>(o);
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "zelto4-analisi: not enough memory for the tables (--tabella %d asks for %llu MiB)\n",
                     o.bitTabella, (1ull << o.bitTabella) * 8 >> 20);
        return 1;
    }
}
