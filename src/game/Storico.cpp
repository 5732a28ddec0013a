// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "game/Storico.h"

namespace {
constexpr int LarghezzaRound = 9;
constexpr int LarghezzaNome = 11;
constexpr int LarghezzaMosse = 9;

QString riempi(const QString &testo, int larghezza)
{
    return testo.size() >= larghezza ? testo : testo + QString(larghezza - testo.size(), u' ');
}

// A peer's text must not break the one-line-per-round table.
QString suUnaRiga(QString testo)
{
    for (QChar &c : testo)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return testo;
}

// Longer nicknames would push the later columns out of line.
QString nomeTagliato(const QString &nome)
{
    if (nome.size() <= LarghezzaNome)
        return nome;
    int n = LarghezzaNome;
    if (nome.at(n - 1).isHighSurrogate())
        --n;
    return nome.left(n);
}
} // namespace

QString Storico::numero(int valore)
{
    return valore < 0 ? QString::number(valore) : QLatin1Char(' ') + QString::number(valore);
}

QString Storico::riga(int round, const QString &vincitore, int mosse, const QString &secondiTesto)
{
    return riempi(QStringLiteral("N.") + numero(round), LarghezzaRound)
        + riempi(suUnaRiga(nomeTagliato(vincitore)), LarghezzaNome) + riempi(numero(mosse), LarghezzaMosse)
        + suUnaRiga(secondiTesto) + QStringLiteral("\r\n");
}
