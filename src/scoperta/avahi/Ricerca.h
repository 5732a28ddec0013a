#pragma once

#include "scoperta/Giocatore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <deque>

struct AvahiClient;
struct AvahiServiceBrowser;
struct AvahiServiceResolver;

// Browsing for _zelto4._tcp and resolving what is found, against an untrusted network: at most
// MassimoGiocatori services are followed (later ones are passed over; once the table is empty
// again, browsing starts afresh so that they are told again), at most MassimoRisolutori resolve
// at once, the rest wait in a queue no longer than the table. Each browse event costs a hash
// look-up; cambiati() comes at most once per pass of the event loop.
//
// Making or freeing a resolver or a browser is a blocking call to the daemon, which a daemon busy
// with a flood answers late; so they wait until no browse event has come for CalmaMs (a
// resolver done meanwhile is only let go, and freed then).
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
    // Services seen while the table was full (each time it was seen), since browsing started.
    int ignorati() const { return m_ignorati; }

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
    struct Servizio {
        QByteArray nome; // as received: the resolver wants it back unchanged
        QByteArray dominio;
        QList<Istanza> istanze;
        AvahiServiceResolver *risolutore = nullptr;
        bool risolto = false;
        Giocatore giocatore;
    };

    void nuovo(Istanza i, const char *nome, const char *dominio);
    void rimosso(Istanza i, const char *nome, const char *dominio);
    void risolvi();
    void quandoCalmo();
    void congeda(Servizio &s);
    void liberaCongedati();
    Servizio *servizioDi(AvahiServiceResolver *r);
    void avvisa();

    AvahiClient *m_client = nullptr;
    AvahiServiceBrowser *m_browser = nullptr;
    QHash<QByteArray, Servizio> m_servizi;
    std::deque<QByteArray> m_coda; // keys waiting for a resolver
    int m_risolutori = 0;
    int m_ignorati = 0;
    QList<AvahiServiceResolver *> m_congedati; // let go, freed once calm
    bool m_daRiavviare = false;
    QTimer m_avviso;
    QTimer m_calma; // running while browse events come
};
