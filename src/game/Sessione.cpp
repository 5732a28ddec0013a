// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "game/Sessione.h"

#include "game/Avversario.h"

#include <utility>

Sessione::Sessione(Avversario *peer, FabbricaComputer fabbrica, QObject *parent)
    : QObject(parent)
    , m_peer(peer)
    , m_fabbrica(std::move(fabbrica))
{
}

Sessione::~Sessione() = default;

// While a computer exists it hides the peer; once fermaComputer resets it, the peer (possibly
// null) answers again.
Avversario *Sessione::avversario() const { return m_computer ? m_computer.get() : m_peer; }

void Sessione::iniziaConPeer(bool apre, const QString &nomeAvversario)
{
    fermaComputer();
    m_contro = Contro::Peer;
    m_apre = apre;
    m_nomeAvversario = nomeAvversario;
    emit partitaIniziata();
}

bool Sessione::iniziaConComputer(int livello, bool iniziaComputer, const QString &nomeComputer,
                                 const QString &nomignolo)
{
    fermaComputer();
    // Cleared before the factory runs, so a missing factory or a null computer leaves no game on.
    m_contro = Contro::Nessuno;
    if (!m_fabbrica)
        return false;
    m_computer = m_fabbrica(livello, iniziaComputer, nomeComputer, nomignolo);
    if (!m_computer)
        return false;
    m_computer->setObjectName(QStringLiteral("computer"));
    m_computer->setParent(this);
    m_contro = Contro::Computer;
    // The computer opening means this side does not, so iniziaComputer true gives apre() false.
    m_apre = !iniziaComputer;
    m_nomeAvversario = nomeComputer;
    m_livello = livello;
    // Announced before partitaIniziata, so the game is connected to the computer when the game
    // begins.
    emit avversarioCambiato(m_computer.get());
    emit partitaIniziata();
    return true;
}

void Sessione::collegamentoFinito()
{
    // Only a link game ends here; a computer game keeps its state.
    if (m_contro == Contro::Peer)
        m_contro = Contro::Nessuno;
}

void Sessione::termina()
{
    fermaComputer();
    m_contro = Contro::Nessuno;
}

void Sessione::fermaComputer()
{
    if (!m_computer)
        return;
    // Listeners move back to the peer while the computer object still exists.
    emit avversarioCambiato(m_peer);
    // Waits for the engine's thread.
    m_computer.reset();
}
