// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "avvio/Citofono.h"
#include "avvio/RigaDiComando.h"
#include "core/Impostazioni.h"
#include "core/Istanza.h"
#include "core/StatoCondiviso.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class Collegamento;
class Partita;
class Annuncio;
class Inoltro;
class Router;
class Pezzi;
class Scoperta;
class Sessione;
class StartWin;
class Statistiche;
class Suoni;
class Winsock;

// One running copy of the game: its shared state, settings, pieces, sounds, game and
// windows. Everything it needs from outside comes in through Opzioni, so tests can run
// two copies side by side in one process.
class Applicazione : public QObject {
    Q_OBJECT
public:
    struct Opzioni {
        QString fileImpostazioni; // empty: the user's own store
        QString fileBlocco;       // the single-instance lock
        QString cartella;         // the program's folder, for the piece files
        QString cartellaRiserva;  // where the piece files go when the folder is not writable
        quint16 portaAscolto = 911;
        quint16 portaRemota = 911;
        std::shared_ptr<Suoni> suoni; // null: the real player
        QString moduloSuoni;          // the real player's module; empty: the one of this build
        // Announce this copy and find others on the local network through the system's DNS-SD
        // daemon; off in tests, which must not speak to the machine's network.
        bool scoperta = false;
        QString moduloScoperta; // the discovery module; empty: the one of this build
        // What the command line asks; a later launch hands the running copy what it can take.
        RigaDiComando::Richiesta richiesta;
        // Ask the home router to forward port 911 while waiting for calls, if the setting allows.
        bool router = false;
        QString moduloRouter; // the router module; empty: the one of this build
        // The record of games against the computer; empty: kept in memory only.
        QString fileStatistiche;
    };

    // What start-up decided.
    enum class Avvio { AltraCopia, PrimaEsecuzione, FinestraPrincipale };

    explicit Applicazione(Opzioni opzioni, QObject *parent = nullptr);
    ~Applicazione() override;

    // Start-up: a second copy hands its request to the running one (consegnata follows); the
    // first reads the settings, opens the main window or starts the first run, and does what the
    // command line asks once the main window is shown.
    Avvio Main();

    StatoCondiviso &stato() { return m_stato; }
    Impostazioni &impostazioni() { return *m_impostazioni; }
    Partita &partita() { return *m_partita; }
    Sessione &sessione() { return *m_sessione; }
    Pezzi &pezzi() { return *m_pezzi; }
    Winsock &winsock() { return *m_winsock; }
    Collegamento &collegamento() { return *m_collegamento; }
    Suoni &suoni() { return *m_suoni; }
    Statistiche &statistiche() { return *m_statistiche; }
    // Null unless Opzioni::scoperta.
    Scoperta *scoperta() const { return m_scoperta.get(); }
    // Null unless Opzioni::router.
    Router *router() const { return m_router.get(); }
    StartWin *finestra() const { return m_finestra.get(); }
    // The language chooser of the first run, while it is open.
    QWidget *sceltaLingua() const { return m_linguaggio; }
    const Opzioni &opzioni() const { return m_opzioni; }
    // The door later launches knock at (the running copy), or knock with (a later one).
    Citofono &citofono() { return m_citofono; }

    // The defaults for the real program.
    static Opzioni opzioniUtente();

signals:
    // Exit from the File menu: end now, without any close-down.
    void esci();
    // The main window has closed down: the program ends.
    void finito();
    // A second copy: how handing its request to the running one went.
    void consegnata(RigaDiComando::Consegna consegna);

private:
    void creaFinestra();
    void primaEsecuzione();
    void esegui(const RigaDiComando::Richiesta &richiesta);
    RigaDiComando::Consegna daNuovoAvvio(const RigaDiComando::Richiesta &richiesta);

    Opzioni m_opzioni;
    StatoCondiviso m_stato;
    Istanza m_istanza;
    std::unique_ptr<Impostazioni> m_impostazioni;
    std::shared_ptr<Suoni> m_suoni;
    std::unique_ptr<Pezzi> m_pezzi;
    std::unique_ptr<Statistiche> m_statistiche;
    std::unique_ptr<Partita> m_partita;
    std::unique_ptr<Winsock> m_winsock;
    std::unique_ptr<Collegamento> m_collegamento;
    // After the game and the link it joins: it goes first, and its computer with it.
    std::unique_ptr<Sessione> m_sessione;
    std::unique_ptr<Scoperta> m_scoperta;
    std::unique_ptr<Annuncio> m_annuncio;
    // Goes after the windows and before the link: the mapping is removed on the way out.
    std::unique_ptr<Router> m_router;
    std::unique_ptr<Inoltro> m_inoltro;
    std::unique_ptr<StartWin> m_finestra;
    QPointer<QWidget> m_linguaggio;
    // The command line's game, until the first run's windows have closed.
    std::optional<RigaDiComando::Richiesta> m_inSospeso;
    Citofono m_citofono;
};
