// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "CicloAvahi.h"

#include <QSocketNotifier>
#include <QTimer>
#include <avahi-common/timeval.h>
#include <climits>
#include <poll.h>

// Behind the opaque handle Avahi holds: voluti are the events asked for, accaduti the ones
// reported during the current callback, and inChiamata and liberata let a free from inside the
// callback wait until it returns.
struct AvahiWatch {
    CicloAvahi *ciclo;
    int fd;
    AvahiWatchEvent voluti;
    AvahiWatchEvent accaduti;
    AvahiWatchCallback callback;
    void *userdata;
    QSocketNotifier *lettura;
    QSocketNotifier *scrittura;
    bool inChiamata;
    bool liberata;
};

struct AvahiTimeout {
    CicloAvahi *ciclo;
    QTimer *timer;
    AvahiTimeoutCallback callback;
    void *userdata;
    bool inChiamata;
    bool liberata;
};

// The functions placed in the AvahiPoll table; as a friend of CicloAvahi they keep its two sets up
// to date.
struct OperazioniCiclo {
    static AvahiWatch *nuovaGuardia(const AvahiPoll *api, int fd, AvahiWatchEvent eventi, AvahiWatchCallback callback,
                                    void *userdata)
    {
        // api->userdata is the CicloAvahi that the constructor stored in the table.
        auto *ciclo = static_cast<CicloAvahi *>(api->userdata);
        auto *w = new AvahiWatch{ciclo,
                                 fd,
                                 eventi,
                                 AvahiWatchEvent(0),
                                 callback,
                                 userdata,
                                 new QSocketNotifier(fd, QSocketNotifier::Read),
                                 new QSocketNotifier(fd, QSocketNotifier::Write),
                                 false,
                                 false};
        for (QSocketNotifier *n : {w->lettura, w->scrittura})
            QObject::connect(n, &QSocketNotifier::activated, n, [w] { scatta(w); });
        aggiornaGuardia(w, eventi);
        ciclo->m_guardie.insert(w);
        return w;
    }

    static void aggiornaGuardia(AvahiWatch *w, AvahiWatchEvent eventi)
    {
        w->voluti = eventi;
        // Errors and hang-ups come with either direction; neither is watched alone, or a
        // readable socket nobody reads would wake the loop forever.
        w->lettura->setEnabled(eventi & AVAHI_WATCH_IN);
        w->scrittura->setEnabled(eventi & AVAHI_WATCH_OUT);
    }

    // Only meaningful inside a callback; scatta() resets it to zero afterwards.
    static AvahiWatchEvent eventiGuardia(AvahiWatch *w) { return w->accaduti; }

    static void liberaGuardia(AvahiWatch *w)
    {
        w->ciclo->m_guardie.remove(w);
        // Freed from inside its own callback: the struct must outlive the call, so scatta()
        // deletes it once the callback returns; disabling the notifiers keeps them from firing in
        // the meantime.
        if (w->inChiamata) {
            w->liberata = true;
            w->lettura->setEnabled(false);
            w->scrittura->setEnabled(false);
            return;
        }
        delete w->lettura;
        delete w->scrittura;
        delete w;
    }

    // A notifier only says "something"; poll() tells which events, so Avahi hears exactly those.
    static void scatta(AvahiWatch *w)
    {
        // A zero timeout makes poll() answer at once; only the directions asked for are requested,
        // and poll() reports errors and hang-ups on its own.
        pollfd p{w->fd, short(w->voluti & (AVAHI_WATCH_IN | AVAHI_WATCH_OUT)), 0};
        if (::poll(&p, 1, 0) <= 0)
            return;
        // Example: voluti is IN and the socket is both readable and writable; revents carries
        // both, and accaduti keeps only IN.
        w->accaduti = AvahiWatchEvent(p.revents & (w->voluti | AVAHI_WATCH_ERR | AVAHI_WATCH_HUP));
        if (!w->accaduti)
            return;
        w->inChiamata = true;
        w->callback(w, w->fd, w->accaduti, w->userdata);
        w->inChiamata = false;
        w->accaduti = AvahiWatchEvent(0);
        if (w->liberata) {
            // deleteLater, because this runs inside the notifier's own activated signal.
            w->lettura->deleteLater();
            w->scrittura->deleteLater();
            delete w;
        }
    }

    static AvahiTimeout *nuovaScadenza(const AvahiPoll *api, const struct timeval *tv, AvahiTimeoutCallback callback,
                                       void *userdata)
    {
        auto *ciclo = static_cast<CicloAvahi *>(api->userdata);
        auto *t = new AvahiTimeout{ciclo, new QTimer, callback, userdata, false, false};
        t->timer->setSingleShot(true);
        QObject::connect(t->timer, &QTimer::timeout, t->timer, [t] { scade(t); });
        aggiornaScadenza(t, tv);
        ciclo->m_scadenze.insert(t);
        return t;
    }

    // tv is an absolute wall-clock time; one already past fires on the next pass of the loop.
    static void aggiornaScadenza(AvahiTimeout *t, const struct timeval *tv)
    {
        if (!tv) {
            // A null time disarms the timeout without freeing it.
            t->timer->stop();
            return;
        }
        // avahi_age gives microseconds elapsed since tv, so its negation is the time left;
        // rounding up keeps the timer from firing early: 1500 µs left gives (1500 + 999) / 1000 =
        // 2 ms.
        const AvahiUsec resta = -avahi_age(tv);
        const AvahiUsec ms = resta <= 0 ? 0 : (resta + 999) / 1000;
        // QTimer takes an int, so a very distant time is clamped to INT_MAX milliseconds.
        t->timer->start(int(ms > INT_MAX ? INT_MAX : ms));
    }

    static void liberaScadenza(AvahiTimeout *t)
    {
        t->ciclo->m_scadenze.remove(t);
        // Same deferral as for a watch: scade() finishes the job after the callback.
        if (t->inChiamata) {
            t->liberata = true;
            t->timer->stop();
            return;
        }
        delete t->timer;
        delete t;
    }

    static void scade(AvahiTimeout *t)
    {
        t->inChiamata = true;
        t->callback(t, t->userdata);
        t->inChiamata = false;
        if (t->liberata) {
            // The timer is still inside its timeout signal, hence deleteLater.
            t->timer->deleteLater();
            delete t;
        }
    }
};

CicloAvahi::CicloAvahi()
{
    // The table is what poll() hands to avahi_client_new; userdata leads each callback back to
    // this loop.
    m_poll.userdata = this;
    m_poll.watch_new = &OperazioniCiclo::nuovaGuardia;
    m_poll.watch_update = &OperazioniCiclo::aggiornaGuardia;
    m_poll.watch_get_events = &OperazioniCiclo::eventiGuardia;
    m_poll.watch_free = &OperazioniCiclo::liberaGuardia;
    m_poll.timeout_new = &OperazioniCiclo::nuovaScadenza;
    m_poll.timeout_update = &OperazioniCiclo::aggiornaScadenza;
    m_poll.timeout_free = &OperazioniCiclo::liberaScadenza;
}

CicloAvahi::~CicloAvahi()
{
    // The loop runs over copies because each free removes its entry from the set.
    for (AvahiWatch *w : QSet<AvahiWatch *>(m_guardie))
        OperazioniCiclo::liberaGuardia(w);
    for (AvahiTimeout *t : QSet<AvahiTimeout *>(m_scadenze))
        OperazioniCiclo::liberaScadenza(t);
}
