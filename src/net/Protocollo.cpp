// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "net/Protocollo.h"

#include <climits>
#include <iterator>

namespace Protocollo {

namespace {

// Windows-1252 at 0x80..0x9F; the five undefined codes map to themselves (as the C1 controls).
constexpr char16_t Cp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

QString daCp1252(const QByteArray &dati)
{
    QString s;
    // One QChar per byte, so the input size is the exact output length.
    s.reserve(dati.size());
    for (char c : dati) {
        const auto b = static_cast<unsigned char>(c);
        // The table covers only 0x80..0x9F; every other byte is taken as the code point of the
        // same value, e.g. 0xE9 becomes U+00E9.
        if (b >= 0x80 && b <= 0x9F)
            s.append(QChar(Cp1252Alto[b - 0x80]));
        else
            s.append(QChar(static_cast<char16_t>(b)));
    }
    return s;
}

QByteArray conFineRiga(QByteArray b)
{
    // Only two bytes are appended: FineRiga also holds the string terminator, which must not go on
    // the wire.
    b.append(FineRiga, 2);
    return b;
}

// Layout is NUL, three head letters, payload, then CR LF unless fineRiga is false; txt is the one
// builder that passes false.
QByteArray messaggio(const char *testa, const QByteArray &payload, bool fineRiga = true)
{
    QByteArray b;
    b.reserve(4 + payload.size() + 2);
    b.append(Nul);
    b.append(testa, 3);
    b.append(payload);
    if (fineRiga)
        b.append(FineRiga, 2);
    return b;
}

} // namespace

// ---- Text encoding ---------------------------------------------------------------------------

QByteArray byte(const QString &testo)
{
    QByteArray b;
    b.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const char16_t c = testo.at(i).unicode();
        // These ranges are where Windows-1252 and Unicode share code points, so the character code
        // is the byte.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b.append(static_cast<char>(c));
            continue;
        }
        char codice = '?';
        // Characters outside the table keep '?'; the five self-mapping codes 0x81 0x8D 0x8F 0x90
        // 0x9D are found here and go out as themselves.
        for (unsigned k = 0; k < std::size(Cp1252Alto); ++k)
            if (Cp1252Alto[k] == c)
                codice = static_cast<char>(0x80 + k);
        // A character past U+FFFF is one character in two halves: one '?' for both.
        if (QChar::isHighSurrogate(c) && i + 1 < testo.size() && testo.at(i + 1).isLowSurrogate())
            ++i;
        b.append(codice);
    }
    return b;
}

bool utf8Valido(const QByteArray &dati)
{
    const auto *p = reinterpret_cast<const unsigned char *>(dati.constData());
    const qsizetype n = dati.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int seguiti;
        // Only the second byte has a range tighter than 0x80..0xBF, and only for lead bytes E0,
        // ED, F0 and F4.
        unsigned char min2 = 0x80, max2 = 0xBF; // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            seguiti = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            seguiti = 2;
            if (b == 0xE0)
                min2 = 0xA0; // no overlong form
            else if (b == 0xED)
                max2 = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            seguiti = 3;
            if (b == 0xF0)
                min2 = 0x90; // no overlong form
            else if (b == 0xF4)
                max2 = 0x8F; // nothing above U+10FFFF
        } else {
            return false; // 0x80..0xC1, 0xF5..0xFF never start a sequence
        }
        // The lead byte needs seguiti more bytes after it: with n - i == seguiti one is missing,
        // so a sequence cut off at the end fails.
        if (n - i <= seguiti)
            return false;
        if (p[i + 1] < min2 || p[i + 1] > max2)
            return false;
        for (int k = 2; k <= seguiti; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += seguiti + 1;
    }
    return true;
}

QString testo(const QByteArray &dati)
{
    // Plain ASCII reads the same either way, so valid UTF-8 with a multi-byte sequence is the
    // only case that reads differently.
    if (utf8Valido(dati))
        return QString::fromUtf8(dati);
    return daCp1252(dati);
}

// ---- Numbers ---------------------------------------------------------------------------------

QByteArray numero(qint64 n)
{
    if (n < 0)
        return QByteArray::number(n); // "-" already takes the sign place
    // " 13" for 13; a zero still gets the blank: " 0".
    return ' ' + QByteArray::number(n);
}

int valoreNumerico(const QByteArray &testo)
{
    qsizetype i = 0;
    // Only blanks are skipped: a '+' or '-' stops the digit loop at once and gives 0.
    while (i < testo.size() && testo.at(i) == ' ')
        ++i;
    qint64 v = 0;
    for (; i < testo.size(); ++i) {
        const char c = testo.at(i);
        if (c < '0' || c > '9')
            break;
        // Once v reaches INT_MAX the later digits are still walked but no longer change v, so
        // "99999999999" returns INT_MAX.
        if (v < INT_MAX) {
            v = v * 10 + (c - '0');
            if (v > INT_MAX)
                v = INT_MAX;
        }
    }
    return static_cast<int>(v);
}

// ---- Handshake texts ---------------------------------------------------------------------------

QByteArray saluto(const QString &nomignolo) { return conFineRiga(QByteArray("z4") + Handshake + byte(nomignolo)); }

