// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "router/MotoreRouter.h"
#include "router/StatoRouter.h"

#include <QLibrary>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>

class QThread;

// The home router's port for calls from the internet: while it is wanted, one mapping of
// external port 911 to this machine, asked by UPnP IGD or else NAT-PMP, renewed at half its
// lease and removed as soon as it is no longer wanted or this object goes.
//
// The libraries live in a module opened by avvia(), and every call into them runs on a thread
// of this object, one at a time: the event loop never waits for a router. The destructor waits
// for that thread (what is running gives up at its next step, then the mapping is removed), so
// no thread outlives it.
class Router : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 PortaEsterna = 911; // callers always dial it
    static constexpr int DurataS = 3600;

    // Touches neither the module nor the network: avvia() does. modulo: the module's file;
    // empty: the one this build made.
    explicit Router(const QString &modulo = QString(), const TempiRouter &tempi = {}, QObject *parent = nullptr);
    ~Router() override;

    // Opens the module (once); a mapping wanted before is asked now. Without the module the copy
    // goes on without it, after one line in the log.
    void avvia();

    // Wanted or not, to this local port.
    void inoltra(bool voluto, quint16 portaInterna);

    StatoRouter stato() const { return m_stato; }
    bool moduloCaricato() const { return m_motore != nullptr; }
    // For tests: a call into the module is running or queued.
    bool occupato() const { return m_lavori > 0; }

    static QString moduloCompilato();

signals:
    void statoCambiato(const StatoRouter &stato);

public slots:
    // Half the lease is over: renew it.
    void rinnova();

private:
    void chiedi();
    void esegui(std::function<StatoRouter()> lavoro);
    void risultato(const StatoRouter &nuovo, int generazione);
    void imposta(const StatoRouter &nuovo);

    QLibrary m_modulo;
    TempiRouter m_tempi;
    std::unique_ptr<MotoreRouter> m_motore;
    QThread *m_filo = nullptr;
    QObject *m_esecutore = nullptr; // lives on m_filo
    QTimer m_rinnovo;
    bool m_avviato = false;
    bool m_voluto = false;
    quint16 m_portaInterna = 0;
    int m_lavori = 0;
    // Bumped whenever what is wanted changes: a call of an older wish gives up, its answer is dropped.
    std::atomic<int> m_generazione{0};
    StatoRouter m_stato;
};
