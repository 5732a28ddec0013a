// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "motore/Libro.h"
#include "motore/Limiti.h"
#include "motore/Livelli.h"
#include "motore/Posizione.h"
#include "motore/Ricerca.h"
#include "motore/Risolutore.h"

#include <atomic>
#include <chrono>
#include <random>

namespace motore {

// One engine: the exact solver and the playing search with their tables. Not shared between
// threads; every copy of the program owns its own.
template<int W, int H> class Motore {
public:
    using P = Posizione<W, H>;
    static constexpr int Celle = W * H;
    // The tables: 2^bitEsatta entries of 8 bytes, 2^bitRicerca of 16 bytes.
    static constexpr int BitEsatta = 22;
    static constexpr int BitRicerca = 20;
    // A move with a time budget takes at most this many times its budget on the wall clock.
    static constexpr int AttesaMassima = 4;

    struct Scelta {
        int colonna = -1;    // -1 only when no column is free
        int punteggio = 0;   // the exact score when esatta; 1, 0 when only decisa by the solver; else a guess
        bool esatta = false; // proven to the end of the game
        bool decisa = false; // the result (won, drawn, lost) is proven; how soon, only when esatta
        int profondita = 0;  // of the last whole iteration of the playing search
        uint64_t nodi = 0;
    };

    explicit Motore(int bitEsatta = BitEsatta, int bitRicerca = BitRicerca, const Pesi &pesi = PesiTarati,
                    const Pesi &inizio = PesiInizio)
        : m_risolutore(bitEsatta)
        , m_ricerca(bitRicerca, pesi, inizio)
        , m_libro(W == 9 && H == 6 ? testoLibro9x6() : std::string_view{})
    {
    }

    size_t byteTabelle() const { return m_risolutore.byteTabella() + m_ricerca.byteTabella(); }
    Risolutore<W, H> &risolutore() { return m_risolutore; }

    // A column for the side to move. `ferma`, when raised, ends the thinking at once with a
    // legal column all the same.
    Scelta scegli(const P &p, const Regola &r, std::mt19937_64 &caso, const std::atomic<bool> *ferma = nullptr)
    {
        const auto inizio = std::chrono::steady_clock::now();
        const uint64_t nodiPrima = m_risolutore.nodi() + m_ricerca.nodi();
        Scelta s = decidi(p, r, caso, ferma, inizio);
        s.decisa = s.decisa || s.esatta;
        s.nodi = m_risolutore.nodi() + m_ricerca.nodi() - nodiPrima;
        return s;
    }

private:
    using Orologio = std::chrono::steady_clock;

    static int colonnaDi(uint64_t mossa) { return std::countr_zero(mossa) / (H + 1); }

    // A column picked at random from the set, or -1 if it is empty.
    static int aCaso(uint64_t mosse, std::mt19937_64 &caso)
    {
        const int n = conta(mosse);
        if (!n)
            return -1;
        int k = static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(caso));
        while (k--)
            mosse &= mosse - 1;
        return colonnaDi(mosse);
    }

    // The safest column there is: one that does not lose at once, centre first.
    static int ripiego(const P &p)
    {
        const uint64_t sicure = p.nonPerdenti();
        for (int c : ordineCentro<W>())
            if (p.puoGiocare(c) && (!sicure || (sicure & P::colonna(c))))
                return c;
        return -1;
    }

