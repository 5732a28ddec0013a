#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace motore {

// When a search must give up: a node count, a moment, a flag raised from another thread.
// A search that gives up reports it and leaves nothing false behind in its tables.
struct Limiti {
    uint64_t nodi = 0;                                // 0: no limit
    std::chrono::steady_clock::time_point scadenza{}; // the epoch: no limit
    const std::atomic<bool> *ferma = nullptr;

    bool superati(uint64_t contati) const
    {
        if (nodi && contati >= nodi)
            return true;
        // Clock and flag are read once every 1024 nodes: a fraction of a millisecond.
        if (contati & 1023)
            return false;
        if (ferma && ferma->load(std::memory_order_relaxed))
            return true;
        return scadenza.time_since_epoch().count() && std::chrono::steady_clock::now() >= scadenza;
    }
};

} // namespace motore
