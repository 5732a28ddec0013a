// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ScopertaAvahi.h"

#include "CicloAvahi.h"
#include "Ricerca.h"

#include <algorithm>
#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>

// The same category name as in Scoperta.cpp, so one logging rule controls both.
Q_LOGGING_CATEGORY(lcScoperta, "zelto4.scoperta", QtInfoMsg)

namespace {

// Enough renames to get past any honest crowd of namesakes; a neighbour claiming every name
// gets the rest through the group's collision state, one probe round at a time.
constexpr int MassimiTentativi = 32;

// Example: 63 characters of "è" are 126 bytes in UTF-8; single characters are chopped until 31
// remain (62 bytes). A surrogate pair is dropped whole, so no half character is left.
QByteArray nomeServizio(const QString &nomignolo)
{
    QString t = Ricerca::testoSicuro(nomignolo.toUtf8(), Scoperta::MassimaLunghezzaNome);
    while (t.toUtf8().size() > Scoperta::MassimaLunghezzaNome)
        t.chop(t.size() >= 2 && t.at(t.size() - 1).isLowSurrogate() ? 2 : 1);
    t = t.trimmed();
    return t.isEmpty() ? QByteArrayLiteral("Zelto 4") : t.toUtf8();
}

QByteArray linguaTxt(const QString &lingua)
{
    // Only ASCII letters, digits and '-' are kept, up to eight of them: "en-GB" stays as it is,
    // while "pt_BR" becomes "ptBR".
    QByteArray l;
    for (QChar c : lingua)
        if (l.size() < Scoperta::MassimaLunghezzaLingua && c.unicode() < 128 && (c.isLetterOrNumber() || c == u'-'))
            l.append(char(c.unicode()));
    return l;
}

} // namespace

struct ChiamateScoperta {
    static void suClient(AvahiClient *c, AvahiClientState stato, void *dati)
    {
        auto *s = static_cast<ScopertaAvahi *>(dati);
        // This callback may already run inside avahi_client_new, before collega() has stored its
        // result, so the handlers below need the pointer set here.
        s->m_client = c; // also while avahi_client_new has not returned yet
        switch (stato) {
        case AVAHI_CLIENT_S_RUNNING:
            s->collegamentoRiuscito();
            // Announcing and browsing only start once the client is running; this is where both
            // are applied again after the daemon returns.
            s->pubblica();
            if (s->m_cercaVoluta)
                s->m_ricerca->avvia(c);
            break;
        case AVAHI_CLIENT_S_REGISTERING:
        case AVAHI_CLIENT_S_COLLISION:
            // The host name is being (re)registered: records go and are added again once running.
            s->togliAnnuncio();
            break;
        case AVAHI_CLIENT_CONNECTING: s->perdita("the Avahi daemon is not running"); break;
        case AVAHI_CLIENT_FAILURE:
            s->perdita(avahi_strerror(avahi_client_errno(c)));
            // Everything of this client is dead; it is freed and made anew outside its callback.
            s->m_riprova.start(s->m_ritardo);
            s->m_ritardo = std::clamp(s->m_ritardo * 2, 1000, Scoperta::RitardoMassimoMs);
            break;
        }
    }

    static void suGruppo(AvahiEntryGroup *g, AvahiEntryGroupState stato, void *dati)
    {
        auto *s = static_cast<ScopertaAvahi *>(dati);
        // Events from any group other than the current one are ignored.
        if (g != s->m_gruppo)
            return;
        switch (stato) {
        // m_nome may differ from the requested nickname after renames; this is the name now
        // established.
        case AVAHI_ENTRY_GROUP_ESTABLISHED: s->impostaNome(QString::fromUtf8(s->m_nome)); break;
        case AVAHI_ENTRY_GROUP_COLLISION:
            // The order matters: choose the new name, drop the old records (which also clears
            // m_aggiunto), then publish under the new name.
            s->rinomina();
            s->togliAnnuncio();
            s->pubblica();
            break;
        case AVAHI_ENTRY_GROUP_FAILURE:
            qCWarning(lcScoperta).noquote() << "Announcing on the local network failed:"
                                            << avahi_strerror(avahi_client_errno(avahi_entry_group_get_client(g)));
            break;
        case AVAHI_ENTRY_GROUP_UNCOMMITED:
        case AVAHI_ENTRY_GROUP_REGISTERING: break;
        }
    }
};

