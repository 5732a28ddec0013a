// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "avvio/Inoltro.h"

#include "core/StatoCondiviso.h"
#include "net/Collegamento.h"
#include "router/Router.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The write end of the pipe from the signal handler to the event loop: a handler can reach
// nothing but a global, so this is the process's one, held by one Inoltro at a time.
int g_scriviSegnale = -1;

// Does nothing but write one byte to the global descriptor; the result is ignored.
extern "C" void segnale(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_scriviSegnale, &c, 1);
}
} // namespace

Inoltro::Inoltro(const StatoCondiviso &stato, Collegamento &collegamento, Router &router, QObject *parent)
    : QObject(parent)
    , m_stato(stato)
    , m_router(router)
{
    connect(&collegamento, &Collegamento::ascoltoCambiato, this, [this](bool inAscolto, quint16 porta) {
        m_inAscolto = inAscolto;
        m_porta = porta;
        aggiorna();
    });
}

Inoltro::~Inoltro()
{
    // Nothing was set up unless intercettaSegnali succeeded.
    if (!m_segnali)
        return;
    // Default handlers return before the descriptor is closed, so no handler writes to a closed
    // descriptor.
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        std::signal(s, SIG_DFL);
    ::close(g_scriviSegnale);
    ::close(static_cast<int>(m_segnali->socket()));
    g_scriviSegnale = -1;
}

void Inoltro::aggiorna()
{
    // Forwarding is asked for only while listening and allowed by the setting; otherwise inoltra
    // is called with false.
    const bool voluto = m_inAscolto && m_stato.Router;
    // Signals are caught from the first time forwarding is wanted and stay caught after it stops.
    if (voluto)
        intercettaSegnali();
    m_router.inoltra(voluto, m_porta);
}

void Inoltro::intercettaSegnali()
{
    // Sets up once per process.
    if (m_segnali || g_scriviSegnale >= 0)
        return;
    int coppia[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, coppia) != 0)
        return;
    g_scriviSegnale = coppia[0];
    m_segnali = new QSocketNotifier(coppia[1], QSocketNotifier::Read, this);
    // The handler's byte makes the event loop quit, so the mapping is removed on that way out.
    connect(m_segnali, &QSocketNotifier::activated, this, [] { QCoreApplication::quit(); });
    struct sigaction a = {};
    a.sa_handler = segnale;
    sigemptyset(&a.sa_mask);
    // SA_RESTART lets system calls interrupted by a signal resume.
    a.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &a, nullptr);
}

void Inoltro::avviaDopoIlDisegno(QWidget *finestra) { finestra->installEventFilter(this); }

bool Inoltro::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::Paint) {
        // Removed at the first Paint event, so the router is started only once.
        oggetto->removeEventFilter(this);
        // A zero timer runs avvia from the event loop, after this painting is handled.
        QTimer::singleShot(0, &m_router, &Router::avvia);
    }
    return QObject::eventFilter(oggetto, evento);
}
