// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "motore/Posizione.h"

#include <algorithm>
#include <array>

namespace motore {

// The terms the evaluation weighs, all counted for the first player (the one who moved first)
// against the second.
enum Termine {
    DispariPrimo,   // the first player's winning cells on odd rows (1st, 3rd, 5th from the bottom)
    PariPrimo,      // ... on even rows
    PariSecondo,    // the second player's winning cells on even rows
    DispariSecondo, // ... on odd rows
    ImpilatePrimo,  // two winning cells of the first player's, one right above the other
    ImpilateSecondo,
    ZugzwangPrimo,    // 1 if the filling of the board at the end wins for the first player...
    ZugzwangSecondo,  // ...1 if it does for the second player, when the first's does not count
    ZugzwangEntrambi, // 1 if both hold such a cell (the first player's rule decides)...
    EntrambiTocca,    // ...and then +1 when the first player is to move, -1 otherwise
    Posizionale,      // stones weighed by the lines of four through their cell, first minus second
    DuePrimo,         // lines of four holding two stones of the first player's and two empty cells
    DueSecondo,
    ToccaPrimo, // +1 when the first player is to move, -1 otherwise
    Costante,   // 1: what the first move is worth
    NumeroTermini
};

// The weight of each term; the score is their sum, seen from the first player.
using Pesi = std::array<int, NumeroTermini>;

// Weighed against positions of 9 x 6 solved to the end (bench/taratura.cpp): the weights that
// best predict the results, in hundredths of the logit.
inline constexpr Pesi PesiTarati = {40, 40, -40, -40, 150, -150, 200, -200, 200, 0, 1, 0, 0, 0, 0};

// Earlier, with few winning cells on the board, the same terms weigh otherwise: fitted on 9 x 6
// positions with 34-46 empty cells, scored by how Forte's game against itself goes on from them
// (bench/taratura.cpp --partita). From VuoteInizio empty cells up they hold alone; from
// VuoteFine down the weights above; in between the two scores are blended.
inline constexpr Pesi PesiInizio = {232, 244, -264, -133, 165, 0, 118, 0, 0, 0, 34, 34, -53, 238, -159};
inline constexpr int VuoteInizio = 40;
inline constexpr int VuoteFine = 30;

// A guess of the position for the side to move, within ±Tetto, for the leaves of the playing
// search. What counts most is the winning cells each side owns. A cell right above one of the
// opponent's is worth nothing (whoever blocks below lets the other block above); two of one's
// own one above the other win when reached. On a board with an even number of rows the first
// player can force the cells of odd rows at the end of the game and the second player those of
// even rows: the zugzwang terms say whose cells that filling favours.
template<int W, int H> class Valutazione {
public:
    using P = Posizione<W, H>;
    static constexpr int Tetto = 900;

    explicit Valutazione(const Pesi &pesi = PesiTarati, const Pesi &inizio = PesiInizio)
        : m_pesi(pesi)
        , m_inizio(inizio)
    {
    }

    // With `fasi`, the weights of the opening where the board is still empty enough.
    int valuta(const P &p, bool fasi = false) const
    {
        const auto t = termini(p);
        int v = somma(m_pesi, t);
        if (const int vuote = W * H - p.mosse(); fasi && vuote > VuoteFine) {
            const int inizio = somma(m_inizio, t);
            v = vuote >= VuoteInizio
                ? inizio
                : (v * (VuoteInizio - vuote) + inizio * (vuote - VuoteFine)) / (VuoteInizio - VuoteFine);
        }
        // The side to move is the first player when an even number of stones is down.
        if (p.mosse() % 2)
            v = -v;
        return std::clamp(v, -Tetto, Tetto);
    }

    static std::array<int, NumeroTermini> termini(const P &p)
    {
        std::array<int, NumeroTermini> t{};
        const uint64_t piene = p.piene();
        const bool primo = (p.mosse() % 2) == 0;
        const uint64_t a = primo ? p.corrente() : p.corrente() ^ piene;
        const uint64_t b = a ^ piene;
        const uint64_t va = P::celleVincenti(a, piene), vb = P::celleVincenti(b, piene);
        const uint64_t ua = va & ~(vb << 1), ub = vb & ~(va << 1);
        const uint64_t dispari = righe(0), pari = P::tavola() & ~dispari;
        t[DispariPrimo] = conta(ua & dispari);
        t[PariPrimo] = conta(ua & pari);
        t[PariSecondo] = conta(ub & pari);
        t[DispariSecondo] = conta(ub & dispari);
        t[ImpilatePrimo] = conta(ua & (ua << 1));
        t[ImpilateSecondo] = conta(ub & (ub << 1));
        zugzwang(ua & dispari, vb, ub & pari, va & dispari, t);
        t[Posizionale] = posizionale(a) - posizionale(b);
        const uint64_t vuote = P::tavola() & ~piene;
        t[DuePrimo] = due(a, vuote);
        t[DueSecondo] = due(b, vuote);
        t[ToccaPrimo] = primo ? 1 : -1;
        t[EntrambiTocca] = t[ZugzwangEntrambi] * t[ToccaPrimo];
        t[Costante] = 1;
        return t;
    }

private:
    static int somma(const Pesi &pesi, const std::array<int, NumeroTermini> &t)
    {
        int v = 0;
        for (size_t k = 0; k < NumeroTermini; ++k)
            v += pesi[k] * t[k];
        return v;
    }

    // When both just answer in the column played, the first player gets the odd rows and the
    // second the even ones. An odd cell of the first player's with no cell of the second's below
    // it wins for the first; an even cell of the second's with no odd cell of the first's below
    // it, for the second.
    static void zugzwang(uint64_t dispariPrimo, uint64_t secondo, uint64_t pariSecondo, uint64_t primoDispari,
                         std::array<int, NumeroTermini> &t)
    {
        for (int c = 0; c < W; ++c) {
            const uint64_t col = P::colonna(c);
            if (const uint64_t x = dispariPrimo & col; x && !(secondo & ((x & (0 - x)) - 1) & col))
                t[ZugzwangPrimo] = 1;
            if (const uint64_t x = pariSecondo & col; x && !(primoDispari & ((x & (0 - x)) - 1) & col))
                t[ZugzwangSecondo] = 1;
        }
        t[ZugzwangEntrambi] = t[ZugzwangPrimo] & t[ZugzwangSecondo];
    }

    // Lines of four with two of these stones and two empty cells, counted along each direction
    // from the line's first cell.
    static int due(uint64_t pietre, uint64_t vuote)
    {
        int n = 0;
        for (int s : {1, H + 1, H, H + 2}) {
            const uint64_t p0 = pietre, p1 = pietre >> s, p2 = pietre >> (2 * s), p3 = pietre >> (3 * s);
            const uint64_t v0 = vuote, v1 = vuote >> s, v2 = vuote >> (2 * s), v3 = vuote >> (3 * s);
            // The spare bit on top of each column is never set, so a line through it counts nothing.
            const uint64_t inizi = P::tavola() & (P::tavola() >> (3 * s));
            n += conta(inizi
                       & ((p0 & p1 & v2 & v3) | (p0 & v1 & p2 & v3) | (p0 & v1 & v2 & p3) | (v0 & p1 & p2 & v3)
                          | (v0 & p1 & v2 & p3) | (v0 & v1 & p2 & p3)));
        }
        return n;
    }

    // Rows r, r + 2, r + 4... from the bottom.
    static constexpr uint64_t righe(int r)
    {
        uint64_t m = 0;
        for (; r < H; r += 2)
            m |= P::riga(r);
        return m;
    }

    // Stones on cells that lie on more lines of four count more. The weights are kept by bit:
    // mask k holds the cells whose weight has bit k, so a sum is five counts.
    static int posizionale(uint64_t pietre)
    {
        int s = 0;
        for (size_t k = 0; k < BitPeso; ++k)
            s += conta(pietre & celle()[k]) << k;
        return s;
    }

    static constexpr size_t BitPeso = 5; // weights up to 16
    static constexpr std::array<uint64_t, BitPeso> calcolaPesi()
    {
        std::array<uint64_t, BitPeso> bit{};
        for (int c = 0; c < W; ++c)
            for (int r = 0; r < H; ++r) {
                int linee = 0;
                const int direzioni[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
                for (const auto &d : direzioni)
                    for (int k = 0; k < 4; ++k) {
                        const int c0 = c - k * d[0], r0 = r - k * d[1];
                        const int c3 = c0 + 3 * d[0], r3 = r0 + 3 * d[1];
                        if (c0 >= 0 && c0 < W && r0 >= 0 && r0 < H && c3 >= 0 && c3 < W && r3 >= 0 && r3 < H)
                            ++linee;
                    }
                for (size_t k = 0; k < BitPeso; ++k)
                    if (linee & (1 << k))
                        bit[k] |= uint64_t{1} << (c * (H + 1) + r);
            }
        return bit;
    }
    static const std::array<uint64_t, BitPeso> &celle()
    {
        static constexpr auto g = calcolaPesi();
        return g;
    }

    Pesi m_pesi;
    Pesi m_inizio;
};

} // namespace motore
