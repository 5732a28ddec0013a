// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "core/StatoCondiviso.h"
#include "game/Avversario.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "motore/GiocatoreComputer.h"

#include <functional>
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

signals:
    // It started (true) or ended (false) thinking about a move.
    void pensiero(bool inCorso);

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
    GiocatoreComputer m_giocatore; // last: it goes first, with its thread
};
