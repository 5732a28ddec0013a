// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "scoperta/Giocatore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <list>
#include <optional>

struct AvahiClient;
struct AvahiServiceBrowser;
struct AvahiServiceResolver;

// Browsing for _zelto4._tcp and resolving what is found, against an untrusted network: at most
// MassimoGiocatori services are followed, and when the table is full the one seen least recently
// (by a browse event, new or again) makes room for the newcomer, so that a crowd cannot keep a
// later player out. One pushed out but still there is told again only to a new browser: once the
// table is empty again, browsing starts afresh. At most MassimoRisolutori resolve at once, the
// most recently seen first (the others are the next to make room); the rest wait in a queue
// never longer than the table. Each browse event costs a hash look-up and a move within two
// lists; cambiati() comes at most once per pass of the event loop.
//
// Making or freeing a resolver or a browser is a blocking call to the daemon, which a daemon busy
// with a flood answers late; so they wait until no browse event has come for CalmaMs (a
// resolver done meanwhile, or whose service went or made room, is only let go, and freed then).
class Ricerca : public QObject {
    Q_OBJECT
public:
    static constexpr int MassimoGiocatori = 64;
    static constexpr int MassimoRisolutori = 4;
    static constexpr int MassimeIstanze = 8;         // interface × protocol pairs kept per service
    static constexpr int MassimaLunghezzaTesto = 63; // characters of a name or host name
    static constexpr int MassimaLunghezzaLingua = 8;
    static constexpr int CalmaMs = 300;

    explicit Ricerca(QObject *parent = nullptr);
    ~Ricerca() override;

    // Starts browsing through client (running); nothing if already browsing.
    void avvia(AvahiClient *client);
    // Stops browsing, frees every resolver and empties the list; before the client is freed.
    void ferma();
    bool attiva() const { return m_browser != nullptr; }

    // Resolved players, most recently seen first.
    QList<Giocatore> giocatori() const;
    int seguiti() const { return int(m_servizi.size()); }
    // Resolvers the daemon holds for us (running, or done and not yet freed).
    int risolutori() const { return m_risolutori; }
    // Services that made room for newer ones since browsing started.
    int sfrattati() const { return m_sfrattati; }

    // Network text made fit to show: UTF-8 (bad bytes become U+FFFD), no control, format or
    // line-separator characters, blanks collapsed, at most massimo characters.
    static QString testoSicuro(QByteArrayView testo, int massimo);

signals:
    void cambiati();

private:
    friend struct ChiamateRicerca;
    struct Istanza {
        int interfaccia;
        int protocollo;
        bool operator==(const Istanza &) const = default;
    };
    using Posto = std::list<QByteArray>::iterator;
    struct Servizio {
        QByteArray nome; // as received: the resolver wants it back unchanged
        QByteArray dominio;
        QList<Istanza> istanze;
        Posto recente;               // in m_recenti
        std::optional<Posto> inCoda; // in m_coda, while it waits for a resolver
        AvahiServiceResolver *risolutore = nullptr;
        bool risolto = false;
        Giocatore giocatore;
    };

    void nuovo(Istanza i, const char *nome, const char *dominio);
    void rimosso(Istanza i, const char *nome, const char *dominio);
    void togli(QHash<QByteArray, Servizio>::iterator it);
    void risolvi();
    void quandoCalmo();
    void congeda(Servizio &s);
    void liberaCongedati();
    Servizio *servizioDi(AvahiServiceResolver *r);
    void avvisa();

    AvahiClient *m_client = nullptr;
    AvahiServiceBrowser *m_browser = nullptr;
    QHash<QByteArray, Servizio> m_servizi;
    std::list<QByteArray> m_recenti; // every key, the most recently seen first
    std::list<QByteArray> m_coda;    // keys waiting for a resolver, the most recently seen first
    int m_risolutori = 0;
    int m_sfrattati = 0;
    QList<AvahiServiceResolver *> m_congedati; // let go, freed once calm
    bool m_daRiavviare = false;
    QTimer m_avviso;
    QTimer m_calma; // running while browse events come
};
