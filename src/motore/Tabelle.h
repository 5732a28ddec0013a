// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace motore {

namespace dettaglio {
struct Libera {
    void operator()(void *p) const { std::free(p); }
};
// Zeroed memory from calloc: pages the search never reaches cost nothing.
template<typename T> std::unique_ptr<T[], Libera> zeri(size_t n)
{
    void *p = std::calloc(n, sizeof(T));
    if (!p)
        throw std::bad_alloc();
    return std::unique_ptr<T[], Libera>(static_cast<T *>(p));
}
// Spreads the position key over the whole word; odd, so no two keys meet.
inline uint64_t mescola(uint64_t k) { return k * 0x9E3779B97F4A7C15ull; }
} // namespace dettaglio

// Proven bounds of exact scores. One 64-bit word per entry, two entries per bucket (the one that
// cost more work, and the latest). The bucket comes from the top bits of the mixed key and the
// entry keeps all the rest, so a hit is never a different position: the solver stays exact.
class TabellaEsatta {
public:
    static constexpr int BitMin = 21;
    static constexpr int BitMax = 30;

    explicit TabellaEsatta(int bit)
        : m_bit(bit < BitMin ? BitMin : (bit > BitMax ? BitMax : bit))
        , m_voci(dettaglio::zeri<uint64_t>(size_t{1} << m_bit))
    {
    }

    size_t byte() const { return (size_t{1} << m_bit) * sizeof(uint64_t); }
    // Gives the memory back; azzera keeps it, for a table about to be filled again.
    void svuota() { m_voci = dettaglio::zeri<uint64_t>(size_t{1} << m_bit); }
    void azzera() { std::memset(m_voci.get(), 0, byte()); }

    // Bounds stored for the key; false when none.
    bool leggi(uint64_t chiave, int &minimo, int &massimo) const
    {
        const uint64_t h = dettaglio::mescola(chiave);
        const size_t i = (h >> (65 - m_bit)) << 1;
        const uint64_t resto = h & mascheraResto();
        for (size_t j = i; j < i + 2; ++j) {
            const uint64_t v = m_voci[j];
            if (v && (v & mascheraResto()) == resto) {
                minimo = static_cast<int>((v >> 50) & 0x3f) - Scarto;
                massimo = static_cast<int>((v >> 44) & 0x3f) - Scarto;
                return true;
            }
        }
        return false;
    }

    // Adds bounds for the key: they narrow what is known, since both old and new are true.
    void scrivi(uint64_t chiave, int minimo, int massimo, uint64_t nodi)
    {
        const uint64_t h = dettaglio::mescola(chiave);
        const size_t i = (h >> (65 - m_bit)) << 1;
        const uint64_t resto = h & mascheraResto();
        const int lavoro = 64 - std::countl_zero(nodi | 1);
        for (size_t j = i; j < i + 2; ++j) {
            const uint64_t v = m_voci[j];
            if (v && (v & mascheraResto()) == resto) {
                const int vecchioMin = static_cast<int>((v >> 50) & 0x3f) - Scarto;
                const int vecchioMax = static_cast<int>((v >> 44) & 0x3f) - Scarto;
                const int vecchioLavoro = static_cast<int>(v >> (64 - 8));
                m_voci[j] = voce(resto, std::max(minimo, vecchioMin), std::min(massimo, vecchioMax),
                                 std::max(lavoro, vecchioLavoro));
                return;
            }
        }
        const int lavoro0 = static_cast<int>(m_voci[i] >> (64 - 8));
        if (lavoro >= lavoro0) {
            m_voci[i + 1] = m_voci[i];
            m_voci[i] = voce(resto, minimo, massimo, lavoro);
        } else {
            m_voci[i + 1] = voce(resto, minimo, massimo, lavoro);
        }
    }

private:
    // Scores run from -32 to 31 (a board of at most 64 cells); stored with this offset, never 0.
    static constexpr int Scarto = 32;

    // Everything the bucket number does not hold: at most 44 bits.
    uint64_t mascheraResto() const { return (uint64_t{1} << (65 - m_bit)) - 1; }
    // Layout from the top: work (8 bits), lower bound (6), upper bound (6), rest of the key (44).
    static uint64_t voce(uint64_t resto, int minimo, int massimo, int lavoro)
    {
        return (uint64_t(lavoro) << (64 - 8)) | (uint64_t(minimo + Scarto) << 50) | (uint64_t(massimo + Scarto) << 44)
            | resto;
    }

    int m_bit;
    std::unique_ptr<uint64_t[], dettaglio::Libera> m_voci;
};

// Bounds of depth-limited scores for the playing search, with the move that was best. Two
// entries per bucket (32 bytes, half a cache line): a new entry takes the place of one from an
// older search, else of the shallower one.
class TabellaRicerca {
public:
    enum Tipo : uint8_t { Vuota, Minimo, Massimo, Esatto };
    struct Voce {
        uint64_t chiave;
        int16_t valore;
        uint8_t profondita;
        uint8_t tipo;
        int8_t mossa;
        uint8_t eta;
    };
    static constexpr int BitMin = 10;
    static constexpr int BitMax = 26;

    explicit TabellaRicerca(int bit)
        : m_bit(bit < BitMin ? BitMin : (bit > BitMax ? BitMax : bit))
        , m_voci(dettaglio::zeri<Voce>(size_t{1} << m_bit))
    {
    }

    size_t byte() const { return (size_t{1} << m_bit) * sizeof(Voce); }
    void nuovaRicerca() { ++m_eta; }

    const Voce *leggi(uint64_t chiave) const
    {
        const Voce *v = &m_voci[indice(chiave)];
        for (int j = 0; j < 2; ++j)
            if (v[j].tipo != Vuota && v[j].chiave == chiave)
                return &v[j];
        return nullptr;
    }

    void scrivi(uint64_t chiave, int valore, int profondita, Tipo tipo, int mossa)
    {
        Voce *v = &m_voci[indice(chiave)];
        Voce *posto = &v[0];
        if (v[1].tipo != Vuota && v[1].chiave == chiave) {
            posto = &v[1];
        } else if (!(v[0].tipo != Vuota && v[0].chiave == chiave)) {
            // The slot worth less: empty, from an older search, or shallower.
            const auto conto = [this](const Voce &x) {
                return x.tipo == Vuota ? -2 : (x.eta != m_eta ? -1 : static_cast<int>(x.profondita));
            };
            if (conto(v[1]) < conto(v[0]))
                posto = &v[1];
        }
        *posto = Voce{chiave, static_cast<int16_t>(valore), static_cast<uint8_t>(profondita),
                      tipo,   static_cast<int8_t>(mossa),   m_eta};
    }

private:
    // The first slot of the key's bucket.
    size_t indice(uint64_t chiave) const { return (dettaglio::mescola(chiave) >> (65 - m_bit)) << 1; }

    int m_bit;
    std::unique_ptr<Voce[], dettaglio::Libera> m_voci;
    uint8_t m_eta = 0;
};

} // namespace motore
