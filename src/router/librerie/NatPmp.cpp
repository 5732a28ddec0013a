// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "NatPmp.h"

#include <QHostAddress>
#include <arpa/inet.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#define ENABLE_STRNATPMPERR
#include <natpmp.h>

// Keeps natpmp_t out of NatPmp.h, which includes no libnatpmp header.
struct GatewayNatPmp::Stato {
    natpmp_t n{};
};

GatewayNatPmp::~GatewayNatPmp()
{
    // m_stato is set only after initnatpmp succeeded, so only an opened handle is closed.
    if (m_stato)
        closenatpmp(&m_stato->n);
    delete m_stato;
}

int GatewayNatPmp::apri()
{
    auto *s = new Stato;
    // Zeros: the library finds the default gateway itself. On failure m_stato stays null, and the
    // other methods need a successful apri first.
    const int r = initnatpmp(&s->n, 0, 0);
    if (r < 0) {
        delete s;
        return r;
    }
    m_stato = s;
    return 0;
}

int GatewayNatPmp::attendi(void *risposta, Orologio::time_point scadenza)
{
    auto *r = static_cast<natpmpresp_t *>(risposta);
    for (;;) {
        // Each round waits for the shorter of the time left and the library's next resend: 2000 ms
        // left with a resend due in 250 ms waits 250 ms.
        const auto resta = std::chrono::duration_cast<std::chrono::microseconds>(scadenza - Orologio::now());
        if (resta.count() <= 0)
            return Scaduto;
        timeval attesa{};
        getnatpmprequesttimeout(&m_stato->n, &attesa);
        const auto prossimo = std::chrono::seconds(attesa.tv_sec) + std::chrono::microseconds(attesa.tv_usec);
        // At least 1 ms, so an overdue resend still waits briefly rather than polling.
        const auto passo = std::max(std::chrono::microseconds(1000), std::min(resta, prossimo));
        attesa.tv_sec = static_cast<time_t>(passo.count() / 1000000);
        attesa.tv_usec = static_cast<suseconds_t>(passo.count() % 1000000);
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(m_stato->n.s, &fds);
        // select's result is not checked: the read below tells whether an answer came.
        select(m_stato->n.s + 1, &fds, nullptr, nullptr, &attesa);
        const int esito = readnatpmpresponseorretry(&m_stato->n, r);
        if (esito != NATPMP_TRYAGAIN)
            return esito;
    }
}

int GatewayNatPmp::indirizzoEsterno(QString &indirizzo, Orologio::time_point scadenza)
{
    const int inviata = sendpublicaddressrequest(&m_stato->n);
    if (inviata < 0)
        return inviata;
    natpmpresp_t r{};
    const int esito = attendi(&r, scadenza);
    if (esito == 0)
        indirizzo = QHostAddress(ntohl(r.pnu.publicaddress.addr.s_addr)).toString();
    return esito;
}

int GatewayNatPmp::mappa(quint16 interna, quint16 esterna, int durataS, quint16 &esternaData, int &durataData,
                         Orologio::time_point scadenza)
{
    const int inviata =
        sendnewportmappingrequest(&m_stato->n, NATPMP_PROTOCOL_TCP, interna, esterna, static_cast<uint32_t>(durataS));
    if (inviata < 0)
        return inviata;
    natpmpresp_t r{};
    const int esito = attendi(&r, scadenza);
    if (esito == 0) {
        // The router may give another port and lease than asked; the caller compares.
        esternaData = r.pnu.newportmapping.mappedpublicport;
        durataData = static_cast<int>(r.pnu.newportmapping.lifetime);
    }
    return esito;
}

QString GatewayNatPmp::indirizzoLocale() const
{
    // connect on a UDP socket sends nothing: it picks the route, and getsockname reads the local
    // address the kernel would use towards the gateway. Empty on any failure.
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0)
        return {};
    sockaddr_in verso{};
    verso.sin_family = AF_INET;
    verso.sin_port = htons(NATPMP_PORT);
    verso.sin_addr.s_addr = m_stato->n.gateway;
    sockaddr_in proprio{};
    socklen_t lunghezza = sizeof proprio;
    QString indirizzo;
    if (::connect(s, reinterpret_cast<sockaddr *>(&verso), sizeof verso) == 0
        && getsockname(s, reinterpret_cast<sockaddr *>(&proprio), &lunghezza) == 0)
        indirizzo = QHostAddress(ntohl(proprio.sin_addr.s_addr)).toString();
    ::close(s);
    return indirizzo;
}

QString GatewayNatPmp::errore(int codice)
{
    // Scaduto is this class's own code, named here rather than by libnatpmp.
    if (codice == Scaduto)
        return QStringLiteral("no answer");
    const char *testo = strnatpmperr(codice);
    return testo ? QString::fromLatin1(testo) : QString::number(codice);
}
