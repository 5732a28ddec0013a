// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QString>
#include <miniupnpc/miniupnpc.h>

// One Internet Gateway Device found by UPnP (miniupnpc), and the few actions asked of it. Every
// call blocks, within the library's own timeouts; the codes are UPnP's (0 success).
class IgdUpnp {
public:
    enum class Ricerca { Trovato, NonCollegato, Nessuno };

    IgdUpnp() = default;
    ~IgdUpnp();
    IgdUpnp(const IgdUpnp &) = delete;
    IgdUpnp &operator=(const IgdUpnp &) = delete;

    // Asks the local network for a gateway, waiting at most attesaMs for answers.
    Ricerca cerca(int attesaMs);
    // This machine's address on the side of the gateway.
    QString indirizzoLocale() const { return QString::fromLatin1(m_lan); }

    int indirizzoEsterno(QString &indirizzo) const;
    int aggiungi(quint16 esterna, quint16 interna, const QString &cliente, int durataS) const;
    // Who the external port leads to.
    int voce(quint16 esterna, QString &cliente) const;
    int rimuovi(quint16 esterna) const;

    static QString errore(int codice);

private:
    UPNPUrls m_urls{};
    IGDdatas m_dati{};
    char m_lan[64] = {};
    bool m_urlsPieni = false;
};
