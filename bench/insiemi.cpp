// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Makes a set of positions for measuring the exact solver: random legal games stopped after a
// number of moves, kept when nobody has won, the side to move cannot win at once, and solving
// the position alone (table just emptied, 2^22 entries) takes a number of nodes in the range.
// Prints "<moves> <score>" a line, the moves as columns from 1.
//
//   zelto4_insiemi --colonne 7|9 --mosse MIN-MAX --nodi MIN-MAX --quante N [--seme S]
//
// The sets in bench/insiemi/ were made with it; bench/insiemi/genera has the commands.

#include "motore/Risolutore.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

bool intervallo(const char *testo, uint64_t &da, uint64_t &a)
{
    char *fine = nullptr;
    da = std::strtoull(testo, &fine, 10);
    if (*fine != '-')
        return false;
    a = std::strtoull(fine + 1, &fine, 10);
    return !*fine && da <= a;
}

template<int W, int H>
int genera(uint64_t mosseMin, uint64_t mosseMax, uint64_t nodiMin, uint64_t nodiMax, int quante, uint64_t seme)
{
    using P = motore::Posizione<W, H>;
    std::mt19937_64 caso(seme);
    motore::Risolutore<W, H> risolutore(22);
    int fatte = 0;
    uint64_t provate = 0;
    while (fatte < quante) {
        ++provate;
        const int n = static_cast<int>(mosseMin + caso() % (mosseMax - mosseMin + 1));
        P p;
        std::string mosse;
        while (p.mosse() < n && !p.vinta()) {
            const int c = static_cast<int>(caso() % W);
            if (!p.puoGiocare(c))
                continue;
            p.gioca(c);
            mosse += char('1' + c);
        }
        if (p.vinta() || p.mosse() >= P::Celle || p.vinceSubito())
            continue;
        risolutore.azzera();
        const uint64_t prima = risolutore.nodi();
        motore::Limiti limiti;
        limiti.nodi = prima + nodiMax;
        const auto v = risolutore.risolvi(p, limiti);
        const uint64_t nodi = risolutore.nodi() - prima;
        if (!v || nodi < nodiMin)
            continue;
        std::printf("%s %d\n", mosse.c_str(), *v);
        std::fflush(stdout);
        ++fatte;
    }
    std::fprintf(stderr, "%d kept of %llu tried\n", fatte, static_cast<unsigned long long>(provate));
    return 0;
}

int uso()
{
    std::fputs("usage: zelto4_insiemi --colonne 7|9 --mosse MIN-MAX --nodi MIN-MAX --quante N [--seme S]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int colonne = 0, quante = 0;
    uint64_t mosseMin = 0, mosseMax = 0, nodiMin = 0, nodiMax = 0, seme = 1;
    bool mosse = false, nodi = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string o = argv[i];
        if (o == "--colonne")
            colonne = std::atoi(argv[i + 1]);
        else if (o == "--mosse")
            mosse = intervallo(argv[i + 1], mosseMin, mosseMax);
        else if (o == "--nodi")
            nodi = intervallo(argv[i + 1], nodiMin, nodiMax);
        else if (o == "--quante")
            quante = std::atoi(argv[i + 1]);
        else if (o == "--seme")
            seme = std::strtoull(argv[i + 1], nullptr, 10);
        else
            return uso();
    }
    if (!mosse || !nodi || quante <= 0 || argc % 2 == 0)
        return uso();
    if (colonne == 7 && mosseMax < 42)
        return genera<7, 6>(mosseMin, mosseMax, nodiMin, nodiMax, quante, seme);
    if (colonne == 9 && mosseMax < 54)
        return genera<9, 6>(mosseMin, mosseMax, nodiMin, nodiMax, quante, seme);
    return uso();
}
