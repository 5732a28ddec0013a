// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <map>

class QTcpServer;
class QTcpSocket;

// The TCP socket component: an array of elements driven by index. Element 0 is the
// listener (QTcpServer) and exists from the start; elements >= 1 are connections (QTcpSocket),
// created by Load. Operations on a missing element are no-ops (State 0, empty results).
//
// Events are queued and raised from the event loop, in the order they happened, on the thread
// of this object; a handler may run a nested event loop and still get the later events (Qt does
// not re-emit readyRead from inside its own readyRead handler, this component does).
//
// The events carry an "Event" suffix where a method of the same name would clash in C++:
// Connect -> ConnectEvent, Close -> CloseEvent.
//
// Releasing: an element whose connection is over (closed by us, closed or lost by the peer, a
// failed or aborted connect) is released at once: its socket is handed to deleteLater (after a
// Close, once Qt has flushed the bytes already written) and the element disappears, so it reads
// as State 0, esiste() is false and every later call on it is a no-op (a later Load of the same
// index creates it anew, and nothing of the old connection reaches it). Memory stays bounded: no
// dead socket or element record is kept.
class Winsock : public QObject {
    Q_OBJECT
public:
    // State values (the program tests only 0, 2 and 7).
    enum class Stato {
        Chiuso = 0,        // closed, released or never opened
        Aperto = 1,        // bound, not connected
        InAscolto = 2,     // element 0 listening
        Risoluzione = 4,   // resolving the remote host name
        InConnessione = 6, // connecting
        Connesso = 7,      // connected
        InChiusura = 8,    // closing
    };
    Q_ENUM(Stato)

    // Incoming connections held until the program takes them (one pass of the event loop);
    // beyond this the oldest is dropped.
    static constexpr int MaxRichiestePendenti = 64;
    // Unread bytes a connection buffers before TCP flow control holds the peer back.
    static constexpr qint64 LimiteLettura = 1024 * 1024;
    // GetData hands over at most this much; what is left comes with the next DataArrival, one
    // block per pass of the event loop, so a flood never holds the window for long. A peer's
    // close is raised only after the bytes before it.
    static constexpr qint64 BloccoLettura = 64 * 1024;
    // A connection closed with unsent bytes is aborted if they have not left in this time.
    static constexpr int AttesaChiusuraMs = 30000;

    // portaAscolto: element 0's initial LocalPort (911 in the program; 0 = any free port).
    explicit Winsock(quint16 portaAscolto = 911, QObject *parent = nullptr);
    ~Winsock() override;

    // Creates element indice (> 0) with local port 0; no-op if it exists.
    void Load(int indice);
    bool esiste(int indice) const;
    // Number of live connection elements (without element 0); for tests and diagnostics.
    int elementi() const { return static_cast<int>(m_elementi.size()); }

    // ---- Properties ----
    // Element 0: the port set, or the port actually bound while listening (so Listen on port 0
    // reads back the ephemeral port). A connection: its bound local port once connected.
    quint16 LocalPort(int indice) const;
    void setLocalPort(int indice, quint16 porta);
    // As set; for an accepted connection, the peer's address.
    QString RemoteHost(int indice) const;
    void setRemoteHost(int indice, const QString &host);
    quint16 RemotePort(int indice) const;
    void setRemotePort(int indice, quint16 porta);
    Stato State(int indice) const;
    // The machine's first non-loopback IPv4 address, "127.0.0.1" when there is none.
    QString LocalIP() const;

    // ---- Methods ----
    // Element 0 listens on its LocalPort on every address, IPv4 and IPv6. Already listening: nothing
    // happens, true. A port that cannot be bound: false and State stays 0. Other elements: false.
    bool Listen(int indice);
    // Why the last Listen failed; UnknownSocketError after a success.
    QAbstractSocket::SocketError erroreAscolto() const { return m_erroreAscolto; }
    // Element indice (loaded, not yet used) takes over the pending request. An unknown request
    // releases the element.
    void Accept(int indice, quint64 idRichiesta);
    // Turns a pending request away (its connection is closed). Unknown ids: no-op.
    void RifiutaRichiesta(quint64 idRichiesta);
    // Whether a request still waits for Accept, its caller still connected.
    bool richiestaPendente(quint64 idRichiesta) const;
    // Connects element indice to RemoteHost:RemotePort; success raises ConnectEvent. Failure is
    // silent (the element is released). No-op unless the element is loaded and closed.
    void Connect(int indice);
    // Queues bytes on a connected element; dropped otherwise.
    void SendData(int indice, const QByteArray &dati);
    // What was received on the element and not yet taken, up to BloccoLettura bytes.
    QByteArray GetData(int indice);
    // Bytes queued by SendData on the element that have not left yet.
    qint64 InUscita(int indice) const;
    // Element 0: stops listening and drops the pending requests. A connection: the bytes
    // already written are flushed, then the connection ends; the element is released at once.
    void Close(int indice);
    // Ends a pending connect (or any connection) at once, unsent bytes dropped; nothing is
    // raised for it afterwards.
    void Abort(int indice);

signals:
    void ConnectionRequest(int indice, quint64 idRichiesta);
    void ConnectEvent(int indice);
    void DataArrival(int indice, qint64 byte);
    void CloseEvent(int indice); // the peer closed (or the connection was lost)

private:
    struct Elemento {
        QPointer<QTcpSocket> sock;
        quint16 portaLocale = 0;
        QString hostRemoto;
        quint16 portaRemota = 0;
        bool connesso = false;      // has been connected (its end raises CloseEvent)
        bool datiSegnalati = false; // a DataArrival is queued and not yet raised
    };

    Elemento *elemento(int indice);
    const Elemento *elemento(int indice) const;
    void collega(int indice, QTcpSocket *sock);
    void nuoveRichieste();
    void scartaRichiesta(quint64 id);
    void segnalaDati(int indice, QTcpSocket *sock);
    void finito(int indice, QTcpSocket *sock);
    void fineDopoDati(int indice, QPointer<QTcpSocket> sock, qint64 restoPrima);
    void rilascia(int indice, bool conFlush);
    void accoda(std::function<void()> evento);
    void smaltisci(QTcpSocket *sock, bool conFlush);

    QTcpServer *m_server;
    quint16 m_portaAscolto;
    std::map<int, Elemento> m_elementi;
    std::map<quint64, QPointer<QTcpSocket>> m_pendenti; // by request id, oldest first
    quint64 m_prossimaRichiesta = 1;
    QAbstractSocket::SocketError m_erroreAscolto = QAbstractSocket::UnknownSocketError;
};
