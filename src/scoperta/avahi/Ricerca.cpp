// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Ricerca.h"

#include "ScopertaAvahi.h"

#include <algorithm>
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <net/if.h>

namespace {

// Example: "Casa" in "local" gives "Casa\0local", so equal names in different domains stay
// separate services.
QByteArray chiave(const char *nome, const char *dominio)
{
    // A DNS label may hold any byte but NUL, which the C strings here cannot carry.
    QByteArray k(nome);
    k.append('\0').append(dominio ? dominio : "");
    return k;
}

// Returns the address as text, or an empty string when there is none or it cannot be printed.
QString testoIndirizzo(const AvahiAddress *a, AvahiIfIndex interfaccia)
{
    char testo[AVAHI_ADDRESS_STR_MAX] = {};
    if (!a || !avahi_address_snprint(testo, sizeof testo, a))
        return {};
    QString t = QString::fromLatin1(testo);
    // Tests for fe80::/10: first byte 0xfe and the top two bits of the second equal to 10; fe80
    // and febf match, fec0 does not.
    const bool locale =
        a->proto == AVAHI_PROTO_INET6 && a->data.ipv6.address[0] == 0xfe && (a->data.ipv6.address[1] & 0xc0) == 0x80;
    char nomeInterfaccia[IF_NAMESIZE] = {};
    // A link-local address is only usable together with its interface; if the index has no name,
    // the address is kept without the suffix.
    if (locale && interfaccia > 0 && if_indextoname(unsigned(interfaccia), nomeInterfaccia))
        t += QLatin1Char('%') + QString::fromLatin1(nomeInterfaccia);
    return t;
}

// The value of a key in a TXT record; empty when the key is missing or has no value.
QByteArrayView valoreTxt(AvahiStringList *txt, const char *chiaveTxt)
{
    AvahiStringList *voce = avahi_string_list_find(txt, chiaveTxt);
    if (!voce)
        return {};
    // A TXT item is raw bytes, "key=value", with no terminating NUL, so it is viewed by its size:
    // "lingua=it" gives "it", while "lingua" alone gives empty.
    const QByteArrayView riga(reinterpret_cast<const char *>(voce->text), qsizetype(voce->size));
    const qsizetype uguale = riga.indexOf('=');
    return uguale < 0 ? QByteArrayView() : riga.sliced(uguale + 1);
}

} // namespace

struct ChiamateRicerca {
    static void suEvento(AvahiServiceBrowser *, AvahiIfIndex interfaccia, AvahiProtocol protocollo,
                         AvahiBrowserEvent evento, const char *nome, const char *, const char *dominio,
                         AvahiLookupResultFlags flags, void *dati)
    {
        auto *r = static_cast<Ricerca *>(dati);
        // Every browse event, even one that is then ignored, restarts the calm period and so
        // delays the blocking calls to the daemon.
        r->m_calma.start();
        switch (evento) {
        case AVAHI_BROWSER_NEW:
            // Our own announcement (this client's) is not a player to call.
            if (nome && !(flags & AVAHI_LOOKUP_RESULT_OUR_OWN))
                r->nuovo({interfaccia, protocollo}, nome, dominio);
            break;
        case AVAHI_BROWSER_REMOVE:
            if (nome)
                r->rimosso({interfaccia, protocollo}, nome, dominio);
            break;
        case AVAHI_BROWSER_FAILURE:
            qCInfo(lcScoperta).noquote() << "Browsing the local network failed:"
                                         << avahi_strerror(avahi_client_errno(r->m_client));
            // Not from inside the browser's own callback.
            QMetaObject::invokeMethod(r, &Ricerca::ferma, Qt::QueuedConnection);
            break;
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
        case AVAHI_BROWSER_ALL_FOR_NOW: break;
        }
    }

    static void suRisolto(AvahiServiceResolver *risolutore, AvahiIfIndex interfaccia, AvahiProtocol,
                          AvahiResolverEvent evento, const char *nome, const char *, const char *, const char *host,
                          const AvahiAddress *indirizzo, uint16_t porta, AvahiStringList *txt, AvahiLookupResultFlags,
                          void *dati)
    {
        auto *r = static_cast<Ricerca *>(dati);
        // The lookup is by resolver pointer; a resolver already let go has had its pointer
        // cleared, so it finds nothing.
        Ricerca::Servizio *s = r->servizioDi(risolutore);
        if (!s)
            return; // already let go: it is freed with the others

        if (evento == AVAHI_RESOLVER_FOUND && nome) {
            Giocatore &g = s->giocatore;
            g.nomignolo = Ricerca::testoSicuro(nome, Ricerca::MassimaLunghezzaTesto);
            g.host = Ricerca::testoSicuro(host ? host : "", Ricerca::MassimaLunghezzaTesto);
            g.indirizzo = testoIndirizzo(indirizzo, interfaccia);
            g.porta = porta;
            g.lingua = Ricerca::testoSicuro(valoreTxt(txt, Scoperta::ChiaveLingua), Ricerca::MassimaLunghezzaLingua);
            const QByteArrayView v = valoreTxt(txt, Scoperta::ChiaveVersione);
            bool numero = false;
            // At most four bytes are parsed, so a long string of digits becomes 0 rather than
            // being read; "1" gives 1, while "-3", "abc" and "12345" give 0.
            const int versione = v.size() <= 4 ? v.toByteArray().toInt(&numero) : 0;
            g.versione = numero && versione > 0 ? versione : 0;
            g.visto = QDateTime::currentDateTimeUtc();
            s->risolto = true;
            r->avvisa();
        }
        // A service that does not resolve stays followed but unlisted until it goes away.
        r->congeda(*s);
        if (!r->m_calma.isActive()) {
            r->liberaCongedati();
            r->risolvi();
        }
    }
};

