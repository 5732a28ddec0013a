// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "PortaRouter.h"

#include <natpmp.h>

using Esito = StatoRouter::Esito;

namespace {
constexpr char ViaUpnp[] = "UPnP IGD";
constexpr char ViaNatPmp[] = "NAT-PMP";
// UPnP's codes for a mapping refused.
constexpr int SoloPermanenti = 725;
constexpr int Conflitto = 718;

// Works on a copy; motivo is cleared when none is given.
StatoRouter conEsito(StatoRouter s, Esito e, const QString &motivo = QString())
{
    s.esito = e;
    s.motivo = motivo;
    return s;
}
} // namespace

PortaRouter::PortaRouter(const TempiRouter &tempi)
    : m_tempi(tempi)
{
}

PortaRouter::~PortaRouter() { rimuovi(); }

StatoRouter PortaRouter::base(const char *via) const
{
    StatoRouter s;
    s.via = QString::fromLatin1(via);
    s.portaEsterna = m_esterna;
    s.portaInterna = m_interna;
    return s;
}

StatoRouter PortaRouter::mappa(quint16 portaEsterna, quint16 portaInterna, int durataS, const Voluto &voluto)
{
    // Only one mapping is held: any earlier one goes first, and the request is kept for rinnova.
    rimuovi();
    m_esterna = portaEsterna;
    m_interna = portaInterna;
    m_durataS = durataS;
    StatoRouter s = conUpnp(voluto);
    // NAT-PMP is tried only when no UPnP gateway answered; a UPnP refusal or shared address is
    // final.
    if (s.esito == Esito::NessunRouter && voluto())
        s = conNatPmp(voluto);
    return s;
}

StatoRouter PortaRouter::conUpnp(const Voluto &voluto)
{
    auto igd = std::make_unique<IgdUpnp>();
    const IgdUpnp::Ricerca trovato = igd->cerca(m_tempi.ricercaMs);
    StatoRouter s = base(ViaUpnp);
    // Also reached when the wish was withdrawn; mappa's own voluto check then skips NAT-PMP.
    if (trovato == IgdUpnp::Ricerca::Nessuno || !voluto())
        return conEsito(StatoRouter(), Esito::NessunRouter);
    s.indirizzoInterno = igd->indirizzoLocale();
    QString esterno;
    int r = igd->indirizzoEsterno(esterno);
    if (r == 0 && esterno != u"0.0.0.0")
        s.indirizzoEsterno = esterno;
    // A router with no public address of its own (behind another router, on the provider's
    // shared range) calls itself not connected and gives no address, or a private one.
    if (trovato == IgdUpnp::Ricerca::NonCollegato || (r == 0 && StatoRouter::indirizzoNonPubblico(esterno)))
        return conEsito(s, Esito::IndirizzoCondiviso);
    if (r != 0)
        return conEsito(s, Esito::Rifiutato, IgdUpnp::errore(r));
    if (!voluto())
        return conEsito(s, Esito::Spento);
    s.durataS = m_durataS;
    r = igd->aggiungi(m_esterna, m_interna, s.indirizzoInterno, s.durataS);
    if (r == SoloPermanenti) {
        // Permanent, then: removed on every way out.
        s.durataS = 0;
        // durataS 0 in the state means risultato arms no renewal.
        r = igd->aggiungi(m_esterna, m_interna, s.indirizzoInterno, 0);
    }
    if (r != 0) {
        QString cliente;
        // Who holds the port: another client gives PortaOccupata with its address; an unknown or
        // own holder falls back to the code, Conflitto still meaning PortaOccupata.
        if (igd->voce(m_esterna, cliente) == 0 && !cliente.isEmpty() && cliente != s.indirizzoInterno) {
            s.occupataDa = cliente;
            return conEsito(s, Esito::PortaOccupata, IgdUpnp::errore(r));
        }
        return conEsito(s, r == Conflitto ? Esito::PortaOccupata : Esito::Rifiutato, IgdUpnp::errore(r));
    }
    // The gateway is kept only on success, for renewal and removal; every other return frees it.
    m_upnp = std::move(igd);
    m_tenuto = conEsito(s, Esito::Mappato);
    return m_tenuto;
}

