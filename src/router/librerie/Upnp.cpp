// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Upnp.h"

#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>

namespace {
// The same protocol is used by add, lookup and removal, so all three address one entry.
constexpr char Protocollo[] = "TCP";
constexpr char Descrizione[] = "Zelto 4";
} // namespace

IgdUpnp::~IgdUpnp()
{
    // Filled only when UPNP_GetValidIGD returned nonzero.
    if (m_urlsPieni)
        FreeUPNPUrls(&m_urls);
}

IgdUpnp::Ricerca IgdUpnp::cerca(int attesaMs)
{
    // Two kinds of search, half the time each: the gateway itself, and its connection service for
    // the devices that answer only that.
    static const char *const tipi[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1",
                                       "urn:schemas-upnp-org:service:WANIPConnection:1", nullptr};
    int errore = 0;
    UPNPDev *dispositivi =
        upnpDiscoverDevices(tipi, attesaMs / 2, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &errore, 0);
    if (!dispositivi)
        return Ricerca::Nessuno;
    // Also writes this machine's address on the gateway's side into m_lan, read by
    // indirizzoLocale.
    const int r = UPNP_GetValidIGD(dispositivi, &m_urls, &m_dati, m_lan, sizeof m_lan);
    freeUPNPDevlist(dispositivi);
    m_urlsPieni = r != 0;
    // 1 is Trovato and 2 NonCollegato; any other result counts as Nessuno.
    if (r == 1)
        return Ricerca::Trovato;
    return r == 2 ? Ricerca::NonCollegato : Ricerca::Nessuno;
}

int IgdUpnp::indirizzoEsterno(QString &indirizzo) const
{
    // Zeroed, so a call that writes nothing yields an empty string.
    char testo[40] = {};
    const int r = UPNP_GetExternalIPAddress(m_urls.controlURL, m_dati.first.servicetype, testo);
    indirizzo = QString::fromLatin1(testo);
    return r;
}

int IgdUpnp::aggiungi(quint16 esterna, quint16 interna, const QString &cliente, int durataS) const
{
    // Ports and lease go as decimal text, as the library takes them; a lease of 0 goes as "0".
    return UPNP_AddPortMapping(m_urls.controlURL, m_dati.first.servicetype, QByteArray::number(esterna).constData(),
                               QByteArray::number(interna).constData(), cliente.toLatin1().constData(), Descrizione,
                               Protocollo, nullptr, QByteArray::number(durataS).constData());
}

int IgdUpnp::voce(quint16 esterna, QString &cliente) const
{
    // Only client is kept; a lookup that writes nothing gives an empty one, which conUpnp treats
    // as unknown.
    char client[40] = {};
    char porta[6] = {};
    char descrizione[80] = {};
    char attiva[4] = {};
    char durata[16] = {};
    const int r = UPNP_GetSpecificPortMappingEntry(m_urls.controlURL, m_dati.first.servicetype,
                                                   QByteArray::number(esterna).constData(), Protocollo, nullptr, client,
                                                   porta, descrizione, attiva, durata);
    cliente = QString::fromLatin1(client);
    return r;
}

int IgdUpnp::rimuovi(quint16 esterna) const
{
    // Removes by external port and protocol, with no remote host.
    return UPNP_DeletePortMapping(m_urls.controlURL, m_dati.first.servicetype, QByteArray::number(esterna).constData(),
                                  Protocollo, nullptr);
}

QString IgdUpnp::errore(int codice)
{
    // The code and the library's text, or the bare number when it has none.
    const char *testo = strupnperror(codice);
    return testo ? QStringLiteral("%1 %2").arg(codice).arg(QString::fromLatin1(testo)) : QString::number(codice);
}
