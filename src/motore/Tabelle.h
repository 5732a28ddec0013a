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
#include <utility>

#include <sys/mman.h>

namespace motore {

namespace dettaglio {
// Zeroed memory straight from the kernel, in huge pages where the system gives them: a table
// is read all over, and with small pages most reads would also miss the TLB. Pages the search
// never reaches cost nothing.
class Memoria {
public:
    Memoria() = default;
    explicit Memoria(size_t byte)
        : m_byte(byte)
    {
        constexpr size_t Grande = size_t{2} << 20;
        if (byte >= Grande) {
            // Aligned to a huge page: map one more and give back the ends.
            void *p = ::mmap(nullptr, byte + Grande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            const auto inizio = reinterpret_cast<uintptr_t>(p);
            const uintptr_t allineato = (inizio + Grande - 1) & ~(Grande - 1);
            if (allineato > inizio)
                ::munmap(p, allineato - inizio);
            if (allineato + byte < inizio + byte + Grande)
                ::munmap(reinterpret_cast<void *>(allineato + byte), inizio + Grande - allineato);
            m_p = reinterpret_cast<void *>(allineato);
#ifdef MADV_HUGEPAGE
            ::madvise(m_p, byte, MADV_HUGEPAGE);
#endif
        } else {
            m_p = ::mmap(nullptr, byte, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (m_p == MAP_FAILED)
                throw std::bad_alloc();
        }
    }
    Memoria(Memoria &&altra) noexcept
        : m_p(std::exchange(altra.m_p, nullptr))
        , m_byte(std::exchange(altra.m_byte, 0))
    {
    }
    Memoria &operator=(Memoria &&altra) noexcept
    {
        std::swap(m_p, altra.m_p);
        std::swap(m_byte, altra.m_byte);
        return *this;
    }
    ~Memoria()
    {
        if (m_p)
            ::munmap(m_p, m_byte);
    }

    template<typename T> T *come() const { return static_cast<T *>(m_p); }
    size_t byte() const { return m_byte; }
    // Zero again: written over, so the pages stay (and stay warm).
    void azzera() { std::memset(m_p, 0, m_byte); }
    // Zero again by giving the pages back: the next touch maps a fresh zeroed one.
    void restituisci() { ::madvise(m_p, m_byte, MADV_DONTNEED); }

private:
    void *m_p = nullptr;
    size_t m_byte = 0;
};

// Spreads the position key over the top bits of a word of `bit` bits; odd, so no two keys meet
// and the key comes back from its image.
inline uint64_t mescola(uint64_t k, int bit) { return (k * 0x9E3779B97F4A7C15ull) & (~uint64_t{0} >> (64 - bit)); }
} // namespace dettaglio

// Proven bounds of exact scores. One 64-bit word per entry, two entries per bucket (the one that
// cost more work, and the latest). The bucket comes from the top bits of the mixed key and the
// entry keeps all the rest, so a hit is never a different position: the solver stays exact.
// It starts small and doubles as one search fills it, up to the size it was given: short
// searches touch a few MiB however many there are, a long one gets the whole table.
class TabellaEsatta {
public:
    static constexpr int BitMin = 18;
    static constexpr int BitMax = 45; // past any address space: the request fails

    // Keys of at most bitChiave bits (the board's W * (H + 1)), at most 2^bit entries.
    TabellaEsatta(int bitChiave, int bit)
        : m_bitChiave(bitChiave)
        , m_bitMassimi(std::clamp(bit, BitMin, std::min(BitMax, bitChiave)))
        , m_bit(std::min(m_bitMassimi, BitPartenza))
        , m_memoria(byteDi(m_bitMassimi) > byteDi(m_bit) ? dettaglio::Memoria(byteDi(m_bit))
                                                         : dettaglio::Memoria(byteDi(m_bitMassimi)))
    {
        if (m_bitMassimi > m_bit) {
            // Fail now rather than when the table is half full: asks the address space for the
            // whole size once.
            dettaglio::Memoria prova(byteDi(m_bitMassimi));
        }
        imposta();
    }

    size_t byte() const { return byteDi(m_bit); }
    size_t byteMassimi() const { return byteDi(m_bitMassimi); }
    // Empties it and gives the memory back.
    void svuota()
    {
        if (m_bit > BitPartenza) {
            m_bit = BitPartenza;
            m_memoria = dettaglio::Memoria(byteDi(m_bit));
        } else {
            m_memoria.restituisci();
        }
        imposta();
        m_nuove = 0;
    }
    // Empties it keeping its size and pages, for a table about to be filled again.
    void azzera()
    {
        m_memoria.azzera();
        m_nuove = 0;
    }

    // What the table has seen so far no longer counts towards its growth: only what one search
    // needs makes it larger, not the sum of many small ones.
    void nuovaRicerca() { m_nuove = 0; }

    // Fetches the key's bucket into the cache ahead of its reading.
    void anticipa(uint64_t chiave) const
    {
        __builtin_prefetch(&m_voci[secchio(dettaglio::mescola(chiave, m_bitChiave))]);
    }

    // Bounds stored for the key; false when none.
    bool leggi(uint64_t chiave, int &minimo, int &massimo) const
    {
        const uint64_t h = dettaglio::mescola(chiave, m_bitChiave);
        const uint64_t *v = &m_voci[secchio(h)];
        const uint64_t resto = h & m_mascheraResto;
        for (int j = 0; j < 2; ++j) {
            if (v[j] && (v[j] & m_mascheraResto) == resto) {
                minimo = static_cast<int>((v[j] >> 52) & 0x3f) - Scarto;
                massimo = static_cast<int>((v[j] >> 46) & 0x3f) - Scarto;
                return true;
            }
        }
        return false;
    }

