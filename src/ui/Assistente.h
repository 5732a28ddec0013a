// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class AvversarioComputer;
class Avversario;
class Partita;
class Sessione;

// The player's helps in a game against the computer, never in one over the network (the other
// side's program knows nothing of them): the hint, the engine's own column at its strongest, and
// taking back the player's last move with the computer's reply. A hint stands until the position
// changes; one that arrives for a position no longer on the board is dropped.
class Assistente : public QObject {
    Q_OBJECT
public:
    Assistente(Partita &partita, Sessione &sessione, QObject *parent);

    // On the player's turn while the round is on and the computer is not thinking.
    bool suggeribile() const;
    // The player has a move of this round to take back and the round is not over.
    bool annullabile() const;
    void suggerisci();
    void annulla();
    // The column hinted for the position on the board, 0-based; -1: none.
    int suggerita() const { return m_suggerita; }

signals:
    // What can be asked now may have changed.
    void statoCambiato();
    void suggerimentoCambiato(int colonna);

private:
    void avversario(Avversario *avversario);
    void risposta(const std::vector<int> &mosse, int colonna);
    void dimentica();

    Partita &m_partita;
    Sessione &m_sessione;
    QPointer<AvversarioComputer> m_computer;
    int m_suggerita = -1;
};
