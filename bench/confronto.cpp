// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Two sets of evaluation weights against each other at the same node budget per move, on 9 x 6:
// each pair of games opens with the same random moves, once with each side first. Prints the
// first set's wins, draws and losses.
//
//   zelto4_confronto --a W1,W2,... [--b W1,W2,...] [--partite 200] [--nodi 50000] [--aperte 2]
//                    [--seme 1] [--fili 2] [--riduzioni 1,1] [--inizio-a W1,...] [--inizio-b W1,...]
//
// A missing set is the weights in use. --inizio-a and --inizio-b give a side weights of its own for
// the opening, blended into its set as the board fills.

#include "motore/Motore.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using P = motore::Posizione<9, 6>;

bool leggiPesi(const std::string &testo, motore::Pesi &pesi)
{
    std::stringstream ss(testo);
    size_t k = 0;
    for (std::string x; std::getline(ss, x, ',');) {
        if (k == pesi.size())
            return false;
        pesi[k++] = std::atoi(x.c_str());
    }
    return k == pesi.size();
}

// 1 when a wins, 0 for a draw, -1 when b wins.
int partita(motore::Motore<9, 6> &a, motore::Motore<9, 6> &b, const motore::Regola &ra, const motore::Regola &rb,
            const std::vector<int> &apertura, bool aPrimo, std::mt19937_64 &caso)
{
    P p;
    for (int c : apertura)
        p.gioca(c);
    while (p.mosse() < P::Celle) {
        const bool toccaA = ((p.mosse() % 2) == 0) == aPrimo;
        const int c = (toccaA ? a : b).scegli(p, toccaA ? ra : rb, caso).colonna;
        p.gioca(c);
        if (p.vinta())
            return toccaA ? 1 : -1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    motore::Pesi pa = motore::PesiTarati, pb = motore::PesiTarati;
    motore::Pesi ia = motore::PesiInizio, ib = motore::PesiInizio;
    bool fasiA = false, fasiB = false;
    int partite = 200, aperte = 2, fili = 2;
    uint64_t seme = 1;
    motore::Regola r;
    r.nodi = 50'000;
    int riduzioniA = 1, riduzioniB = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string o = argv[i], v = argv[i + 1];
        bool ok = true;
        if (o == "--a")
            ok = leggiPesi(v, pa);
        else if (o == "--b")
            ok = leggiPesi(v, pb);
        else if (o == "--inizio-a")
            ok = fasiA = leggiPesi(v, ia);
        else if (o == "--inizio-b")
            ok = fasiB = leggiPesi(v, ib);
        else if (o == "--partite")
            partite = std::atoi(v.c_str());
        else if (o == "--nodi")
            r.nodi = std::strtoull(v.c_str(), nullptr, 10);
        else if (o == "--aperte")
            aperte = std::atoi(v.c_str());
        else if (o == "--seme")
            seme = std::strtoull(v.c_str(), nullptr, 10);
        else if (o == "--riduzioni")
            ok = std::sscanf(v.c_str(), "%d,%d", &riduzioniA, &riduzioniB) == 2;
        else if (o == "--fili")
            fili = std::max(1, std::atoi(v.c_str()));
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "bad option %s %s (weights: %zu numbers)\n", o.c_str(), v.c_str(), pa.size());
            return 2;
        }
    }
    std::atomic<int> prossima{0}, vinte{0}, patte{0}, perse{0};
    std::vector<std::thread> lavoratori;
    for (int f = 0; f < fili; ++f)
        lavoratori.emplace_back([&] {
            motore::Motore<9, 6> a(21, 18, pa, ia), b(21, 18, pb, ib);
            for (int coppia; (coppia = prossima++) < partite / 2;) {
                std::mt19937_64 caso(seme * 1'000'003 + static_cast<uint64_t>(coppia));
                std::vector<int> apertura;
                P p;
                while (static_cast<int>(apertura.size()) < aperte) {
                    const int c = static_cast<int>(caso() % 9);
                    p.gioca(c);
                    apertura.push_back(c);
                }
                motore::Regola ra = r, rb = r;
                ra.riduzioni = riduzioniA;
                rb.riduzioni = riduzioniB;
                ra.fasi = fasiA;
                rb.fasi = fasiB;
                for (bool aPrimo : {true, false}) {
                    const int e = partita(a, b, ra, rb, apertura, aPrimo, caso);
                    (e > 0 ? vinte : e < 0 ? perse : patte)++;
                }
            }
        });
    for (auto &t : lavoratori)
        t.join();
    std::printf("%d wins, %d draws, %d losses (%.1f%%)\n", vinte.load(), patte.load(), perse.load(),
                100.0 * (vinte + 0.5 * patte) / std::max(1, vinte + patte + perse));
    return 0;
}
