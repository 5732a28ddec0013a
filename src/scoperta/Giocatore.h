// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// A player found on the local network. Every text came from the network: plain text, cleaned of
// control and formatting characters and cut to Ricerca's limits; show it as plain text.
struct Giocatore {
    QString nomignolo; // the service name (the nickname, or Avahi's "Nick #2" after a clash)
    QString host;      // host name, e.g. "casa.local"
    QString indirizzo; // IPv4 or IPv6 address as text ("fe80::1%eth0" for a link-local one)
    quint16 porta = 0;
    QString lingua;   // from the TXT record, empty when absent
    int versione = 0; // protocol version from the TXT record, 0 when absent or unreadable
    QDateTime visto;  // when last seen (UTC)
};
