// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QObject>
#include <QString>
#include <array>

// The player's record against the computer: rounds won, drawn and lost at each level, kept in a
// small file of its own (not the settings file) and written whole, atomically, after each change.
// A damaged or hand-edited file is read as far as it makes sense; numbers are clamped.
class Statistiche : public QObject {
    Q_OBJECT
public:
    static constexpr int Livelli = 5;
    static constexpr qint64 Massimo = 999'999'999; // a count stops here
    static constexpr qint64 ByteLetti = 64 * 1024; // more of a file is not read
    enum Colonna { Vinti, Pari, Persi, Colonne };
    using Conteggi = std::array<qint64, Colonne>;

    // file: where the record lives; empty keeps it in memory only.
    explicit Statistiche(const QString &file, QObject *parent = nullptr);

    // The user's own file, under the XDG data folder.
    static QString fileUtente();

    const QString &file() const { return m_file; }
    // Reads the file; a missing one is an empty record.
    void carica();
    // livello: 0 the weakest; outside the range nothing is counted.
    const Conteggi &livello(int livello) const;
    void conta(int livello, Colonna esito);
    void azzera();
    // Whether the last write reached the file.
    bool salvato() const { return m_salvato; }

    // The text the file holds, and the record read back from one.
    QString testo() const;
    void leggi(const QByteArray &testo);

signals:
    void cambiate();

private:
    void salva();

    QString m_file;
    std::array<Conteggi, Livelli> m_conteggi{};
    bool m_salvato = true;
};
