// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The main window's menus: made once, relabelled by ApplicaLingua, and what each entry opens.
#include "ui/StartWin.h"

#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "game/Partita.h"
#include "net/Collegamento.h"
#include "ui/Assistente.h"
#include "ui/Centralino.h"
#include "ui/Chat.h"
#include "ui/Cronaca.h"
#include "ui/frmGuida.h"
#include "ui/frmImpostazioni.h"
#include "ui/frmIndirizzo.h"
#include "ui/frmInfo.h"
#include "ui/frmInfoPersonali.h"
#include "ui/frmRisultati.h"
#include "ui/frmStatistiche.h"

#include <QAction>
#include <QMenuBar>

#include <array>

// Entries are made with empty text and get it from ApplicaLinguaMenu, except "&File", "Chat" and
// "Timer", which are fixed here. Object names let tests and lookups find each one. Entries that
// need a game or a shown board start disabled.
void StartWin::creaMenu()
{
    const auto voce = [this](QMenu *menu, const char *nome) {
        auto *a = menu->addAction(QString());
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    // The File title is never relabelled: it stays "&File" in every language.
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNuovaPartita = voce(mnuFile, "mnuFileNuovaPartita");
    mnuFileConcludiPartita = voce(mnuFile, "mnuFileConcludiPartita");
    // Off until a game or call is on.
    mnuFileConcludiPartita->setEnabled(false);
    mnuFile->addSeparator();
    mnuFileEsci = voce(mnuFile, "mnuFileEsci");
    // After the older entries, which keep their places.
    mnuFile->addSeparator();
    mnuFileComputer = voce(mnuFile, "mnuFileComputer");
    // Only for games against the computer: off until one is on.
    mnuFileSuggerimento = voce(mnuFile, "mnuFileSuggerimento");
    mnuFileSuggerimento->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuFileSuggerimento->setEnabled(false);
    mnuFileAnnullaMossa = voce(mnuFile, "mnuFileAnnullaMossa");
    mnuFileAnnullaMossa->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuFileAnnullaMossa->setEnabled(false);

    mnuImposta = menuBar()->addMenu(QString());
    mnuImposta->setObjectName(QStringLiteral("mnuImposta"));
    mnuInfoPersonali = voce(mnuImposta, "mnuInfoPersonali");
    mnuVisualizzaImpostazioni = voce(mnuImposta, "mnuVisualizzaImpostazioni");
    mnuImposta->addSeparator();
    mnuFileAttendiChiamate = voce(mnuImposta, "mnuFileAttendiChiamate");
    // Its check mark is the listening setting: toggling it saves the setting and starts or stops
    // listening.
    mnuFileAttendiChiamate->setCheckable(true);

    mnuVisualizza = menuBar()->addMenu(QString());
    mnuVisualizza->setObjectName(QStringLiteral("mnuVisualizza"));
    mnuVisualizzaChat = voce(mnuVisualizza, "mnuVisualizzaChat");
    mnuVisualizzaChat->setText(QStringLiteral("Chat"));
    mnuVisualizzaChat->setCheckable(true);
    mnuVisualizzaChat->setEnabled(false);
    mnuVisualizzaTempo = voce(mnuVisualizza, "mnuVisualizzaTempo");
    mnuVisualizzaTempo->setText(QStringLiteral("Timer"));
    mnuVisualizzaTempo->setCheckable(true);
    mnuVisualizzaTempo->setEnabled(false);
    mnuVisualizzaStat = voce(mnuVisualizza, "mnuVisualizzaStat");
    mnuVisualizzaStat->setEnabled(false);
    mnuVisualizza->addSeparator();
    mnuVisualizzaUltima = voce(mnuVisualizza, "mnuVisualizzaUltima");
    mnuVisualizzaUltima->setEnabled(false);
    mnuVisualizzaInfoAvv = voce(mnuVisualizza, "mnuVisualizzaInfoAvv");
    mnuVisualizzaInfoAvv->setEnabled(false);
    mnuVisualizza->addSeparator();
    mnuVisualizzaIP = voce(mnuVisualizza, "mnuVisualizzaIP");
    mnuVisualizza->addSeparator();
    mnuVisualizzaStatistiche = voce(mnuVisualizza, "mnuVisualizzaStatistiche");
    // Enabled only when statistics exist; the handler checks again before opening.
    mnuVisualizzaStatistiche->setEnabled(m_statistiche != nullptr);

    mnuGuida = menuBar()->addMenu(QString());
    mnuGuida->setObjectName(QStringLiteral("mnuGuida"));
    mnuGuidaGuida = voce(mnuGuida, "mnuGuidaGuida");
    mnuGuidaGuida->setShortcut(Qt::Key_F1);
    mnuGuida->addSeparator();
    mnuGuidaInfo = voce(mnuGuida, "mnuGuidaInfo");
}

// Needs creaMenu to have run, and m_centralino and m_assistente to exist, since the entries are
// connected to them directly.
void StartWin::collegaMenu()
{
    connect(mnuFileNuovaPartita, &QAction::triggered, m_centralino, &Centralino::nuovoGioco);
    connect(mnuFileConcludiPartita, &QAction::triggered, m_centralino, &Centralino::concludiGioco);
    // Window positions are saved before the exit signal goes out.
    connect(mnuFileEsci, &QAction::triggered, this, [this] {
        salvaPosti();
        emit esci();
    });
    connect(mnuFileComputer, &QAction::triggered, m_centralino, &Centralino::giocaControComputer);
    // The setting is saved first, then the link starts or stops listening, then the status line is
    // retold. A failure comes back later through the link's own signal.
    connect(mnuFileAttendiChiamate, &QAction::triggered, this, [this](bool on) {
        m_impostazioni.setAscolta(on);
        m_collegamento.attendiChiamate(on);
        m_cronaca->aggiorna();
    });
    connect(mnuInfoPersonali, &QAction::triggered, this, &StartWin::apriScheda);
    connect(mnuVisualizzaImpostazioni, &QAction::triggered, this, [this] {
        auto *impostazioni = new frmImpostazioni(m_stato, m_impostazioni, this);
        // On confirm the listening check mark is re-synced to the setting, the texts are
        // relabelled, a shown chat moves to the chosen layout, and the rest are told.
        connect(impostazioni, &frmImpostazioni::confermato, this, [this] {
            mnuFileAttendiChiamate->setChecked(m_stato.Ascolta);
            ApplicaLingua();
            m_chat->DisponiChat();
            emit impostazioniCambiate();
        });
        m_registro.apriModale(impostazioni);
    });
    connect(mnuVisualizzaTempo, &QAction::triggered, this, &StartWin::mostraOrologio);
    connect(mnuVisualizzaStat, &QAction::triggered, this,
            [this] { m_registro.apriModale(new frmRisultati(m_stato, this)); });
    connect(mnuVisualizzaUltima, &QAction::triggered, this, [this] { m_partita.UltimaMossa(); });
    connect(mnuVisualizzaInfoAvv, &QAction::triggered, m_centralino, &Centralino::schedaAvversario);
    connect(mnuVisualizzaIP, &QAction::triggered, this, [this] {
        m_registro.apriModale(new frmIndirizzo(m_stato, m_collegamento.indirizzoProprio(), this, m_router));
    });
    connect(mnuFileSuggerimento, &QAction::triggered, m_assistente, &Assistente::suggerisci);
    connect(mnuFileAnnullaMossa, &QAction::triggered, m_assistente, &Assistente::annulla);
    // Each change in the assistant's state re-reads whether hint and undo can be used.
    connect(m_assistente, &Assistente::statoCambiato, this, &StartWin::abilitaAiuti);
    connect(mnuVisualizzaStatistiche, &QAction::triggered, this, [this] {
        if (m_statistiche)
            m_registro.apriModale(new frmStatistiche(m_stato, *m_statistiche, this));
    });
    // Help is the one window here opened without apriModale: it is shown alongside the game. A
    // second F1 brings the open one forward instead of making another. Registering lets aperta
    // find it.
    connect(mnuGuidaGuida, &QAction::triggered, this, [this] {
        if (auto *guida = m_registro.aperta<frmGuida>()) {
            guida->raise();
            guida->activateWindow();
            return;
        }
        auto *guida = new frmGuida(m_stato, this);
        m_registro.registra(guida);
        guida->show();
    });
    connect(mnuGuidaInfo, &QAction::triggered, this, [this] { m_registro.apriModale(new frmInfo(m_stato, this)); });
}

void StartWin::abilitaAiuti()
{
    mnuFileSuggerimento->setEnabled(m_assistente->suggeribile());
    mnuFileAnnullaMossa->setEnabled(m_assistente->annullabile());
}

// Only one personal card at a time: a second request activates the open one. Saving the card
// (accepted) counts as a settings change.
void StartWin::apriScheda()
{
    if (auto *aperta = m_registro.aperta<frmInfoPersonali>()) {
        aperta->activateWindow();
        return;
    }
    auto *scheda = new frmInfoPersonali(m_stato, m_impostazioni, this);
    connect(scheda, &QDialog::accepted, this, &StartWin::impostazioniCambiate);
    m_registro.apriModale(scheda);
}

void StartWin::ApplicaLinguaMenu()
{
    const int l = m_stato.Linguaggio;
    // The array size must equal the entries listed: with fewer, the rest would be null actions,
    // and the loop below calls setText on each.
    const std::array<std::pair<QAction *, int>, 12> voci{{
        {mnuFileNuovaPartita, Testi::NuovoGioco},
        {mnuFileConcludiPartita, Testi::ChiudiGioco},
        {mnuFileEsci, Testi::Esci},
        {mnuInfoPersonali, Testi::DatiPersonali},
        {mnuVisualizzaImpostazioni, Testi::Configurazione},
        {mnuFileAttendiChiamate, Testi::AttendiChiamate},
        {mnuVisualizzaStat, Testi::Punteggio},
        {mnuVisualizzaUltima, Testi::UltimaMossa},
        {mnuVisualizzaInfoAvv, Testi::DatiAvversario},
        {mnuVisualizzaIP, Testi::IndirizzoInternet},
        {mnuGuidaGuida, Testi::GuidaInLinea},
        {mnuGuidaInfo, Testi::InformazioniSu},
    }};
    for (const auto &[azione, id] : voci)
        azione->setText(TestoRisorsa(id, l));
    // These four and the three menu titles take their text outside the table.
    mnuFileComputer->setText(Testi::proprio(Testi::Proprio::GiocaControComputer, l));
    mnuFileSuggerimento->setText(Testi::proprio(Testi::Proprio::Suggerimento, l));
    mnuFileAnnullaMossa->setText(Testi::proprio(Testi::Proprio::AnnullaMossa, l));
    mnuVisualizzaStatistiche->setText(Testi::proprio(Testi::Proprio::Statistiche, l));
    mnuImposta->setTitle(TestoRisorsa(Testi::MenuImpostazioni, l));
    mnuVisualizza->setTitle(TestoRisorsa(Testi::MenuVisualizza, l));
    mnuGuida->setTitle(TestoRisorsa(Testi::MenuAiuto, l));
}
