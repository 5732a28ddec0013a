// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "motore/Livelli.h"
#include "motore/Motore.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <random>
#include <vector>

// The computer as an opponent on the 9 x 6 board: it thinks on a thread of its own and answers
// with a signal on the thread it lives on. Each one owns its engine and tables (about 48 MiB at
// most, taken as the search reaches them).
class GiocatoreComputer : public QObject {
    Q_OBJECT
public:
    using Motore = motore::Motore<9, 6>;
    static constexpr int NumeroLivelli = motore::NumeroLivelli;

    explicit GiocatoreComputer(QObject *parent = nullptr);
    // Stops any thinking and waits for it: a fraction of a millisecond.
    ~GiocatoreComputer() override;

    // Starts thinking about the position after `mosse` (0-based columns from the empty board,
    // in order; the side to move follows from their number) and returns at once. A request
    // still running is dropped. A sequence that is no position where someone is to move (a full
    // column, a column past the board, a move after a win, a won or full board) gets no answer.
    void pensa(const std::vector<int> &mosse, int livello);

    // Drops the current request: its answer never comes.
    void ferma();

    // The level's name (0 the weakest) in the program's language: 0 Italian, 1 English.
    static QString nomeLivello(int livello, int linguaggio);

    // The most memory the engine's tables take.
    static size_t byteMotore();

signals:
    // A free column of the board, 0-based.
    void mossaScelta(int colonna);

private:
    std::unique_ptr<Motore> m_motore;           // used only by the pool's thread
    std::shared_ptr<std::atomic<bool>> m_ferma; // of the request in progress
    quint64 m_richiesta = 0;
    std::mt19937_64 m_semi;
    QThreadPool m_pool; // one thread: requests run one after another
};
