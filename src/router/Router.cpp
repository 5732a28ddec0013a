// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "router/Router.h"

#include <QLoggingCategory>
#include <QThread>

namespace {
// QtInfoMsg lets the qCInfo lines below show without enabling the category.
Q_LOGGING_CATEGORY(lcRouter, "zelto4.router", QtInfoMsg)

const char *nomeEsito(StatoRouter::Esito e)
{
    switch (e) {
    case StatoRouter::Esito::Spento: return "off";
    case StatoRouter::Esito::InCorso: return "asking";
    case StatoRouter::Esito::Mappato: return "forwarded";
    case StatoRouter::Esito::Rifiutato: return "refused";
    case StatoRouter::Esito::PortaOccupata: return "port taken";
    case StatoRouter::Esito::NessunRouter: return "no router answered";
    case StatoRouter::Esito::IndirizzoCondiviso: return "outside address not public";
    }
    return "?";
}
} // namespace

// Stores the module name and timings only; chiedi loads the library.
Router::Router(const QString &modulo, const TempiRouter &tempi, QObject *parent)
    : QObject(parent)
    , m_modulo(modulo.isEmpty() ? moduloCompilato() : modulo)
    , m_tempi(tempi)
{
    qRegisterMetaType<StatoRouter>();
    // Single-shot: risultato re-arms it only after a Mappato answer with a lease.
    m_rinnovo.setSingleShot(true);
    connect(&m_rinnovo, &QTimer::timeout, this, &Router::rinnova);
}

Router::~Router()
{
    if (!m_filo)
        return;
    // Makes the voluto checks of a running call return false; wait() returns once the queued
    // removal and quit have run, with m_motore still alive.
    ++m_generazione;
    // Queued behind whatever runs (which gives up at its next step): the mapping goes, then the thread.
    QMetaObject::invokeMethod(m_esecutore, [m = m_motore.get()] {
        m->rimuovi();
        QThread::currentThread()->quit();
    });
    m_filo->wait();
    delete m_esecutore;
    delete m_filo;
}

QString Router::moduloCompilato() { return QStringLiteral(ZELTO4_MODULO_ROUTER); }

void Router::avvia()
{
    if (m_avviato)
        return;
    m_avviato = true;
    if (m_voluto)
        chiedi();
}

void Router::inoltra(bool voluto, quint16 portaInterna)
{
    // Nothing changed: inoltra(false, 5000) after inoltra(false, 0) returns here, while
    // inoltra(true, 5001) after inoltra(true, 5000) asks again.
    if (voluto == m_voluto && (!voluto || portaInterna == m_portaInterna))
        return;
    m_voluto = voluto;
    m_portaInterna = portaInterna;
    // A call in flight for the old wish gives up and its answer is dropped; the old mapping is no
    // longer renewed.
    ++m_generazione;
    m_rinnovo.stop();
    if (voluto) {
        if (m_avviato)
            chiedi();
        return;
    }
    // Spento at once, before the router is reached; the removal's empty result is dropped by
    // risultato as m_voluto is false.
    imposta({});
    if (m_motore)
        esegui([m = m_motore.get()] {
            m->rimuovi();
            return StatoRouter();
        });
}

void Router::chiedi()
{
    if (!m_motore) {
        // The libraries are opened only once a mapping is wanted: a copy that never asks never loads them.
        if (!m_modulo.load()) {
            // m_motore stays null, so a later wish tries to load again.
            qCInfo(lcRouter).noquote() << "No port forwarding on the router:" << m_modulo.errorString();
            return;
        }
        const auto crea = reinterpret_cast<decltype(&zelto4_nuovo_router)>(m_modulo.resolve("zelto4_nuovo_router"));
        if (!crea) {
            qCInfo(lcRouter).noquote() << "No port forwarding on the router:" << m_modulo.fileName()
                                       << "has no zelto4_nuovo_router";
            return;
        }
        m_motore.reset(crea(&m_tempi));
        m_filo = new QThread;
        m_filo->setObjectName(QStringLiteral("router"));
        // Lambdas posted to this plain QObject run in order on the thread's event loop, one call
        // at a time.
        m_esecutore = new QObject;
        m_esecutore->moveToThread(m_filo);
        m_filo->start();
    }
    StatoRouter inCorso;
    inCorso.esito = StatoRouter::Esito::InCorso;
    imposta(inCorso);
    // The voluto closure reads m_generazione from the worker thread, hence the atomic.
    const int g = m_generazione;
    esegui([this, m = m_motore.get(), p = m_portaInterna, g] {
        return m->mappa(PortaEsterna, p, DurataS, [this, g] { return m_generazione == g; });
    });
}

void Router::rinnova()
{
    // The timer may fire after the state changed: only a mapping still held and wanted is renewed.
    if (!m_voluto || !m_motore || m_stato.esito != StatoRouter::Esito::Mappato)
        return;
    const int g = m_generazione;
    esegui([this, m = m_motore.get(), g] { return m->rinnova([this, g] { return m_generazione == g; }); });
}

void Router::esegui(std::function<StatoRouter()> lavoro)
{
    // m_lavori changes only on this object's thread: up here, down in the lambda posted back, so
    // occupato() counts queued and running calls.
    const int g = m_generazione;
    ++m_lavori;
    QMetaObject::invokeMethod(m_esecutore, [this, lavoro = std::move(lavoro), g] {
        const StatoRouter s = lavoro();
        QMetaObject::invokeMethod(this, [this, s, g] {
            --m_lavori;
            risultato(s, g);
        });
    });
}

void Router::risultato(const StatoRouter &nuovo, int generazione)
{
    // Answers of an older wish, and any answer once nothing is wanted, are dropped.
    if (generazione != m_generazione || !m_voluto)
        return;
    imposta(nuovo);
    // DurataS 3600 renews after 1800000 ms; a lease of 0 (permanent) arms nothing.
    if (nuovo.esito == StatoRouter::Esito::Mappato && nuovo.durataS > 0)
        m_rinnovo.start(nuovo.durataS * 1000 / 2);
}

void Router::imposta(const StatoRouter &nuovo)
{
    // Equal states neither log nor emit; InCorso emits but is not logged.
    if (nuovo == m_stato)
        return;
    m_stato = nuovo;
    if (nuovo.esito != StatoRouter::Esito::InCorso) {
        QString riga = QString::fromLatin1(nomeEsito(nuovo.esito));
        if (!nuovo.via.isEmpty())
            riga += QStringLiteral(" by ") + nuovo.via;
        if (nuovo.esito == StatoRouter::Esito::Mappato)
            riga += QStringLiteral(": %1:%2 -> %3:%4, lease %5 s")
                        .arg(nuovo.indirizzoEsterno)
                        .arg(nuovo.portaEsterna)
                        .arg(nuovo.indirizzoInterno)
                        .arg(nuovo.portaInterna)
                        .arg(nuovo.durataS);
        else if (!nuovo.indirizzoEsterno.isEmpty())
            riga += QStringLiteral(", outside address ") + nuovo.indirizzoEsterno;
        if (!nuovo.motivo.isEmpty())
            riga += QStringLiteral(": ") + nuovo.motivo;
        if (!nuovo.occupataDa.isEmpty())
            riga += QStringLiteral(", held by ") + nuovo.occupataDa;
        qCInfo(lcRouter).noquote() << "Port forwarding on the router:" << riga;
    }
    emit statoCambiato(m_stato);
}
