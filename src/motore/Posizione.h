// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace motore {

// Stones in a set. Inline: without the popcnt instruction in the target, std::popcount is a call.
inline int conta(uint64_t x)
{
#if defined(__POPCNT__)
    return std::popcount(x);
#else
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
#endif
}

// A position as two bitboards: column c holds bits c*(H+1) .. c*(H+1)+H-1, bottom first, and
// one spare bit on top that is never set, so a line cannot run from one column into the next.
// `corrente` are the stones of the side to move, `piene` every stone.
template<int W, int H> class Posizione {
    static_assert(W >= 4 && H >= 4 && W * (H + 1) <= 64, "the board must fit in 64 bits");

public:
    static constexpr int Colonne = W;
    static constexpr int Righe = H;
    static constexpr int Celle = W * H;

    static constexpr uint64_t colonna(int c) { return ((uint64_t{1} << H) - 1) << (c * (H + 1)); }
    static constexpr uint64_t fondoColonna(int c) { return uint64_t{1} << (c * (H + 1)); }
    static constexpr uint64_t cimaColonna(int c) { return uint64_t{1} << (c * (H + 1) + H - 1); }

    static constexpr uint64_t fondo()
    {
        uint64_t m = 0;
        for (int c = 0; c < W; ++c)
            m |= fondoColonna(c);
        return m;
    }
    static constexpr uint64_t tavola() { return fondo() * ((uint64_t{1} << H) - 1); }

    // The cells of one row across the board (row 0 at the bottom).
    static constexpr uint64_t riga(int r) { return fondo() << r; }

    bool puoGiocare(int c) const { return c >= 0 && c < W && !(m_piene & cimaColonna(c)); }
    int mosse() const { return m_mosse; }
    uint64_t corrente() const { return m_corrente; }
    uint64_t piene() const { return m_piene; }
    int altezza(int c) const { return conta(m_piene & colonna(c)); }

    // The caller has checked that the column is not full.
    void gioca(int c) { giocaMossa((m_piene + fondoColonna(c)) & colonna(c)); }
    void giocaMossa(uint64_t mossa)
    {
        m_corrente ^= m_piene;
        m_piene |= mossa;
        ++m_mosse;
    }

    // Unique for every position: per column the stones plus the count of stones.
    uint64_t chiave() const { return m_corrente + m_piene; }

    // The same for the board seen in a mirror; a position and its mirror have one value.
    uint64_t chiaveSpecchio() const
    {
        const uint64_t k = chiave();
        uint64_t s = 0;
        for (int c = 0; c < W; ++c) {
            const uint64_t parte = (k >> (c * (H + 1))) & ((uint64_t{1} << (H + 1)) - 1);
            s |= parte << ((W - 1 - c) * (H + 1));
        }
        return s;
    }

    // The lowest free cell of every column that is not full.
    uint64_t giocabili() const { return (m_piene + fondo()) & tavola(); }

    uint64_t vincentiProprie() const { return celleVincenti(m_corrente, m_piene); }
    uint64_t vincentiAvversario() const { return celleVincenti(m_corrente ^ m_piene, m_piene); }

    bool vinceSubito() const { return vincentiProprie() & giocabili(); }
    bool vinceInColonna(int c) const { return vincentiProprie() & giocabili() & colonna(c); }

    // The moves that do not hand the opponent a win on the next move: a forced block when the
    // opponent threatens, never the cell under one of the opponent's winning cells. Empty when
    // every move loses at once. Only meaningful when the side to move cannot win at once.
    uint64_t nonPerdenti() const
    {
        uint64_t possibili = giocabili();
        const uint64_t minacce = vincentiAvversario();
        const uint64_t forzate = possibili & minacce;
        if (forzate) {
            if (forzate & (forzate - 1))
                return 0;
            possibili = forzate;
        }
        return possibili & ~(minacce >> 1);
    }

    // How many winning cells the side to move would own after the move.
    int minacceDopo(uint64_t mossa) const { return conta(celleVincenti(m_corrente | mossa, m_piene)); }

    // Whether the stones of `pietre` hold four in a line.
    static bool quattro(uint64_t pietre)
    {
        for (int s : {1, H, H + 1, H + 2}) {
            const uint64_t m = pietre & (pietre >> s);
            if (m & (m >> (2 * s)))
                return true;
        }
        return false;
    }

    // The empty cells where one more stone of `pietre` would make four in a line.
    static uint64_t celleVincenti(uint64_t pietre, uint64_t piene)
    {
        // Down: three stones right below.
        uint64_t r = (pietre << 1) & (pietre << 2) & (pietre << 3);
        for (int s : {H + 1, H, H + 2}) {
            uint64_t p = (pietre << s) & (pietre << (2 * s));
            r |= p & (pietre << (3 * s));
            r |= p & (pietre >> s);
            p = (pietre >> s) & (pietre >> (2 * s));
            r |= p & (pietre >> (3 * s));
            r |= p & (pietre << s);
        }
        return r & (tavola() ^ piene);
    }

    // Plays a sequence of 0-based columns from the current position; false at the first
    // illegal move (a full column, a column past the board) or a move after a win.
    template<typename Sequenza> bool giocaSequenza(const Sequenza &mosse)
    {
        for (int c : mosse) {
            if (!puoGiocare(c) || quattro(m_corrente ^ m_piene))
                return false;
            gioca(c);
        }
        return true;
    }

    // The side that has just moved has four in a line.
    bool vinta() const { return quattro(m_corrente ^ m_piene); }

private:
    uint64_t m_corrente = 0;
    uint64_t m_piene = 0;
    int m_mosse = 0;
};

// Columns from the centre outwards: the order every search tries them in.
template<int W> constexpr std::array<int, W> ordineCentro()
{
    std::array<int, W> o{};
    for (int i = 0; i < W; ++i)
        o[static_cast<size_t>(i)] = W / 2 + (1 - 2 * (i % 2)) * (i + 1) / 2;
    return o;
}

// Adds a move with its score to the first n of a list kept in rising order of score, after the
// moves it ties with; returns the new length. Searches take the list from its end.
inline int inserisciInOrdine(uint64_t *mosse, int *punti, int n, uint64_t mossa, int punteggio)
{
    int j = n;
    for (; j > 0 && punti[j - 1] > punteggio; --j) {
        mosse[j] = mosse[j - 1];
        punti[j] = punti[j - 1];
    }
    mosse[j] = mossa;
    punti[j] = punteggio;
    return n + 1;
}

} // namespace motore
