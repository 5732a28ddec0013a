// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "motore/Posizione.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace motore {

// The opening book of the 9 x 6 board, carried inside the program: lines of
// "<moves> <column> <score>", moves and column from 1, the score exact or a guess after "~".
// Made offline by tools/libro.cpp with long searches of the engine itself.
std::string_view testoLibro9x6();

// Book moves by position; a position and its mirror share one entry.
template<int W, int H> class Libro {
public:
    using P = Posizione<W, H>;

    struct Riga {
        P posizione;
        int colonna = -1; // 0-based
        std::string_view punteggio;
    };

    explicit Libro(std::string_view testo)
    {
        for (size_t inizio = 0; inizio < testo.size();) {
            size_t fine = testo.find('\n', inizio);
            if (fine == std::string_view::npos)
                fine = testo.size();
            if (const auto r = leggiRiga(testo.substr(inizio, fine - inizio)))
                aggiungi(r->posizione, r->colonna);
            inizio = fine + 1;
        }
        std::sort(m_voci.begin(), m_voci.end());
    }

    size_t voci() const { return m_voci.size(); }

    // The book's column for the position, if it has one.
    std::optional<int> cerca(const P &p) const
    {
        const uint64_t k = p.chiave(), s = p.chiaveSpecchio();
        const uint64_t chiave = std::min(k, s);
        const auto it = std::lower_bound(m_voci.begin(), m_voci.end(), Voce{chiave, 0});
        if (it == m_voci.end() || it->chiave != chiave)
            return std::nullopt;
        return k <= s ? it->colonna : W - 1 - it->colonna;
    }

    // One line of the text; nothing when it is not a position with a column and a score.
    static std::optional<Riga> leggiRiga(std::string_view riga)
    {
        const size_t a = riga.find(' ');
        const size_t b = a == std::string_view::npos ? a : riga.find(' ', a + 1);
        if (b == std::string_view::npos || b != a + 2 || riga.size() <= b + 1)
            return std::nullopt;
        Riga r;
        for (char c : riga.substr(0, a)) {
            if (c < '1' || c > '0' + W || !r.posizione.puoGiocare(c - '1') || r.posizione.vinta())
                return std::nullopt;
            r.posizione.gioca(c - '1');
        }
        r.colonna = riga[a + 1] - '1';
        r.punteggio = riga.substr(b + 1);
        if (r.posizione.vinta() || r.colonna < 0 || r.colonna >= W)
            return std::nullopt;
        return r;
    }

private:
    struct Voce {
        uint64_t chiave;
        int colonna;
        bool operator<(const Voce &altra) const { return chiave < altra.chiave; }
    };

    void aggiungi(const P &p, int colonna)
    {
        const uint64_t k = p.chiave(), s = p.chiaveSpecchio();
        m_voci.push_back(Voce{std::min(k, s), k <= s ? colonna : W - 1 - colonna});
    }

    std::vector<Voce> m_voci;
};

} // namespace motore
