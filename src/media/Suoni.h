// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QLibrary>
#include <QString>
#include <memory>

// Plays the embedded wave sounds 101 (piece), 102 (win) and 103 (ring), one at a time:
// a new sound cuts the previous one off. Callers test the sound settings, not this.
class Suoni {
public:
    virtual ~Suoni() = default;
    virtual void SuonaRisorsa(int id) = 0;
    virtual void FermaSuono() = 0;
};

// The one entry point of the player module (zelto4_suoni): a new player on QSoundEffect. The
// caller owns it and deletes it through Suoni; the module is never unloaded, so that is safe.
// It plays only ids whose sound exists, after the last sound was stopped: SuoniQt sees to both.
extern "C" Suoni *zelto4_nuovi_suoni();

// The real player. Qt Multimedia and the libraries behind it cost start-up time, so they sit
// in the player module, opened at the first sound that exists; until then nothing is loaded.
// A module that cannot be opened leaves the program silent, with one warning.
class SuoniQt : public Suoni {
public:
    // modulo: the module's file; empty: the one this build made.
    explicit SuoniQt(const QString &modulo = QString());
    ~SuoniQt() override;
    void SuonaRisorsa(int id) override;
    void FermaSuono() override;

    QString modulo() const { return m_modulo.fileName(); }
    bool moduloCaricato() const { return m_lettore != nullptr; }

    // The module in the build tree.
    static QString moduloCompilato();

private:
    bool apriModulo();

    QLibrary m_modulo;
    std::unique_ptr<Suoni> m_lettore;
    bool m_tentato = false;
};
