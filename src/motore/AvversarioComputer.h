// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "core/StatoCondiviso.h"
#include "game/Avversario.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "motore/GiocatoreComputer.h"

#include <functional>
#include <memory>
#include <vector>

// The computer as the other side of a game. It keeps a game of its own, as a peer's copy
// would, and lets the engine play it: it thinks whenever that game offers it the columns and
// presses continue as soon as a round ends. What our game sends reaches it one event later,
// as a message from the network would. Deleting it stops the engine and waits for its thread.
class AvversarioComputer : public Avversario {
    Q_OBJECT
public:
    // livello: 0 the weakest; chiamante: the computer opens the first round, as a caller.
    AvversarioComputer(int livello, bool chiamante, const QString &nomignolo, const QString &avversario,
                       QObject *parent = nullptr);
    ~AvversarioComputer() override;

    // Its board comes on; it starts thinking if it opens the round.
    void inizia();

    int livello() const { return m_livello; }
    bool pensando() const { return m_pensando; }
    const Partita &partita() const { return m_partita; }

    void mossa(int cella) override;
    void vittoria(int cella, const std::array<qint16, 4> &linea, int secondi) override;
    void pareggio(int secondi) override;
    void continua() override;

    // Our game took moves back and has this many left in the round: its own game follows, after
    // whatever of ours is still on its way to it. Thinking stops at once; an answer already on its
    // way is dropped.
    void annulla(int mosseRimaste);
    // Asks the engine at its strongest what it would play after these columns of the round; the
    // answer comes as suggerimento, with the columns it was asked about. A new request drops the
    // last; deleting it drops both.
    void suggerisci(const std::vector<int> &mosse);

signals:
    // It started (true) or ended (false) thinking about a move.
    void pensiero(bool inCorso);
    void suggerimento(const std::vector<int> &mosse, int colonna);

private:
    void consegna(std::function<void()> azione);
    void registra(int colonna, int mossePrima);
    void colonne(std::bitset<Tavola::Colonne> offerte);
    void scelta(int colonna);

    int m_livello;
    StatoCondiviso m_stato;
    Sessione m_sessione; // its other side is our game, heard as a peer's
    Partita m_partita{m_stato, m_sessione};
    std::vector<int> m_mosse; // the columns of this round, in order
    bool m_pensando = false;
    quint64 m_generazione = 0;  // a move asked for under an earlier one is not played
    std::vector<int> m_chiesto; // the columns of the hint asked for
    // Its own engine, made at the first hint, so a hint never waits for a move or stops one.
    std::unique_ptr<GiocatoreComputer> m_consigliere;
    GiocatoreComputer m_giocatore; // last: it goes first, with its thread
};
