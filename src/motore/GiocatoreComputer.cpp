// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "motore/GiocatoreComputer.h"

#include <QRandomGenerator>

GiocatoreComputer::GiocatoreComputer(QObject *parent)
    : QObject(parent)
    , m_motore(std::make_unique<Motore>())
    , m_semi(QRandomGenerator::global()->generate64())
{
    // One thread runs the requests in turn, so only one task at a time uses m_motore.
    m_pool.setMaxThreadCount(1);
}

GiocatoreComputer::~GiocatoreComputer()
{
    // The flag ends a running search, clear() drops tasks not yet started, and waitForDone() keeps
    // the engine alive until the last task returns.
    ferma();
    m_pool.clear();
    m_pool.waitForDone();
}

void GiocatoreComputer::pensa(const std::vector<int> &mosse, int livello)
{
    ferma();
    // Taken after ferma() has moved the counter on: any later pensa() or ferma() changes
    // m_richiesta, so this request's answer is then dropped at 347.
    const quint64 richiesta = m_richiesta;
    // Each request has its own flag, so an old task still sees its flag raised after m_ferma
    // points to a newer one.
    auto fermata = std::make_shared<std::atomic<bool>>(false);
    m_ferma = fermata;
    const auto regola = motore::regola(motore::livelloDaNumero(livello));
    // The seed is drawn here, on the owner's thread, so m_semi is never touched by the pool
    // thread.
    const uint64_t seme = m_semi();
    m_pool.start([this, mosse, regola, seme, richiesta, fermata] {
        if (fermata->load())
            return;
        motore::Posizione<9, 6> p;
        if (!p.giocaSequenza(mosse) || p.vinta())
            return;
        std::mt19937_64 caso(seme);
        const int colonna = m_motore->scegli(p, regola, caso, fermata.get()).colonna;
        if (colonna < 0 || fermata->load())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, richiesta, colonna] {
                if (richiesta != m_richiesta)
                    return;
                m_ferma.reset();
                emit mossaScelta(colonna);
            },
            Qt::QueuedConnection);
    });
}

void GiocatoreComputer::ferma()
{
    if (m_ferma)
        m_ferma->store(true);
    m_ferma.reset();
    ++m_richiesta;
}

QString GiocatoreComputer::nomeLivello(int livello, int linguaggio)
{
    return QString::fromLatin1(motore::nomeLivello(motore::livelloDaNumero(livello), linguaggio));
}

size_t GiocatoreComputer::byteMotore()
{
    // With BitEsatta 22 and BitRicerca 20: 4194304 × 8 bytes (32 MiB) plus 1048576 entries of 16
    // bytes (16 MiB), 48 MiB in all.
    return (size_t{1} << Motore::BitEsatta) * sizeof(uint64_t)
        + (size_t{1} << Motore::BitRicerca) * sizeof(motore::TabellaRicerca::Voce);
}
