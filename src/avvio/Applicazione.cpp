// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "avvio/Applicazione.h"

#include "avvio/Annuncio.h"
#include "avvio/Inoltro.h"

#include "core/Statistiche.h"
#include "core/Testi.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "media/Pezzi.h"
#include "media/Suoni.h"
#include "motore/AvversarioComputer.h"
#include "net/Collegamento.h"
#include "net/Winsock.h"
#include "router/Router.h"
#include "scoperta/Scoperta.h"
#include "ui/Aspetto.h"
#include "ui/StartWin.h"
#include "ui/frmInfoPersonali.h"
#include "ui/frmLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <utility>

// Members are built in declaration order and m_opzioni comes before m_istanza, so m_istanza reads
// the lock file from the moved-in options, not from the emptied argument.
Applicazione::Applicazione(Opzioni opzioni, QObject *parent)
    : QObject(parent)
    , m_opzioni(std::move(opzioni))
    , m_istanza(m_opzioni.fileBlocco)
{
    m_impostazioni = m_opzioni.fileImpostazioni.isEmpty()
        ? std::make_unique<Impostazioni>(m_stato)
        : std::make_unique<Impostazioni>(m_stato, m_opzioni.fileImpostazioni);
    // Before the window exists m_finestra.get() is null, so a failure while loading is shown
    // without a parent window.
    m_impostazioni->setAvvisoErrore([this](const QString &file) {
        Aspetto::avviso(m_finestra.get(), QStringLiteral("avvisoImpostazioni"),
                        Testi::proprio(Testi::Proprio::ImpostazioniNonSalvate, m_stato.Linguaggio).arg(file));
    });
    // Injected sounds are shared with the caller; otherwise the real player is loaded from
    // moduloSuoni.
    m_suoni = m_opzioni.suoni ? m_opzioni.suoni : std::make_shared<SuoniQt>(m_opzioni.moduloSuoni);
    m_pezzi = std::make_unique<Pezzi>(m_opzioni.cartella, m_opzioni.cartellaRiserva);
    m_winsock = std::make_unique<Winsock>(m_opzioni.portaAscolto);
    m_collegamento = std::make_unique<Collegamento>(m_stato, *m_winsock, m_opzioni.portaAscolto, m_opzioni.portaRemota);
    // How Sessione makes a computer opponent: built with its level, side and names, started, and
    // handed back as a plain Avversario.
    m_sessione = std::make_unique<Sessione>(
        m_collegamento.get(), [](int livello, bool iniziaComputer, const QString &nome, const QString &nomignolo) {
            auto computer = std::make_unique<AvversarioComputer>(livello, iniziaComputer, nome, nomignolo);
            computer->inizia();
            return std::unique_ptr<Avversario>(std::move(computer));
        });
    m_partita = std::make_unique<Partita>(m_stato, *m_sessione);
    m_statistiche = std::make_unique<Statistiche>(m_opzioni.fileStatistiche);
    // Only games against the computer are counted, under its level; any result other than Vinto or
    // Pareggio counts as lost.
    connect(m_partita.get(), &Partita::roundConcluso, m_statistiche.get(), [this](Partita::Esito esito) {
        if (m_sessione->contro() != Sessione::Contro::Computer)
            return;
        const auto colonna = esito == Partita::Esito::Vinto ? Statistiche::Vinti
            : esito == Partita::Esito::Pareggio             ? Statistiche::Pari
                                                            : Statistiche::Persi;
        m_statistiche->conta(m_sessione->livelloComputer(), colonna);
    });
    // The link is the opponent until the session switches it.
    m_partita->setAvversario(m_collegamento.get());
    connect(m_sessione.get(), &Sessione::avversarioCambiato, m_partita.get(), &Partita::setAvversario);
    // A game over the link begins with the greeting and ends with the link.
    connect(m_collegamento.get(), &Collegamento::partitaIniziata, m_sessione.get(),
            [this] { m_sessione->iniziaConPeer(m_stato.Chiamante, m_stato.NomeAvv); });
    connect(m_collegamento.get(), &Collegamento::collegamentoChiuso, m_sessione.get(), &Sessione::collegamentoFinito);
    connect(&m_citofono, &Citofono::risposta, this, &Applicazione::consegnata);
    // Both are off in Opzioni by default; when off the members stay null and the window gets null
    // pointers for them.
    if (m_opzioni.scoperta) {
        m_scoperta = std::make_unique<Scoperta>(m_opzioni.moduloScoperta);
        m_annuncio = std::make_unique<Annuncio>(m_stato, *m_collegamento, *m_scoperta);
    }
    if (m_opzioni.router) {
        m_router = std::make_unique<Router>(m_opzioni.moduloRouter);
        m_inoltro = std::make_unique<Inoltro>(m_stato, *m_collegamento, *m_router);
    }
}

