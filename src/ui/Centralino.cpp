// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/Centralino.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "motore/GiocatoreComputer.h"
#include "ui/Aspetto.h"
#include "ui/Chat.h"
#include "ui/RegistroFinestre.h"
#include "ui/StartWin.h"
#include "ui/VistaTavola.h"
#include "ui/frmChiudiPartita.h"
#include "ui/frmComputer.h"
#include "ui/frmIP.h"
#include "ui/frmInfoAvv.h"
#include "ui/frmLink.h"
#include "ui/frmNuova.h"
#include "ui/frmRequest.h"

#include <QLineEdit>
#include <QTimer>

#include <utility>

// Parented to the window, so it goes away with it; each signal of the session, the link and the
// window is routed here to the dialogs in the registry.
Centralino::Centralino(const Parti &parti)
    : QObject(&parti.finestra)
    , m_parti(parti)
{
    Collegamento *c = &m_parti.collegamento;
    connect(&m_parti.sessione, &Sessione::partitaIniziata, this, &Centralino::partitaIniziata);
    connect(c, &Collegamento::collegamentoChiuso, this, &Centralino::collegamentoChiuso);
    connect(c, &Collegamento::chiamataInArrivo, this, &Centralino::chiamataInArrivo);
    // A call withdrawn by the caller closes the request dialog, if one is open.
    connect(c, &Collegamento::chiamataRitirata, this, [this] { m_parti.registro.chiudiSeAperta<frmRequest>(); });
    connect(c, &Collegamento::ascoltoFallito, this, &Centralino::avvisaAscolto);
    connect(c, &Collegamento::infoAvversario, this, &Centralino::infoAvversario);
    // Closed down: nothing may go on thinking behind a window that is gone.
    connect(&m_parti.finestra, &StartWin::chiusa, this, [this] {
        // Only a game against the computer is ended here.
        if (m_parti.sessione.contro() == Sessione::Contro::Computer)
            m_parti.sessione.termina();
    });
}

void Centralino::avvisaAscolto(Collegamento::MotivoAscolto motivo, quint16 porta)
{
    using Testi::Proprio;
    const int l = m_parti.stato.Linguaggio;
    // Occupied port and denied access get their own explanations; any other reason gets the
    // generic one.
    Proprio perche = Proprio::AscoltoNonPossibile;
    if (motivo == Collegamento::MotivoAscolto::PortaOccupata)
        perche = Proprio::PortaOccupata;
    else if (motivo == Collegamento::MotivoAscolto::Negato)
        perche = Proprio::PorteRiservate;
    // The notice reads: the failure with the port, the reason, then the retry notice, separated by
    // blank lines.
    const QString testo = Testi::proprio(Proprio::AscoltoFallito, l).arg(porta) + QStringLiteral("\n\n")
        + Testi::proprio(perche, l) + QStringLiteral("\n\n") + Testi::proprio(Proprio::RiprovoAscolto, l);
    // A second failure replaces the first notice rather than piling up behind it.
    delete m_parti.finestra.findChild<QWidget *>(QStringLiteral("avvisoAscolto"));
    // The object name is what lets the next failure find and delete this notice.
    Aspetto::avviso(&m_parti.finestra, QStringLiteral("avvisoAscolto"), testo);
}

void Centralino::apriChiamata(const QString &indirizzo)
{
    // The dialog gets the discovery engine and opens with the address already in its field.
    auto *chiamata = new frmIP(m_parti.stato, m_parti.collegamento, &m_parti.finestra, m_parti.scoperta);
    chiamata->txtIP->setText(indirizzo);
    m_parti.registro.apriModale(chiamata);
}

void Centralino::chiamataInArrivo()
{
    // Clears the windows the registry lists for an incoming call before the request dialog opens.
    m_parti.registro.chiudi(RegistroFinestre::Elenco::ChiamataInArrivo);
    m_parti.registro.apriModale(new frmRequest(m_parti.stato, m_parti.collegamento, m_parti.suoni, &m_parti.finestra));
}

void Centralino::partitaIniziata()
{
    // A copy that answers by itself takes a new call while the last game's notice is still up.
    m_parti.registro.chiudiSeAperta<frmLink>();
    const Sessione &sessione = m_parti.sessione;
    if (sessione.contro() == Sessione::Contro::Peer && sessione.apre())
        m_parti.registro.chiudiSeAperta<frmIP>();
    // A call answered at once while the computer's level was being chosen.
    m_parti.registro.chiudiSeAperta<frmComputer>();
    m_parti.finestra.partitaSenzaRete(sessione.contro() == Sessione::Contro::Computer);
    m_parti.finestra.MostraTavola(true);
    const bool apre = sessione.apre();
    // The side that opens is passed first: opening, our nickname goes first; answering, the
    // opponent's does.
    m_parti.vista.setGiocatori(apre ? m_parti.stato.Nomignolo : sessione.nomeAvversario(),
                               apre ? sessione.nomeAvversario() : m_parti.stato.Nomignolo);
}

void Centralino::collegamentoChiuso()
{
    // Clock, windows and chat stop now; the board is only hidden, and the link told, once the
    // notice is dismissed.
    auto *notizia = new frmLink(m_parti.stato, &m_parti.finestra);
    m_parti.partita.fermaOrologio();
    m_parti.registro.chiudi(RegistroFinestre::Elenco::CollegamentoChiuso);
    m_parti.chat.nascondi();
    m_parti.finestra.activateWindow();
    connect(notizia, &QDialog::finished, this, [this] {
        m_parti.finestra.MostraTavola(false);
        m_parti.collegamento.notiziaChiusa();
    });
    m_parti.registro.apriModale(notizia);
}

