// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "game/Cronometro.h"

#include "core/StatoCondiviso.h"

#include <QLocale>

namespace {
// The count stops here rather than wrapping. 32767 seconds are 9 hours, 6 minutes and 7 seconds,
// so the label stays at 09:06:07 while the ticks keep rewriting it.
constexpr qint16 SecondiMassimi = 32767;
}

Cronometro::Cronometro(StatoCondiviso &stato, QObject *parent)
    : QObject(parent)
    , m_stato(stato)
{
    m_timer.setInterval(IntervalloMs);
    connect(&m_timer, &QTimer::timeout, this, &Cronometro::tick);
}

void Cronometro::tick()
{
    if (m_stato.Secondi < SecondiMassimi)
        ++m_stato.Secondi;
    riscrivi();
}

void Cronometro::riscrivi()
{
    if (!m_visibile)
        return;
    // For example, s = 3725 gives ore 1, minuti (3725 - 3600) / 60 = 2 and secondi 5, written
    // "01:02:05" with a ':' separator.
    const int s = m_stato.Secondi;
    const int ore = s / 3600;
    const int minuti = (s - 3600 * ore) / 60;
    const int secondi = s - 3600 * ore - 60 * minuti;
    const QChar sep = separatoreOra(QLocale().timeFormat(QLocale::ShortFormat));
    const auto due = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    m_testo = due(ore) + sep + due(minuti) + sep + due(secondi);
    emit testoCambiato();
}

QChar Cronometro::separatoreOra(const QString &formato)
{
    // The character that follows the hours in the locale's pattern, if it is no letter.
    int i = 0;
    while (i < formato.size() && formato.at(i) != u'h' && formato.at(i) != u'H')
        ++i;
    while (i < formato.size() && (formato.at(i) == u'h' || formato.at(i) == u'H'))
        ++i;
    // Spaces, letters, digits and the quote that opens a literal are refused, so "HH 'h' mm" and
    // "HH mm" both fall back to ':'.
    if (i < formato.size() && formato.at(i) > u' ' && !formato.at(i).isLetterOrNumber() && formato.at(i) != u'\'')
        return formato.at(i);
    return u':';
}
