// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "scoperta/Giocatore.h"

#include <QList>
#include <QString>

class QObject;

// What the discovery module does behind Scoperta. The module, which alone links the Avahi client
// and D-Bus libraries, makes one with zelto4_nuova_scoperta(); its oggetto() emits the signals
// giocatoriCambiati(), annuncioCambiato(QString) and collegataCambiata(bool), always from the
// event loop.
class MotoreScoperta {
public:
    virtual ~MotoreScoperta() = default;

    virtual QObject *oggetto() = 0;
    virtual void avvia() = 0;
    virtual void annuncia(const QString &nomignolo, quint16 porta, const QString &lingua) = 0;
    virtual void ritira() = 0;
    virtual void cerca(bool attiva) = 0;
    virtual QList<Giocatore> giocatori() const = 0;
    virtual bool collegata() const = 0;
    virtual QString nomeAnnunciato() const = 0;
    virtual int serviziSeguiti() const = 0;
    virtual int serviziSfrattati() const = 0;
    virtual int risolutoriAttivi() const = 0;
    virtual int oggettiCiclo() const = 0;
};

extern "C" MotoreScoperta *zelto4_nuova_scoperta();
