// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "Specchio.h"
#include "core/StatoCondiviso.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "game/Storico.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

// Two games back to back, as two connected copies would hold them: A placed the call
// (it opens, red), B answered. What one side sends waits in a queue until consegna()
// hands it over; the receiver runs the continue check after every message, as its
// dispatcher does. Every message sent is also logged in its wire form, for the tests.
struct CoppiaPartite {
    StatoCondiviso sa;
    StatoCondiviso sb;
    Sessione sessioneA;
    Sessione sessioneB;
    Partita a{sa, sessioneA};
    Partita b{sb, sessioneB};
    Specchio va{a};
    Specchio vb{b};
    QStringList inviatiA;
    QStringList inviatiB;
    QList<std::function<void()>> versoA;
    QList<std::function<void()>> versoB;

    CoppiaPartite()
    {
        prepara(sa, sessioneA, true, QStringLiteral("Mario"), QStringLiteral("Luigi"));
        prepara(sb, sessioneB, false, QStringLiteral("Luigi"), QStringLiteral("Mario"));
        collega(a, b, inviatiA, versoB);
        collega(b, a, inviatiB, versoA);
        a.azzeraPerTavola(true);
        b.azzeraPerTavola(true);
    }

    // Delivers everything in flight, including what the deliveries themselves send.
    void consegna()
    {
        while (!versoA.isEmpty() || !versoB.isEmpty()) {
            if (!versoB.isEmpty())
                versoB.takeFirst()();
            if (!versoA.isEmpty())
                versoA.takeFirst()();
        }
    }

    const Specchio &specchio(const Partita &p) const { return &p == &a ? va : vb; }

    // The side whose columns are offered; nullptr when none or both.
    Partita *diTurno()
    {
        const bool ta = a.colonneOfferte().any(), tb = b.colonneOfferte().any();
        return ta == tb ? nullptr : (ta ? &a : &b);
    }

    // Plays the columns in turn, each by the side to move, delivering after each move.
    // Returns false if at some point no single side had the turn, the games disagreed on it
    // with what they offer, or the column was not offered.
    bool gioca(const QList<int> &colonne)
    {
        for (int k : colonne) {
            Partita *p = diTurno();
            if (!p || !p->colonneOfferte()[static_cast<size_t>(k)])
                return false;
            Partita *altro = p == &a ? &b : &a;
            if (p->turno() != Partita::Turno::Nostro || altro->turno() != Partita::Turno::Avversario)
                return false;
            p->mossaPropria(k);
            consegna();
        }
        return true;
    }

    void continuaEntrambi()
    {
        a.premiContinua();
        b.premiContinua();
        consegna();
    }

private:
    static void prepara(StatoCondiviso &s, Sessione &sessione, bool chiamante, const QString &io, const QString &avv)
    {
        sessione.iniziaConPeer(chiamante, avv);
        s.Nomignolo = io;
        s.Suoni = true;
    }

    static void collega(Partita &da, Partita &verso, QStringList &log, QList<std::function<void()>> &coda)
    {
        auto metti = [&verso, &coda](std::function<void(Partita &)> azione) {
            coda.append([&verso, azione] { azione(verso); });
        };
        QObject::connect(&da, &Partita::inviaMossa, &da, [&log, metti](int cella) {
            log << QStringLiteral("bal") + Storico::numero(cella + 1);
            metti([cella](Partita &p) { p.riceviMossa(cella); });
        });
        QObject::connect(&da, &Partita::inviaVittoria, &da,
                         [&log, metti](int cella, std::array<qint16, 4> l, int secondi) {
                             log << QStringLiteral("win%1x%2x%3x%4x%5x%6")
                                        .arg(Storico::numero(cella + 1), Storico::numero(l[0]), Storico::numero(l[1]),
                                             Storico::numero(l[2]), Storico::numero(l[3]), Storico::numero(secondi));
                             const std::array<int, 4> linea{l[0], l[1], l[2], l[3]};
                             metti([cella, linea, secondi](Partita &p) {
                                 p.riceviVittoria(cella, linea, Storico::numero(secondi));
                             });
                         });
        QObject::connect(&da, &Partita::inviaPareggio, &da, [&log, metti](int secondi) {
            log << QStringLiteral("par") + Storico::numero(secondi);
            metti([secondi](Partita &p) { p.riceviPareggio(secondi); });
        });
        QObject::connect(&da, &Partita::inviaContinua, &da, [&log, metti] {
            log << QStringLiteral("cnt");
            metti([](Partita &p) { p.riceviContinua(); });
        });
    }
};

// Column sequences, the caller first, found by search: 54 pieces with no line for either
// side; and 53 without a line, the callee's 54th completing 3, 13, 23, 33.
inline const QList<int> SequenzaPari{2, 0, 2, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 2, 1, 4, 2, 2, 3, 2, 3, 3, 3, 3, 6, 3, 6,
                                     4, 4, 4, 4, 5, 4, 5, 5, 5, 5, 6, 5, 8, 6, 6, 7, 6, 7, 7, 7, 8, 8, 8, 8, 7, 8, 7};
inline const QList<int> SequenzaVittoria54{2, 0, 2, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 2, 1, 4, 2, 2,
                                           2, 4, 3, 5, 3, 3, 3, 3, 4, 4, 6, 4, 4, 5, 5, 5, 5, 8,
                                           5, 8, 6, 6, 6, 6, 7, 6, 7, 7, 7, 7, 8, 8, 8, 7, 8, 3};
