// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Texts read without the receive path around them: the handshake texts by both sides' rules,
// received text in either code page, the numbers and the payloads of "win" and "ina", and the
// settings file as the store reads it at start-up.
//
// Input: byte 0 picks the reader, the rest is its text.

#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"
#include "net/Protocollo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Prints the reason and the whole input as spaced hex, then aborts, so the fuzzer keeps the input
// as a crash and the report shows exactly which bytes broke the rule.
[[noreturn]] void fallisci(const char *perche, const QByteArray &dati)
{
    std::fprintf(stderr, "INVARIANT BROKEN: %s\n%s\n", perche, dati.toHex(' ').constData());
    std::abort();
}

// True only when at least one byte has its high bit set and Protocollo::utf8Valido accepts the
// whole array; all-7-bit input returns false without calling the validator.
bool multibyteUtf8(const QByteArray &d)
{
    for (char c : d)
        if (c & 0x80)
            return Protocollo::utf8Valido(d);
    return false;
}

// Checks leggiChiamato against a reading done here by hand: a greeting is exactly what starts with
// the three bytes z4 and 0B, and the name is what lies between those three bytes and the last two.
void chiamato(const QByteArray &t)
{
    const Protocollo::LetturaChiamato l = Protocollo::leggiChiamato(t);
    const bool saluto = t.startsWith("z4\x0B");
    if ((l.esito != Protocollo::EsitoChiamato::NessunSaluto) != saluto)
        fallisci("a greeting is what starts with z4 and 0B", t);
    if (!saluto)
        return;
    // Bytes 3 up to the last two, e.g. a 9-byte text gives mid(3, 4), bytes 3 to 6; at 3 or 4
    // bytes the count would be negative, so the name is empty.
    const QByteArray nome = t.size() >= 5 ? t.mid(3, t.size() - 5) : QByteArray();
    if (l.nome != Protocollo::testo(nome))
        fallisci("the caller's name", t);
    if ((l.esito == Protocollo::EsitoChiamato::Ritiro) != (nome == " "))
        fallisci("a withdrawal is a single blank", t);
}

// A refusal must be exactly the three bytes blank, CR, LF; an accepted name is every byte but the
// last two, and max(0, ...) keeps a one-byte text from asking left() for a negative count.
void chiamante(const QByteArray &t)
{
    const Protocollo::LetturaChiamante l = Protocollo::leggiChiamante(t);
    if ((l.esito == Protocollo::EsitoChiamante::Rifiuto) != (t == " \r\n"))
        fallisci("a refusal is a blank and CR LF", t);
    if (l.esito == Protocollo::EsitoChiamante::Accetto
        && l.nome != Protocollo::testo(t.left(std::max<qsizetype>(0, t.size() - 2))))
        fallisci("the callee's name", t);
}

void codifica(const QByteArray &d)
{
    // One byte per character both ways: what was read goes back as it came, unless it came as
    // UTF-8 from an earlier build.
    const QString testo = Protocollo::testo(d);
    const QByteArray indietro = Protocollo::byte(testo);
    // toUcs4 counts code points, so a character outside the BMP, two UTF-16 units, still must give
    // exactly one byte.
    if (indietro.size() != testo.toUcs4().size())
        fallisci("one byte per character", d);
    // Input that validates as multibyte UTF-8 may decode to fewer characters than bytes, so only
    // the rest must come back byte for byte.
    if (!multibyteUtf8(d) && indietro != d)
        fallisci("Windows-1252 goes back as it came", d);
}

// The same bytes go to three readers. leggiWin is complete exactly when there are five or more
// 'x', and leggiIna counts separators up to 3, e.g. five 0x01 bytes must give 3.
void payload(const QByteArray &p)
{
    const int v = Protocollo::valoreNumerico(p);
    if (v < 0)
        fallisci("a number read is never negative", p);
    const Protocollo::LetturaWin w = Protocollo::leggiWin(p);
    if (w.completo != (p.count('x') >= 5))
        fallisci("a win is whole with five x", p);
    for (int c : w.linea)
        if (c < 0)
            fallisci("a cell of the line is never negative", p);
    const Protocollo::LetturaIna i = Protocollo::leggiIna(p);
    if (i.separatori != std::min<qsizetype>(3, p.count('\x01')))
        fallisci("the card's separators", p);
}

void impostazioni(const QByteArray &d)
{
    // Static: one temporary folder for the whole process, reused by every input, and removed when
    // the process exits.
    static QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("Zelto4.conf"));
    {
        QFile f(file);
        // Failing to write the harness's own file is no invariant of the code under test, so it
        // aborts without the hex dump.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(d);
    }
    // A fresh state per input, so nothing loaded by an earlier input can hide an out-of-range
    // value.
    StatoCondiviso s;
    Impostazioni(s, file).carica();
    if (s.Linguaggio != 0 && s.Linguaggio != 1)
        fallisci("the language is 0 or 1", d);
    using C = Impostazioni::Chiave;
    const std::pair<C, const QString *> scheda[] = {{C::Nome, &s.Nome},
                                                    {C::Nomignolo, &s.Nomignolo},
                                                    {C::Eta, &s.Eta},
                                                    {C::Email, &s.Email},
                                                    {C::Descrizione, &s.Descrizione}};
    // Each card text is checked against the length that Impostazioni::voce gives for its own key.
    for (const auto &[chiave, campo] : scheda)
        if (campo->size() > Impostazioni::voce(chiave).lunghezza)
            fallisci("a card text within its length", d);
}

} // namespace

// Creates the Qt application object once and keeps it for the life of the process; the replay
// program calls this too, so both runners feed inputs to the same setup.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *byte, size_t n)
{
    if (n < 1)
        return 0;
    const QByteArray dati(reinterpret_cast<const char *>(byte + 1), static_cast<qsizetype>(n - 1));
    // Byte 0 modulo 5 picks the reader, e.g. 7 gives 2, codifica; 4, 9, 14 and so on fall to the
    // settings reader. An empty input returns at once.
    switch (byte[0] % 5) {
    case 0: chiamato(dati); break;
    case 1: chiamante(dati); break;
    case 2: codifica(dati); break;
    case 3: payload(dati); break;
    default: impostazioni(dati); break;
    }
    return 0;
}
