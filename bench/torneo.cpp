// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The levels against each other: each level against the one below it, and the strongest
// against a plain 4-ply search, on 9 x 6 (or 7 x 6 with --colonne 7). Between levels every pair
// of games opens with the same two random moves, once with each player moving first; against
// the 4-ply search the games start from the empty board, that search picking at random between
// moves it scores the same. Prints a Markdown table.
//
//   zelto4_torneo [--partite 100] [--colonne 9|7] [--fili 1] [--seme 1] [--incontri 0,1,2,3,4]
//                 [--tempo-altrui MS]
//
// --tempo-altrui: after each of its moves, a level with a time budget thinks on for this many
// milliseconds of processor time about the position the other is to move in, as a program that
// pondered would while a person thinks. Its table keeps what it found for the next move.
//
// Incontri: 0-3 a level against the one below (Facile-Principiante ... Fortissimo-Forte),
// 4 Fortissimo against four plies.

#include "motore/Motore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Orologio = std::chrono::steady_clock;

struct Giocatore {
    std::string nome;
    motore::Regola regola;
};

struct Esito {
    std::string a, b;
    int vinte = 0, patte = 0, perse = 0;             // for a
    int vinteDaPrimo = 0, perseDaPrimo = 0;          // a's, when a moved first
    double msA = 0, msB = 0, msMaxA = 0, msMaxB = 0; // per move
    int mosseA = 0, mosseB = 0;
    int partite = 0;
};

template<int W, int H>
Esito incontro(const Giocatore &a, const Giocatore &b, int partite, uint64_t seme, int aperte, int tempoAltrui)
{
    using P = motore::Posizione<W, H>;
    motore::Motore<W, H> motoreA, motoreB;
    std::mt19937_64 caso(seme);
    Esito e;
    e.a = a.nome;
    e.b = b.nome;
    e.partite = partite;
    std::vector<int> apertura(static_cast<size_t>(aperte));
    for (int g = 0; g < partite; ++g) {
        if (g % 2 == 0)
            for (int &m : apertura)
                m = static_cast<int>(caso() % W);
        const bool aPrimo = g % 2 == 0;
        P p;
        std::string mosse;
        for (int m : apertura) {
            p.gioca(m);
            mosse += char('1' + m);
        }
        int vincitore = -1; // 0 a, 1 b
        while (p.mosse() < P::Celle) {
            // After an even number of opening moves the first player is to move.
            const bool tocca_a = ((p.mosse() % 2) == 0) == aPrimo;
            auto &m = tocca_a ? motoreA : motoreB;
            const auto t0 = Orologio::now();
            const auto s = m.scegli(p, (tocca_a ? a : b).regola, caso);
            const double ms = std::chrono::duration<double, std::milli>(Orologio::now() - t0).count();
            (tocca_a ? e.msA : e.msB) += ms;
            double &massimo = tocca_a ? e.msMaxA : e.msMaxB;
            massimo = std::max(massimo, ms);
            ++(tocca_a ? e.mosseA : e.mosseB);
            if (!p.puoGiocare(s.colonna)) {
                std::fprintf(stderr, "%s played an illegal column %d\n", (tocca_a ? a : b).nome.c_str(), s.colonna);
                std::exit(1);
            }
            p.gioca(s.colonna);
            mosse += char('1' + s.colonna);
            if (p.vinta()) {
                vincitore = tocca_a ? 0 : 1;
                break;
            }
            if (const auto &r = (tocca_a ? a : b).regola; tempoAltrui && r.millisecondi && p.mosse() < P::Celle) {
                motore::Regola altrui = r;
                altrui.millisecondi = tempoAltrui;
                altrui.libro = false;
                m.scegli(p, altrui, caso);
            }
        }
        if (vincitore == 0) {
            ++e.vinte;
            e.vinteDaPrimo += aPrimo;
        } else if (vincitore == 1) {
            ++e.perse;
            e.perseDaPrimo += aPrimo;
        } else {
            ++e.patte;
        }
        std::fprintf(stderr, "%s-%s %d/%d: %+d-%d-%d %s\n", a.nome.c_str(), b.nome.c_str(), g + 1, partite, e.vinte,
                     e.patte, e.perse, mosse.c_str());
    }
    return e;
}

} // namespace

