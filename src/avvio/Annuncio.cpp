// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "avvio/Annuncio.h"

#include "core/StatoCondiviso.h"
#include "net/Collegamento.h"
#include "scoperta/Scoperta.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

// The link's signal is the only thing watched; until it first fires m_inAscolto is false, so any
// earlier aggiorna withdraws.
Annuncio::Annuncio(const StatoCondiviso &stato, Collegamento &collegamento, Scoperta &scoperta, QObject *parent)
    : QObject(parent)
    , m_stato(stato)
    , m_scoperta(scoperta)
{
    connect(&collegamento, &Collegamento::ascoltoCambiato, this, [this](bool inAscolto, quint16 porta) {
        m_inAscolto = inAscolto;
        m_porta = porta;
        aggiorna();
    });
}

// Decides afresh on each call, announcing or withdrawing, so it can be called after any change;
// language 1 is sent as "en", any other value as "it".
void Annuncio::aggiorna()
{
    // A first run announces only once the card has a nickname.
    if (m_inAscolto && m_stato.Annuncia && !m_stato.Nomignolo.isEmpty())
        m_scoperta.annuncia(m_stato.Nomignolo, m_porta,
                            m_stato.Linguaggio == 1 ? QStringLiteral("en") : QStringLiteral("it"));
    else
        m_scoperta.ritira();
}

void Annuncio::avviaDopoIlDisegno(QWidget *finestra) { finestra->installEventFilter(this); }

bool Annuncio::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Only the first Paint counts: the filter removes itself, and the zero-delay timer runs avvia
    // after the current painting has finished. The event itself passes on untouched.
    if (evento->type() == QEvent::Paint) {
        oggetto->removeEventFilter(this);
        QTimer::singleShot(0, &m_scoperta, &Scoperta::avvia);
    }
    return QObject::eventFilter(oggetto, evento);
}