// The blank is the name that leggiChiamato recognises as a withdrawal.
QByteArray ritiro() { return conFineRiga(QByteArray("z4") + Handshake + ' '); }

QByteArray accetta(const QString &nomignolo) { return conFineRiga(byte(nomignolo)); }

QByteArray rifiuta() { return conFineRiga(QByteArray(" ")); }

// ---- In-game messages --------------------------------------------------------------------------

QByteArray bal(int cella) { return messaggio("bal", numero(qint64(cella) + 1)); }

QByteArray win(int cella, const std::array<qint16, 4> &linea, int secondi)
{
    // The cell travels one higher than its 0-based value, so leggiWin subtracts 1 again.
    QByteArray p = numero(qint64(cella) + 1);
    for (qint16 c : linea)
        p += 'x' + numero(c);
    p += 'x' + numero(secondi);
    return messaggio("win", p);
}

QByteArray par(int secondi) { return messaggio("par", numero(secondi)); }

QByteArray cnt() { return messaggio("cnt", QByteArray()); }

QByteArray txt(const QString &nomignolo, const QString &testo)
{
    // The payload opens with its own CR LF and the message has none at its end.
    QByteArray p(FineRiga, 2);
    p += '<' + byte(nomignolo) + "> " + byte(testo);
    return messaggio("txt", p, false);
}

QByteArray inf() { return messaggio("inf", QByteArray()); }

QByteArray ina(const QString &nome, const QString &eta, const QString &email, const QString &descrizione)
{
    QByteArray p = byte(nome);
    p += Separatore + byte(eta);
    p += Separatore + byte(email);
    p += Separatore + byte(descrizione);
    return messaggio("ina", p);
}

// ---- Readers: handshake -------------------------------------------------------------------------

LetturaChiamato leggiChiamato(const QByteArray &t)
{
    LetturaChiamato r;
    if (t.size() < 3 || t.at(0) != 'z' || t.at(1) != '4' || t.at(2) != Handshake) {
        r.esito = EsitoChiamato::NessunSaluto;
        return r;
    }
    // From the fourth character up to, without, the last two; a text too short for that has
    // an empty name.
    const QByteArray nome = t.size() >= 5 ? t.mid(3, t.size() - 5) : QByteArray();
    r.nome = testo(nome);
    // A name that is empty or longer than one blank counts as a greeting.
    r.esito = nome == " " ? EsitoChiamato::Ritiro : EsitoChiamato::Saluto;
    return r;
}

LetturaChiamante leggiChiamante(const QByteArray &t)
{
    LetturaChiamante r;
    // Only the exact three bytes refuse; a blank name with anything else around it is an
    // acceptance.
    if (t == QByteArray(" \r\n")) {
        r.esito = EsitoChiamante::Rifiuto;
        return r;
    }
    r.esito = EsitoChiamante::Accetto;
    // "Ann" CR LF gives "Ann"; a text shorter than two bytes gives an empty name.
    r.nome = testo(t.size() >= 2 ? t.left(t.size() - 2) : QByteArray());
    return r;
}

// ---- Readers: in-game payloads -----------------------------------------------------------------

int leggiBal(const QByteArray &payload) { return valoreNumerico(payload) - 1; }

int leggiPar(const QByteArray &payload) { return valoreNumerico(payload); }

LetturaWin leggiWin(const QByteArray &payload)
{
    LetturaWin r;
    // For " 48x 45x 46x 47x 48x 75" the cell is 48 - 1 = 47, linea is 45 46 47 48, secondi is "
    // 75".
    qsizetype x = payload.indexOf('x');
    r.cella = valoreNumerico(x < 0 ? payload : payload.left(x)) - 1;
    // A missing "x" leaves x at -1, which ends the loop and keeps the rest of linea at 0 and
    // completo false.
    for (int k = 0; k < 4 && x >= 0; ++k) {
        const qsizetype dopo = payload.indexOf('x', x + 1);
        r.linea[static_cast<size_t>(k)] = valoreNumerico(payload.mid(x + 1, dopo < 0 ? -1 : dopo - x - 1));
        x = dopo;
    }
    if (x >= 0) {
        r.completo = true;
        r.secondi = testo(payload.mid(x + 1));
    }
    return r;
}

LetturaIna leggiIna(const QByteArray &payload)
{
    LetturaIna r;
    QByteArray campi[4];
    qsizetype inizio = 0;
    int k = 0;
    for (; k < 3; ++k) {
        // Each field starts one past the previous separator; with only one separator, as in "Ann"
        // 01 "30", k stops at 1.
        const qsizetype s = payload.indexOf(Separatore, inizio);
        if (s < 0)
            break;
        campi[k] = payload.mid(inizio, s - inizio);
        inizio = s + 1;
    }
    r.separatori = k;
    // With fewer than three separators the rest lands in the next field, not the description, and
    // the later fields stay empty.
    campi[k] = payload.mid(inizio); // the rest: the description when all three were found
    r.nome = testo(campi[0]);
    r.eta = testo(campi[1]);
    r.email = testo(campi[2]);
    r.descrizione = testo(campi[3]);
    return r;
}

} // namespace Protocollo
