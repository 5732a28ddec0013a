#pragma once

#include <QList>
#include <memory>

class QSoundEffect;

// Plays the embedded wave sounds 101 (piece), 102 (win) and 103 (ring), one at a time:
// a new sound cuts the previous one off. Callers test the sound settings, not this.
class Suoni {
public:
    virtual ~Suoni() = default;
    virtual void SuonaRisorsa(int id) = 0;
    virtual void FermaSuono() = 0;
};

// The real player, on QSoundEffect; the audio back end starts only with the first sound.
class SuoniQt : public Suoni {
public:
    SuoniQt();
    ~SuoniQt() override;
    void SuonaRisorsa(int id) override;
    void FermaSuono() override;

private:
    std::unique_ptr<QSoundEffect> m_effetto;
};

// A player that only records what it was asked to do; tests use it.
class SuoniRegistrati : public Suoni {
public:
    void SuonaRisorsa(int id) override { suonati.append(id); inCorso = id; }
    void FermaSuono() override { ++fermate; inCorso = 0; }

    QList<int> suonati;
    int fermate = 0;
    int inCorso = 0;
};
