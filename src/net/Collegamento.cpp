// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "net/Collegamento.h"

#include "core/StatoCondiviso.h"
#include "net/Protocollo.h"
#include "net/Ricevitore.h"
#include "net/SalaAttesa.h"
#include "net/Winsock.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

#include <utility>

Collegamento::Collegamento(StatoCondiviso &stato, Winsock &winsock, quint16 portaAscolto, quint16 portaRemota,
                           QObject *parent)
    : Avversario(parent)
    , m_stato(stato)
    , m_winsock(winsock)
    , m_portaAscolto(portaAscolto)
    , m_portaRemota(portaRemota)
    , m_ricevitore(std::make_unique<Ricevitore>())
    , m_sala(std::make_unique<SalaAttesa>(winsock, AttesaSalutoMs))
{
    // No socket exists before: the link is idle.
    m_stato.Stato = StatoLink::Inattivo;
    m_stato.IndiceSock = 0;
    connect(&m_winsock, &Winsock::ConnectionRequest, this, &Collegamento::richiesta);
    connect(&m_winsock, &Winsock::ConnectEvent, this, &Collegamento::connesso);
    connect(&m_winsock, &Winsock::DataArrival, this, &Collegamento::arrivo);
    connect(&m_winsock, &Winsock::CloseEvent, this, &Collegamento::chiuso);
    m_attesaSaluto.setObjectName(QStringLiteral("attesaSaluto"));
    m_limiteSquillo.setObjectName(QStringLiteral("limiteSquillo"));
    m_riprovaAscolto.setObjectName(QStringLiteral("riprovaAscolto"));
    m_attesaSaluto.setSingleShot(true);
    m_attesaSaluto.setTimerType(Qt::PreciseTimer); // it ends whoever waits longest, never early
    connect(&m_attesaSaluto, &QTimer::timeout, this, &Collegamento::scadenzaSaluto);
    m_limiteSquillo.setSingleShot(true);
    m_limiteSquillo.setInterval(LimiteSquilloMs);
    connect(&m_limiteSquillo, &QTimer::timeout, this, &Collegamento::scadenzaSquillo);
    m_riprovaAscolto.setInterval(RiprovaAscoltoMs);
    connect(&m_riprovaAscolto, &QTimer::timeout, this, &Collegamento::riprovaAscolto);
}

Collegamento::~Collegamento() = default;

// ---- Elements and the state of the link ---------------------------------------------------------

int Collegamento::numeroLibero() const
{
    // A new element for each connection. Element numbers are 16-bit: past the last one the
    // numbers of elements that are gone come round again, so calls never run out of them.
    int n = m_stato.IndiceSock;
    for (int giri = 0; giri < UltimoElemento; ++giri) {
        n = n >= UltimoElemento ? 1 : n + 1;
        if (!m_winsock.esiste(n))
            return n;
    }
    return -1;
}

void Collegamento::inattivo()
{
    m_stato.Stato = StatoLink::Inattivo;
    m_attesaSaluto.stop();
    m_limiteSquillo.stop();
}

void Collegamento::chiudiCorrente()
{
    if (m_winsock.State(m_stato.IndiceSock) != Winsock::Stato::Chiuso)
        m_winsock.Close(m_stato.IndiceSock);
}

bool Collegamento::correnteConnesso() const
{
    return m_stato.IndiceSock > 0 && m_winsock.State(m_stato.IndiceSock) == Winsock::Stato::Connesso;
}

void Collegamento::invia(const QByteArray &messaggio) { m_winsock.SendData(m_stato.IndiceSock, messaggio); }

// ---- Outgoing calls ------------------------------------------------------------------------------

bool Collegamento::chiama(const QString &indirizzo)
{
    chiudiAscolto();
    svuotaSala();
    m_stato.Stato = StatoLink::Inattivo;
    m_stato.Chiamante = true;
    const int nuovo = numeroLibero();
    if (nuovo < 0)
        return false;
    m_stato.IndiceSock = static_cast<qint16>(nuovo);
    m_winsock.Load(nuovo);
    m_winsock.setLocalPort(nuovo, 0);
    m_ricevitore->svuota();
    m_handshake = Handshake::AttesaSaluto;
    m_winsock.setRemotePort(nuovo, m_portaRemota);
    m_winsock.setRemoteHost(nuovo, indirizzo);
    m_winsock.Connect(nuovo);
    return true;
}

