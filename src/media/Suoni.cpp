#include "media/Suoni.h"

#include "media/Pezzi.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

SuoniQt::SuoniQt() = default;

SuoniQt::~SuoniQt() = default;

void SuoniQt::SuonaRisorsa(int id)
{
    FermaSuono();

    const QString risorsa = Risorse::wave(id);   // ":/wave101.wav"
    if (!QFile::exists(risorsa))
        return;   // no such sound: nothing plays, nothing is said

    // The audio back end is touched only here, at the first sound, never at start-up.
    if (!m_effetto)
        m_effetto = std::make_unique<QSoundEffect>();

    // The same source is not reloaded; a new one is taken from Qt's sample cache. play()
    // returns at once: while the sample still loads, playback starts when it is ready, and a
    // sound that cannot be decoded or has no device to play on is dropped by QSoundEffect.
    m_effetto->setSource(QUrl(QStringLiteral("qrc") + risorsa));
    m_effetto->play();
}

void SuoniQt::FermaSuono()
{
    if (m_effetto)
        m_effetto->stop();
}
