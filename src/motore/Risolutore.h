// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "motore/Limiti.h"
#include "motore/Posizione.h"
#include "motore/Tabelle.h"

#include <algorithm>
#include <array>
#include <optional>

namespace motore {

// Exact scores: positive when the side to move wins, (cells + 1 - moves) / 2 for a win on the
// move after `moves` stones, so an earlier win scores more; 0 for a draw; negative for a loss.
// Null-window alpha-beta, narrowed step by step towards the score.
template<int W, int H> class Risolutore {
public:
    using P = Posizione<W, H>;
    static constexpr int Celle = W * H;

    struct Analisi {
        int punteggio;
        int colonna; // -1 on a full board
    };

    // The table grows up to 2^bitTabella entries of 8 bytes.
    explicit Risolutore(int bitTabella)
        : m_tabella(W * (H + 1), bitTabella)
    {
    }

    uint64_t nodi() const { return m_nodi; }
    size_t byteTabella() const { return m_tabella.byte(); }
    void svuota() { m_tabella.svuota(); }
    void azzera() { m_tabella.azzera(); }

    static int vittoriaSubito(const P &p) { return (Celle + 1 - p.mosse()) / 2; }

    // Win, draw or loss only (1, 0, -1): a narrower window, found sooner. The table's bounds
    // hold either way.
    void debole(bool si) { m_debole = si; }

    // The score of a position the previous move did not win; empty when the limits came first.
    std::optional<int> risolvi(const P &p, const Limiti &limiti)
    {
        m_limiti = limiti;
        m_interrotta = false;
        m_tabella.nuovaRicerca();
        if (p.vinceSubito())
            return m_debole ? 1 : vittoriaSubito(p);
        if (p.mosse() >= Celle)
            return 0;
        int minimo = -(Celle - p.mosse()) / 2;
        int massimo = (Celle + 1 - p.mosse()) / 2;
        if (m_debole) {
            minimo = -1;
            massimo = 1;
        }
        while (minimo < massimo) {
            // Tries near zero first: most positions are close to a draw.
            int medio = minimo + (massimo - minimo) / 2;
            if (medio <= 0 && minimo / 2 < medio)
                medio = minimo / 2;
            else if (medio >= 0 && massimo / 2 > medio)
                medio = massimo / 2;
            const int r = negamax(p, medio, medio + 1);
            if (m_interrotta)
                return std::nullopt;
            if (r <= medio)
                massimo = r;
            else
                minimo = r;
        }
        return m_debole ? std::clamp(minimo, -1, 1) : minimo;
    }

    // The score and the first column in centre order that keeps it.
    std::optional<Analisi> analizza(const P &p, const Limiti &limiti)
    {
        for (int c : ordineCentro<W>())
            if (p.puoGiocare(c) && p.vinceInColonna(c))
                return Analisi{m_debole ? 1 : vittoriaSubito(p), c};
        const auto valore = risolvi(p, limiti);
        if (!valore)
            return std::nullopt;
        // Lost either way: any move that does not lose at once will do.
        const uint64_t nonPerdenti = p.nonPerdenti();
        if (m_debole && *valore < 0)
            for (int c : ordineCentro<W>())
                if (p.puoGiocare(c) && (!nonPerdenti || (nonPerdenti & P::colonna(c))))
                    return Analisi{*valore, c};
        for (int c : ordineColonne(p)) {
            if (!p.puoGiocare(c))
                continue;
            const bool vale = figlioVale(p, c, *valore);
            if (m_interrotta)
                return std::nullopt;
            if (vale)
                return Analisi{*valore, c};
        }
        return Analisi{*valore, -1};
    }

    // Centre first; when only the result counts, the moves that make the most winning cells
    // first, as the search tries them: the proof of one that keeps a win is then the cheapest.
    std::array<int, W> ordineColonne(const P &p) const
    {
        std::array<int, W> o = ordineCentro<W>();
        if (m_debole)
            std::stable_sort(o.begin(), o.end(), [&p](int a, int b) {
                const auto minacce = [&p](int c) {
                    return p.puoGiocare(c) ? p.minacceDopo((p.piene() + P::fondoColonna(c)) & P::colonna(c)) : -1;
                };
                return minacce(a) > minacce(b);
            });
        return o;
    }

    // Whether playing column c keeps the score v for the side to move now.
    bool figlioVale(const P &p, int c, int v)
    {
        P q = p;
        q.gioca(c);
        if (q.vinta())
            return vittoriaSubito(p) >= v;
        if (q.vinceSubito())
            return -vittoriaSubito(q) >= v;
        return negamax(q, -v, -v + 1) <= -v;
    }

    bool interrotta() const { return m_interrotta; }

private:
    int negamax(const P &p, int alfa, int beta)
    {
        if (m_limiti.superati(++m_nodi)) {
            m_interrotta = true;
            return 0;
        }
        const uint64_t prossime = p.nonPerdenti();
        if (!prossime)
            return -(Celle - p.mosse()) / 2;
        if (p.mosse() >= Celle - 2)
            return 0;

        // The opponent cannot win on the next move, nor we on this one.
        int minimo = -(Celle - 2 - p.mosse()) / 2;
        int massimo = (Celle - 1 - p.mosse()) / 2;
        const uint64_t chiave = p.chiave();
        int tMin, tMax;
        if (m_tabella.leggi(chiave, tMin, tMax)) {
            minimo = std::max(minimo, tMin);
            massimo = std::min(massimo, tMax);
        }
        if (alfa < minimo) {
            alfa = minimo;
            if (alfa >= beta)
                return alfa;
        }
        if (beta > massimo) {
            beta = massimo;
            if (alfa >= beta)
                return beta;
        }

        // Moves that make the most winning cells first; the centre breaks ties.
        uint64_t mosse[W];
        int punti[W];
        int n = 0;
        for (int i = W - 1; i >= 0; --i) {
            const int c = ordineCentro<W>()[static_cast<size_t>(i)];
            const uint64_t m = prossime & P::colonna(c);
            if (!m)
                continue;
            const int s = p.minacceDopo(m);
            n = inserisciInOrdine(mosse, punti, n, m, s);
        }

        // The children's buckets are on their way while the first child is searched.
        for (int i = 0; i < n; ++i)
            m_tabella.anticipa((p.corrente() ^ p.piene()) + (p.piene() | mosse[i]));

        const uint64_t prima = m_nodi;
        const int alfaIniziale = alfa;
        for (int i = n - 1; i >= 0; --i) {
            P q = p;
            q.giocaMossa(mosse[i]);
            const int v = -negamax(q, -beta, -alfa);
            if (m_interrotta)
                return 0;
            if (v >= beta) {
                m_tabella.scrivi(chiave, v, massimo, m_nodi - prima);
                return v;
            }
            if (v > alfa)
                alfa = v;
        }
        m_tabella.scrivi(chiave, alfa > alfaIniziale ? alfa : minimo, alfa, m_nodi - prima);
        return alfa;
    }

    TabellaEsatta m_tabella;
    Limiti m_limiti;
    uint64_t m_nodi = 0;
    bool m_interrotta = false;
    bool m_debole = false;
};

} // namespace motore