void Collegamento::connesso(int indice)
{
    // Only the attempt the call dialog is waiting for may start a handshake.
    if (indice != m_stato.IndiceSock || !m_stato.Chiamante) {
        m_winsock.Abort(indice);
        return;
    }
    m_winsock.SendData(indice, Protocollo::saluto(m_stato.Nomignolo));
    m_stato.Stato = StatoLink::Handshake;
}

void Collegamento::abbandonaChiamata()
{
    if (correnteConnesso()) {
        invia(Protocollo::ritiro());
        m_winsock.Close(m_stato.IndiceSock);
    } else if (m_stato.IndiceSock > 0) {
        // Still connecting: stop it, so it cannot start a handshake behind the user's back.
        m_winsock.Abort(m_stato.IndiceSock);
    }
    m_stato.Stato = StatoLink::Inattivo;
}

void Collegamento::chiamataConclusa()
{
    // Still true after an accept answer: this side placed the call that is now being played.
    if (m_stato.Stato == StatoLink::Inattivo)
        m_stato.Chiamante = false;
}

// ---- Ends ------------------------------------------------------------------------------------------

void Collegamento::chiuso(int indice)
{
    if (m_sala->presente(indice)) {
        m_sala->dimentica(indice);
        attesaCambiata();
        return;
    }
    // An old link that is no longer current ends quietly; the current game is not touched.
    if (indice != m_stato.IndiceSock) {
        m_winsock.Close(indice);
        return;
    }
    m_stato.Chiamante = false;
    if (m_stato.Stato == StatoLink::Inattivo)
        return;
    chiudiCorrente();
    if (m_stato.Stato == StatoLink::Gioco) {
        if (m_stato.AutRisp) {
            // Nobody may be there to dismiss the notice: the copy takes calls again at once,
            // and a call it accepts closes the notice.
            inattivo();
            if (m_stato.Ascolta)
                ascolta(false);
        } else {
            // The state stays "playing" until the notice is dismissed.
            m_notiziaInAttesa = true;
        }
        emit collegamentoChiuso();
        return;
    }
    inattivo();
}

void Collegamento::notiziaChiusa()
{
    if (!std::exchange(m_notiziaInAttesa, false))
        return;
    riarmaSeChiuso();
    inattivo();
}

void Collegamento::termina()
{
    m_notiziaInAttesa = false;
    svuotaSala();
    inattivo();
    chiudiCorrente();
}

void Collegamento::occupa()
{
    // Whatever link was current has ended; nothing of it may reach the game on this machine.
    termina();
    chiudiAscolto();
}

// ---- What goes to the peer ---------------------------------------------------------------------

void Collegamento::mossa(int cella) { invia(Protocollo::bal(cella)); }

void Collegamento::vittoria(int cella, const std::array<qint16, 4> &linea, int secondi)
{
    invia(Protocollo::win(cella, linea, secondi));
}

void Collegamento::pareggio(int secondi) { invia(Protocollo::par(secondi)); }

void Collegamento::continua() { invia(Protocollo::cnt()); }

void Collegamento::inviaChat(const QString &testo) { invia(Protocollo::txt(m_stato.Nomignolo, testo)); }

bool Collegamento::chiediScheda()
{
    if (m_stato.Stato != StatoLink::Gioco || !correnteConnesso())
        return false;
    invia(Protocollo::inf());
    return true;
}

QString Collegamento::indirizzoProprio() const { return m_winsock.LocalIP(); }

bool Collegamento::eQuestaMacchina(const QString &indirizzo)
{
    // These two as typed; other loopback addresses may lead to another copy on this machine.
    if (indirizzo == QLatin1String("127.0.0.1") || indirizzo == QLatin1String("localhost"))
        return true;
    QHostAddress ip;
    if (ip.setAddress(indirizzo.trimmed()))
        return !ip.isLoopback() && QNetworkInterface::allAddresses().contains(ip);
    // Only names that need no lookup: the dialog must not wait on a resolver.
    const QString nome = indirizzo.trimmed().toLower();
    const QString host = QHostInfo::localHostName().toLower();
    if (host.isEmpty() || nome.isEmpty())
        return false;
    for (const QString &proprio : {host, host + QStringLiteral(".local"), host + QStringLiteral(".localdomain")})
        if (nome == proprio || nome == proprio + QLatin1Char('.'))
            return true;
    return false;
}