Ricerca::Ricerca(QObject *parent)
    : QObject(parent)
{
    // A zero-interval single shot: any number of avvisa() calls in one pass of the loop give a
    // single cambiati().
    m_avviso.setSingleShot(true);
    m_avviso.setInterval(0);
    connect(&m_avviso, &QTimer::timeout, this, &Ricerca::cambiati);
    m_calma.setSingleShot(true);
    m_calma.setInterval(CalmaMs);
    connect(&m_calma, &QTimer::timeout, this, &Ricerca::quandoCalmo);
}

Ricerca::~Ricerca() { ferma(); }

void Ricerca::avvia(AvahiClient *client)
{
    // A second call while browsing, or a call with no client, does nothing.
    if (m_browser || !client)
        return;
    m_client = client;
    m_browser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, Scoperta::TipoServizio, nullptr,
                                          AvahiLookupFlags(0), &ChiamateRicerca::suEvento, this);
    if (!m_browser) {
        qCInfo(lcScoperta).noquote() << "Cannot browse the local network:"
                                     << avahi_strerror(avahi_client_errno(client));
        // With no client stored, risolvi() makes no resolvers.
        m_client = nullptr;
    }
}

void Ricerca::ferma()
{
    m_calma.stop();
    // A pending restart is cancelled; quandoCalmo() then calls avvia() itself.
    m_daRiavviare = false;
    // Here the resolvers are freed at once, calm or not, because the client may be freed right
    // after.
    for (Servizio &s : m_servizi)
        congeda(s);
    liberaCongedati();
    if (m_browser)
        avahi_service_browser_free(m_browser);
    m_browser = nullptr;
    m_client = nullptr;
    m_coda.clear();
    m_recenti.clear();
    m_sfrattati = 0;
    // Checked before the table is cleared, so the signal comes only if a listed player disappears.
    const bool cerano = std::any_of(m_servizi.cbegin(), m_servizi.cend(), [](const Servizio &s) { return s.risolto; });
    m_servizi.clear();
    if (cerano)
        avvisa();
}

QList<Giocatore> Ricerca::giocatori() const
{
    QList<Giocatore> elenco;
    for (const Servizio &s : m_servizi)
        if (s.risolto)
            elenco.append(s.giocatore);
    // Most recently seen first; equal times are ordered by name, so the order stays stable between
    // calls.
    std::sort(elenco.begin(), elenco.end(), [](const Giocatore &a, const Giocatore &b) {
        return a.visto != b.visto ? a.visto > b.visto : a.nomignolo < b.nomignolo;
    });
    return elenco;
}

QString Ricerca::testoSicuro(QByteArrayView testo, int massimo)
{
    // Four bytes are enough for any character, so the rest is never decoded.
    const QString grezzo =
        QString::fromUtf8(testo.first(std::min<qsizetype>(testo.size(), 4 * qsizetype(massimo) + 4)));
    QString t;
    // Going through UCS-4 tests a character outside the BMP as one code point; the categories
    // listed become spaces, which simplified() then collapses.
    for (uint c : grezzo.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: c = ' '; break;
        default: break;
        }
        if (QChar::requiresSurrogates(c)) {
            t.append(QChar(QChar::highSurrogate(c)));
            t.append(QChar(QChar::lowSurrogate(c)));
        } else {
            t.append(QChar(c));
        }
    }
    t = t.simplified();
    qsizetype fine = 0;
    // Counts characters rather than UTF-16 units: a surrogate pair counts as one and is never
    // split. The cut may leave a trailing blank, hence the final trimmed().
    for (int n = 0; n < massimo && fine < t.size(); ++n)
        fine += t.at(fine).isHighSurrogate() && fine + 1 < t.size() ? 2 : 1;
    t.truncate(fine);
    return t.trimmed();
}

