// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QHostAddress>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// What the home router does for this copy's port, as plain data; the windows put it in words.
struct StatoRouter {
    enum class Esito : quint8 {
        Spento,             // not asked (the setting is off, or element 0 does not listen)
        InCorso,            // asking
        Mappato,            // the port is forwarded: indirizzoEsterno:portaEsterna reaches us
        Rifiutato,          // a router answered and said no (motivo)
        PortaOccupata,      // the external port already leads to another machine (occupataDa)
        NessunRouter,       // nobody answered, by either protocol
        IndirizzoCondiviso, // the router's own outside address is private or shared
    };
    Esito esito = Esito::Spento;
    QString via;              // "UPnP IGD", "NAT-PMP"
    QString indirizzoEsterno; // the router's outside address, when known
    QString indirizzoInterno; // this machine's address the port leads to
    quint16 portaEsterna = 0;
    quint16 portaInterna = 0;
    int durataS = 0;    // lease in seconds; 0 for a mapping that lasts until removed
    QString motivo;     // the router's words for a refusal (code and text)
    QString occupataDa; // the address the port already leads to

    bool operator==(const StatoRouter &) const = default;

    // 10/8, 172.16/12, 192.168/16 and 100.64/10 (and anything that is no public IPv4 address):
    // an address calls from the internet cannot reach.
    static bool indirizzoNonPubblico(const QString &ipv4)
    {
        const QHostAddress a(ipv4);
        if (a.protocol() != QAbstractSocket::IPv4Protocol)
            return true;
        const quint32 n = a.toIPv4Address();
        const auto in = [n](quint32 rete, int bit) { return (n >> (32 - bit)) == (rete >> (32 - bit)); };
        return n == 0 || in(0x0A000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x64400000, 10)
            || in(0x7F000000, 8) || in(0xA9FE0000, 16);
    }
};
Q_DECLARE_METATYPE(StatoRouter)
