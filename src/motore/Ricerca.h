// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "motore/Limiti.h"
#include "motore/Posizione.h"
#include "motore/Tabelle.h"
#include "motore/Valutazione.h"

#include <array>
#include <cstring>

namespace motore {

// The playing search: depth-limited negamax with alpha-beta (principal variation), a table,
// and moves ordered by the table's move, the winning cells a move makes, and history.
// Scores are exact scores times Scala where the game is decided within the horizon; a guess
// (|v| < Scala) where it is not.
template<int W, int H> class Ricerca {
public:
    using P = Posizione<W, H>;
    using V = Valutazione<W, H>;
    static constexpr int Celle = W * H;
    static constexpr int Scala = 1024;
    static constexpr int Infinito = Scala * (Celle / 2 + 2);

    static bool decisa(int v) { return v >= Scala || v <= -Scala; }

    explicit Ricerca(int bitTabella, const Pesi &pesi = PesiTarati, const Pesi &inizio = PesiInizio)
        : m_tabella(bitTabella)
        , m_valutazione(pesi, inizio)
    {
    }

    uint64_t nodi() const { return m_nodi; }
    size_t byteTabella() const { return m_tabella.byte(); }
    bool interrotta() const { return m_interrotta; }
    void riduzioni(bool si) { m_riduzioni = si; }
    void fasi(bool si) { m_fasi = si; }

    void inizia(const Limiti &limiti)
    {
        m_limiti = limiti;
        m_interrotta = false;
        m_tabella.nuovaRicerca();
        std::memset(m_storia, 0, sizeof m_storia);
    }

    // The score of each legal move at the given depth, each with a full window (INT_MIN for
    // columns that cannot be played); false when the limits came first.
    bool valutaMosse(const P &p, int profondita, std::array<int, W> &valori)
    {
        valori.fill(-Infinito - 1);
        for (int c = 0; c < W; ++c) {
            if (!p.puoGiocare(c))
                continue;
            P q = p;
            q.gioca(c);
            valori[static_cast<size_t>(c)] =
                q.vinta() ? Scala * ((Celle + 1 - p.mosse()) / 2) : -cerca(q, profondita - 1, -Infinito, Infinito);
            if (m_interrotta)
                return false;
        }
        return true;
    }

    struct Radice {
        int colonna = -1;
        int valore = 0;
    };

    // One iteration at the root: the best column at this depth, the previous best tried first.
    // When the limits come first, `migliore` holds the best of the moves searched to the end.
    bool radice(const P &p, int profondita, int precedente, Radice &migliore)
    {
        migliore = Radice{};
        int alfa = -Infinito, beta = Infinito;
        std::array<int, W> ordine = ordineCentro<W>();
        if (precedente >= 0)
            std::rotate(ordine.begin(), std::find(ordine.begin(), ordine.end(), precedente),
                        std::find(ordine.begin(), ordine.end(), precedente) + 1);
        const uint64_t sicure = p.nonPerdenti();
        bool prima = true;
        for (int c : ordine) {
            if (!p.puoGiocare(c))
                continue;
            // A move that loses at once is looked at only when all do.
            if (sicure && !(sicure & P::colonna(c)))
                continue;
            P q = p;
            q.gioca(c);
            int v;
            if (prima) {
                v = -cerca(q, profondita - 1, -beta, -alfa);
            } else {
                v = -cerca(q, profondita - 1, -alfa - 1, -alfa);
                if (!m_interrotta && v > alfa && v < beta)
                    v = -cerca(q, profondita - 1, -beta, -alfa);
            }
            if (m_interrotta)
                return false;
            if (prima || v > alfa) {
                migliore = Radice{c, v};
                alfa = std::max(alfa, v);
            }
            prima = false;
        }
        return true;
    }

    int cerca(const P &p, int profondita, int alfa, int beta)
    {
        if (m_limiti.superati(++m_nodi)) {
            m_interrotta = true;
            return 0;
        }
        if (p.vinceSubito())
            return Scala * ((Celle + 1 - p.mosse()) / 2);
        const uint64_t prossime = p.nonPerdenti();
        if (!prossime)
            return -Scala * ((Celle - p.mosse()) / 2);
        if (p.mosse() >= Celle - 2)
            return 0;
        if (profondita <= 0)
            return m_valutazione.valuta(p, m_fasi);

        // Nothing better than a win on our next move, nothing worse than a loss after it.
        const int massimo = Scala * ((Celle - 1 - p.mosse()) / 2);
        const int minimo = -Scala * ((Celle - 2 - p.mosse()) / 2);
        beta = std::min(beta, std::max(massimo, V::Tetto));
        alfa = std::max(alfa, std::min(minimo, -V::Tetto));
        if (alfa >= beta)
            return alfa;

        const uint64_t chiave = p.chiave();
        int mossaTabella = -1;
        if (const auto *e = m_tabella.leggi(chiave)) {
            mossaTabella = e->mossa;
            const bool vale = e->profondita >= profondita;
            const bool sotto = e->tipo == TabellaRicerca::Minimo || e->tipo == TabellaRicerca::Esatto;
            const bool sopra = e->tipo == TabellaRicerca::Massimo || e->tipo == TabellaRicerca::Esatto;
            // A proven win or loss holds at any depth.
            if (sotto && (vale || e->valore >= Scala) && e->valore >= beta)
                return e->valore;
            if (sopra && (vale || e->valore <= -Scala) && e->valore <= alfa)
                return e->valore;
        }

        uint64_t mosse[W];
        int punti[W];
        int n = 0;
        const int lato = p.mosse() & 1;
        for (int i = W - 1; i >= 0; --i) {
            const int c = ordineCentro<W>()[static_cast<size_t>(i)];
            const uint64_t m = prossime & P::colonna(c);
            if (!m)
                continue;
            const int s = c == mossaTabella ? 1 << 30 : p.minacceDopo(m) * 4096 + m_storia[lato][std::countr_zero(m)];
            n = inserisciInOrdine(mosse, punti, n, m, s);
        }

        // A forced reply costs no depth: a chain of threats is read to its end.
        const int figli = n == 1 ? profondita : profondita - 1;
        const int minacceOra = conta(p.vincentiProprie()) + 1;
        const bool riducibile = m_riduzioni && profondita >= 3 && profondita < Celle - p.mosse();
        const int alfaIniziale = alfa;
        int migliore = -Infinito;
        int mossaMigliore = -1;
        for (int i = n - 1; i >= 0; --i) {
            P q = p;
            q.giocaMossa(mosse[i]);
            int v;
            if (i == n - 1) {
                v = -cerca(q, figli, -beta, -alfa);
            } else {
                // Late quiet moves are looked at one ply shallower first, and again in full
                // only when they seem to beat the best so far. Never where the search would
                // reach the end of the game: there its result is exact.
                const bool riduci = riducibile && i <= n - 4 && punti[i] < 4096 * minacceOra;
                v = -cerca(q, riduci ? figli - 1 : figli, -alfa - 1, -alfa);
                if (riduci && !m_interrotta && v > alfa)
                    v = -cerca(q, figli, -alfa - 1, -alfa);
                if (!m_interrotta && v > alfa && v < beta)
                    v = -cerca(q, figli, -beta, -alfa);
            }
            if (m_interrotta)
                return 0;
            if (v > migliore) {
                migliore = v;
                mossaMigliore = std::countr_zero(mosse[i]) / (H + 1);
            }
            if (v >= beta) {
                int &h = m_storia[lato][std::countr_zero(mosse[i])];
                h = std::min(h + profondita * profondita, 4000);
                m_tabella.scrivi(chiave, v, profondita, TabellaRicerca::Minimo, mossaMigliore);
                return v;
            }
            alfa = std::max(alfa, v);
        }
        m_tabella.scrivi(chiave, migliore, profondita,
                         migliore > alfaIniziale ? TabellaRicerca::Esatto : TabellaRicerca::Massimo, mossaMigliore);
        return migliore;
    }

private:
    TabellaRicerca m_tabella;
    V m_valutazione;
    Limiti m_limiti;
    uint64_t m_nodi = 0;
    bool m_interrotta = false;
    bool m_riduzioni = false;
    bool m_fasi = false;
    int m_storia[2][64] = {};
};

} // namespace motore