int main(int argc, char **argv)
{
    int partite = 100, colonne = 9, fili = 1, tempoAltrui = 0;
    uint64_t seme = 1;
    std::vector<int> scelti{0, 1, 2, 3, 4};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string o = argv[i], v = argv[i + 1];
        if (o == "--partite")
            partite = std::atoi(v.c_str());
        else if (o == "--colonne")
            colonne = std::atoi(v.c_str());
        else if (o == "--tempo-altrui")
            tempoAltrui = std::max(0, std::atoi(v.c_str()));
        else if (o == "--fili")
            fili = std::max(1, std::atoi(v.c_str()));
        else if (o == "--seme")
            seme = std::strtoull(v.c_str(), nullptr, 10);
        else if (o == "--incontri") {
            scelti.clear();
            std::stringstream ss(v);
            for (std::string x; std::getline(ss, x, ',');)
                scelti.push_back(std::atoi(x.c_str()));
        } else {
            std::fprintf(stderr, "unknown option %s\n", o.c_str());
            return 2;
        }
    }

    std::vector<Giocatore> livelli;
    for (int l = 0; l < motore::NumeroLivelli; ++l)
        livelli.push_back({motore::nomeLivello(motore::Livello(l), 0), motore::regola(motore::Livello(l))});
    motore::Regola quattro;
    quattro.profondita = 4;
    quattro.rumore = 1; // ties broken at random
    const Giocatore quattroMosse{"4 plies", quattro};

    std::vector<std::pair<Giocatore, Giocatore>> coppie;
    for (int k : scelti)
        coppie.push_back(k < 4 ? std::make_pair(livelli[size_t(k) + 1], livelli[size_t(k)])
                               : std::make_pair(livelli.back(), quattroMosse));
    std::vector<Esito> esiti(coppie.size());
    std::mutex guardia;
    size_t prossima = 0;
    std::vector<std::thread> lavoratori;
    for (int f = 0; f < fili; ++f)
        lavoratori.emplace_back([&] {
            for (;;) {
                size_t i;
                {
                    std::lock_guard l(guardia);
                    if (prossima == coppie.size())
                        return;
                    i = prossima++;
                }
                const auto &[a, b] = coppie[i];
                const int aperte = b.nome == quattroMosse.nome ? 0 : 2;
                esiti[i] = colonne == 7 ? incontro<7, 6>(a, b, partite, seme + i, aperte, tempoAltrui)
                                        : incontro<9, 6>(a, b, partite, seme + i, aperte, tempoAltrui);
            }
        });
    for (auto &t : lavoratori)
        t.join();

    std::printf("### Tournament (%d x 6, %d games per match, colours alternating; between levels each pair of games "
                "opens with two random moves)\n\n",
                colonne, partite);
    std::printf("| match | wins | draws | losses | wins moving first / second | ms per move (mean, max) |\n");
    std::printf("|---|---:|---:|---:|---:|---|\n");
    for (const auto &e : esiti)
        std::printf("| %s vs %s | %d | %d | %d | %d / %d | %.1f, %.0f vs %.1f, %.0f |\n", e.a.c_str(), e.b.c_str(),
                    e.vinte, e.patte, e.perse, e.vinteDaPrimo, e.vinte - e.vinteDaPrimo, e.msA / std::max(1, e.mosseA),
                    e.msMaxA, e.msB / std::max(1, e.mosseB), e.msMaxB);
    // Peak memory of the whole run: at most 2 * fili engines were alive at once.
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char riga[256];
        while (std::fgets(riga, sizeof riga, f))
            if (!std::strncmp(riga, "VmHWM:", 6))
                std::printf("\nPeak resident memory of the run (%d engines at once at most): %s", 2 * fili, riga + 6);
        std::fclose(f);
    }
    return 0;
}
