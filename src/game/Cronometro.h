// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

struct StatoCondiviso;

// The round clock: while it runs it counts the round's seconds into the shared state (Secondi)
// and, when the window shows it, writes them as hours, minutes and seconds with the locale's
// hour separator. Starting, stopping and zeroing the count are the game's rules.
class Cronometro : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalloMs = 1000;
    static inline const QString TestoAzzerato = QStringLiteral("00.00.00"); // before the first tick

    explicit Cronometro(StatoCondiviso &stato, QObject *parent = nullptr);

    void avvia() { m_timer.start(); }
    void ferma() { m_timer.stop(); }
    bool attivo() const { return m_timer.isActive(); }

    // The window tells whether the clock label is shown: ticks only write a shown label.
    void setVisibile(bool visibile) { m_visibile = visibile; }
    QString testo() const { return m_testo; }
    // Otherwise a new round or game shows the last one's time until its first tick.
    void azzeraTesto() { m_testo = TestoAzzerato; }
    // The count was set back: a shown label follows at once rather than at the next tick.
    void riscrivi();

    // The separator that follows the hours in a time pattern such as QLocale's; ':' if none.
    static QChar separatoreOra(const QString &formato);

public slots:
    void tick();

signals:
    void testoCambiato();

private:
    StatoCondiviso &m_stato;
    QTimer m_timer;
    QString m_testo = TestoAzzerato;
    bool m_visibile = false;
};
