// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "avvio/Citofono.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
// sun_path holds 108 bytes with its terminator; some systems hold fewer.
constexpr qsizetype LimitePercorso = 100;

// One line from the socket once it has all come; empty until then.
QByteArray riga(QLocalSocket *socket)
{
    // Peeks at up to LimiteRiga bytes and, only if a newline is among them, reads through it with
    // the newline included: buffered "fatta\n" gives index 5 and a read of 6 bytes. Without a
    // newline nothing is consumed, so the next readyRead looks at all of it again.
    const qsizetype fine = socket->peek(Citofono::LimiteRiga).indexOf('\n');
    return fine < 0 ? QByteArray() : socket->read(fine + 1);
}
} // namespace

Citofono::Citofono(QObject *parent)
    : QObject(parent)
{
    // Both timers are single-shot: m_riprova knocks once more after RiprovaMs, and m_scadenza ends
    // the whole wait of a later launch after AttesaMs, however many knocks there were.
    m_riprova.setSingleShot(true);
    m_riprova.setInterval(RiprovaMs);
    m_scadenza.setSingleShot(true);
    m_scadenza.setInterval(AttesaMs);
    connect(&m_riprova, &QTimer::timeout, this, &Citofono::riprova);
    connect(&m_scadenza, &QTimer::timeout, this, &Citofono::scaduto);
}

Citofono::~Citofono() = default;

QString Citofono::nome(const QString &fileBlocco)
{
    // With a ".lock" suffix it is swapped, so "/x/zelto4.lock" gives "/x/zelto4.sock"; any other
    // name just gains ".sock".
    QString accanto = fileBlocco;
    if (accanto.endsWith(QLatin1String(".lock")))
        accanto.chop(5);
    accanto += QStringLiteral(".sock");
    accanto = QFileInfo(accanto).absoluteFilePath();
    if (QFile::encodeName(accanto).size() <= LimitePercorso)
        return accanto;
    // The path is too long for sun_path, so the first 16 hex digits of its SHA-256 name a socket
    // in the temporary folder; the same lock file always gives the same name.
    const QByteArray impronta = QCryptographicHash::hash(QFile::encodeName(accanto), QCryptographicHash::Sha256);
    return QDir::tempPath() + QStringLiteral("/zelto4-%1.sock").arg(QString::fromLatin1(impronta.toHex().left(16)));
}

// ---- The running copy ---------------------------------------------------------------------------

bool Citofono::apri(const QString &nome, Gestore gestore)
{
    m_gestore = std::move(gestore);
    m_server = new QLocalServer(this);
    // The socket is restricted to the user who created it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a dead copy would make listen fail.
    QLocalServer::removeServer(nome);
    if (!m_server->listen(nome))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &Citofono::inArrivo);
    return true;
}

void Citofono::inArrivo()
{
    // Drains every pending connection: one newConnection can stand for several.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Each accepted socket lowers m_inArrivo when it is destroyed, so at most MassimoInArrivo
        // are open at once; any more are dropped at once.
        if (m_inArrivo >= MassimoInArrivo) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_inArrivo;
        connect(socket, &QObject::destroyed, this, [this] { --m_inArrivo; });
        // Whatever is not read stays with the sender.
        socket->setReadBufferSize(LimiteRiga);
        // Parented to the socket, so it dies with it; a sender still connected after AttesaMs is
        // cut off, whether or not it answered.
        auto *scadenza = new QTimer(socket);
        scadenza->setObjectName(QStringLiteral("scadenza"));
        scadenza->setSingleShot(true);
        connect(scadenza, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        scadenza->start(AttesaMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { leggi(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data may already be buffered before readyRead is connected.
        leggi(socket);
    }
}

void Citofono::leggi(QLocalSocket *socket)
{
    const QByteArray testo = riga(socket);
    if (testo.isEmpty()) {
        // The buffer is capped at LimiteRiga, so once it is full without a newline the line can
        // never end.
        if (socket->bytesAvailable() >= LimiteRiga) {
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    // One line, one answer: anything after it stays unread.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const std::optional<RigaDiComando::Richiesta> richiesta = RigaDiComando::daCopiaNuova(testo);
    // A line that is not exactly one of the known ones, or no handler, is answered as
    // Irraggiungibile.
    const Consegna esito = richiesta && m_gestore ? m_gestore(*richiesta) : Consegna::Irraggiungibile;
    socket->write(RigaDiComando::risposta(esito));
    // Queued bytes are still written before the socket closes; the disconnected signal then
    // deletes it.
    socket->disconnectFromServer();
}

// ---- A later launch -----------------------------------------------------------------------------

void Citofono::suona(const QString &nome, const RigaDiComando::Richiesta &richiesta)
{
    m_nome = nome;
    m_messaggio = RigaDiComando::perCopiaAperta(richiesta);
    m_scadenza.start();
    riprova();
}

void Citofono::riprova()
{
    m_riprova.stop();
    // Does nothing before suona, after the end, or while a socket is still connecting or
    // connected, so only one attempt is in flight.
    if (m_nome.isEmpty() || m_concluso || (m_socket && m_socket->state() != QLocalSocket::UnconnectedState))
        return;
    // Every handler below checks socket against m_socket, so signals from a replaced socket are
    // ignored.
    delete m_socket;
    m_socket = new QLocalSocket(this);
    m_socket->setReadBufferSize(LimiteRiga);
    QLocalSocket *socket = m_socket;
    connect(socket, &QLocalSocket::connected, this, [this, socket] { socket->write(m_messaggio); });
    connect(socket, &QLocalSocket::readyRead, this, &Citofono::leggiRisposta);
    connect(socket, &QLocalSocket::errorOccurred, this, [this, socket](QLocalSocket::LocalSocketError errore) {
        if (socket != m_socket || m_concluso)
            return;
        // No door yet: the copy holding the lock may still be starting.
        if (errore == QLocalSocket::ServerNotFoundError || errore == QLocalSocket::ConnectionRefusedError) {
            m_riprova.start();
            return;
        }
        // The other side may have answered and then closed, so the buffered line is read before
        // giving up.
        leggiRisposta();
        if (!m_concluso)
            concludi(Consegna::Irraggiungibile);
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        if (socket != m_socket || m_concluso)
            return;
        leggiRisposta();
        if (!m_concluso)
            concludi(Consegna::Irraggiungibile);
    });
    socket->connectToServer(m_nome);
}

void Citofono::leggiRisposta()
{
    if (m_concluso || !m_socket)
        return;
    const QByteArray testo = riga(m_socket);
    if (testo.isEmpty()) {
        if (m_socket->bytesAvailable() >= LimiteRiga)
            concludi(Consegna::Irraggiungibile);
        return;
    }
    // A line that is neither "fatta" nor "occupata" counts as Irraggiungibile.
    concludi(RigaDiComando::leggiRisposta(testo).value_or(Consegna::Irraggiungibile));
}

void Citofono::scaduto()
{
    if (!m_concluso)
        concludi(Consegna::Irraggiungibile);
}

void Citofono::concludi(Consegna consegna)
{
    // Set before abort, so the errorOccurred and disconnected signals that abort may raise return
    // early and risposta is emitted only once.
    m_concluso = true;
    m_riprova.stop();
    m_scadenza.stop();
    if (m_socket)
        m_socket->abort();
    emit risposta(consegna);
}