// The chooser has no parent and deletes itself on close; the QPointer is null by then, so only a
// chooser still open is deleted here.
Applicazione::~Applicazione() { delete m_linguaggio.data(); }

Applicazione::Opzioni Applicazione::opzioniUtente()
{
    Opzioni o;
    o.fileBlocco = Istanza::fileBloccoUtente();
    o.scoperta = true;
    o.router = true;
    o.cartella = QCoreApplication::applicationDirPath();
    o.cartellaRiserva = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    o.fileStatistiche = Statistiche::fileUtente();
#ifdef ZELTO4_CARTELLA_INSTALLATA
    // An installed copy shares its folder with other programs: even as root it writes nothing there.
    // It opens the installed sound module, never one left in a build tree.
    if (o.cartella == QDir(QStringLiteral(ZELTO4_CARTELLA_INSTALLATA)).canonicalPath()) {
        o.cartella = o.cartellaRiserva;
        o.moduloSuoni = QStringLiteral(ZELTO4_MODULO_INSTALLATO);
        o.moduloScoperta = QStringLiteral(ZELTO4_SCOPERTA_INSTALLATA);
        o.moduloRouter = QStringLiteral(ZELTO4_ROUTER_INSTALLATO);
    }
#endif
    return o;
}

Applicazione::Avvio Applicazione::Main()
{
    // The door's name comes from the lock file, so the copy that holds the lock and a later launch
    // find the same door.
    const QString porta = Citofono::nome(m_opzioni.fileBlocco);
    // The lock decides first: a copy that cannot take it only rings the running copy and reads no
    // settings.
    if (!m_istanza.acquisisci()) {
        m_citofono.suona(porta, m_opzioni.richiesta);
        return Avvio::AltraCopia;
    }
    // Without its door the copy still runs; later launches then say it did not answer.
    m_citofono.apri(porta, [this](const RigaDiComando::Richiesta &r) { return daNuovoAvvio(r); });
    m_impostazioni->carica();
    m_statistiche->carica();
    const RigaDiComando::Richiesta &r = m_opzioni.richiesta;
    // Applied after carica, so the command line's language and no-wait choice override what the
    // file holds.
    if (r.lingua)
        m_impostazioni->soloPerQuestaEsecuzione(Impostazioni::Chiave::Linguaggio, QString::number(*r.lingua));
    if (r.nonAttendere)
        m_impostazioni->soloPerQuestaEsecuzione(Impostazioni::Chiave::Ascolta, QStringLiteral("0"));
    // An empty nickname means the first run; the request waits in m_inSospeso until the personal
    // card closes.
    if (!m_stato.Nomignolo.isEmpty()) {
        creaFinestra();
        m_finestra->show();
        esegui(r);
        return Avvio::FinestraPrincipale;
    }
    m_inSospeso = r;
    primaEsecuzione();
    return Avvio::PrimaEsecuzione;
}

void Applicazione::esegui(const RigaDiComando::Richiesta &richiesta)
{
    // A call wins over a game against the computer when both are asked.
    if (!richiesta.chiama.isNull())
        m_finestra->chiamaIndirizzo(richiesta.chiama);
    else if (richiesta.livello)
        m_finestra->giocaControComputer(*richiesta.livello);
}

