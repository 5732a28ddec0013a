// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "NatPmp.h"
#include "Upnp.h"
#include "router/MotoreRouter.h"

#include <memory>

// One port forwarded by the home router: by UPnP IGD when a gateway answers the search, else
// by NAT-PMP. Holds what it got, to renew and remove it.
class PortaRouter : public MotoreRouter {
public:
    explicit PortaRouter(const TempiRouter &tempi);
    ~PortaRouter() override;

    StatoRouter mappa(quint16 portaEsterna, quint16 portaInterna, int durataS, const Voluto &voluto) override;
    StatoRouter rinnova(const Voluto &voluto) override;
    void rimuovi() override;

private:
    StatoRouter conUpnp(const Voluto &voluto);
    StatoRouter conNatPmp(const Voluto &voluto);
    StatoRouter richiestaNatPmp(StatoRouter s);
    StatoRouter base(const char *via) const;

    TempiRouter m_tempi;
    quint16 m_esterna = 0;
    quint16 m_interna = 0;
    int m_durataS = 0;
    StatoRouter m_tenuto; // what the router gave, while held
    std::unique_ptr<IgdUpnp> m_upnp;
    std::unique_ptr<GatewayNatPmp> m_natPmp;
};
