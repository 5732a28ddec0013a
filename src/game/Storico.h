// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QString>

// The score table's text: one line per round in fixed columns, as both sides write it.
namespace Storico {
inline const QString SegnoPareggio = QStringLiteral("------"); // winner field of a draw

// One leading blank for the sign, then the digits: numbers as they travel and stand in the table.
QString numero(int valore);

// The line of a round: its number, the winner's nickname (or SegnoPareggio), the pieces on the
// board and the seconds as the side that ended the round gave them.
QString riga(int round, const QString &vincitore, int mosse, const QString &secondiTesto);
} // namespace Storico
