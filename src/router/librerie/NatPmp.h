// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QString>
#include <chrono>

// The default gateway asked by NAT-PMP (libnatpmp), one request at a time, each waiting for its
// answer (the library sends it again meanwhile) until a deadline of ours: the library's own
// retries would take a minute.
class GatewayNatPmp {
public:
    using Orologio = std::chrono::steady_clock;

    GatewayNatPmp() = default;
    ~GatewayNatPmp();
    GatewayNatPmp(const GatewayNatPmp &) = delete;
    GatewayNatPmp &operator=(const GatewayNatPmp &) = delete;

    // 0 or a libnatpmp error code (negative).
    int apri();
    int indirizzoEsterno(QString &indirizzo, Orologio::time_point scadenza);
    // durataS 0 removes; the router says which external port and lease it gave.
    int mappa(quint16 interna, quint16 esterna, int durataS, quint16 &esternaData, int &durataData,
              Orologio::time_point scadenza);
    // This machine's address towards the gateway.
    QString indirizzoLocale() const;

    static QString errore(int codice);
    static constexpr int Scaduto = -1000; // no answer in time

private:
    int attendi(void *risposta, Orologio::time_point scadenza);

    struct Stato;
    Stato *m_stato = nullptr;
};
