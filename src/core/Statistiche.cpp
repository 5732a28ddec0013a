// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/Statistiche.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(lcStatistiche, "zelto4.statistiche")

constexpr const char *NomiColonne[Statistiche::Colonne] = {"vinti", "pari", "persi"};
// Zeros with static lifetime, so livello can return a reference even for a level outside the
// range.
const Statistiche::Conteggi Vuoti{};
} // namespace

Statistiche::Statistiche(const QString &file, QObject *parent)
    : QObject(parent)
    , m_file(file)
{
}

QString Statistiche::fileUtente()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/statistiche.txt");
}

void Statistiche::carica()
{
    // Cleared first: an empty path, a missing file or one that will not open leaves an empty
    // record rather than the previous one.
    m_conteggi = {};
    QFile f(m_file);
    if (m_file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    // At most ByteLetti bytes are read; leggi cuts text handed to it directly to the same bound.
    leggi(f.read(ByteLetti));
}

const Statistiche::Conteggi &Statistiche::livello(int livello) const
{
    if (livello < 0 || livello >= Livelli)
        return Vuoti;
    return m_conteggi[static_cast<size_t>(livello)];
}

void Statistiche::conta(int livello, Colonna esito)
{
    if (livello < 0 || livello >= Livelli || esito < 0 || esito >= Colonne)
        return;
    qint64 &n = m_conteggi[static_cast<size_t>(livello)][static_cast<size_t>(esito)];
    // A count stops at Massimo; the file is still rewritten and the signal still sent.
    if (n < Massimo)
        ++n;
    salva();
    emit cambiate();
}

void Statistiche::azzera()
{
    m_conteggi = {};
    salva();
    emit cambiate();
}

// One line a count: "livello<N>.<vinti|pari|persi>=<count>", N from 1 (the weakest).
QString Statistiche::testo() const
{
    QString t = QStringLiteral("# Zelto 4: rounds against the computer, by level (1 the weakest)\n");
    for (int l = 0; l < Livelli; ++l)
        for (int c = 0; c < Colonne; ++c)
            t += QStringLiteral("livello%1.%2=%3\n")
                     .arg(l + 1)
                     .arg(QLatin1String(NomiColonne[c]))
                     .arg(m_conteggi[static_cast<size_t>(l)][static_cast<size_t>(c)]);
    return t;
}

void Statistiche::leggi(const QByteArray &testo)
{
    m_conteggi = {};
    // Each line is lowercased after trimming, so "LIVELLO1.VINTI = 3" counts; a key given twice
    // keeps its last line.
    for (QByteArray riga : testo.left(ByteLetti).split('\n')) {
        riga = riga.trimmed().toLower();
        const qsizetype uguale = riga.indexOf('=');
        if (riga.startsWith('#') || uguale < 0)
            continue;
        const QByteArray chiave = riga.left(uguale).trimmed();
        const QByteArray valore = riga.mid(uguale + 1).trimmed();
        // The key must be "livello", one character, then "." at position 8; the size check keeps
        // at(8) inside the key.
        if (!chiave.startsWith("livello") || chiave.size() < 9 || chiave.at(8) != '.')
            continue;
        // A single digit: "livello1" is level 0 and "livello5" is level 4; "livello0" and
        // "livello6" give -1 and 5 and are skipped.
        const int l = chiave.at(7) - '1';
        if (l < 0 || l >= Livelli)
            continue;
        int c = 0;
        while (c < Colonne && chiave.mid(9) != NomiColonne[c])
            ++c;
        if (c == Colonne || valore.isEmpty())
            continue;
        // Digits only, with a leading minus; a number too long to read is as large as it gets.
        const bool negativo = valore.startsWith('-');
        const QByteArray cifre = negativo ? valore.mid(1) : valore;
        if (cifre.isEmpty() || !std::all_of(cifre.begin(), cifre.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            continue;
        // Eighteen digits always fit in qint64, while more may not: any longer run, leading zeros
        // included, counts as Massimo, and qBound then caps the shorter numbers.
        const qint64 n = cifre.size() > 18 ? Massimo : cifre.toLongLong();
        // Any negative value, "-5" or "-0", reads as zero.
        m_conteggi[static_cast<size_t>(l)][static_cast<size_t>(c)] = negativo ? 0 : qBound<qint64>(0, n, Massimo);
    }
}

void Statistiche::salva()
{
    if (m_file.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile f(m_file);
    // The whole text goes to a temporary file that commit puts in place, so a failed write leaves
    // the old file untouched; m_salvato keeps the outcome for salvato.
    m_salvato = f.open(QIODevice::WriteOnly) && f.write(testo().toUtf8()) >= 0 && f.commit();
    if (!m_salvato)
        qCWarning(lcStatistiche).noquote() << "Cannot write the record of games in" << m_file << f.errorString();
}
