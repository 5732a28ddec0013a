// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/Assistente.h"

#include "game/Partita.h"
#include "game/Sessione.h"
#include "motore/AvversarioComputer.h"

// The wiring and the closing call to avversario() keep the hint valid only while the computer is
// the opponent and the position is unchanged.
Assistente::Assistente(Partita &partita, Sessione &sessione, QObject *parent)
    : QObject(parent)
    , m_partita(partita)
    , m_sessione(sessione)
{
    connect(&m_sessione, &Sessione::avversarioCambiato, this, &Assistente::avversario);
    connect(&m_sessione, &Sessione::partitaIniziata, this, &Assistente::statoCambiato);
    // Every move, taken back or not, and every new round changes the columns offered.
    connect(&m_partita, &Partita::colonneCambiate, this, [this] {
        dimentica();
        emit statoCambiato();
    });
    connect(&m_partita, &Partita::vistaCambiata, this, &Assistente::statoCambiato);
    // Picks up a computer opponent set before this object was made, which would otherwise wait for
    // the next avversarioCambiato.
    avversario(m_sessione.computer());
}

void Assistente::avversario(Avversario *avversario)
{
    // Cuts the old engine's signals, so that a late pensiero or suggerimento from it no longer
    // reaches this object.
    if (m_computer)
        disconnect(m_computer, nullptr, this, nullptr);
    // A network opponent casts to null, which turns both helps off because each check starts with
    // m_computer.
    m_computer = qobject_cast<AvversarioComputer *>(avversario);
    dimentica();
    if (m_computer) {
        connect(m_computer, &AvversarioComputer::pensiero, this, &Assistente::statoCambiato);
        connect(m_computer, &AvversarioComputer::suggerimento, this, &Assistente::risposta);
    }
    emit statoCambiato();
}

bool Assistente::suggeribile() const
{
    return m_computer && m_sessione.contro() == Sessione::Contro::Computer && !m_partita.roundFinito()
        && m_partita.turno() == Partita::Turno::Nostro && !m_computer->pensando();
}

bool Assistente::annullabile() const
{
    return m_computer && m_sessione.contro() == Sessione::Contro::Computer && m_partita.annullabile();
}

void Assistente::suggerisci()
{
    if (suggeribile())
        m_computer->suggerisci(m_partita.colonneGiocate());
}

void Assistente::annulla()
{
    if (!annullabile() || m_partita.annullaMossa() == 0)
        return;
    // Tells the engine how many columns are left after the take-back.
    m_computer->annulla(static_cast<int>(m_partita.colonneGiocate().size()));
    emit statoCambiato();
}

// For example, a hint asked at columns {3, 4} that arrives after the player has played column 2
// finds {3, 4, 2} on the board and is dropped.
void Assistente::risposta(const std::vector<int> &mosse, int colonna)
{
    // Asked before a move, an undo or a new round: it speaks of another position.
    if (colonna < 0 || colonna >= Tavola::Colonne || !suggeribile() || mosse != m_partita.colonneGiocate()
        || !m_partita.colonneOfferte().test(size_t(colonna)))
        return;
    m_suggerita = colonna;
    emit suggerimentoCambiato(colonna);
}

void Assistente::dimentica()
{
    // Emits only when a hint was standing, so repeated position changes send no extra signal.
    if (m_suggerita < 0)
        return;
    m_suggerita = -1;
    emit suggerimentoCambiato(-1);
}