void Centralino::concludiGioco()
{
    auto *conferma = new frmChiudiPartita(m_parti.stato, &m_parti.finestra);
    // The dialog may already be gone when the confirmation arrives; the guarded pointer makes
    // close() happen only while it still exists.
    connect(conferma, &frmChiudiPartita::si, this, [this, conferma = QPointer<frmChiudiPartita>(conferma)] {
        terminaPartita();
        m_parti.finestra.MostraTavola(false);
        if (conferma)
            conferma->close();
        // After the game ends, listening for calls is set up again if it is not already on.
        m_parti.collegamento.riarmaSeNonInAscolto();
    });
    m_parti.registro.apriModale(conferma);
}

void Centralino::dopoConferma(const std::function<void()> &poi)
{
    const StatoLink link = m_parti.stato.Stato;
    // With no handshake, no game on the link and no session in progress, nothing would be lost, so
    // the action runs at once without asking.
    if (link != StatoLink::Handshake && link != StatoLink::Gioco && !m_parti.sessione.inCorso()) {
        poi();
        return;
    }
    auto *conferma = new frmNuova(m_parti.stato, &m_parti.finestra);
    // The action is copied into the lambda because it runs long after dopoConferma has returned.
    connect(conferma, &frmNuova::si, this, [this, poi] {
        terminaPartita();
        m_parti.finestra.MostraTavola(false);
        m_parti.collegamento.riarmaSeNonInAscolto();
        poi();
    });
    m_parti.registro.apriModale(conferma);
}

void Centralino::nuovoGioco()
{
    dopoConferma([this] { apriChiamata(); });
}

void Centralino::giocaControComputer()
{
    dopoConferma([this] { apriComputer(); });
}

void Centralino::chiama(const QString &indirizzo)
{
    dopoConferma([this, indirizzo] { apriChiamata(indirizzo); });
}

void Centralino::giocaSubitoControComputer(int livello)
{
    // Skips the level dialog and starts straight away with false as the second argument.
    dopoConferma([this, livello] { avviaComputer(livello, false); });
}

void Centralino::apriComputer()
{
    auto *scelta = new frmComputer(m_parti.stato, m_livello, m_iniziaComputer, &m_parti.finestra);
    connect(scelta, &frmComputer::scelto, this, &Centralino::avviaComputer);
    m_parti.registro.apriModale(scelta);
}

void Centralino::avviaComputer(int livello, bool iniziaComputer)
{
    // Kept so the next level dialog opens on the last choice, as apriComputer passes them back.
    m_livello = livello;
    m_iniziaComputer = iniziaComputer;
    // A call may have come in while the dialog was open: the player is busy with it.
    if (m_parti.stato.Stato != StatoLink::Inattivo)
        return;
    const QString nome = Testi::proprio(Testi::Proprio::Computer, m_parti.stato.Linguaggio);
    // The link is marked busy before the session starts, so a call arriving meanwhile finds the
    // program engaged.
    m_parti.collegamento.occupa();
    // The board comes on through partitaIniziata, as for a call.
    m_parti.sessione.iniziaConComputer(livello, iniziaComputer, nome, m_parti.stato.Nomignolo);
}

void Centralino::terminaPartita()
{
    // Read before termina(), which may change what contro() returns.
    const bool computer = m_parti.sessione.contro() == Sessione::Contro::Computer;
    m_parti.sessione.termina();
    if (computer)
        m_parti.finestra.partitaSenzaRete(false);
    m_parti.collegamento.termina();
}

void Centralino::schedaAvversario()
{
    if (m_parti.sessione.contro() != Sessione::Contro::Computer) {
        // Against a peer, the card is asked for over the link and arrives later through
        // infoAvversario.
        m_parti.collegamento.chiediScheda();
        return;
    }
    using Testi::Proprio;
    const int l = m_parti.stato.Linguaggio;
    const QString livello = GiocatoreComputer::nomeLivello(m_parti.sessione.livelloComputer(), l);
    // The computer's card is built here: name and description carry the level, and age and email
    // stay empty.
    infoAvversario({Testi::proprio(Proprio::NomeComputer, l).arg(livello), QString(), QString(),
                    Testi::proprio(Proprio::DescrizioneComputer, l).arg(livello)});
}

void Centralino::infoAvversario(const SchedaAvversario &scheda)
{
    // Many cards in one read are shown once, the last one, when the read is done.
    const bool inAttesa = !m_schedaInArrivo.isEmpty();
    // Always four fields, so the list is non-empty while a card waits and serves as the pending
    // flag.
    m_schedaInArrivo = {scheda.nome, scheda.eta, scheda.email, scheda.descrizione};
    if (inAttesa)
        return;
    // The zero timer defers the display to after the current read, so later cards in it only
    // overwrite the stored fields.
    QTimer::singleShot(0, this, [this] {
        // Emptying the list lets the next card schedule a new display.
        const QStringList campi = std::exchange(m_schedaInArrivo, {});
        // A second card while one is open refreshes it.
        if (auto *aperta = m_parti.registro.aperta<frmInfoAvv>()) {
            aperta->aggiorna(campi);
            return;
        }
        // Clears the windows the registry lists for the opponent's card before the new one opens.
        m_parti.registro.chiudi(RegistroFinestre::Elenco::SchedaAvversario);
        m_parti.registro.apriModale(
            new frmInfoAvv(m_parti.stato, m_parti.sessione.nomeAvversario(), campi, &m_parti.finestra));
    });
}
