// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// One key of one section of an INI text, read and written in place: every other byte of the text
// stays as it was, where QSettings would write every value anew in its own spelling.
namespace FileIni {
// The value after "chiave=" in the first section of that name, blanks around it dropped; null
// when there is none.
QByteArray valore(QByteArrayView testo, QByteArrayView sezione, QByteArrayView chiave);
// The text with the key set to the value: its lines in the section dropped and one added at the
// section's end, or the section added at the text's end. Line ends follow the text's (CR LF or LF).
QByteArray conValore(QByteArrayView testo, QByteArrayView sezione, QByteArrayView chiave, QByteArrayView valore);
} // namespace FileIni
