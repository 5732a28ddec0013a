#pragma once

#include "Giocatore.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

struct AvahiClient;
struct AvahiEntryGroup;
class CicloAvahi;
class Ricerca;

Q_DECLARE_LOGGING_CATEGORY(lcScoperta)

// Players on the local network through the system's DNS-SD daemon (Avahi, over D-Bus): this
// copy announced as a _zelto4._tcp service while it waits for calls, and the others found while
// the call dialog is open. The object keeps what is wanted (announced or not, browsing or not)
// and applies it whenever the daemon is there: a daemon that is missing, stops or restarts costs
// one line in the log per loss and nothing else, and everything comes back with it.
//
// Signals are always emitted from the event loop, never from inside Avahi, so a slot may do
// anything, deleting this object included.
class Scoperta : public QObject {
    Q_OBJECT
public:
    static constexpr char TipoServizio[] = "_zelto4._tcp";
    // TXT record: versione=<VersioneProtocollo>, lingua=<as given to annuncia>.
    static constexpr char ChiaveVersione[] = "versione";
    static constexpr char ChiaveLingua[] = "lingua";
    static constexpr int VersioneProtocollo = 1;
    static constexpr int MassimaLunghezzaNome = 63; // bytes: one DNS label
    static constexpr int MassimaLunghezzaLingua = 8;
    // Reconnecting to a system bus that is not there: 1 s, doubling up to this.
    static constexpr int RitardoMassimoMs = 60000;

    // Touches neither D-Bus nor Avahi: avvia() does.
    explicit Scoperta(QObject *parent = nullptr);
    ~Scoperta() override;

    // Connects to the daemon (once; later calls do nothing). Announcing and browsing asked for
    // before take effect now.
    void avvia();

    // Announce (or change the announcement to) this nickname on this port. The service is named
    // after the nickname (cleaned, at most 63 bytes; "Zelto 4" if nothing is left), and on a
    // clash after Avahi's alternative ("Casa #2"): nomeAnnunciato() tells.
    void annuncia(const QString &nomignolo, quint16 porta, const QString &lingua);
    void ritira();

    // Browse while on; off empties the list.
    void cerca(bool attiva);

    // Players found (never this object's own announcement), most recently seen first.
    QList<Giocatore> giocatori() const;
    // The daemon is there and running.
    bool collegata() const { return m_collegata; }
    // The name the announcement is established under; empty while there is none.
    QString nomeAnnunciato() const { return m_nomeAnnunciato; }

    // For tests: services followed, seen but not followed (the table was full), resolvers
    // running, Avahi watches and timeouts alive.
    int serviziSeguiti() const;
    int serviziIgnorati() const;
    int risolutoriAttivi() const;
    int oggettiCiclo() const;

signals:
    void giocatoriCambiati();
    void annuncioCambiato(const QString &nome);
    void collegataCambiata(bool collegata);

private:
    friend struct ChiamateScoperta;
    void collega();
    void ricollega();
    void chiudiClient();
    bool inFunzione() const;
    void pubblica();
    void togliAnnuncio();
    void rinomina();
    void impostaNome(const QString &nome);
    void impostaCollegata(bool collegata);
    void collegamentoRiuscito();
    void perdita(const char *motivo);

    std::unique_ptr<CicloAvahi> m_ciclo;
    Ricerca *m_ricerca;
    AvahiClient *m_client = nullptr;
    AvahiEntryGroup *m_gruppo = nullptr;
    QTimer m_riprova;
    int m_ritardo = 0;
    bool m_perso = false;
    bool m_collegata = false;

    bool m_annuncioVoluto = false;
    bool m_cercaVoluta = false;
    QByteArray m_nomignolo; // the name asked for
    QByteArray m_nome;      // the name tried or held (may be Avahi's alternative)
    quint16 m_porta = 0;
    QByteArray m_lingua;
    bool m_aggiunto = false; // the service is in the group
    QString m_nomeAnnunciato;
};
