// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "net/Collegamento.h"

#include <QObject>
#include <QStringList>

#include <functional>

class Chat;
class Partita;
class RegistroFinestre;
class Scoperta;
class Sessione;
class StartWin;
class Suoni;
class VistaTavola;
struct StatoCondiviso;

// The main window's side of the link: the calls it places and takes, the games that begin and
// end, and the windows that come with them (call dialogs, confirmations, the link-closed notice,
// the opponent's card, the notice that waiting for calls failed). The games against the computer
// are asked of the session, which keeps the computer while they last.
class Centralino : public QObject {
    Q_OBJECT
public:
    struct Parti {
        StatoCondiviso &stato;
        Collegamento &collegamento;
        Partita &partita;
        Sessione &sessione;
        Suoni &suoni;
        StartWin &finestra;
        VistaTavola &vista;
        Chat &chat;
        RegistroFinestre &registro;
        Scoperta *scoperta; // players on the local network for the call dialog; null: none
    };
    explicit Centralino(const Parti &parti);

    // File menu.
    void nuovoGioco();
    void concludiGioco();
    void giocaControComputer();
    // The same two games asked from outside the menus, after the same question when one is on:
    // the call dialog with an address typed in, not yet called; a game against the computer at
    // a level, the player opening, without its dialog.
    void chiama(const QString &indirizzo);
    void giocaSubitoControComputer(int livello);
    // View menu: the opponent's card, asked over the link or the computer's own.
    void schedaAvversario();

private:
    // Asks before a running game or call is given up, then ends it and goes on; at once when
    // nothing runs.
    void dopoConferma(const std::function<void()> &poi);
    void apriChiamata(const QString &indirizzo = QString());
    void apriComputer();
    void avviaComputer(int livello, bool iniziaComputer);
    // The game on ends at the user's word: the computer stops, the link ends.
    void terminaPartita();
    void partitaIniziata();
    void collegamentoChiuso();
    void chiamataInArrivo();
    void avvisaAscolto(Collegamento::MotivoAscolto motivo, quint16 porta);
    void infoAvversario(const SchedaAvversario &scheda);

    Parti m_parti;
    QStringList m_schedaInArrivo; // the opponent's card, until the read that brought it is done
    // The last choice in the computer dialog, offered again.
    int m_livello = 2;
    bool m_iniziaComputer = false;
};
