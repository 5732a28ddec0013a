// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "game/Lampeggio.h"

#include "core/StatoCondiviso.h"

namespace {
constexpr qint16 LineaVincente = Tavola::NessunaCella; // Lampeggia: blink the four Vincenti
}

Lampeggio::Lampeggio(StatoCondiviso &stato, const Tavola &tavola, QObject *parent)
    : QObject(parent)
    , m_stato(stato)
    , m_tavola(tavola)
{
    m_timer.setInterval(IntervalloMs);
    connect(&m_timer, &QTimer::timeout, this, &Lampeggio::tick);
}

void Lampeggio::ultimaMossa()
{
    // A restart while the piece is hidden would end the four toggles with it hidden.
    mostraUltimaNascosta();
    m_stato.Lampeggia = m_ultima;
    m_inversioni = 0;
    m_timer.start();
}

void Lampeggio::linea()
{
    // A last-move blink caught with its piece hidden would leave it hidden for good.
    mostraUltimaNascosta();
    m_stato.Lampeggia = LineaVincente;
    m_timer.start();
}

void Lampeggio::interrompi()
{
    mostraUltimaNascosta();
    m_timer.stop();
}

void Lampeggio::tick()
{
    if (m_stato.Lampeggia != LineaVincente) {
        inverti(m_stato.Lampeggia);
        if (m_inversioni == 3)
            m_timer.stop();
        ++m_inversioni;
    } else {
        for (qint16 c : m_stato.Vincenti)
            inverti(c);
    }
}

void Lampeggio::mostraUltimaNascosta()
{
    if (!m_timer.isActive() || m_stato.Lampeggia == LineaVincente)
        return;
    const int c = m_stato.Lampeggia;
    if (m_tavola.occupata(c) && m_nascoste[static_cast<size_t>(c)]) {
        m_nascoste.reset(static_cast<size_t>(c));
        emit cellaInvertita(c);
    }
}

void Lampeggio::inverti(int cella)
{
    // Only pieces blink; an empty cell named by the peer stays empty.
    if (!m_tavola.occupata(cella))
        return;
    m_nascoste.flip(static_cast<size_t>(cella));
    emit cellaInvertita(cella);
}
