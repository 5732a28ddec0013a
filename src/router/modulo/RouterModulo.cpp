// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The router module: everything that needs the UPnP IGD and NAT-PMP libraries, opened by Router
// once a mapping is wanted after the window is drawn.
#include "PortaRouter.h"

extern "C" Q_DECL_EXPORT MotoreRouter *zelto4_nuovo_router(const TempiRouter *tempi)
{
    return new PortaRouter(tempi ? *tempi : TempiRouter());
}
