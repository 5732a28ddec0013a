// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "net/SalaAttesa.h"

#include "core/StatoCondiviso.h"
#include "net/Protocollo.h"
#include "net/Winsock.h"

#include <algorithm>

// Connections that have not greeted yet wait here, each in a seat holding its element index, the
// peer's address, a deadline and its own Ricevitore. Seats are kept in arrival order, so the front
// seat has waited longest and, since every deadline starts at entry with the same m_attesaMs, it
// is also the first to expire. leggi decodes each seat's first handshake text and keeps the seat
// only for a greeting, which the caller must then take out with prendi. Every seat that is let go,
// whether evicted, rejected or expired, has its connection aborted through Winsock.
SalaAttesa::SalaAttesa(Winsock &winsock, int attesaMs)
    : m_winsock(winsock)
    , m_attesaMs(attesaMs)
{
    m_posti.reserve(Posti + 1);
}

std::vector<SalaAttesa::Posto>::iterator SalaAttesa::trova(int indice)
{
    return std::find_if(m_posti.begin(), m_posti.end(), [indice](const Posto &p) { return p.indice == indice; });
}

std::vector<SalaAttesa::Posto>::const_iterator SalaAttesa::trova(int indice) const
{
    return std::find_if(m_posti.begin(), m_posti.end(), [indice](const Posto &p) { return p.indice == indice; });
}

bool SalaAttesa::presente(int indice) const { return trova(indice) != m_posti.end(); }

void SalaAttesa::entra(int indice, const QString &indirizzo)
{
    const auto stessoIndirizzo = [&indirizzo](const Posto &p) { return p.indirizzo == indirizzo; };
    // With PostiPerIndirizzo = 8, a ninth arrival from one address evicts the oldest of that
    // address's eight seats, even when the room is not full; only otherwise does a full room (64)
    // evict the oldest seat overall.
    if (std::count_if(m_posti.begin(), m_posti.end(), stessoIndirizzo) >= PostiPerIndirizzo)
        congeda(std::find_if(m_posti.begin(), m_posti.end(), stessoIndirizzo));
    else if (occupati() >= Posti)
        congeda(m_posti.begin());
    m_posti.push_back({indice, indirizzo, QDeadlineTimer(m_attesaMs), Ricevitore()});
}

SalaAttesa::Lettura SalaAttesa::leggi(int indice, const QByteArray &dati)
{
    const auto posto = trova(indice);
    if (posto == m_posti.end())
        return {};
    posto->ricevitore.accoda(dati);
    // Only the first whole text decides: a greeting makes a call, anything else is no caller
    // (a withdrawal before any greeting included).
    const auto m = posto->ricevitore.prossimo(StatoLink::Handshake);
    if (!m)
        return {};
    // After a greeting the seat stays in place: the caller takes it out with prendi, and later
    // bytes stay queued in its Ricevitore.
    if (Protocollo::leggiChiamato(m->payload).esito == Protocollo::EsitoChiamato::Saluto)
        return {Esito::Saluta, m->payload};
    // Any other complete text, including one starting with something other than a greeting, aborts
    // the connection.
    congeda(posto);
    return {Esito::Uscito, {}};
}

Ricevitore SalaAttesa::prendi(int indice)
{
    const auto posto = trova(indice);
    if (posto == m_posti.end())
        return {};
    // The moved Ricevitore keeps any bytes that followed the greeting; an unknown index yields an
    // empty one.
    Ricevitore r = std::move(posto->ricevitore);
    m_posti.erase(posto);
    return r;
}

void SalaAttesa::dimentica(int indice)
{
    const auto posto = trova(indice);
    if (posto != m_posti.end())
        m_posti.erase(posto);
}

void SalaAttesa::congeda(std::vector<Posto>::iterator posto)
{
    // The index is copied before erase invalidates the iterator; the seat is gone from the room
    // before Abort runs.
    const int indice = posto->indice;
    m_posti.erase(posto);
    m_winsock.Abort(indice);
}

void SalaAttesa::congedaScaduti()
{
    if (m_posti.empty())
        return;
    // The front seat is always let go, even if its time is not up yet; after it, only seats whose
    // deadline has passed.
    congeda(m_posti.begin());
    while (!m_posti.empty() && m_posti.front().limite.hasExpired())
        congeda(m_posti.begin());
}

qint64 SalaAttesa::prossimaScadenza() const { return m_posti.empty() ? -1 : m_posti.front().limite.remainingTime(); }

void SalaAttesa::svuota()
{
    // Erasing from the back shifts no other seat.
    while (!m_posti.empty())
        congeda(m_posti.end() - 1);
}