ScopertaAvahi::ScopertaAvahi(QObject *parent)
    : QObject(parent)
    , m_ricerca(new Ricerca(this))
{
    // Ricerca already merges its changes into one signal per pass of the loop; they are passed
    // straight on.
    connect(m_ricerca, &Ricerca::cambiati, this, &ScopertaAvahi::giocatoriCambiati);
    m_riprova.setSingleShot(true);
    connect(&m_riprova, &QTimer::timeout, this, &ScopertaAvahi::ricollega);
}

ScopertaAvahi::~ScopertaAvahi()
{
    // The timer is stopped first, so no reconnection can start while the client is being freed.
    m_riprova.stop();
    chiudiClient();
}

void ScopertaAvahi::avvia()
{
    if (m_ciclo)
        return;
    // The loop is created only once; later calls return at the check above.
    m_ciclo = std::make_unique<CicloAvahi>();
    collega();
}

void ScopertaAvahi::collega()
{
    int errore = 0;
    // With AVAHI_CLIENT_NO_FAIL, a missing daemon gives a client that waits in CONNECTING instead
    // of failing; only the lack of a system bus yields null.
    AvahiClient *c =
        avahi_client_new(m_ciclo->poll(), AVAHI_CLIENT_NO_FAIL, &ChiamateScoperta::suClient, this, &errore);
    m_client = c;
    if (c)
        return;
    // No system bus: nothing will call back, so try again later, less and less often.
    m_gruppo = nullptr;
    perdita(avahi_strerror(errore));
    m_riprova.start(m_ritardo);
    m_ritardo = std::clamp(m_ritardo * 2, 1000, Scoperta::RitardoMassimoMs);
}

void ScopertaAvahi::ricollega()
{
    chiudiClient();
    collega();
}

void ScopertaAvahi::chiudiClient()
{
    // Browser and resolvers go before the group, and the group before the client, because each
    // belongs to the client.
    m_ricerca->ferma();
    if (m_gruppo)
        avahi_entry_group_free(m_gruppo);
    m_gruppo = nullptr;
    m_aggiunto = false;
    impostaNome({});
    if (m_client)
        avahi_client_free(m_client);
    m_client = nullptr;
}

bool ScopertaAvahi::inFunzione() const
{
    return m_client && avahi_client_get_state(m_client) == AVAHI_CLIENT_S_RUNNING;
}

void ScopertaAvahi::annuncia(const QString &nomignolo, quint16 porta, const QString &lingua)
{
    const QByteArray nome = nomeServizio(nomignolo);
    const QByteArray l = linguaTxt(lingua);
    // A call that changes nothing after cleaning returns here, so the name is not withdrawn and
    // probed again.
    if (m_annuncioVoluto && nome == m_nomignolo && porta == m_porta && l == m_lingua)
        return;
    togliAnnuncio();
    m_annuncioVoluto = true;
    // m_nomignolo keeps the name asked for, to compare against later calls; m_nome is the name in
    // use and may be renamed on a clash.
    m_nomignolo = m_nome = nome;
    m_porta = porta;
    m_lingua = l;
    pubblica();
}

void ScopertaAvahi::ritira()
{
    m_annuncioVoluto = false;
    togliAnnuncio();
}

void ScopertaAvahi::cerca(bool attiva)
{
    m_cercaVoluta = attiva;
    if (!attiva)
        m_ricerca->ferma();
    else if (inFunzione())
        m_ricerca->avvia(m_client);
}

QList<Giocatore> ScopertaAvahi::giocatori() const { return m_ricerca->giocatori(); }
int ScopertaAvahi::serviziSeguiti() const { return m_ricerca->seguiti(); }
int ScopertaAvahi::serviziSfrattati() const { return m_ricerca->sfrattati(); }
int ScopertaAvahi::risolutoriAttivi() const { return m_ricerca->risolutori(); }
int ScopertaAvahi::oggettiCiclo() const { return m_ciclo ? m_ciclo->vivi() : 0; }