StatoRouter PortaRouter::conNatPmp(const Voluto &voluto)
{
    auto gateway = std::make_unique<GatewayNatPmp>();
    if (gateway->apri() != 0)
        return conEsito(StatoRouter(), Esito::NessunRouter);
    const auto scadenza = GatewayNatPmp::Orologio::now() + std::chrono::milliseconds(m_tempi.natPmpMs);
    QString esterno;
    const int r = gateway->indirizzoEsterno(esterno, scadenza);
    // Only the router's own result codes mean a NAT-PMP router answered.
    const bool risposta = r == 0 || r == NATPMP_ERR_NOTAUTHORIZED || r == NATPMP_ERR_NETWORKFAILURE
        || r == NATPMP_ERR_OUTOFRESOURCES || r == NATPMP_ERR_UNSUPPORTEDOPCODE || r == NATPMP_ERR_UNDEFINEDERROR;
    // Scaduto or a library error is no router result code, so nobody answered.
    if (!risposta)
        return conEsito(StatoRouter(), Esito::NessunRouter);
    StatoRouter s = base(ViaNatPmp);
    s.indirizzoInterno = gateway->indirizzoLocale();
    if (r == NATPMP_ERR_NETWORKFAILURE)
        return conEsito(s, Esito::IndirizzoCondiviso); // it has no outside address
    if (r != 0)
        return conEsito(s, Esito::Rifiutato, GatewayNatPmp::errore(r));
    s.indirizzoEsterno = esterno;
    // E.g. an outside address in 100.64/10 stops here: no mapping is asked.
    if (StatoRouter::indirizzoNonPubblico(esterno))
        return conEsito(s, Esito::IndirizzoCondiviso);
    if (!voluto())
        return conEsito(s, Esito::Spento);
    // Kept before the request, so richiestaNatPmp and a later rinnova use the same gateway.
    m_natPmp = std::move(gateway);
    return richiestaNatPmp(s);
}

// Shared by the first request and renewal; a failure drops the gateway and m_tenuto, so rimuovi
// later sends nothing.
StatoRouter PortaRouter::richiestaNatPmp(StatoRouter s)
{
    const auto scadenza = GatewayNatPmp::Orologio::now() + std::chrono::milliseconds(m_tempi.natPmpMs);
    quint16 esternaData = 0;
    int durata = 0;
    const int r = m_natPmp->mappa(m_interna, m_esterna, m_durataS, esternaData, durata, scadenza);
    if (r != 0) {
        m_natPmp.reset();
        m_tenuto = {};
        return conEsito(s, Esito::Rifiutato, GatewayNatPmp::errore(r));
    }
    // E.g. asked 911, given 912: 912 is released with lease 0, allowed one more natPmpMs, and the
    // verdict is PortaOccupata, "offered port 912".
    if (esternaData != m_esterna) {
        // Callers dial only our port: another one is no use, and it goes back at once.
        quint16 x = 0;
        int d = 0;
        m_natPmp->mappa(m_interna, esternaData, 0, x, d, scadenza + std::chrono::milliseconds(m_tempi.natPmpMs));
        m_natPmp.reset();
        m_tenuto = {};
        return conEsito(s, Esito::PortaOccupata, QStringLiteral("offered port %1").arg(esternaData));
    }
    // The router's lease, not the one asked; risultato renews at half of it.
    s.durataS = durata;
    m_tenuto = conEsito(s, Esito::Mappato);
    return m_tenuto;
}

StatoRouter PortaRouter::rinnova(const Voluto &voluto)
{
    if (m_upnp) {
        // The same add again with the lease held; success returns the held state unchanged.
        const int r = m_upnp->aggiungi(m_esterna, m_interna, m_tenuto.indirizzoInterno, m_tenuto.durataS);
        if (r == 0)
            return m_tenuto;
    } else if (m_natPmp) {
        const StatoRouter s = richiestaNatPmp(m_tenuto);
        if (s.esito == Esito::Mappato)
            return s;
    }
    // The router forgot it, or is another one now: ask afresh.
    return mappa(m_esterna, m_interna, m_durataS, voluto);
}

void PortaRouter::rimuovi()
{
    if (m_upnp)
        m_upnp->rimuovi(m_esterna);
    if (m_natPmp) {
        quint16 x = 0;
        int d = 0;
        const auto scadenza = GatewayNatPmp::Orologio::now() + std::chrono::milliseconds(m_tempi.natPmpMs);
        // External port 0 with lease 0 asks to remove the mapping of the internal port.
        m_natPmp->mappa(m_interna, 0, 0, x, d, scadenza);
    }
    // Results are not checked: the handles and m_tenuto are cleared either way.
    m_upnp.reset();
    m_natPmp.reset();
    m_tenuto = {};
}
