// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The player module: everything that needs Qt Multimedia, loaded by SuoniQt at the first sound.
// The sounds themselves stay in the program, reached through Qt's resource system.
#include "media/Onde.h"
#include "media/Suoni.h"

#include <QSoundEffect>
#include <QUrl>

namespace {

class SuoniEffetto : public Suoni {
public:
    void SuonaRisorsa(int id) override
    {
        // SuoniQt has stopped the last sound and checked that this one exists.
        // The audio back end starts here, at the first sound, not with the module.
        if (!m_effetto)
            m_effetto = std::make_unique<QSoundEffect>();

        // The same source is not reloaded; a new one is taken from Qt's sample cache. play()
        // returns at once: while the sample still loads, playback starts when it is ready, and a
        // sound that cannot be decoded or has no device to play on is dropped by QSoundEffect.
        m_effetto->setSource(QUrl(QStringLiteral("qrc") + Onde::wave(id)));
        m_effetto->play();
    }

    void FermaSuono() override
    {
        if (m_effetto)
            m_effetto->stop();
    }

private:
    std::unique_ptr<QSoundEffect> m_effetto;
};

} // namespace

extern "C" Q_DECL_EXPORT Suoni *zelto4_nuovi_suoni() { return new SuoniEffetto; }
