// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

// What the tests in the world of mondo_router.sh share: the router daemon started and stopped,
// and what its firewall forwards.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace mondo {

constexpr int Attesa = 60000; // ms: upper bound for the router or the room to do one thing
inline const QString Esterno = QStringLiteral("11.0.77.1");
inline const QString Casa = QStringLiteral("192.168.77.2");

inline QString comando(const QStringList &argomenti)
{
    QProcess p;
    p.start(qEnvironmentVariable("ZELTO4_ROUTER"), argomenti);
    if (!p.waitForFinished(Attesa) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("mondo_router.sh %s failed: %s", qPrintable(argomenti.join(u' ')), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

inline void avvia(const QString &tipo) { comando({QStringLiteral("avvia"), tipo}); }
inline void ferma() { comando({QStringLiteral("ferma")}); }
// "911 192.168.77.2:911" a line.
inline QStringList mappature()
{
    const QString t = comando({QStringLiteral("mappature")});
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

} // namespace mondo

// Run alone, a test would ask the machine's real router: it refuses.
#define ZELTO4_RICHIEDI_MONDO()                                                                                        \
    do {                                                                                                               \
        if (qEnvironmentVariableIsEmpty("ZELTO4_ROUTER"))                                                              \
            QSKIP("runs only inside tests/router/mondo_router.sh");                                                    \
    } while (false)
