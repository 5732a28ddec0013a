// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "net/Collegamento.h"

#include "core/StatoCondiviso.h"
#include "net/Protocollo.h"
#include "net/Ricevitore.h"
#include "net/SalaAttesa.h"
#include "net/Winsock.h"

// What the peer sends: read, reassembled into messages and acted on one at a time.

void Collegamento::arrivo(int indice)
{
    const QByteArray dati = m_winsock.GetData(indice);
    if (m_sala->presente(indice)) {
        dallaSala(indice, dati);
        return;
    }
    // Only the current link speaks to the game.
    if (indice != m_stato.IndiceSock)
        return;
    ricevi(dati);
}

void Collegamento::ricevi(const QByteArray &dati)
{
    m_ricevitore->accoda(dati);
    ElaboraMessaggio();
}

// The receive loop: every whole message in the buffer, first to last, each followed by the
// continue check, so a continue and the first move of the next round in one read start the
// round before the move.
void Collegamento::ElaboraMessaggio()
{
    const int indice = m_stato.IndiceSock;
    // One message at a time: a handshake answer may change the state for what follows it.
    while (indice == m_stato.IndiceSock) {
        const auto m = m_ricevitore->prossimo(m_stato.Stato);
        if (!m)
            break;
        if (m->handshake) {
            if (m_stato.Chiamante)
                handshakeChiamante(m->payload);
            else
                handshakeChiamato(m->payload);
        } else {
            messaggio(m->testa, m->payload);
            emit messaggioFinito();
        }
    }
}

void Collegamento::handshakeChiamato(const QByteArray &testo)
{
    // A caller greets once and may then withdraw once; what it says beyond that is ignored, so
    // a burst of greetings rings once.
    if (m_handshake == Handshake::Ritirato)
        return;
    const Protocollo::LetturaChiamato lettura = Protocollo::leggiChiamato(testo);
    if (m_handshake == Handshake::Salutato && lettura.esito != Protocollo::EsitoChiamato::Ritiro)
        return;
    switch (lettura.esito) {
    case Protocollo::EsitoChiamato::NessunSaluto:
        m_attesaSaluto.stop();
        chiudiCorrente();
        inattivo();
        return;
    case Protocollo::EsitoChiamato::Ritiro:
        // A caller that withdrew hangs up at once; one that stays is dropped like a silent one.
        m_limiteSquillo.stop();
        m_attesaSaluto.start(AttesaSalutoMs);
        m_handshake = Handshake::Ritirato;
        m_stato.NomeAvv = lettura.nome;
        emit chiamataRitirata();
        return;
    case Protocollo::EsitoChiamato::Saluto:
        m_attesaSaluto.stop();
        m_handshake = Handshake::Salutato;
        m_stato.NomeAvv = lettura.nome;
        emit chiamataRitirata();
        if (m_stato.AutRisp) {
            accetta();
        } else {
            m_limiteSquillo.start();
            emit chiamataInArrivo();
        }
        return;
    }
}

void Collegamento::handshakeChiamante(const QByteArray &testo)
{
    // A callee answers once.
    if (m_handshake == Handshake::Risposto)
        return;
    const Protocollo::LetturaChiamante lettura = Protocollo::leggiChiamante(testo);
    if (lettura.esito == Protocollo::EsitoChiamante::Rifiuto) {
        m_handshake = Handshake::Risposto;
        emit rifiutato();
        return;
    }
    m_stato.NomeAvv = lettura.nome;
    m_stato.Stato = StatoLink::Gioco;
    emit partitaIniziata();
}

void Collegamento::messaggio(const QByteArray &testa, const QByteArray &payload)
{
    if (testa == "bal") {
        emit mossaRicevuta(Protocollo::leggiBal(payload));
    } else if (testa == "win") {
        const Protocollo::LetturaWin w = Protocollo::leggiWin(payload);
        if (w.completo)
            emit vittoriaRicevuta(w.cella, w.linea, w.secondi);
    } else if (testa == "par") {
        emit pareggioRicevuto(Protocollo::leggiPar(payload));
    } else if (testa == "cnt") {
        emit continuaRicevuto();
    } else if (testa == "txt") {
        emit chat(Protocollo::testo(payload));
    } else if (testa == "inf") {
        if (m_stato.Stato == StatoLink::Gioco && m_winsock.InUscita(m_stato.IndiceSock) < LimiteRisposte)
            invia(Protocollo::ina(m_stato.Nome, m_stato.Eta, m_stato.Email, m_stato.Descrizione));
    } else if (testa == "ina") {
        const Protocollo::LetturaIna ina = Protocollo::leggiIna(payload);
        emit infoAvversario({ina.nome, ina.eta, ina.email, ina.descrizione});
    }
}
