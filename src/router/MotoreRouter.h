// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "router/StatoRouter.h"

#include <functional>

// What the router module does behind Router: the blocking calls of the UPnP IGD and NAT-PMP
// libraries, which alone the module links. Router calls it from a thread of its own, one call
// at a time; each call ends within a bounded time (the libraries' timeouts and ours).
class MotoreRouter {
public:
    // Still wanted: checked between the steps of a long call, which gives up once false.
    using Voluto = std::function<bool()>;

    virtual ~MotoreRouter() = default;

    // Finds a router and forwards its external port to this machine's portaInterna.
    virtual StatoRouter mappa(quint16 portaEsterna, quint16 portaInterna, int durataS, const Voluto &voluto) = 0;
    // Renews what mappa got (or asks afresh if the router lost it).
    virtual StatoRouter rinnova(const Voluto &voluto) = 0;
    // Removes the mapping held, if any.
    virtual void rimuovi() = 0;
};

// How long the module listens: for the routers' answers to the search (UPnP) and, in all,
// for a NAT-PMP answer.
struct TempiRouter {
    int ricercaMs = 2000;
    int natPmpMs = 2000;
};

extern "C" MotoreRouter *zelto4_nuovo_router(const TempiRouter *tempi);
