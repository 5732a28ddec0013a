// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "net/Winsock.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// Wraps a QTcpServer (element 0) and QTcpSockets keyed by positive index, turning Qt signals into
// events posted through accoda so they are raised later from the event loop. Incoming connections
// wait in m_pendenti under increasing ids until Accept moves one into a loaded element; Connect
// creates an outgoing one, and collega wires either kind. segnalaDati coalesces readyRead into one
// queued DataArrival per element, and finito defers the close behind unread bytes. rilascia erases
// the element before smaltisci disposes of its socket, so queued lambdas, which look the element
// up again and compare sockets, find nothing.
Winsock::Winsock(quint16 portaAscolto, QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_portaAscolto(portaAscolto)
{
    connect(m_server, &QTcpServer::newConnection, this, &Winsock::nuoveRichieste);
}

Winsock::~Winsock()
{
    // No event of ours from sockets dying with us.
    for (auto &[indice, e] : m_elementi)
        if (e.sock)
            e.sock->disconnect(this);
    for (auto &[id, s] : m_pendenti)
        if (s)
            s->disconnect(this);
    m_server->disconnect(this);
}

Winsock::Elemento *Winsock::elemento(int indice)
{
    const auto it = m_elementi.find(indice);
    // The pointer stays valid only until the element is erased; queued lambdas therefore look the
    // index up again instead of holding it.
    return it == m_elementi.end() ? nullptr : &it->second;
}

const Winsock::Elemento *Winsock::elemento(int indice) const
{
    const auto it = m_elementi.find(indice);
    return it == m_elementi.end() ? nullptr : &it->second;
}

void Winsock::accoda(std::function<void()> evento)
{
    // The functor is posted to this object's event loop and runs later, after the events posted
    // before it.
    QMetaObject::invokeMethod(this, std::move(evento), Qt::QueuedConnection);
}

// ---- Elements and properties ----------------------------------------------------------------

void Winsock::Load(int indice)
{
    // Index 0 and negative indices are rejected, and an existing element is not reset.
    if (indice <= 0 || esiste(indice))
        return;
    m_elementi.emplace(indice, Elemento{});
}

bool Winsock::esiste(int indice) const { return indice == 0 || elemento(indice) != nullptr; }

quint16 Winsock::LocalPort(int indice) const
{
    // While listening the bound port is returned, so a Listen on port 0 reads back the port the
    // system chose.
    if (indice == 0)
        return m_server->isListening() ? m_server->serverPort() : m_portaAscolto;
    const Elemento *e = elemento(indice);
    if (!e)
        return 0;
    // localPort is zero until the socket is bound; before that the configured portaLocale is
    // reported.
    if (e->sock && e->sock->state() != QAbstractSocket::UnconnectedState && e->sock->localPort())
        return e->sock->localPort();
    return e->portaLocale;
}

void Winsock::setLocalPort(int indice, quint16 porta)
{
    // For element 0 this only affects the next Listen.
    if (indice == 0)
        m_portaAscolto = porta;
    else if (Elemento *e = elemento(indice))
        e->portaLocale = porta;
}

QString Winsock::RemoteHost(int indice) const
{
    const Elemento *e = elemento(indice);
    return e ? e->hostRemoto : QString();
}

void Winsock::setRemoteHost(int indice, const QString &host)
{
    if (Elemento *e = elemento(indice))
        e->hostRemoto = host;
}

quint16 Winsock::RemotePort(int indice) const
{
    const Elemento *e = elemento(indice);
    if (!e)
        return 0;
    if (e->sock && e->sock->state() == QAbstractSocket::ConnectedState)
        return e->sock->peerPort();
    return e->portaRemota;
}

void Winsock::setRemotePort(int indice, quint16 porta)
{
    if (Elemento *e = elemento(indice))
        e->portaRemota = porta;
}

Winsock::Stato Winsock::State(int indice) const
{
    if (indice == 0)
        return m_server->isListening() ? Stato::InAscolto : Stato::Chiuso;
    const Elemento *e = elemento(indice);
    if (!e || !e->sock)
        return Stato::Chiuso;
    switch (e->sock->state()) {
    case QAbstractSocket::UnconnectedState: return Stato::Chiuso;
    case QAbstractSocket::HostLookupState: return Stato::Risoluzione;
    case QAbstractSocket::ConnectingState: return Stato::InConnessione;
    case QAbstractSocket::ConnectedState: return Stato::Connesso;
    case QAbstractSocket::BoundState: return Stato::Aperto;
    case QAbstractSocket::ListeningState: return Stato::InAscolto;
    case QAbstractSocket::ClosingState: return Stato::InChiusura;
    }
    return Stato::Chiuso;
}

QString Winsock::LocalIP() const
{
    const auto interfacce = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfacce) {
        const auto f = i.flags();
        if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning)
            || f.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &a : i.addressEntries()) {
            const QHostAddress ip = a.ip();
            // The first IPv4 address of the first interface that is up, running and not loopback,
            // in the order allInterfaces returns them.
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return ip.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

// ---- Listening and incoming requests --------------------------------------------------------

bool Winsock::Listen(int indice)
{
    if (indice != 0)
        return false;
    if (m_server->isListening())
        return true;
    // QHostAddress::Any accepts both IPv4 and IPv6 callers.
    const bool riuscito = m_server->listen(QHostAddress::Any, m_portaAscolto);
    m_erroreAscolto = riuscito ? QAbstractSocket::UnknownSocketError : m_server->serverError();
    return riuscito;
}

void Winsock::nuoveRichieste()
{
    while (m_server->hasPendingConnections()) {
        // A null socket ends the drain.
        QTcpSocket *s = m_server->nextPendingConnection();
        if (!s)
            break;
        s->setParent(this);
        // Bytes beyond this limit are left unread by Qt, so TCP flow control slows the peer.
        s->setReadBufferSize(LimiteLettura);
        const quint64 id = m_prossimaRichiesta++;
        m_pendenti.emplace(id, s);
        // A peer that gives up before Accept frees its request.
        connect(s, &QAbstractSocket::disconnected, this, [this, id] { scartaRichiesta(id); });
        // Ids only grow and the map is ordered, so begin() is the oldest: with 64 pending, the
        // 65th arrival drops request 1.
        while (m_pendenti.size() > static_cast<size_t>(MaxRichiestePendenti))
            scartaRichiesta(m_pendenti.begin()->first);
        accoda([this, id] {
            // The request may have been refused, dropped or lost before this queued event runs;
            // then nothing is raised.
            if (m_pendenti.count(id))
                emit ConnectionRequest(0, id);
        });
    }
}

void Winsock::scartaRichiesta(quint64 id)
{
    const auto it = m_pendenti.find(id);
    if (it == m_pendenti.end())
        return;
    QTcpSocket *s = it->second;
    m_pendenti.erase(it);
    if (s)
        smaltisci(s, false);
}

void Winsock::RifiutaRichiesta(quint64 idRichiesta) { scartaRichiesta(idRichiesta); }

bool Winsock::richiestaPendente(quint64 idRichiesta) const
{
    const auto it = m_pendenti.find(idRichiesta);
    return it != m_pendenti.end() && it->second && it->second->state() == QAbstractSocket::ConnectedState;
}

void Winsock::Accept(int indice, quint64 idRichiesta)
{
    Elemento *e = indice > 0 ? elemento(indice) : nullptr;
    // The element must be loaded and have no socket yet.
    if (!e || e->sock)
        return;
    const auto it = m_pendenti.find(idRichiesta);
    QTcpSocket *s = it == m_pendenti.end() ? nullptr : it->second.data();
    // The request leaves the pending map whether or not it can be taken over.
    if (it != m_pendenti.end())
        m_pendenti.erase(it);
    if (!s || s->state() != QAbstractSocket::ConnectedState) {
        if (s)
            smaltisci(s, false);
        m_elementi.erase(indice); // nothing to take over: the element is finished
        return;
    }
    // Drops the request-phase connections, so that only the ones collega makes reach this object.
    s->disconnect(this);
    // An IPv4 caller reaching the dual-stack listener reads as plain IPv4.
    bool ipv4 = false;
    // An IPv4-mapped IPv6 peer address converts and is stored in dotted IPv4 form; a true IPv6
    // peer keeps its IPv6 text.
    const quint32 v4 = s->peerAddress().toIPv4Address(&ipv4);
    e->hostRemoto = ipv4 ? QHostAddress(v4).toString() : s->peerAddress().toString();
    e->portaRemota = s->peerPort();
    // Marks the element so that its end raises CloseEvent.
    e->connesso = true;
    collega(indice, s);
    // readyRead for these bytes may already have fired before the element existed, so they are
    // announced here.
    if (s->bytesAvailable() > 0) // arrived before Accept
        segnalaDati(indice, s);
}

// ---- Connections ------------------------------------------------------------------------------

void Winsock::collega(int indice, QTcpSocket *s)
{
    // Callers have already checked that the element exists.
    elemento(indice)->sock = s;
    connect(s, &QAbstractSocket::connected, this, [this, indice, s] {
        Elemento *e = elemento(indice);
        if (!e || e->sock != s)
            return;
        // connesso is set at once; the event itself is queued and dropped if the element has been
        // released or given another socket before it runs.
        e->connesso = true;
        QPointer<QTcpSocket> p(s);
        accoda([this, indice, p] {
            const Elemento *ora = elemento(indice);
            if (p && ora && ora->sock == p)
                emit ConnectEvent(indice);
        });
    });
    connect(s, &QIODevice::readyRead, this, [this, indice, s] { segnalaDati(indice, s); });
    connect(s, &QAbstractSocket::disconnected, this, [this, indice, s] { finito(indice, s); });
    connect(s, &QAbstractSocket::errorOccurred, this, [this, indice, s] {
        // Only an error that leaves the socket unconnected ends it: a refused Connect reaches
        // finito with connesso still false, so the element is released with no CloseEvent.
        if (s->state() == QAbstractSocket::UnconnectedState)
            finito(indice, s);
    });
}

void Winsock::segnalaDati(int indice, QTcpSocket *s)
{
    Elemento *e = elemento(indice);
    if (!e || e->sock != s || e->datiSegnalati)
        return;
    // Any readyRead after this, until the queued event runs, adds nothing: one DataArrival per
    // pass, carrying the count at delivery time.
    e->datiSegnalati = true;
    QPointer<QTcpSocket> p(s);
    accoda([this, indice, p] {
        Elemento *ora = elemento(indice);
        if (!p || !ora || ora->sock != p)
            return;
        // Cleared before emitting, so a handler that leaves bytes unread can queue the next block
        // through GetData.
        ora->datiSegnalati = false;
        const qint64 n = p->bytesAvailable();
        if (n > 0)
            emit DataArrival(indice, n);
    });
}

void Winsock::finito(int indice, QTcpSocket *s)
{
    // Queued behind any DataArrival still to be raised, so the last bytes are read first.
    QPointer<QTcpSocket> p(s);
    accoda([this, indice, p] { fineDopoDati(indice, p, -1); });
}

void Winsock::fineDopoDati(int indice, QPointer<QTcpSocket> p, qint64 restoPrima)
{
    Elemento *e = elemento(indice);
    if (!p || !e || e->sock != p)
        return;
    // Bytes still unread wait for their DataArrival blocks; the close follows them. Whoever
    // stopped reading does not keep the element alive.
    const qint64 resto = p->bytesAvailable();
    // With 100 KB unread at close: the first pass (restoPrima -1) signals data and requeues with
    // 102400; a handler that read 64 KB leaves 36864, which differs, so it repeats; once 0 remain
    // the element is released. If nothing was read between passes, the count is unchanged and the
    // element is released with the bytes unread.
    if (resto > 0 && resto != restoPrima) {
        segnalaDati(indice, p);
        accoda([this, indice, p, resto] { fineDopoDati(indice, p, resto); });
        return;
    }
    // Read before rilascia erases the element.
    const bool avvisa = e->connesso;
    rilascia(indice, false);
    if (avvisa)
        emit CloseEvent(indice);
}

void Winsock::Connect(int indice)
{
    Elemento *e = indice > 0 ? elemento(indice) : nullptr;
    if (!e || e->sock)
        return;
    auto *s = new QTcpSocket(this);
    s->setReadBufferSize(LimiteLettura);
    collega(indice, s);
    // Binds only when a local port was set, and only on IPv4.
    if (e->portaLocale != 0)
        s->bind(QHostAddress(QHostAddress::AnyIPv4), e->portaLocale);
    // Asynchronous: success arrives through connected, failure through errorOccurred.
    s->connectToHost(e->hostRemoto, e->portaRemota);
}

void Winsock::SendData(int indice, const QByteArray &dati)
{
    Elemento *e = elemento(indice);
    if (e && e->sock && e->sock->state() == QAbstractSocket::ConnectedState)
        e->sock->write(dati);
}

QByteArray Winsock::GetData(int indice)
{
    Elemento *e = elemento(indice);
    if (!e || !e->sock)
        return {};
    // With 150 KB waiting, 64 KB are returned here and the rest comes with later DataArrival
    // events, one block per pass.
    const QByteArray dati = e->sock->read(BloccoLettura);
    // Qt says readyRead again only for new bytes: the rest is announced here.
    if (e->sock->bytesAvailable() > 0)
        segnalaDati(indice, e->sock);
    return dati;
}

qint64 Winsock::InUscita(int indice) const
{
    const Elemento *e = elemento(indice);
    return e && e->sock ? e->sock->bytesToWrite() : 0;
}

void Winsock::Close(int indice)
{
    if (indice == 0) {
        m_server->close();
        // Only pending requests are dropped; elements already accepted keep their connections.
        while (!m_pendenti.empty())
            scartaRichiesta(m_pendenti.begin()->first);
        return;
    }
    rilascia(indice, true);
}

void Winsock::Abort(int indice)
{
    if (indice == 0)
        Close(0);
    else
        rilascia(indice, false);
}

void Winsock::rilascia(int indice, bool conFlush)
{
    const auto it = m_elementi.find(indice);
    if (it == m_elementi.end())
        return;
    // Copied before erase destroys the element.
    QPointer<QTcpSocket> s = it->second.sock;
    m_elementi.erase(it);
    if (s)
        smaltisci(s, conFlush);
}

void Winsock::smaltisci(QTcpSocket *s, bool conFlush)
{
    s->disconnect(this); // none of its signals reaches us any more
    if (conFlush && s->state() == QAbstractSocket::ConnectedState) {
        // disconnectFromHost lets Qt send the bytes already written, then closes; the socket
        // goes once it is disconnected, or after AttesaChiusuraMs if the bytes cannot leave.
        connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
        // The timer is tied to s, so it does not fire once the socket has already been deleted.
        QTimer::singleShot(AttesaChiusuraMs, s, [s] {
            s->abort();
            s->deleteLater();
        });
        s->disconnectFromHost();
        // If the socket is already unconnected after the call, it is scheduled for deletion here
        // too.
        if (s->state() == QAbstractSocket::UnconnectedState)
            s->deleteLater();
        return;
    }
    // Unsent bytes are dropped.
    s->abort();
    s->deleteLater();
}
