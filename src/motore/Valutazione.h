#pragma once

#include "motore/Posizione.h"

#include <algorithm>

namespace motore {

// A guess of the position for the side to move, within ±Tetto, for the leaves of the playing
// search. What counts is the winning cells each side owns. A cell right above one of the
// opponent's is worth nothing (whoever blocks below lets the other block above); two of one's
// own one above the other win when reached. On a board with an even number of rows the first
// player can force the cells of odd rows (1st, 3rd, 5th from the bottom) at the end of the game
// and the second player those of even rows: the zugzwang term says whose cells that filling
// favours. Counting the cells of the right row more on top of it played worse (45% over 400
// games against equal weights). The weights are parameters so that variants can be played
// against each other.
template <int W, int H, int Buona = 40, int Altra = 40, int Impilate = 150, int Zugzwang = 200>
class Valutazione {
public:
    using P = Posizione<W, H>;
    static constexpr int Tetto = 900;

    static int valuta(const P &p)
    {
        const uint64_t piene = p.piene();
        const uint64_t mie = p.corrente();
        const uint64_t sue = mie ^ piene;
        const uint64_t vMie = P::celleVincenti(mie, piene);
        const uint64_t vSue = P::celleVincenti(sue, piene);
        // The side to move is the first player when an even number of stones is down.
        const bool primo = (p.mosse() % 2) == 0;
        const uint64_t dispari = righe(0); // 1st, 3rd, 5th rows from the bottom
        const uint64_t pari = P::tavola() & ~dispari;
        int v = lato(vMie, vSue, primo ? dispari : pari) - lato(vSue, vMie, primo ? pari : dispari)
                + posizionale(mie) - posizionale(sue);
        const int z = zugzwang(primo ? vMie : vSue, primo ? vSue : vMie, dispari);
        v += primo ? z : -z;
        return std::clamp(v, -Tetto, Tetto);
    }

private:
    // Who the filling of the board at the end favours, for the first player: when both just
    // answer in the column played, the first player gets the odd rows and the second the even
    // ones. An odd cell of the first player's with no cell of the second's below it wins; else
    // an even cell of the second player's with no odd cell of the first's below it does.
    static int zugzwang(uint64_t primo, uint64_t secondo, uint64_t dispari)
    {
        const uint64_t dispariPrimo = primo & dispari & ~(secondo << 1);
        const uint64_t pariSecondo = secondo & ~dispari & ~(primo << 1);
        bool perSecondo = false;
        for (int c = 0; c < W; ++c) {
            const uint64_t col = P::colonna(c);
            if (const uint64_t a = dispariPrimo & col) {
                if (!(secondo & ((a & (0 - a)) - 1) & col))
                    return Zugzwang;
            }
            if (const uint64_t b = pariSecondo & col) {
                if (!(primo & dispari & ((b & (0 - b)) - 1) & col))
                    perSecondo = true;
            }
        }
        return perSecondo ? -Zugzwang : 0;
    }

    static int lato(uint64_t proprie, uint64_t altrui, uint64_t buone)
    {
        const uint64_t utili = proprie & ~(altrui << 1);
        const uint64_t impilate = utili & (utili << 1);
        return Buona * conta(utili & buone) + Altra * conta(utili & ~buone)
               + Impilate * conta(impilate);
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
            s += conta(pietre & pesi()[k]) << k;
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
    static const std::array<uint64_t, BitPeso> &pesi()
    {
        static constexpr auto g = calcolaPesi();
        return g;
    }
};

} // namespace motore
