// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "scoperta/Scoperta.h"

#include "scoperta/MotoreScoperta.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcModulo, "zelto4.scoperta", QtInfoMsg)
}

// m_modulo is a QLibrary built from a file name; an empty name falls back to the path fixed when
// the program was built, so tests can point at another module.
Scoperta::Scoperta(const QString &modulo, QObject *parent)
    : QObject(parent)
    , m_modulo(modulo.isEmpty() ? moduloCompilato() : modulo)
{
}

// The engine goes first; the module stays loaded (QLibrary's destructor does not unload it).
Scoperta::~Scoperta() = default;

// The path of the discovery module as set by the build, used whenever the constructor is given an
// empty name.
QString Scoperta::moduloCompilato() { return QStringLiteral(ZELTO4_MODULO_SCOPERTA); }

void Scoperta::avvia()
{
    if (m_avviata)
        return;
    // The flag is set before the load is tried, so a missing or broken module costs one log line
    // and is not retried by later calls.
    m_avviata = true;
    if (!m_modulo.load()) {
        qCInfo(lcModulo).noquote() << "No discovery on the local network:" << m_modulo.errorString();
        return;
    }
    // resolve() returns a plain function address; it is cast to the type of the factory declared
    // in MotoreScoperta.h.
    const auto crea = reinterpret_cast<decltype(&zelto4_nuova_scoperta)>(m_modulo.resolve("zelto4_nuova_scoperta"));
    if (!crea) {
        qCInfo(lcModulo).noquote() << "No discovery on the local network:" << m_modulo.fileName()
                                   << "has no zelto4_nuova_scoperta";
        return;
    }
    m_motore.reset(crea());
    // By name: the engine's class and its meta-object live in the module.
    QObject *o = m_motore->oggetto();
    connect(o, SIGNAL(giocatoriCambiati()), this, SIGNAL(giocatoriCambiati()));
    connect(o, SIGNAL(annuncioCambiato(QString)), this, SIGNAL(annuncioCambiato(QString)));
    connect(o, SIGNAL(collegataCambiata(bool)), this, SIGNAL(collegataCambiata(bool)));
    // The wishes recorded before the module was open are handed to the engine before it starts, so
    // its first connection already knows them.
    if (m_annuncioVoluto)
        m_motore->annuncia(m_nomignolo, m_porta, m_lingua);
    if (m_cercaVoluta)
        m_motore->cerca(true);
    m_motore->avvia();
}

void Scoperta::annuncia(const QString &nomignolo, quint16 porta, const QString &lingua)
{
    // The wish is stored even while there is no engine; if avvia() later opens the module, it is
    // replayed from these fields.
    m_annuncioVoluto = true;
    m_nomignolo = nomignolo;
    m_porta = porta;
    m_lingua = lingua;
    if (m_motore)
        m_motore->annuncia(nomignolo, porta, lingua);
}

void Scoperta::ritira()
{
    m_annuncioVoluto = false;
    if (m_motore)
        m_motore->ritira();
}

void Scoperta::cerca(bool attiva)
{
    m_cercaVoluta = attiva;
    if (m_motore)
        m_motore->cerca(attiva);
}

// With no engine (avvia() not called yet, or the module missing), every query answers empty, false
// or zero.
QList<Giocatore> Scoperta::giocatori() const { return m_motore ? m_motore->giocatori() : QList<Giocatore>(); }
bool Scoperta::collegata() const { return m_motore && m_motore->collegata(); }
QString Scoperta::nomeAnnunciato() const { return m_motore ? m_motore->nomeAnnunciato() : QString(); }
int Scoperta::serviziSeguiti() const { return m_motore ? m_motore->serviziSeguiti() : 0; }
int Scoperta::serviziSfrattati() const { return m_motore ? m_motore->serviziSfrattati() : 0; }
int Scoperta::risolutoriAttivi() const { return m_motore ? m_motore->risolutoriAttivi() : 0; }
int Scoperta::oggettiCiclo() const { return m_motore ? m_motore->oggettiCiclo() : 0; }