void Ricerca::nuovo(Istanza i, const char *nome, const char *dominio)
{
    const QByteArray k = chiave(nome, dominio);
    auto it = m_servizi.find(k);
    if (it == m_servizi.end()) {
        // The table is full: the tail of m_recenti, the service seen least recently, makes room
        // and is counted.
        if (m_servizi.size() >= MassimoGiocatori) {
            togli(m_servizi.find(m_recenti.back()));
            ++m_sfrattati;
        }
        // The newcomer goes to the front of both lists: it is resolved first and made to leave
        // last.
        m_recenti.push_front(k);
        m_coda.push_front(k);
        it = m_servizi.insert(
            k, Servizio{nome, dominio ? dominio : "", {}, m_recenti.begin(), m_coda.begin(), nullptr, false, {}});
    } else {
        // splice moves the node in constant time and leaves the iterators stored in the Servizio
        // valid.
        m_recenti.splice(m_recenti.begin(), m_recenti, it->recente);
        if (it->inCoda)
            m_coda.splice(m_coda.begin(), m_coda, *it->inCoda);
    }
    // Duplicates are ignored, and so is any pair beyond the eighth.
    if (!it->istanze.contains(i) && it->istanze.size() < MassimeIstanze)
        it->istanze.append(i);
    // An already resolved service seen again only has its time refreshed, which moves it to the
    // top of giocatori().
    if (it->risolto) {
        it->giocatore.visto = QDateTime::currentDateTimeUtc();
        avvisa();
    }
    risolvi();
}

void Ricerca::rimosso(Istanza i, const char *nome, const char *dominio)
{
    const QByteArray k = chiave(nome, dominio);
    auto it = m_servizi.find(k);
    if (it == m_servizi.end())
        return;
    // The service stays for as long as any other interface and protocol pair still reports it.
    it->istanze.removeAll(i);
    if (!it->istanze.isEmpty())
        return;
    togli(it);
    // The crowd that filled the table is gone: services that made room meanwhile are only told
    // to a new browser, so browse again once calm.
    if (m_servizi.isEmpty() && m_sfrattati > 0)
        m_daRiavviare = true;
}

void Ricerca::togli(QHash<QByteArray, Servizio>::iterator it)
{
    congeda(*it);
    if (it->inCoda)
        m_coda.erase(*it->inCoda);
    m_recenti.erase(it->recente);
    if (it->risolto)
        avvisa();
    m_servizi.erase(it);
}

void Ricerca::quandoCalmo()
{
    liberaCongedati();
    // A restart happens only if the table is still empty and browsing is on; the client is saved
    // first because ferma() clears m_client.
    if (m_daRiavviare && m_servizi.isEmpty() && m_browser) {
        AvahiClient *client = m_client;
        ferma();
        avvia(client);
        return;
    }
    m_daRiavviare = false;
    risolvi();
}

void Ricerca::risolvi()
{
    if (m_calma.isActive())
        return;
    // The loop stops when there is no client, when four resolvers are held (including any let go
    // but not yet freed), or when the queue is empty.
    while (m_client && m_risolutori < MassimoRisolutori && !m_coda.empty()) {
        auto it = m_servizi.find(m_coda.front());
        m_coda.pop_front();
        if (it == m_servizi.end()) // never: a key leaves the queue with its service
            continue;
        it->inCoda.reset();
        // An IPv4 address where there is one: it needs no interface to be called.
        Istanza scelta = it->istanze.first();
        for (const Istanza &i : it->istanze)
            if (i.protocollo == AVAHI_PROTO_INET)
                scelta = i;
        it->risolutore = avahi_service_resolver_new(
            m_client, scelta.interfaccia, scelta.protocollo, it->nome.constData(), Scoperta::TipoServizio,
            it->dominio.constData(), scelta.protocollo == AVAHI_PROTO_INET ? AVAHI_PROTO_INET : AVAHI_PROTO_UNSPEC,
            AvahiLookupFlags(0), &ChiamateRicerca::suRisolto, this);
        // If no resolver can be made, the service leaves the queue anyway and stays followed but
        // unlisted.
        if (it->risolutore)
            ++m_risolutori;
    }
}

void Ricerca::congeda(Servizio &s)
{
    if (!s.risolutore)
        return;
    // Only recorded: m_risolutori still counts it until liberaCongedati() frees it.
    m_congedati.append(s.risolutore);
    s.risolutore = nullptr;
}

void Ricerca::liberaCongedati()
{
    for (AvahiServiceResolver *r : std::as_const(m_congedati))
        avahi_service_resolver_free(r);
    // m_risolutori rises when a resolver is made and falls only here, when it is freed.
    m_risolutori -= int(m_congedati.size());
    m_congedati.clear();
}

Ricerca::Servizio *Ricerca::servizioDi(AvahiServiceResolver *r)
{
    // A linear scan, over at most MassimoGiocatori services.
    for (Servizio &s : m_servizi)
        if (s.risolutore == r)
            return &s;
    return nullptr;
}

void Ricerca::avvisa()
{
    // One emission is already pending; it covers this change too.
    if (!m_avviso.isActive())
        m_avviso.start();
}
