// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QSet>
#include <avahi-common/watch.h>

// Avahi's poll interface on Qt's event loop: a watch is a pair of QSocketNotifiers, a timeout a
// single-shot QTimer; no thread of its own and nothing polled on a clock. Each ScopertaAvahi has its
// own, so two copies in one process share nothing. Avahi may free a watch or a timeout from
// inside its own callback: that one goes only once the callback has returned, and its Qt objects
// (still inside their own signal then) through deleteLater.
class CicloAvahi {
public:
    CicloAvahi();
    ~CicloAvahi(); // frees whatever Avahi left behind
    CicloAvahi(const CicloAvahi &) = delete;
    CicloAvahi &operator=(const CicloAvahi &) = delete;

    const AvahiPoll *poll() const { return &m_poll; }
    // Watches and timeouts alive; for tests.
    int vivi() const { return int(m_guardie.size() + m_scadenze.size()); }

private:
    friend struct OperazioniCiclo;
    AvahiPoll m_poll;
    QSet<AvahiWatch *> m_guardie;
    QSet<AvahiTimeout *> m_scadenze;
};
