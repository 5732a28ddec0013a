// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "Copia.h"

#include "net/Collegamento.h"
#include "net/Winsock.h"

#include <QTest>

// Two copies over loopback: A waits for calls (automatic answer as given), B calls it.
struct Coppia {
    static constexpr int Attesa = 10000;

    explicit Coppia(const QString &autRisp = QStringLiteral("1"),
                    const QList<std::pair<QString, QString>> &opzioniA = {},
                    const QString &indirizzo = QStringLiteral("127.0.0.1"))
    {
        QList<std::pair<QString, QString>> oa = opzioniA;
        oa.append({QStringLiteral("AutRisp"), autRisp});
        a = std::make_unique<Copia>(QStringLiteral("Anna"), oa);
        a->app->Main();
        b = std::make_unique<Copia>(
            QStringLiteral("Bea"), QList<std::pair<QString, QString>>{{QStringLiteral("Ascolta"), QStringLiteral("0")}},
            a->app->winsock().LocalPort(0));
        b->app->Main();
        b->app->collegamento().chiama(indirizzo);
    }

    // Waits until both sides play; false if they never do.
    bool inGioco()
    {
        return QTest::qWaitFor(
            [this] { return a->app->stato().Stato == StatoLink::Gioco && b->app->stato().Stato == StatoLink::Gioco; },
            Attesa);
    }

    std::unique_ptr<Copia> a;
    std::unique_ptr<Copia> b;
};