    Scelta decidi(const P &p, const Regola &r, std::mt19937_64 &caso, const std::atomic<bool> *ferma,
                  Orologio::time_point inizio)
    {
        Scelta s;
        for (int c : ordineCentro<W>())
            if (p.puoGiocare(c) && p.vinceInColonna(c)) {
                s.colonna = c;
                s.punteggio = Risolutore<W, H>::vittoriaSubito(p);
                s.esatta = true;
                return s;
            }
        const uint64_t blocchi = p.giocabili() & p.vincentiAvversario();
        if (blocchi) {
            s.colonna = colonnaDi(blocchi);
            if (blocchi & (blocchi - 1)) { // two threats: the game is lost
                s.punteggio = -(Celle - p.mosse()) / 2;
                s.esatta = true;
            }
            return s;
        }
        s.colonna = ripiego(p);
        if (s.colonna < 0)
            return s;
        const uint64_t sicure = p.nonPerdenti();
        if (r.libro)
            if (const auto c = m_libro.cerca(p); c && p.puoGiocare(*c) && (!sicure || (sicure & P::colonna(*c)))) {
                s.colonna = *c;
                return s;
            }
        if (r.sbaglioPerMille && std::uniform_int_distribution<int>(0, 999)(caso) < r.sbaglioPerMille) {
            s.colonna = aCaso(r.evitaTrappole && sicure ? sicure : p.giocabili(), caso);
            return s;
        }

        // The time is the thread's processor time, so the level plays as well on a loaded machine;
        // however starved the thread is, it answers within a few times its budget.
        Limiti limiti;
        limiti.ferma = ferma;
        const int64_t cpu = tempoCpu();
        const int64_t ns = int64_t{r.millisecondi} * 1'000'000;
        if (r.millisecondi)
            limiti.scadenza = inizio + std::chrono::milliseconds(r.millisecondi) * AttesaMassima;
        const int vuote = Celle - p.mosse();
        if (vuote <= r.vuoteEsatte || vuote <= r.vuoteDeboli) {
            limiti.nodi = r.nodiEsatti ? m_risolutore.nodi() + r.nodiEsatti : 0;
            if (r.millisecondi)
                limiti.cpuFino = cpu + ns * r.quotaEsatta / 100;
            const bool debole = vuote > r.vuoteEsatte;
            m_risolutore.debole(debole);
            const auto a = m_risolutore.analizza(p, limiti);
            m_risolutore.debole(false);
            if (a && a->colonna >= 0 && !debole) {
                s.colonna = a->colonna;
                s.punteggio = a->punteggio;
                s.esatta = true;
                return s;
            }
            // A won or drawn game is kept by any move that keeps the result; a lost one is
            // better left to the search, which looks for the opponent's chances to go wrong.
            if (a && a->colonna >= 0 && a->punteggio >= 0) {
                s.colonna = a->colonna;
                s.punteggio = a->punteggio;
                s.decisa = true;
                return s;
            }
            if (ferma && ferma->load())
                return s;
        }

        limiti.nodi = r.nodi ? m_ricerca.nodi() + r.nodi : 0;
        limiti.cpuFino = r.millisecondi ? cpu + ns : 0;
        m_ricerca.inizia(limiti);
        m_ricerca.riduzioni(r.riduzioni);
        m_ricerca.fasi(r.fasi);
        if (r.rumore)
            conRumore(p, r, caso, sicure, s);
        else
            migliore(p, r, s);
        return s;
    }

    // Iterative deepening; the column of the deepest iteration, or of the part of the last one
    // that was searched to the end.
    void migliore(const P &p, const Regola &r, Scelta &s)
    {
        const int vuote = Celle - p.mosse();
        typename Ricerca<W, H>::Radice radice;
        for (int d = 1; d <= r.profondita; ++d) {
            const bool intera = m_ricerca.radice(p, d, s.profondita ? s.colonna : -1, radice);
            // The previous best goes first: a part of an iteration that holds it is worth taking.
            if (radice.colonna >= 0) {
                s.colonna = radice.colonna;
                s.punteggio = radice.valore;
            }
            if (!intera)
                break;
            s.profondita = d;
            if (Ricerca<W, H>::decisa(radice.valore) || d >= vuote) {
                // A win within the horizon is proven, yet a sooner one may lie past it, since
                // forced replies cost no depth: the score is exact once the search reaches the end.
                s.decisa = true;
                s.esatta = d >= vuote;
                s.punteggio = radice.valore / Ricerca<W, H>::Scala;
                break;
            }
        }
    }

    // Every move scored at the level's depth, plus noise; the best of them.
    void conRumore(const P &p, const Regola &r, std::mt19937_64 &caso, uint64_t sicure, Scelta &s)
    {
        std::array<int, W> valori;
        if (!m_ricerca.valutaMosse(p, r.profondita, valori))
            return;
        s.profondita = r.profondita;
        std::uniform_int_distribution<int> rumore(-r.rumore, r.rumore);
        bool trovata = false;
        int meglio = 0;
        for (int c = 0; c < W; ++c) {
            if (!p.puoGiocare(c) || (r.evitaTrappole && sicure && !(sicure & P::colonna(c))))
                continue;
            const int v = valori[static_cast<size_t>(c)] + rumore(caso);
            if (trovata && v <= meglio)
                continue;
            trovata = true;
            meglio = v;
            s.colonna = c;
            s.punteggio = valori[static_cast<size_t>(c)];
        }
    }

    Risolutore<W, H> m_risolutore;
    Ricerca<W, H> m_ricerca;
    Libro<W, H> m_libro;
};

} // namespace motore
