// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "game/Cronometro.h"
#include "game/Lampeggio.h"
#include "game/Tavola.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <bitset>
#include <vector>

class Avversario;
class Sessione;
struct StatoCondiviso;

// What the window shows of the game, handed over with every change.
struct VistaPartita {
    int punti1 = 0; // the caller's score
    int punti2 = 0; // the callee's score
    int numRound = 0;
    QString testoTempo;
    bool continuaVisibile = false;
    bool pariVisibile = false;
    bool ultimaAbilitata = false;
};

// One cell as the window shows it: whether a piece is there, whose and of which colour (the
// caller plays red), and whether it is visible (a blinking piece is on the board but hidden half
// the time). Which picture shows a colour is the window's business.
struct VistaCella {
    int indice = 0;
    bool occupata = false;
    bool propria = false;
    bool rossa = false;
    bool mostrata = false;
};

// One side's game: the board marks, the moves of both players, the rounds with their
// continue handshake, the turn and the scores. Its parts keep the round clock (Cronometro) and
// the blink (Lampeggio); the score table's lines come from Storico. Whom it plays and which side
// opens come from the session; "the caller" below is the side that opens. Works on the shared state's
// game fields (Mosse, Vincenti, Secondi, NumRound, Lampeggia, Storico); the window mirrors what
// it announces. Knows nothing of sockets or widgets: what must reach the peer leaves through the
// invia* signals.
class Partita : public QObject {
    Q_OBJECT
public:
    // Who may move: the peer's moves and wins count only on its turn; a round over is nobody's.
    enum class Turno { Nessuno, Nostro, Avversario };
    // How a round ended, for this side.
    enum class Esito { Vinto, Pareggio, Perso };

    // sessione: who plays the other side, who opens, whether a game is on.
    Partita(StatoCondiviso &stato, const Sessione &sessione, QObject *parent = nullptr);

    const Tavola &tavola() const { return m_tavola; }

    // The other side: its moves, wins, draws and continues reach this game, and this game's
    // (the invia* signals) reach it. Null: nobody.
    void setAvversario(Avversario *avversario);

    // What the window shows, as the signals hand it over.
    VistaPartita vista() const;
    std::bitset<Tavola::Colonne> colonneOfferte() const { return m_colonne; }
    // Where the game stands.
    int punti1() const { return m_punti1; } // the caller's score
    int punti2() const { return m_punti2; } // the callee's score
    int contaContinua() const { return m_contaContinua; }
    bool roundFinito() const { return m_finito; } // from the end of a round to the next one
    Turno turno() const { return m_turno; }
    // The columns played in this round, in order, from the empty board.
    std::vector<int> colonneGiocate() const;

    // Taking moves back, only against the computer (the peer's program knows nothing of it):
    // whether one of ours can be, and the last of ours with the reply that followed it. Returns how
    // many moves went.
    bool annullabile() const;
    int annullaMossa();
    // The last n moves of the round off the board, whoever played them, with the clock as it
    // stood before the first of them; the turn passes to whoever is to move.
    void togliMosse(int n);

    // The window tells whether the clock label is shown (its ticks only write a shown label).
    void setOrologioVisibile(bool visibile) { m_cronometro.setVisibile(visibile); }
    // The link-closed notice stops the round clock.
    void fermaOrologio() { m_cronometro.ferma(); }

    // The game's share of switching the board view on or off, in the board view's order.
    void azzeraPerTavola(bool on);

    // Rules.
    void AbilitaColonne(bool on);

    // Own actions.
    void mossaPropria(int colonna); // column button click
    void premiContinua();           // continue button click
    void UltimaMossa();             // "last move" menu entry

    // Peer's messages, already read by the protocol. Each is checked against our board and turn;
    // a false one is ignored whole, and the first of a game is logged.
    void riceviMossa(int cella);
    void riceviVittoria(int cella, const std::array<int, 4> &linea, const QString &secondiTesto);
    void riceviPareggio(int secondi);
    // The peer's continue; with ours already pressed, the next round starts.
    void riceviContinua();

    void NuovoRound();

signals:
    void inviaMossa(int cella); // 0-based; the protocol adds 1
    void inviaVittoria(int cella, std::array<qint16, 4> linea, int secondi);
    void inviaPareggio(int secondi);
    void inviaContinua();
    void suona(int id);                                         // only when sounds are on
    void cellaCambiata(const VistaCella &cella);                // a piece came, went, blinked
    void colonneCambiate(std::bitset<Tavola::Colonne> offerte); // the column buttons shown
    void vistaCambiata(const VistaPartita &vista);              // scores, labels, buttons, menu entry
    void roundConcluso(Partita::Esito esito);

private:
    bool cellaRicevibile(int cella) const;
    void controlloContinua(); // a count of 2 starts the next round
    bool mossaAccettabile(int cella, const char *pretesa);
    void pretesaIgnorata(const QString &pretesa);
    void annunciaVista();
    void annunciaCella(int cella);
    void posaPezzo(int cella, bool propria);
    void svuotaTavola();
    void fineRound(Esito esito);
    void scriviStorico(const QString &vincitore, const QString &secondiTesto); // the ended round's line

    StatoCondiviso &m_stato;
    const Sessione &m_sessione;
    Tavola m_tavola;
    // Parts, children of the game (found there by the tests).
    Cronometro m_cronometro;
    Lampeggio m_lampeggio;
    std::bitset<Tavola::Celle> m_rossa; // the piece's colour, fixed as it lands
    std::bitset<Tavola::Colonne> m_colonne;
    int m_punti1 = 0;
    int m_punti2 = 0;
    int m_contaContinua = 0;
    bool m_continuaVisibile = false;
    bool m_finito = false;      // the round has ended and the next one has not started
    bool m_continuaAvv = false; // the peer's continue for this round has been counted
    Turno m_turno = Turno::Nessuno;
    bool m_pretesaRegistrata = false; // a false claim of this game is in the log
    bool m_pariVisibile = false;
    bool m_ultimaAbilitata = false;
    QList<QMetaObject::Connection> m_avversario;
    struct Mossa {
        qint16 cella;
        bool propria;
        qint16 secondiPrima; // the round clock when it was played
    };
    std::vector<Mossa> m_mosse; // this round's, in order
    bool m_apreRound = false;   // this side opened the round
};
