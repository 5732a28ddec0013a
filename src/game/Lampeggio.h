// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "game/Tavola.h"

#include <QObject>
#include <QTimer>
#include <bitset>

struct StatoCondiviso;

// The blink: the last move's piece, hidden and shown twice, or the four winning pieces until
// the next round. Which of the two it is stands in the shared state (Lampeggia: a cell, or
// Tavola::NessunaCella for the line in Vincenti). Keeps the pieces it has hidden: a hidden piece
// still lies on the board, only the window does not show it.
class Lampeggio : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalloMs = 600;

    Lampeggio(StatoCondiviso &stato, const Tavola &tavola, QObject *parent = nullptr);

    // The piece the last-move entry blinks.
    void setUltima(qint16 cella) { m_ultima = cella; }
    qint16 ultima() const { return m_ultima; }

    void ultimaMossa(); // blinks the last move's piece, from the start
    void linea();       // blinks the four Vincenti until stopped
    void ferma() { m_timer.stop(); }
    // Stops a last-move blink with its piece shown, before pieces are taken back.
    void interrompi();
    bool attivo() const { return m_timer.isActive(); }

    // The board was emptied: nothing is hidden any more.
    void svuota() { m_nascoste.reset(); }
    // A piece lies on the cell and the blink does not hide it.
    bool mostrata(int cella) const { return m_tavola.occupata(cella) && !m_nascoste[static_cast<size_t>(cella)]; }

public slots:
    void tick();

signals:
    void cellaInvertita(int cella); // shown or hidden by the blink

private:
    void mostraUltimaNascosta();
    void inverti(int cella);

    StatoCondiviso &m_stato;
    const Tavola &m_tavola;
    QTimer m_timer;
    std::bitset<Tavola::Celle> m_nascoste;
    qint16 m_ultima = 0;
    int m_inversioni = 0; // of the last move's piece: the fourth stops the blink
};
