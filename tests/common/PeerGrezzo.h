// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "Controlli.h"
#include "Copia.h"
#include "PartiPartita.h"

#include "game/Partita.h"
#include "net/Protocollo.h"
#include "net/Winsock.h"

#include <QTcpSocket>
#include <QTest>
#include <memory>

// A whole copy in-process against a caller written by hand, which says whatever a test wants,
// in whatever pieces, and sees exactly what the copy does with it.
namespace PeerGrezzo {

constexpr int Attesa = 20000;

template<size_t N> QByteArray b(const char (&s)[N]) { return QByteArray(s, qsizetype(N) - 1); }

inline QByteArray bal(int cella) { return Protocollo::bal(cella); }
inline QByteArray win(int cella, std::array<qint16, 4> linea, int secondi = 3)
{
    return Protocollo::win(cella, linea, secondi);
}
inline QByteArray txt(const char *riga) { return Protocollo::txt(QStringLiteral("Bea"), QString::fromUtf8(riga)); }

// Not bytes for the wire but the copy's own doing, once it has acted on all that came before:
// a click on a column button, or on "Continua".
inline QByteArray nostra(int colonna) { return QByteArray("\xff") + char('0' + colonna); }
inline const QByteArray Continua = QByteArrayLiteral("\xff"
                                                     "c");

// It shares the thread with the copy, so every wait turns the event loop.
struct Peer {
    explicit Peer(quint16 porta) { s.connectToHost(QStringLiteral("127.0.0.1"), porta); }

    bool connesso()
    {
        return QTest::qWaitFor([this] { return s.state() == QAbstractSocket::ConnectedState; }, Attesa);
    }

    // Greets and waits for the answer; the answering nickname, or a null string.
    QString saluta(const QByteArray &nick = "Bea")
    {
        if (!connesso())
            return {};
        s.write(Protocollo::saluto(QString::fromUtf8(nick)));
        if (!QTest::qWaitFor(
                [this] {
                    leggi();
                    return buf.contains("\r\n");
                },
                Attesa))
            return {};
        const qsizetype fine = buf.indexOf("\r\n");
        const QString nome = QString::fromUtf8(buf.left(fine));
        buf.remove(0, fine + 2);
        return nome;
    }

    void leggi() { buf += s.readAll(); }

    // Every byte in a write of its own, with a turn of the event loop in between, so the copy
    // mostly reads them one by one.
    void scriviAByte(const QByteArray &dati)
    {
        for (char c : dati) {
            s.write(&c, 1);
            s.flush();
            QTest::qWait(1);
        }
    }

    // The heads of the whole messages received so far (taken out of the buffer).
    QList<QByteArray> teste()
    {
        leggi();
        QList<QByteArray> t;
        for (;;) {
            const qsizetype inizio = buf.indexOf('\0');
            if (inizio < 0)
                break;
            const qsizetype fine = buf.indexOf("\r\n", inizio);
            if (fine < 0)
                break;
            t << buf.mid(inizio + 1, 3);
            buf.remove(0, fine + 2);
        }
        return t;
    }

    // "inf" goes last; its answer means the copy has acted on everything before it.
    bool barriera()
    {
        s.write(Protocollo::inf());
        QList<QByteArray> visti;
        return QTest::qWaitFor(
            [&] {
                visti += teste();
                return visti.contains("ina");
            },
            Attesa);
    }

    QTcpSocket s;
    QByteArray buf;
};

// Callee A waits for calls and answers at once.
inline std::unique_ptr<Copia> chiamato()
{
    auto a = std::make_unique<Copia>(
        QStringLiteral("Anna"), QList<std::pair<QString, QString>>{{QStringLiteral("AutRisp"), QStringLiteral("1")}});
    a->app->Main();
    return a;
}

inline quint16 porta(Copia &c) { return c.app->winsock().LocalPort(0); }

inline QList<int> occupate(const Partita &p)
{
    QList<int> c;
    for (int k = 0; k < Tavola::Celle; ++k)
        if (p.tavola().occupata(k))
            c << k;
    return c;
}

// The copy's board, its cells with m for its own pieces and a for the peer's.
inline QString tavola(Copia &c)
{
    const Partita &p = c.app->partita();
    QStringList celle;
    for (int k : occupate(p))
        celle << QString::number(k) + (p.tavola().propria(k) ? QStringLiteral("m") : QStringLiteral("a"));
    return celle.join(u',');
}

// Everything a hostile stream may have touched on the callee, in one comparable text (not
// what the blink shows at the moment).
inline QString istantanea(Copia &c)
{
    const Partita &p = c.app->partita();
    const StatoCondiviso &s = c.app->stato();
    const StartWin *w = c.app->finestra();
    return QStringLiteral("celle=%1 mosse=%2 punti=%3/%4 round=%5 finito=%6 cnt=%7 continua=%8 lampeggio=%9 "
                          "vincenti=%10,%11,%12,%13 storico=[%14] chat=[%15] stato=%16")
        .arg(tavola(c))
        .arg(s.Mosse)
        .arg(etichetta(w, "lblPnt1")->text(), etichetta(w, "lblPnt2")->text())
        .arg(s.NumRound)
        .arg(int(p.roundFinito()))
        .arg(p.contaContinua())
        .arg(int(pulsante(w, "cmdContinua")->isVisibleTo(w)))
        .arg(int(lampeggio(p).attivo()))
        .arg(s.Vincenti[0])
        .arg(s.Vincenti[1])
        .arg(s.Vincenti[2])
        .arg(s.Vincenti[3])
        .arg(s.Storico, s.TestoChat)
        .arg(static_cast<int>(s.Stato));
}

// Writes each piece in a write of its own, or, for a nostra() or Continua, waits until the copy
// has read everything before and the button is there, and clicks it. False if it never is.
inline bool esegui(Peer &p, Copia &c, const QList<QByteArray> &passi)
{
    StartWin *w = c.app->finestra();
    for (const QByteArray &x : passi) {
        if (!x.startsWith('\xff')) {
            p.s.write(x);
            p.s.flush();
            QTest::qWait(2);
            continue;
        }
        if (!p.barriera())
            return false;
        PulsanteGrafico *pulsanteNostro = x == Continua ? pulsante(w, "cmdContinua") : colonna(w, x.at(1) - '0');
        if (!pulsanteNostro->isVisibleTo(w))
            return false;
        pulsanteNostro->click();
    }
    return p.barriera();
}

} // namespace PeerGrezzo
