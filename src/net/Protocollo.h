// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

// The wire protocol: one builder per message, byte-exact, and the readers of the
// handshake texts and of the in-game payloads. Pure functions, no state.
//
// Text goes on the wire one byte per character, as Windows-1252 (byte), so a peer that reads one
// byte per character shows what was typed. Received bytes are read as Windows-1252 too, unless
// they are UTF-8 with at least one multi-byte sequence, which earlier builds of this program sent.
namespace Protocollo {

// Marks of the protocol.
inline constexpr char Nul = '\0';
inline constexpr char Separatore = '\x01'; // between the fields of "ina"
inline constexpr char Handshake = '\x0B';  // after "z4" in the greeting and the withdrawal
inline constexpr char FineRiga[] = "\r\n"; // CR LF

// ---- Text encoding --------------------------------------------------------------------------

// A text as it goes on the wire: Windows-1252, one byte per character; a character it lacks
// (an emoji counts as one) goes as '?'. The five codes Windows-1252 leaves undefined (0x81 0x8D
// 0x8F 0x90 0x9D) stand for themselves both ways.
QByteArray byte(const QString &testo);
// Received bytes as text: UTF-8 when they are valid UTF-8 (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF) and hold a multi-byte sequence, otherwise Windows-1252.
QString testo(const QByteArray &dati);
// Whether the bytes are valid UTF-8 in the strict sense above.
bool utf8Valido(const QByteArray &dati);

// ---- Numbers ---------------------------------------------------------------------------------

// A number as messages write it: one blank for the sign place, then the decimal digits
// (13 -> " 13"). A negative value, which the protocol never sends, gets "-" in the sign place.
QByteArray numero(qint64 n);
// The numeric value of a text: leading blanks skipped, then the decimal digits up to the first
// character that is not a digit; no digit gives 0. Clamped at INT_MAX, never overflows.
int valoreNumerico(const QByteArray &testo);

// ---- Handshake texts (no NUL) -----------------------------------------------------------------

QByteArray saluto(const QString &nomignolo);  // greeting:   "z4" 0B nickname CR LF
QByteArray ritiro();                          // withdrawal: "z4" 0B " " CR LF
QByteArray accetta(const QString &nomignolo); // accept:     nickname CR LF
QByteArray rifiuta();                         // refuse:     " " CR LF

// ---- In-game messages: NUL, three-letter head, payload ------------------------------------------

QByteArray bal(int cella); // cella 0-based; travels as cella + 1
QByteArray win(int cella, const std::array<qint16, 4> &linea, int secondi);
QByteArray par(int secondi);
QByteArray cnt();
QByteArray txt(const QString &nomignolo, const QString &testo); // NUL "txt" CR LF "<" nick "> " text
QByteArray inf();
QByteArray ina(const QString &nome, const QString &eta, const QString &email, const QString &descrizione);

// ---- Readers: handshake -------------------------------------------------------------------------

// The callee's rules (link state 1, Chiamante false), on a whole text with its CR LF.
enum class EsitoChiamato {
    NessunSaluto, // does not start with "z4" 0B
    Saluto,       // a greeting; nome is the caller's nickname (may be empty)
    Ritiro,       // the withdrawal; nome is the single blank
};
struct LetturaChiamato {
    EsitoChiamato esito = EsitoChiamato::NessunSaluto;
    QString nome; // text from the 4th character up to, without, the last two (unexamined)
};
LetturaChiamato leggiChiamato(const QByteArray &testo);

// The caller's rules (link state 1, Chiamante true), on a whole text with its CR LF.
enum class EsitoChiamante {
    Rifiuto, // exactly " " CR LF
    Accetto, // anything else; nome is the text without its last two characters
};
struct LetturaChiamante {
    EsitoChiamante esito = EsitoChiamante::Accetto;
    QString nome;
};
LetturaChiamante leggiChiamante(const QByteArray &testo);

// ---- Readers: in-game payloads (the bytes after the head, CR LF removed) -------------------------

// "bal": the 0-based cell (numeric value - 1; -1 when the payload holds no number).
int leggiBal(const QByteArray &payload);
// "par": the opponent's seconds.
int leggiPar(const QByteArray &payload);

// "win": " 48x 45x 46x 47x 48x 75".
struct LetturaWin {
    int cella = -1;                       // numeric value before the first "x", minus 1
    std::array<int, 4> linea{0, 0, 0, 0}; // numbers after the 1st..4th "x" (0 when missing)
    QString secondi;                      // text after the 5th "x", unchanged (leading blank kept)
    bool completo = false;                // all five "x" were there
};
LetturaWin leggiWin(const QByteArray &payload);

// "ina": split at the first three characters 1; missing fields are empty, further characters 1
// stay in the description.
struct LetturaIna {
    QString nome;
    QString eta;
    QString email;
    QString descrizione;
    int separatori = 0; // how many of the three characters 1 were found (3 when well formed)
};
LetturaIna leggiIna(const QByteArray &payload);

} // namespace Protocollo
