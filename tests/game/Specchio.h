// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "game/Partita.h"

#include <QObject>
#include <array>

// The cells as the window shows them, kept from what the game announces: whether a piece shows
// (the blink hides it half the time) and its picture. Made before the game's first announcement.
class Specchio {
public:
    explicit Specchio(const Partita &partita)
        : m_collegamento(QObject::connect(&partita, &Partita::cellaCambiata, [this](const VistaCella &c) {
            if (Tavola::cellaValida(c.indice))
                m_celle[static_cast<size_t>(c.indice)] = c;
        }))
    {
    }
    ~Specchio() { QObject::disconnect(m_collegamento); }
    Specchio(const Specchio &) = delete;
    Specchio &operator=(const Specchio &) = delete;

    bool mostrata(int cella) const { return m_celle.at(static_cast<size_t>(cella)).mostrata; }
    const VistaCella &cella(int cella) const { return m_celle.at(static_cast<size_t>(cella)); }

private:
    std::array<VistaCella, Tavola::Celle> m_celle;
    QMetaObject::Connection m_collegamento;
};