    // Adds bounds for the key: they narrow what is known, since both old and new are true.
    void scrivi(uint64_t chiave, int minimo, int massimo, uint64_t nodi)
    {
        const uint64_t h = dettaglio::mescola(chiave, m_bitChiave);
        uint64_t *v = &m_voci[secchio(h)];
        const uint64_t resto = h & m_mascheraResto;
        const int lavoro = 63 - std::countl_zero(nodi | 1);
        for (int j = 0; j < 2; ++j) {
            if (v[j] && (v[j] & m_mascheraResto) == resto) {
                const int vecchioMin = static_cast<int>((v[j] >> 52) & 0x3f) - Scarto;
                const int vecchioMax = static_cast<int>((v[j] >> 46) & 0x3f) - Scarto;
                v[j] = voce(resto, std::max(minimo, vecchioMin), std::min(massimo, vecchioMax),
                            std::max(lavoro, static_cast<int>(v[j] >> 58)));
                return;
            }
        }
        ++m_nuove;
        if (lavoro >= static_cast<int>(v[0] >> 58)) {
            v[1] = v[0];
            v[0] = voce(resto, minimo, massimo, lavoro);
        } else {
            v[1] = voce(resto, minimo, massimo, lavoro);
        }
        if (m_nuove > m_soglia)
            cresci();
    }

private:
    // Scores run from -32 to 31 (a board of at most 64 cells); stored with this offset, never 0.
    static constexpr int Scarto = 32;
    static constexpr int BitPartenza = 19; // 4 MiB
    static size_t byteDi(int bit) { return (size_t{1} << bit) * sizeof(uint64_t); }

    // Layout from the top: work (6 bits), lower bound (6), upper bound (6), rest of the key (at
    // most 46: the key's bits less the bucket's).
    static uint64_t voce(uint64_t resto, int minimo, int massimo, int lavoro)
    {
        return (uint64_t(lavoro) << 58) | (uint64_t(minimo + Scarto) << 52) | (uint64_t(massimo + Scarto) << 46)
            | resto;
    }

    size_t secchio(uint64_t h) const { return static_cast<size_t>(h >> m_bitResto) << 1; }

    void imposta()
    {
        m_voci = m_memoria.come<uint64_t>();
        m_bitResto = std::max(0, m_bitChiave - (m_bit - 1));
        m_mascheraResto = (uint64_t{1} << m_bitResto) - 1;
        // Doubles once one search has placed as many entries as three in four of its places;
        // the last size fills up.
        m_soglia = m_bit < m_bitMassimi ? (size_t{3} << m_bit) / 4 : ~size_t{0};
    }

    // Twice the buckets: bucket i splits into 2i and 2i + 1 by the top bit of the rest, so
    // every entry finds a place and none is lost.
    void cresci()
    {
        dettaglio::Memoria nuova;
        try {
            nuova = dettaglio::Memoria(byteDi(m_bit + 1));
        } catch (const std::bad_alloc &) {
            m_bitMassimi = m_bit; // stays as it is
            m_soglia = ~size_t{0};
            return;
        }
        uint64_t *dopo = nuova.come<uint64_t>();
        const uint64_t bitAlto = uint64_t{1} << (m_bitResto - 1);
        const size_t secchi = size_t{1} << (m_bit - 1);
        for (size_t i = 0; i < secchi; ++i)
            for (int j = 0; j < 2; ++j) {
                const uint64_t v = m_voci[2 * i + j];
                if (!v)
                    continue;
                // The rest loses its top bit, which now picks the bucket.
                uint64_t *s = &dopo[(2 * i + ((v & bitAlto) ? 1 : 0)) << 1];
                const uint64_t w = v & ~bitAlto;
                if (s[0])
                    s[1] = w;
                else
                    s[0] = w;
            }
        ++m_bit;
        m_memoria = std::move(nuova);
        imposta();
    }

    int m_bitChiave;
    int m_bitMassimi;
    int m_bit;
    dettaglio::Memoria m_memoria;
    uint64_t *m_voci = nullptr;
    int m_bitResto = 0;
    uint64_t m_mascheraResto = 0;
    size_t m_nuove = 0;
    size_t m_soglia = 0;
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
        , m_memoria(byte())
    {
    }

    size_t byte() const { return (size_t{1} << m_bit) * sizeof(Voce); }
    void nuovaRicerca() { ++m_eta; }

    const Voce *leggi(uint64_t chiave) const
    {
        const Voce *v = &m_memoria.come<Voce>()[indice(chiave)];
        for (int j = 0; j < 2; ++j)
            if (v[j].tipo != Vuota && v[j].chiave == chiave)
                return &v[j];
        return nullptr;
    }

    void scrivi(uint64_t chiave, int valore, int profondita, Tipo tipo, int mossa)
    {
        Voce *v = &m_memoria.come<Voce>()[indice(chiave)];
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
    size_t indice(uint64_t chiave) const { return (dettaglio::mescola(chiave, 64) >> (65 - m_bit)) << 1; }

    int m_bit;
    dettaglio::Memoria m_memoria;
    uint8_t m_eta = 0;
};

} // namespace motore