namespace {
void davanti(QWidget *finestra)
{
    if (!finestra)
        return;
    // Only the minimized bit is cleared, other state bits such as maximized stay, and the window
    // is made active; a null widget is ignored.
    finestra->setWindowState((finestra->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    finestra->raise();
    finestra->activateWindow();
}
} // namespace

// A later launch by the same user: this copy comes forward and starts its call or game as the
// menus would, unless a dialog waits for an answer. The first run keeps it for the main window.
RigaDiComando::Consegna Applicazione::daNuovoAvvio(const RigaDiComando::Richiesta &richiesta)
{
    using RigaDiComando::Consegna;
    // While closing down nothing is accepted.
    if (m_stato.InChiusura)
        return Consegna::Irraggiungibile;
    const bool gioco = !richiesta.chiama.isNull() || richiesta.livello;
    // First run still going: the chooser, or else the open card, comes forward; a game request
    // replaces any earlier one and runs when the card closes.
    if (!m_finestra || !m_finestra->isVisible()) {
        davanti(m_linguaggio ? m_linguaggio.data() : m_finestra ? m_finestra->aperta<frmInfoPersonali>() : nullptr);
        if (gioco)
            m_inSospeso = richiesta;
        return Consegna::Fatta;
    }
    davanti(m_finestra.get());
    // With a modal dialog open a game request is refused as busy and not kept; a plain launch only
    // brings the windows forward.
    if (QWidget *dialogo = m_finestra->registro().modaleAperta()) {
        davanti(dialogo);
        return gioco ? Consegna::Occupata : Consegna::Fatta;
    }
    esegui(richiesta);
    return Consegna::Fatta;
}

// The language first, then the personal card; the main window loads (hidden) in between,
// so it already speaks the chosen language, and shows when the card closes.
void Applicazione::primaEsecuzione()
{
    // No parent, so it shows as a top-level window; m_linguaggio follows it and turns null when it
    // deletes itself.
    auto *lingua = new frmLanguage(m_stato, *m_impostazioni, nullptr);
    lingua->setAttribute(Qt::WA_DeleteOnClose);
    connect(lingua, &frmLanguage::chiuso, this, [this] {
        // Created only if not yet there, so a second chiuso cannot build a second main window.
        if (!m_finestra)
            creaFinestra();
        auto *scheda = new frmInfoPersonali(m_stato, *m_impostazioni, m_finestra.get());
        scheda->primaEsecuzione();
        connect(scheda, &frmInfoPersonali::chiuso, this, [this] {
            if (m_annuncio)
                m_annuncio->aggiorna();
            if (!m_finestra->isVisible())
                m_finestra->show();
            if (m_inSospeso)
                esegui(*std::exchange(m_inSospeso, std::nullopt));
        });
        m_finestra->registra(scheda);
        scheda->show();
    });
    m_linguaggio = lingua;
    lingua->show();
}

void Applicazione::creaFinestra()
{
    // Discovery, router and statistics go in as pointers, null when that part is off.
    m_finestra = std::make_unique<StartWin>(m_stato, *m_impostazioni, *m_partita, *m_sessione, *m_collegamento,
                                            *m_pezzi, *m_suoni, m_scoperta.get(), m_router.get(), m_statistiche.get());
    connect(m_finestra.get(), &StartWin::esci, this, &Applicazione::esci);
    connect(m_finestra.get(), &StartWin::chiusa, this, &Applicazione::finito);
    if (m_annuncio) {
        connect(m_finestra.get(), &StartWin::impostazioniCambiate, m_annuncio.get(), &Annuncio::aggiorna);
        // Closed down: this copy no longer waits for anyone.
        connect(m_finestra.get(), &StartWin::chiusa, m_scoperta.get(), &Scoperta::ritira);
        // The annuncio and forwarding watch the central widget's first paint; Load comes after all
        // connections so none of its signals are missed.
        m_annuncio->avviaDopoIlDisegno(m_finestra->centralWidget());
    }
    if (m_inoltro) {
        connect(m_finestra.get(), &StartWin::impostazioniCambiate, m_inoltro.get(), &Inoltro::aggiorna);
        m_inoltro->avviaDopoIlDisegno(m_finestra->centralWidget());
    }
    m_finestra->Load();
}
