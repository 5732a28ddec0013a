// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/Istanza.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

Istanza::Istanza(const QString &fileBlocco)
    : m_blocco(std::make_unique<QLockFile>(fileBlocco))
{
    // Age never makes a lock stale; only a dead owner does.
    m_blocco->setStaleLockTime(0);
}

bool Istanza::acquisisci()
{
    QDir().mkpath(QFileInfo(m_blocco->fileName()).absolutePath());
    return m_blocco->isLocked() || m_blocco->tryLock(0);
}

QString Istanza::fileBloccoUtente()
{
    QString cartella = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (cartella.isEmpty())
        cartella = QDir::tempPath();
    return cartella + QStringLiteral("/zelto4.lock");
}