void ScopertaAvahi::pubblica()
{
    // Nothing happens unless an announcement is wanted, not yet added, and the client is running;
    // the RUNNING callback calls this again.
    if (!m_annuncioVoluto || m_aggiunto || !inFunzione())
        return;
    if (!m_gruppo)
        m_gruppo = avahi_entry_group_new(m_client, &ChiamateScoperta::suGruppo, this);
    if (!m_gruppo) {
        qCWarning(lcScoperta).noquote() << "Cannot announce on the local network:"
                                        << avahi_strerror(avahi_client_errno(m_client));
        return;
    }
    // For example "versione=1" and "lingua=it".
    AvahiStringList *txt =
        avahi_string_list_add_printf(nullptr, "%s=%d", Scoperta::ChiaveVersione, Scoperta::VersioneProtocollo);
    txt = avahi_string_list_add_pair(txt, Scoperta::ChiaveLingua, m_lingua.constData());
    int esito = AVAHI_ERR_COLLISION;
    // A clash with a name already held through this same daemon is told at once.
    for (int i = 0; esito == AVAHI_ERR_COLLISION && i < MassimiTentativi; ++i) {
        esito = avahi_entry_group_add_service_strlst(m_gruppo, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                     AvahiPublishFlags(0), m_nome.constData(), Scoperta::TipoServizio,
                                                     nullptr, nullptr, m_porta, txt);
        if (esito == AVAHI_ERR_COLLISION)
            rinomina();
    }
    avahi_string_list_free(txt);
    // The group is committed only if the service was added.
    if (esito >= 0)
        esito = avahi_entry_group_commit(m_gruppo);
    if (esito < 0) {
        qCWarning(lcScoperta).noquote() << "Cannot announce" << QString::fromUtf8(m_nome)
                                        << "on the local network:" << avahi_strerror(esito);
        // The reset leaves the group empty and m_aggiunto false, so a later pubblica() starts
        // over.
        avahi_entry_group_reset(m_gruppo);
        return;
    }
    m_aggiunto = true;
}

void ScopertaAvahi::togliAnnuncio()
{
    // The group is reset only while the daemon is reachable; in FAILURE or CONNECTING its records
    // have already gone with the daemon.
    if (m_gruppo && m_aggiunto && avahi_client_get_state(m_client) != AVAHI_CLIENT_FAILURE
        && avahi_client_get_state(m_client) != AVAHI_CLIENT_CONNECTING)
        avahi_entry_group_reset(m_gruppo);
    m_aggiunto = false;
    impostaNome({});
}

void ScopertaAvahi::rinomina()
{
    char *altro = avahi_alternative_service_name(m_nome.constData());
    // With no alternative returned, the name stays as it is.
    if (!altro)
        return;
    m_nome = altro;
    avahi_free(altro);
}

void ScopertaAvahi::impostaNome(const QString &nome)
{
    if (nome == m_nomeAnnunciato)
        return;
    m_nomeAnnunciato = nome;
    // Queued, so the signal is never emitted from inside an Avahi callback; the lambda carries the
    // name as it was at the change.
    QMetaObject::invokeMethod(
        this, [this, nome] { emit annuncioCambiato(nome); }, Qt::QueuedConnection);
}

void ScopertaAvahi::impostaCollegata(bool collegata)
{
    if (collegata == m_collegata)
        return;
    m_collegata = collegata;
    QMetaObject::invokeMethod(
        this, [this, collegata] { emit collegataCambiata(collegata); }, Qt::QueuedConnection);
}

void ScopertaAvahi::collegamentoRiuscito()
{
    if (m_perso)
        qCDebug(lcScoperta) << "The Avahi daemon is back";
    m_perso = false;
    // Reset to zero, so the next loss retries at once before backing off.
    m_ritardo = 0;
    impostaCollegata(true);
}

void ScopertaAvahi::perdita(const char *motivo)
{
    impostaCollegata(false);
    impostaNome({}); // the daemon took the announcement with it
    // The state is updated on every loss, but the log line is written only once until the daemon
    // is back.
    if (m_perso)
        return;
    m_perso = true;
    qCInfo(lcScoperta,
           "No players on the local network for now (%s); the game works as before "
           "and looks again when the Avahi daemon is back",
           motivo);
}
