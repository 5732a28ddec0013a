// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace motore {

// The processor time this thread has used, in nanoseconds: what a search spends, however
// loaded the machine is.
inline int64_t tempoCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// When a search must give up: a node count, a moment, an amount of the thread's processor
// time, a flag raised from another thread. A search that gives up reports it and leaves
// nothing false behind in its tables.
struct Limiti {
    uint64_t nodi = 0;                                // 0: no limit
    std::chrono::steady_clock::time_point scadenza{}; // the epoch: no limit
    int64_t cpuFino = 0;                              // tempoCpu() to stop at, 0: no limit
    const std::atomic<bool> *ferma = nullptr;

    bool superati(uint64_t contati) const
    {
        if (nodi && contati >= nodi)
            return true;
        // Clocks and flag are read once every 1024 nodes: a fraction of a millisecond.
        if (contati & 1023)
            return false;
        if (ferma && ferma->load(std::memory_order_relaxed))
            return true;
        if (cpuFino && tempoCpu() >= cpuFino)
            return true;
        return scadenza.time_since_epoch().count() && std::chrono::steady_clock::now() >= scadenza;
    }
};

} // namespace motore
