// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QObject>
#include <QString>
#include <array>

// Whoever plays the other side: the peer over the link, or the computer. The game gives it our
// moves, wins, draws and continue presses, and hears theirs; it never knows what stands behind.
class Avversario : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Ours, for the other side.
    virtual void mossa(int cella) = 0; // 0-based
    virtual void vittoria(int cella, const std::array<qint16, 4> &linea, int secondi) = 0;
    virtual void pareggio(int secondi) = 0;
    virtual void continua() = 0;

signals:
    // Theirs.
    void mossaRicevuta(int cella);
    void vittoriaRicevuta(int cella, std::array<int, 4> linea, const QString &secondi);
    void pareggioRicevuto(int secondi);
    void continuaRicevuto();
};
