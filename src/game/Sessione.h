// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Avversario;

// Whom this copy's game is played against, and whether one is on: the other side (the peer over
// the link or the computer), which side opens, the opponent's name. The one owner of those facts:
// the game reads them here, the windows ask here to start or end a game against the computer, and
// the computer lives here while its game lasts. The running copy tells it when a game over the
// link begins or ends.
class Sessione : public QObject {
    Q_OBJECT
public:
    enum class Contro { Nessuno, Peer, Computer };
    Q_ENUM(Contro)
    // Makes a computer opponent with its board on. livello: 0 the weakest; iniziaComputer: it
    // opens the first round; nomeComputer: its name; nomignolo: ours.
    using FabbricaComputer = std::function<std::unique_ptr<Avversario>(
        int livello, bool iniziaComputer, const QString &nomeComputer, const QString &nomignolo)>;

    // peer: the other side of games over the link; null where there is none.
    explicit Sessione(Avversario *peer = nullptr, FabbricaComputer fabbrica = {}, QObject *parent = nullptr);
    ~Sessione() override;

    Contro contro() const { return m_contro; }
    bool inCorso() const { return m_contro != Contro::Nessuno; }
    // This side opens the first round: the caller over the link, the player who chose to.
    bool apre() const { return m_apre; }
    const QString &nomeAvversario() const { return m_nomeAvversario; }
    // Who hears our moves: the computer while a game against it is on, otherwise the peer.
    Avversario *avversario() const;
    // The computer of the game on; null in any other.
    Avversario *computer() const { return m_computer.get(); }
    int livelloComputer() const { return m_livello; }

    // A game with the peer has begun. A game against the computer ends first.
    void iniziaConPeer(bool apre, const QString &nomeAvversario);
    // A game against the computer begins. False when no computer can be made here.
    bool iniziaConComputer(int livello, bool iniziaComputer, const QString &nomeComputer, const QString &nomignolo);
    // The link has ended: a game over it is over; a game against the computer goes on.
    void collegamentoFinito();
    // The game on ends, whatever it is. The computer stops and its thread is waited for, so
    // nothing of its game answers afterwards.
    void termina();

signals:
    // The other side changed (the game connects to it).
    void avversarioCambiato(Avversario *avversario);
    // A game began: board on, players' names.
    void partitaIniziata();

private:
    void fermaComputer();

    Avversario *m_peer;
    FabbricaComputer m_fabbrica;
    Contro m_contro = Contro::Nessuno;
    bool m_apre = false;
    QString m_nomeAvversario;
    int m_livello = 0;
    std::unique_ptr<Avversario> m_computer;
};
