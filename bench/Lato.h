// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once
// One side of a game, headless, wired as the program wires it, and the streams of peer messages
// the receive benchmarks feed it: a game as it arrives, and floods of one message.

#include "core/StatoCondiviso.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "net/Ricevitore.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// A stream of peer messages: the bytes in one piece, and where each message ends. The last one
// is a card named NomeFine, so whoever replays the stream knows when all before it were dealt
// with (a chat line cut by a read arrives as two pieces, so counting them would not tell).
struct Flusso {
    QByteArray byte;
    std::vector<qsizetype> fini;
    std::vector<qint8> mosseProprie; // our side's columns, in the order it played them
    int punti1 = 0;                  // both scores as our side had them at the end
    int punti2 = 0;
    // The messages, the closing card left out.
    qsizetype messaggi() const { return static_cast<qsizetype>(fini.size()) - 1; }
};

inline const QString NomeFine = QStringLiteral("fine del flusso");

// What the user of one side does after each message: presses continue when it shows, moves
// when its columns are offered. The column comes from scegli.
void reazioneUtente(Partita &p, const std::function<int()> &scegli);

// The shared state of one side in a game: caller or callee, with a card to send.
void preparaStato(StatoCondiviso &s, bool chiamante);

// The transcript's cut, as the chat keeps it.
inline constexpr int TettoChat = 10000;
inline constexpr int RestoChat = 9900;

// One side, headless, wired as the program wires it: Ricevitore, the dispatch by head (the same
// as the link's), the game, the chat transcript; what it sends goes to invia.
struct Lato {
    StatoCondiviso stato;
    Sessione sessione;
    Partita partita{stato, sessione};
    Ricevitore ricevitore;
    std::function<void(const QByteArray &)> invia = [](const QByteArray &) {};
    std::function<int()> scegli;
    qsizetype bufferMax = 0;
    int schede = 0;

    explicit Lato(bool chiamante);
    // Bytes as one socket read hands them over.
    void ricevi(const QByteArray &dati);
    void messaggio(const Ricevitore::Messaggio &m);
};

// A game as it arrives: two sides play each other through the whole path with random columns,
// and what the caller sends is recorded until it has sent n messages. Beside the moves the
// caller chats now and then and asks for and sends a card once a round.
Flusso partitaGiocata(qsizetype n, unsigned seme = 4);

// n copies of one message.
Flusso piena(const QByteArray &messaggio, qsizetype n);
