// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "media/Suoni.h"

#include "media/Onde.h"

#include <QFile>

SuoniQt::SuoniQt(const QString &modulo)
    : m_modulo(modulo.isEmpty() ? moduloCompilato() : modulo)
{
}

// The player goes first; the module stays loaded (QLibrary's destructor does not unload it):
// Qt Multimedia leaves threads and plugins running that must not lose their code.
SuoniQt::~SuoniQt() = default;

QString SuoniQt::moduloCompilato() { return QStringLiteral(ZELTO4_MODULO_SUONI); }

void SuoniQt::SuonaRisorsa(int id)
{
    FermaSuono();
    // Checked here, not in the module, so that an id without a sound never loads it.
    if (!QFile::exists(Onde::wave(id)))
        return;
    if (!m_lettore && !apriModulo())
        return;
    m_lettore->SuonaRisorsa(id);
}

void SuoniQt::FermaSuono()
{
    if (m_lettore)
        m_lettore->FermaSuono();
}

bool SuoniQt::apriModulo()
{
    // One attempt: a module that failed once is not searched for at every sound.
    if (m_tentato)
        return false;
    m_tentato = true;
    if (!m_modulo.load()) {
        qWarning("No sounds: %s", qUtf8Printable(m_modulo.errorString()));
        return false;
    }
    const auto crea = reinterpret_cast<decltype(&zelto4_nuovi_suoni)>(m_modulo.resolve("zelto4_nuovi_suoni"));
    if (!crea) {
        qWarning("No sounds: %s has no zelto4_nuovi_suoni", qUtf8Printable(m_modulo.fileName()));
        return false;
    }
    m_lettore.reset(crea());
    return m_lettore != nullptr;
}
