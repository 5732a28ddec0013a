// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/FileIni.h"

#include <QList>

namespace {
struct Riga {
    QByteArrayView testo;  // without its line end
    QByteArrayView intera; // with it
};

// Splits at each LF. A CR just before the LF is left out of testo but kept in intera, so the text
// can be copied back byte for byte. A last line without an LF is kept, an empty text gives no
// lines, and a trailing LF adds no empty line: "a\r\nb" gives ("a", "a\r\n") and ("b", "b").
QList<Riga> righe(QByteArrayView testo)
{
    QList<Riga> r;
    qsizetype inizio = 0;
    while (inizio < testo.size()) {
        qsizetype fine = testo.indexOf('\n', inizio);
        const qsizetype dopo = fine < 0 ? testo.size() : fine + 1;
        if (fine < 0)
            fine = testo.size();
        qsizetype corpo = fine;
        // The corpo > inizio test keeps an empty line from reading the byte before it.
        if (corpo > inizio && testo.at(corpo - 1) == '\r')
            --corpo;
        r.append({testo.sliced(inizio, corpo - inizio), testo.sliced(inizio, dopo - inizio)});
        inizio = dopo;
    }
    return r;
}

// A section header's name, or null for any other line.
QByteArrayView intestazione(QByteArrayView riga)
{
    riga = riga.trimmed();
    if (riga.size() < 2 || riga.front() != '[' || riga.back() != ']')
        return {};
    return riga.sliced(1, riga.size() - 2).trimmed();
}

// The value of a "chiave = valore" line for that key, or null.
QByteArrayView valoreDi(QByteArrayView riga, QByteArrayView chiave)
{
    const qsizetype uguale = riga.indexOf('=');
    if (uguale < 0 || riga.first(uguale).trimmed() != chiave)
        return {};
    const QByteArrayView v = riga.sliced(uguale + 1).trimmed();
    // A "chiave=" line still counts as a match: its empty value is returned non-null, so it
    // differs from no match.
    return v.isNull() ? QByteArrayView("") : v;
}
} // namespace

namespace FileIni {
QByteArray valore(QByteArrayView testo, QByteArrayView sezione, QByteArrayView chiave)
{
    bool dentro = false;
    for (const Riga &r : righe(testo)) {
        const QByteArrayView nome = intestazione(r.testo);
        if (!nome.isNull()) {
            // Only the first section of that name is read: the next header after it ends the
            // search.
            if (dentro)
                break;
            dentro = nome == sezione;
            continue;
        }
        if (!dentro)
            continue;
        const QByteArrayView v = valoreDi(r.testo, chiave);
        if (!v.isNull())
            return v.isEmpty() ? QByteArray("") : v.toByteArray();
    }
    return {};
}

QByteArray conValore(QByteArrayView testo, QByteArrayView sezione, QByteArrayView chiave, QByteArrayView valore)
{
    const QByteArray fineRiga = testo.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray nuova = chiave.toByteArray() + '=' + valore.toByteArray() + fineRiga;
    const QList<Riga> tutte = righe(testo);
    QByteArray uscita;
    uscita.reserve(testo.size() + nuova.size() + sezione.size() + 8);
    bool dentro = false;
    bool messa = false;
    qsizetype dopoUltima = -1; // where the section's last line that is not blank ends in the output
    // Puts the new line after the section's last non-blank line, so blank lines before the next
    // header stay after it: "[F]\nA=x\nB=y\n\n[G]\n" with A set to z becomes
    // "[F]\nB=y\nA=z\n\n[G]\n".
    const auto chiudi = [&] {
        if (dentro && !messa) {
            uscita.insert(dopoUltima, nuova);
            messa = true;
        }
    };
    for (const Riga &r : tutte) {
        const QByteArrayView nome = intestazione(r.testo);
        if (!nome.isNull()) {
            chiudi();
            // The !messa test leaves any later section of the same name as it is.
            dentro = !messa && nome == sezione;
            uscita += r.intera;
            if (!r.intera.endsWith('\n'))
                uscita += fineRiga;
            // An empty section gets the new line right after its header.
            dopoUltima = uscita.size();
            continue;
        }
        if (dentro && !valoreDi(r.testo, chiave).isNull())
            continue;
        uscita += r.intera;
        if (dentro && !r.testo.trimmed().isEmpty()) {
            if (!r.intera.endsWith('\n'))
                uscita += fineRiga;
            dopoUltima = uscita.size();
        }
    }
    chiudi();
    // When no such section exists, an LF is added if the text lacks one, a blank line follows,
    // then the header and the key: "a=1" becomes "a=1\n\n[F]\nk=v\n".
    if (!messa) {
        if (!uscita.isEmpty() && !uscita.endsWith('\n'))
            uscita += fineRiga;
        if (!uscita.isEmpty())
            uscita += fineRiga;
        uscita += '[' + sezione.toByteArray() + ']' + fineRiga + nuova;
    }
    return uscita;
}
} // namespace FileIni
