// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One running copy per user: a lock file that a killed copy cannot leave behind, since a
// lock whose owner process is gone counts as stale.
class Istanza {
public:
    explicit Istanza(const QString &fileBlocco);
    // True when this copy now holds the lock; false when another live copy does.
    bool acquisisci();
    static QString fileBloccoUtente();

private:
    std::unique_ptr<QLockFile> m_blocco;
};
