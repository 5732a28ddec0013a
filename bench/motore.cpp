// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The engine: how fast the exact solver ends positions with few empty cells, and how many
// nodes per second the solver and the playing search visit, on 9 x 6 and on 7 x 6.
//
// Positions come from games of the Medio level against itself (fixed seeds), taken where the
// given number of cells is still empty and nobody has won; each iteration solves all of them
// with a table just emptied. us_per_posizione is the mean time of one; nodi_al_secondo counts
// the nodes of the timed part.

#include "motore/Motore.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace motore;

template<int W> std::vector<Posizione<W, 6>> posizioni(int vuote, size_t quante)
{
    std::vector<Posizione<W, 6>> fuori;
    Motore<W, 6> m(21, 16);
    std::mt19937_64 caso(12345 + static_cast<uint64_t>(vuote));
    const Regola r = regola(Livello::Medio);
    while (fuori.size() < quante) {
        Posizione<W, 6> p;
        p.gioca(static_cast<int>(caso() % W));
        while (!p.vinta() && W * 6 - p.mosse() > vuote)
            p.gioca(m.scegli(p, r, caso).colonna);
        if (!p.vinta() && W * 6 - p.mosse() == vuote)
            fuori.push_back(p);
    }
    return fuori;
}

template<int W> void Risolvi(benchmark::State &stato)
{
    const auto tutte = posizioni<W>(static_cast<int>(stato.range(0)), 40);
    Risolutore<W, 6> r(21);
    uint64_t nodi = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        r.azzera();
        const uint64_t prima = r.nodi();
        stato.ResumeTiming();
        for (const auto &p : tutte)
            benchmark::DoNotOptimize(r.risolvi(p, Limiti{}));
        nodi += r.nodi() - prima;
    }
    const double quante = static_cast<double>(stato.iterations()) * static_cast<double>(tutte.size());
    stato.counters["us_per_posizione"] =
        benchmark::Counter(quante * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stato.counters["nodi_al_secondo"] = benchmark::Counter(static_cast<double>(nodi), benchmark::Counter::kIsRate);
    stato.counters["nodi_per_posizione"] = static_cast<double>(nodi) / quante;
}

// One move of the Forte level (a node budget) from the middle of a game: the playing search's speed.
template<int W> void Mossa(benchmark::State &stato)
{
    const auto tutte = posizioni<W>(static_cast<int>(stato.range(0)), 10);
    Motore<W, 6> m;
    std::mt19937_64 caso(1);
    Regola r = regola(Livello::Forte);
    r.vuoteEsatte = 0;
    uint64_t nodi = 0;
    size_t i = 0;
    for (auto _ : stato)
        nodi += m.scegli(tutte[i++ % tutte.size()], r, caso).nodi;
    stato.counters["nodi_al_secondo"] = benchmark::Counter(static_cast<double>(nodi), benchmark::Counter::kIsRate);
    stato.counters["tabelle_mib"] = static_cast<double>(m.byteTabelle()) / (1 << 20);
}

} // namespace

BENCHMARK_TEMPLATE(Risolvi, 9)->Name("Risolvi/9x6")->Arg(10)->Arg(14)->Arg(18)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Risolvi, 7)->Name("Risolvi/7x6")->Arg(10)->Arg(14)->Arg(18)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Mossa, 9)->Name("Mossa/9x6")->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Mossa, 7)->Name("Mossa/7x6")->Arg(30)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
