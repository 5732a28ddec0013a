// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "net/Collegamento.h"

#include "core/StatoCondiviso.h"
#include "net/Protocollo.h"
#include "net/Ricevitore.h"
#include "net/SalaAttesa.h"
#include "net/Winsock.h"

// Element 0 listening, and the calls that come in on it: the waiting room, the greeting, the ring
// and the user's answer.

// ---- Waiting for calls ------------------------------------------------------------------------

void Collegamento::ascolta(bool avvisa)
{
    m_vuoleAscolto = true;
    const bool riuscito = m_winsock.Listen(0);
    annunciaAscolto();
    if (riuscito) {
        m_riprovaAscolto.stop();
        return;
    }
    // The setting stays as the user chose it, and the port is tried again until it frees.
    if (!m_riprovaAscolto.isActive())
        m_riprovaAscolto.start();
    if (!avvisa)
        return;
    MotivoAscolto motivo = MotivoAscolto::Altro;
    if (m_winsock.erroreAscolto() == QAbstractSocket::AddressInUseError)
        motivo = MotivoAscolto::PortaOccupata;
    else if (m_winsock.erroreAscolto() == QAbstractSocket::SocketAccessError)
        motivo = MotivoAscolto::Negato;
    emit ascoltoFallito(motivo, m_winsock.LocalPort(0));
}

void Collegamento::riprovaAscolto()
{
    if (!m_vuoleAscolto || !m_stato.Ascolta) {
        m_riprovaAscolto.stop();
        return;
    }
    if (m_winsock.State(0) != Winsock::Stato::InAscolto)
        ascolta(false);
}

void Collegamento::armaAllAvvio()
{
    m_winsock.setLocalPort(0, m_portaAscolto);
    ascolta(true);
}

void Collegamento::attendiChiamate(bool on)
{
    if (m_stato.Stato == StatoLink::Inattivo || !m_sala->vuota()) {
        svuotaSala();
        chiudiAscolto();
    }
    if (on)
        ascolta(true);
}

void Collegamento::chiudiAscolto()
{
    m_vuoleAscolto = false;
    m_riprovaAscolto.stop();
    if (m_winsock.State(0) != Winsock::Stato::Chiuso)
        m_winsock.Close(0);
    annunciaAscolto();
}

void Collegamento::annunciaAscolto()
{
    const bool ora = m_winsock.State(0) == Winsock::Stato::InAscolto;
    if (ora == m_inAscolto)
        return;
    m_inAscolto = ora;
    emit ascoltoCambiato(ora, ora ? m_winsock.LocalPort(0) : quint16(0));
}

void Collegamento::riarmaSeChiuso()
{
    if (m_stato.Ascolta && m_winsock.State(0) == Winsock::Stato::Chiuso)
        ascolta(true);
}

void Collegamento::riarmaSeNonInAscolto()
{
    if (m_stato.Ascolta && m_winsock.State(0) != Winsock::Stato::InAscolto)
        ascolta(true);
}

// ---- Incoming calls ------------------------------------------------------------------------------

void Collegamento::richiesta(int indice, quint64 id)
{
    if (indice != 0)
        return;
    // A call or a game is already on: a further caller would take the link over from the
    // player, so it is turned away. Until someone greets, everyone who connects is heard.
    const int nuovo = m_stato.Stato == StatoLink::Inattivo || !m_sala->vuota() ? numeroLibero() : -1;
    if (nuovo < 0) {
        m_winsock.RifiutaRichiesta(id);
        return;
    }
    m_winsock.Load(nuovo);
    m_winsock.Accept(nuovo, id);
    if (!m_winsock.esiste(nuovo))
        return; // the caller had already gone
    m_sala->entra(nuovo, m_winsock.RemoteHost(nuovo));
    m_stato.Chiamante = false;
    m_stato.Stato = StatoLink::Handshake;
    m_handshake = Handshake::AttesaSaluto;
    attesaCambiata();
}

void Collegamento::attesaCambiata()
{
    // The room's clock follows its longest waiting seat; an empty room leaves the link idle.
    if (m_sala->vuota()) {
        if (m_stato.Stato == StatoLink::Handshake && m_handshake == Handshake::AttesaSaluto && !m_stato.Chiamante)
            inattivo();
        return;
    }
    m_attesaSaluto.start(static_cast<int>(qMax<qint64>(0, m_sala->prossimaScadenza())));
}

void Collegamento::dallaSala(int indice, const QByteArray &dati)
{
    const SalaAttesa::Lettura lettura = m_sala->leggi(indice, dati);
    if (lettura.esito == SalaAttesa::Esito::Attende)
        return;
    if (lettura.esito == SalaAttesa::Esito::Uscito) {
        attesaCambiata();
        return;
    }
    // The first to greet is the call; whoever else is waiting has lost the race.
    *m_ricevitore = m_sala->prendi(indice);
    m_sala->svuota();
    m_attesaSaluto.stop();
    m_stato.IndiceSock = static_cast<qint16>(indice);
    m_handshake = Handshake::AttesaSaluto;
    handshakeChiamato(lettura.saluto);
    ElaboraMessaggio(); // what came after the greeting
}

void Collegamento::svuotaSala()
{
    m_sala->svuota();
    attesaCambiata();
}

void Collegamento::scadenzaSaluto()
{
    if (!m_sala->vuota()) {
        m_sala->congedaScaduti();
        attesaCambiata();
        return;
    }
    if (m_stato.Stato != StatoLink::Handshake || m_stato.Chiamante || m_handshake != Handshake::Ritirato)
        return;
    chiudiCorrente();
    inattivo();
}

void Collegamento::scadenzaSquillo()
{
    if (m_stato.Stato != StatoLink::Handshake || m_stato.Chiamante || m_handshake != Handshake::Salutato)
        return;
    // As if the caller had withdrawn: the incoming-call dialog closes, the line is free again.
    emit chiamataRitirata();
    chiudiCorrente();
    inattivo();
    riarmaSeNonInAscolto();
}

bool Collegamento::accetta()
{
    if (!correnteConnesso()) {
        inattivo();
        return false;
    }
    m_stato.Stato = StatoLink::Gioco;
    m_attesaSaluto.stop();
    m_limiteSquillo.stop();
    chiudiAscolto();
    invia(Protocollo::accetta(m_stato.Nomignolo));
    emit partitaIniziata();
    // The caller may already have sent its first move while the user was deciding.
    QTimer::singleShot(0, this, &Collegamento::ElaboraMessaggio);
    return true;
}

void Collegamento::rifiuta()
{
    if (correnteConnesso()) {
        invia(Protocollo::rifiuta());
        m_winsock.Close(m_stato.IndiceSock);
    }
    inattivo();
}
