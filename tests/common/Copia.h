// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "Archivio.h"
#include "SuoniRegistrati.h"

#include "avvio/Applicazione.h"
#include "core/Impostazioni.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

// One complete copy of the program in its own folder, with its own settings, lock and
// an ephemeral listening port, playing sounds into a recorder.
struct Copia {
    // Writes the nickname and each option raw into a fresh settings file before the application
    // exists, so it finds them when it starts. A null nickname leaves the key out, unlike an empty
    // one, which is written.
    explicit Copia(const QString &nomignolo = QStringLiteral("Anna"),
                   const QList<std::pair<QString, QString>> &opzioni = {}, quint16 portaRemota = 911,
                   bool scoperta = false, const std::function<void(Applicazione::Opzioni &)> &ritocco = {})
    {
        const QString file = dir.filePath(QStringLiteral("Zelto4.conf"));
        if (!nomignolo.isNull())
            scriviGrezzo(file, Impostazioni::InfoUtente, QStringLiteral("Nomignolo"), nomignolo);
        for (const auto &[chiave, valore] : opzioni)
            scriviGrezzo(file, Impostazioni::Sezione, chiave, valore);
        Applicazione::Opzioni o;
        o.fileImpostazioni = dir.filePath(QStringLiteral("Zelto4.conf"));
        o.fileBlocco = dir.filePath(QStringLiteral("zelto4.lock"));
        o.cartella = dir.path();
        o.cartellaRiserva = dir.filePath(QStringLiteral("riserva"));
        o.fileStatistiche = dir.filePath(QStringLiteral("statistiche.txt"));
        // Port 0 lets the system pick a free port, so copies running side by side never clash;
        // Coppia reads the real port back through LocalPort.
        o.portaAscolto = 0;
        o.portaRemota = portaRemota;
        o.suoni = suoni;
        o.scoperta = scoperta;
        // Runs last on the filled-in options, so a test can override any of them.
        if (ritocco)
            ritocco(o);
        // The application is built after dir and suoni, which are declared first. They exist here,
        // and since members are destroyed in reverse order they outlive the application.
        app = std::make_unique<Applicazione>(o);
    }

    QString percorso(const QString &nome) const { return dir.filePath(nome); }

    QTemporaryDir dir;
    std::shared_ptr<SuoniRegistrati> suoni = std::make_shared<SuoniRegistrati>();
    std::unique_ptr<Applicazione> app;
};
