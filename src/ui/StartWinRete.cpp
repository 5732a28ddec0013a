// The main window's side of the link: starting and ending games, the notices and menus.
#include "ui/StartWin.h"

#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"
#include "game/Partita.h"
#include "net/Collegamento.h"
#include "ui/Aspetto.h"
#include "ui/frmChat.h"
#include "ui/frmChiudiPartita.h"
#include "ui/frmImpostazioni.h"
#include "ui/frmIndirizzo.h"
#include "ui/frmInfo.h"
#include "ui/frmIP.h"
#include "ui/frmInfoPersonali.h"
#include "ui/frmLink.h"
#include "ui/frmNuova.h"
#include "ui/frmRequest.h"
#include "ui/frmRisultati.h"

#include <QAction>
#include <QLabel>

void StartWin::collegaRete()
{
    // Toggling the item both stores the preference and tells the link to start or stop listening.
    connect(mnuFileAttendiChiamate, &QAction::triggered, this, [this](bool on) {
        m_impostazioni.setAscolta(on);
        m_collegamento.attendiChiamate(on);
    });
    connect(mnuFileNuovaPartita, &QAction::triggered, this, &StartWin::nuovoGioco);
    connect(mnuFileConcludiPartita, &QAction::triggered, this, &StartWin::concludiGioco);
    connect(&m_collegamento, &Collegamento::partitaIniziata, this, &StartWin::partitaIniziata);
    connect(&m_collegamento, &Collegamento::collegamentoChiuso, this, &StartWin::collegamentoChiuso);
    connect(&m_collegamento, &Collegamento::chiamataInArrivo, this, &StartWin::chiamataInArrivo);
    // A call withdrawn by the other side closes its request dialog if it is still open.
    connect(&m_collegamento, &Collegamento::chiamataRitirata, this, [this] { chiudiSeAperta<frmRequest>(); });
    connect(&m_collegamento, &Collegamento::ascoltoFallito, this, &StartWin::avvisaAscolto);
}

// motivo is the link's own reason text. negato chooses the advice about reserved ports below 1024;
// otherwise the advice assumes the port is taken by another program.
void StartWin::avvisaAscolto(const QString &motivo, bool negato)
{
    const bool it = m_stato.Linguaggio == 0;
    QString testo = it ? QStringLiteral("Non posso attendere chiamate: %1.").arg(motivo)
                       : QStringLiteral("Cannot wait for calls: %1.").arg(motivo);
    testo += QStringLiteral("\n\n");
    if (negato)
        testo += it ? QStringLiteral("Le porte sotto la 1024 sono riservate. Avvia Zelto 4 come amministratore, "
                                     "oppure concedigli la capacità di usarle: "
                                     "setcap cap_net_bind_service=+ep zelto4")
                    : QStringLiteral("Ports below 1024 are reserved. Start Zelto 4 as administrator, "
                                     "or grant it the capability to use them: "
                                     "setcap cap_net_bind_service=+ep zelto4");
    else
        testo += it ? QStringLiteral("Forse la porta è già usata da un altro programma: chiudilo, "
                                     "poi riattiva \"Attendi chiamate\".")
                    : QStringLiteral("The port may be in use by another program: close it, "
                                     "then switch \"Wait calls\" on again.");
    Aspetto::avviso(this, QStringLiteral("avvisoAscolto"), testo);
}

void StartWin::apriChiamata()
{
    apriModale(new frmIP(m_stato, m_collegamento, this));
}

void StartWin::chiamataInArrivo()
{
    // An incoming call closes these dialog types and then opens the request on top. The end-game
    // confirmation is not in this list, so it stays open, unlike when the link closes.
    chiudiElenco({&frmImpostazioni::staticMetaObject, &frmInfo::staticMetaObject,
                  &frmInfoPersonali::staticMetaObject, &frmIP::staticMetaObject,
                  &frmIndirizzo::staticMetaObject, &frmLink::staticMetaObject,
                  &frmNuova::staticMetaObject, &frmRisultati::staticMetaObject});
    apriModale(new frmRequest(m_stato, m_collegamento, m_suoni, this));
}

// open() makes the dialog window-modal and returns at once, so callers never get a result back
// here; they react through the dialog's signals instead.
void StartWin::apriModale(QDialog *finestra)
{
    registra(finestra);
    finestra->open();
}

void StartWin::chiudiElenco(const QList<const QMetaObject *> &elenco)
{
    for (const QMetaObject *tipo : elenco) {
        // Each pass walks a copy of m_finestre, so closing a window cannot disturb the loop. Null
        // entries are skipped, and the match is on the exact meta-object, so a subclass of a
        // listed type is not closed.
        const auto finestre = m_finestre;
        for (const auto &f : finestre)
            if (f && f->metaObject() == tipo)
                f->close();
    }
}

void StartWin::partitaIniziata()
{
    // Only the caller has an address dialog of its own to close.
    if (m_stato.Chiamante)
        chiudiSeAperta<frmIP>();
    MostraTavola(true);
    // The caller's name always goes in the first place and the called player's in the second: with
    // Chiamante set, the first place gets the own nickname.
    lblPlayer1->setText(m_stato.Chiamante ? m_stato.Nomignolo : m_stato.NomeAvv);
    lblPlayer2->setText(m_stato.Chiamante ? m_stato.NomeAvv : m_stato.Nomignolo);
}

void StartWin::collegamentoChiuso()
{
    // The clock is stopped, the listed dialogs are closed, the chat window is hidden and the
    // window is brought forward before the notice opens.
    auto *notizia = new frmLink(m_stato, this);
    m_partita.fermaOrologio();
    chiudiElenco({&frmChiudiPartita::staticMetaObject, &frmImpostazioni::staticMetaObject,
                  &frmInfo::staticMetaObject, &frmInfoPersonali::staticMetaObject,
                  &frmIP::staticMetaObject, &frmIndirizzo::staticMetaObject,
                  &frmNuova::staticMetaObject, &frmRisultati::staticMetaObject});
    if (m_frmChat)
        m_frmChat->hide();
    activateWindow();
    // Only when the notice finishes, by any button, does the board return to the title view and
    // the link get notiziaChiusa.
    connect(notizia, &QDialog::finished, this, [this] {
        MostraTavola(false);
        m_collegamento.notiziaChiusa();
    });
    apriModale(notizia);
}

void StartWin::concludiGioco()
{
    auto *conferma = new frmChiudiPartita(m_stato, this);
    // The QPointer lets the close be skipped if the confirmation has already been deleted by the
    // time si arrives.
    connect(conferma, &frmChiudiPartita::si, this, [this, conferma = QPointer<frmChiudiPartita>(conferma)] {
        m_collegamento.termina();
        MostraTavola(false);
        if (conferma)
            conferma->close();
        // Runs after the game has ended and the board has returned to the title view.
        m_collegamento.riarmaSeNonInAscolto();
    });
    apriModale(conferma);
}

void StartWin::nuovoGioco()
{
    // With no handshake or game under way, the call dialog opens at once; otherwise a confirmation
    // comes first.
    if (m_stato.Stato != StatoHandshake && m_stato.Stato != StatoGioco) {
        apriChiamata();
        return;
    }
    auto *conferma = new frmNuova(m_stato, this);
    // A yes ends the current game the same way concludiGioco does, and then opens the call dialog.
    connect(conferma, &frmNuova::si, this, [this] {
        m_collegamento.termina();
        MostraTavola(false);
        m_collegamento.riarmaSeNonInAscolto();
        apriChiamata();
    });
    apriModale(conferma);
}
