// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QObject>

class Collegamento;
class Router;
class QSocketNotifier;
class QWidget;
struct StatoCondiviso;

// Port 911 forwarded by the home router while element 0 waits for calls and the user lets it
// (setting Router); removed as soon as either stops. The router is asked only once the main
// window has been drawn, so start-up pays nothing for it.
//
// A copy ended by SIGTERM, SIGINT or SIGHUP leaves through the event loop instead of dying on
// the spot, so the mapping is removed on that way out too (a router that takes only permanent
// mappings would keep it otherwise).
class Inoltro : public QObject {
    Q_OBJECT
public:
    Inoltro(const StatoCondiviso &stato, Collegamento &collegamento, Router &router, QObject *parent = nullptr);
    ~Inoltro() override;

    // The setting may have changed.
    void aggiorna();
    // Lets the router be asked after the window's first drawing.
    void avviaDopoIlDisegno(QWidget *finestra);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void intercettaSegnali();

    const StatoCondiviso &m_stato;
    Router &m_router;
    bool m_inAscolto = false;
    quint16 m_porta = 0;
    QSocketNotifier *m_segnali = nullptr;
};
