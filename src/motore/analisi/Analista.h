// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "motore/Ricerca.h"
#include "motore/Risolutore.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace analisi {

struct Opzioni {
    int bitTabella = 25;  // the exact table grows up to 2^bit entries of 8 bytes
    double secondi = 10;  // processor time per position, 0: no limit
    uint64_t nodi = 0;    // nodes per position, 0: no limit
    bool tutte = false;   // the exact score of every column
    bool debole = false;  // win, draw or loss only
    int quotaEsatta = 90; // percent of the bounds for the proof; the rest guesses when it fails
};

// One line of the analysis command: a position in, its score and best column out, within the
// bounds. The tables stay from line to line.
template<int W, int H> class Analista {
public:
    using P = motore::Posizione<W, H>;
    using R = motore::Ricerca<W, H>;
    static constexpr int BitRicerca = 20;

    explicit Analista(const Opzioni &o)
        : m_o(o)
        , m_risolutore(o.bitTabella)
        , m_ricerca(BitRicerca)
    {
        m_risolutore.debole(o.debole);
    }

    // "<position> <score> <column> <nodes> <microseconds>[ <score of each column>]", or "invalid".
    std::string riga(const std::string &testo)
    {
        const std::string mosse = pulita(testo);
        if (mosse.empty())
            return "invalid";
        P p;
        bool valida = mosse.size() <= static_cast<size_t>(P::Celle);
        for (size_t i = 0; valida && i < mosse.size(); ++i) {
            const int c = mosse[i] - '1';
            valida = mosse[i] >= '1' && mosse[i] <= '9' && p.puoGiocare(c) && !p.vinta();
            if (valida)
                p.gioca(c);
        }
        if (!valida || p.vinta())
            return mosse + " invalid";

        const int64_t cpu = motore::tempoCpu();
        const uint64_t nodi = m_risolutore.nodi() + m_ricerca.nodi();
        motore::Limiti esatti, stima;
        if (m_o.secondi > 0) {
            const auto ns = static_cast<int64_t>(m_o.secondi * 1e9);
            esatti.cpuFino = cpu + ns / 100 * m_o.quotaEsatta;
            stima.cpuFino = cpu + ns;
        }
        if (m_o.nodi) {
            const auto q = static_cast<uint64_t>(m_o.quotaEsatta);
            const uint64_t perProva = m_o.nodi / 100 * q + m_o.nodi % 100 * q / 100;
            esatti.nodi = m_risolutore.nodi() + perProva;
            stima.nodi = m_ricerca.nodi() + m_o.nodi - perProva;
        }
        const Esito e = m_o.tutte ? colonne(p, esatti, stima) : una(p, esatti, stima);
        const int64_t us = (motore::tempoCpu() - cpu) / 1000;
        const uint64_t fatti = m_risolutore.nodi() + m_ricerca.nodi() - nodi;
        // The columns' scores go last, after the fields every line has.
        return mosse + ' ' + e.punteggio + ' ' + std::to_string(e.colonna + 1) + ' ' + std::to_string(fatti) + ' '
            + std::to_string(us) + e.colonne;
    }

private:
    struct Esito {
        std::string punteggio; // "~" before a guess
        int colonna = -1;      // -1 on a full board
        std::string colonne;   // with --tutte: " <score>" for each column, " -" for a full one
    };

    static std::string pulita(const std::string &riga)
    {
        const auto inizio = riga.find_first_not_of(" \t\r");
        if (inizio == std::string::npos)
            return {};
        return riga.substr(inizio, riga.find_last_not_of(" \t\r") - inizio + 1);
    }

    // A guess of the playing search on the scores' scale: the score of a win or loss it found,
    // else its evaluation in steps of 300 (the logit of winning, in hundredths), at most 3.
    int passi(int v) const
    {
        const int k = R::decisa(v) ? v / R::Scala : std::clamp((v + (v < 0 ? -150 : 150)) / 300, -3, 3);
        return m_o.debole ? std::clamp(k, -1, 1) : k;
    }
    static std::string stimato(int k)
    {
        std::string s(k > 0 ? "~+" : "~");
        s.append(std::to_string(k));
        return s;
    }

    // Exact when solved within the bounds, else the playing search's guess.
    Esito una(const P &p, const motore::Limiti &esatti, const motore::Limiti &stima)
    {
        if (!esaurito(esatti, m_risolutore.nodi()))
            if (const auto a = m_risolutore.analizza(p, esatti))
                return {std::to_string(a->punteggio), a->colonna, {}};
        // Iterative deepening, as the levels play.
        m_ricerca.inizia(stima);
        m_ricerca.riduzioni(true);
        typename R::Radice radice, ultima;
        for (int d = 1; d <= P::Celle - p.mosse() && !esaurito(stima, m_ricerca.nodi()); ++d) {
            const bool intera = m_ricerca.radice(p, d, ultima.colonna, radice);
            if (radice.colonna >= 0)
                ultima = radice;
            if (!intera || R::decisa(radice.valore))
                break;
        }
        if (ultima.colonna < 0) // not even one ply: a move that does not lose at once
            ultima.colonna = riparo(p);
        return {stimato(passi(ultima.valore)), ultima.colonna, {}};
    }

    static int riparo(const P &p)
    {
        const uint64_t sicure = p.nonPerdenti();
        for (int c : motore::ordineCentro<W>())
            if (p.puoGiocare(c) && (!sicure || (sicure & P::colonna(c))))
                return c;
        return -1;
    }

    // The limits for one of `parti` equal shares of what is left of `tutto`.
    motore::Limiti quota(const motore::Limiti &tutto, int parti) const
    {
        motore::Limiti l = tutto;
        if (l.cpuFino)
            l.cpuFino = std::max<int64_t>(0, l.cpuFino - motore::tempoCpu()) / parti + motore::tempoCpu();
        if (l.nodi)
            l.nodi = m_risolutore.nodi() + (l.nodi - std::min(l.nodi, m_risolutore.nodi())) / parti;
        return l;
    }

    // A search would count one node past its bound before it sees it: none is started at the bound.
    static bool esaurito(const motore::Limiti &l, uint64_t nodi) { return l.nodi && l.nodi <= nodi; }

    // The position first, then every column on its own, each with an equal share of the bounds;
    // the columns they leave open get the playing search's guess, and so does the position.
    Esito colonne(const P &p, const motore::Limiti &esatti, const motore::Limiti &stima)
    {
        int aperte = 0;
        for (int c = 0; c < W; ++c)
            aperte += p.puoGiocare(c);
        const auto primo = quota(esatti, aperte + 1);
        const auto radice = esaurito(primo, m_risolutore.nodi()) ? std::nullopt : m_risolutore.analizza(p, primo);
        std::array<std::optional<int>, W> esatto;
        bool tutteEsatte = true;
        for (int c : motore::ordineCentro<W>()) {
            if (!p.puoGiocare(c))
                continue;
            P q = p;
            q.gioca(c);
            if (q.vinta())
                esatto[c] = m_o.debole ? 1 : motore::Risolutore<W, H>::vittoriaSubito(p);
            else if (const auto l = quota(esatti, aperte); !esaurito(l, m_risolutore.nodi()))
                if (const auto v = m_risolutore.risolvi(q, l))
                    esatto[c] = -*v;
            --aperte;
            tutteEsatte = tutteEsatte && esatto[c];
        }
        std::array<int, W> guess{};
        if (!tutteEsatte) {
            // One ply deeper while the bounds last.
            m_ricerca.inizia(stima);
            m_ricerca.riduzioni(true);
            std::array<int, W> valori;
            for (int d = 1;
                 d <= P::Celle - p.mosse() && !esaurito(stima, m_ricerca.nodi()) && m_ricerca.valutaMosse(p, d, valori);
                 ++d)
                guess = valori;
        }
        Esito e;
        int meglio = 0;
        for (int c : motore::ordineCentro<W>()) {
            if (!p.puoGiocare(c))
                continue;
            const int v = esatto[c] ? *esatto[c] : passi(guess[c]);
            if (e.colonna < 0 || v > meglio) {
                e.colonna = c;
                meglio = v;
            }
        }
        for (int c = 0; c < W; ++c) {
            e.colonne += ' ';
            if (!p.puoGiocare(c))
                e.colonne += '-';
            else
                e.colonne += esatto[c] ? std::to_string(*esatto[c]) : stimato(passi(guess[c]));
        }
        e.punteggio = radice || tutteEsatte ? std::to_string(radice ? radice->punteggio : meglio) : stimato(meglio);
        if (radice)
            e.colonna = radice->colonna;
        return e;
    }

    Opzioni m_o;
    motore::Risolutore<W, H> m_risolutore;
    R m_ricerca;
};

} // namespace analisi
