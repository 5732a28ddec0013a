// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

// What the tests in the private world of mondo_privato.sh share: the daemon's view through
// avahi-browse, services published with avahi-publish, and the daemons stopped and started.
#include "scoperta/Scoperta.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cctype>
#include <memory>

namespace mondo {

constexpr int Attesa = 60000;       // ms: upper bound for the daemon to do one thing
constexpr int AttesaLunga = 150000; // ms: a flood, or its leftovers expiring (TTL 60 s)
// ms: one resolving look; resolving a service that is going away can hang for minutes.
constexpr int AttesaRisoluzione = 10000;

// One resolved line of avahi-browse -p.
struct Voce {
    QString nome;
    QString host;
    QString indirizzo;
    int porta = 0;
    QString txt;
};

// avahi-browse -p writes a label with \. \\ and \DDD (a byte in decimal).
inline QString senzaEscape(const QString &s)
{
    const QByteArray in = s.toUtf8();
    QByteArray b;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '\\' || i + 1 >= in.size()) {
            b.append(in[i]);
        } else if (i + 3 < in.size() && std::isdigit(uchar(in[i + 1])) && std::isdigit(uchar(in[i + 2]))
                   && std::isdigit(uchar(in[i + 3]))) {
            b.append(char(in.mid(i + 1, 3).toInt()));
            i += 3;
        } else {
            b.append(in[++i]);
        }
    }
    return QString::fromUtf8(b);
}

// What the daemon knows now (avahi-browse -c: its cache, which holds what is published here too;
// without -c it would wait a second for answers from the network). Without resolving, only the
// names. Resolving a service that is going away can keep avahi-browse waiting a long time: such a
// look is cut short and gives what it found so far, which may be less than there is - so a
// resolving look tells what is there, never what is not (nomi() does).
inline QList<Voce> sfoglia(bool risolvi = true)
{
    QProcess p;
    p.start(QStringLiteral("avahi-browse"),
            {risolvi ? QStringLiteral("-rpct") : QStringLiteral("-pct"), QString::fromLatin1(Scoperta::TipoServizio)});
    if (!p.waitForFinished(risolvi ? AttesaRisoluzione : Attesa)) {
        if (!risolvi)
            qFatal("avahi-browse did not finish");
        p.kill();
        p.waitForFinished();
    }
    QList<Voce> voci;
    for (const QByteArray &riga : p.readAllStandardOutput().split('\n')) {
        const QStringList c = QString::fromUtf8(riga).split(u';');
        if (c.size() >= 10 && c[0] == u"=")
            voci.append({senzaEscape(c[3]), c[6], c[7], c[8].toInt(), c.mid(9).join(u';')});
        else if (!risolvi && c.size() >= 6 && c[0] == u"+")
            voci.append({senzaEscape(c[3]), {}, {}, 0, {}});
    }
    return voci;
}

// The names the daemon knows, without resolving them.
inline QStringList nomi()
{
    QStringList n;
    for (const Voce &v : sfoglia(false))
        n << v.nome;
    return n;
}

// Seen resolved (for "not there", ask nomi()).
inline bool visto(const QString &nome, Voce *voce = nullptr)
{
    for (const Voce &v : sfoglia())
        if (v.nome == nome) {
            if (voce)
                *voce = v;
            return true;
        }
    return false;
}

// mondo_privato.sh avahi-ferma|avahi-avvia|bus-ferma|bus-avvia.
inline void comando(const char *quale)
{
    const int esito = QProcess::execute(qEnvironmentVariable("ZELTO4_MONDO"), {QString::fromLatin1(quale)});
    if (esito != 0)
        qFatal("mondo_privato.sh %s failed (%d)", quale, esito);
}

// Whether this process runs in the private world; if not, the test is skipped, or fails under
// CI=true. Call from initTestCase.
#define ZELTO4_RICHIEDI_MONDO()                                                                                        \
    do {                                                                                                               \
        if (qEnvironmentVariableIsEmpty("ZELTO4_MONDO")) {                                                             \
            if (qEnvironmentVariable("CI") == u"true")                                                                 \
                QFAIL("run through tests/scoperta/mondo_privato.sh (ctest does)");                                     \
            QSKIP("needs the private world of tests/scoperta/mondo_privato.sh (ctest runs it there)");                 \
        }                                                                                                              \
    } while (false)

// A process that stays until the test ends; its output is collected.
struct Processo {
    std::unique_ptr<QProcess> p = std::make_unique<QProcess>();
    QByteArray uscita;
    Processo(const QString &programma, const QStringList &argomenti)
    {
        p->setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(p.get(), &QProcess::readyRead, p.get(), [this] { uscita += p->readAll(); });
        p->start(programma, argomenti);
    }
    ~Processo() { ferma(); }
    bool finito() const { return p->state() == QProcess::NotRunning; }
    void ferma()
    {
        if (p->state() == QProcess::NotRunning)
            return;
        p->terminate();
        if (!p->waitForFinished(Attesa))
            p->kill();
        p->waitForFinished();
    }
};

inline std::unique_ptr<Processo> pubblica(const QStringList &argomenti)
{
    return std::make_unique<Processo>(QStringLiteral("avahi-publish"), argomenti);
}

} // namespace mondo
