// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QSettings>
#include <QString>

// The settings file as a user or another program would leave it: values written and read
// straight through QSettings, past the program's own setters.
inline void scriviGrezzo(const QString &file, const QString &sezione, const QString &chiave, const QString &valore)
{
    QSettings s(file, QSettings::NativeFormat);
    s.setValue(sezione + QLatin1Char('/') + chiave, valore);
    s.sync();
}

inline QString leggiGrezzo(const QString &file, const QString &sezione, const QString &chiave,
                           const QString &predefinito = QString())
{
    return QSettings(file, QSettings::NativeFormat).value(sezione + QLatin1Char('/') + chiave, predefinito).toString();
}
