// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "avvio/RigaDiComando.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QLocalServer;
class QLocalSocket;

// The running copy's door for later launches by the same user: a local socket beside the lock
// file, one short line each way. A later launch asks for what its command line wants; the
// running copy does it, or says it is busy.
class Citofono : public QObject {
    Q_OBJECT
public:
    using Consegna = RigaDiComando::Consegna;
    using Gestore = std::function<Consegna(const RigaDiComando::Richiesta &)>;

    // A line is far shorter; whoever sends more, or takes longer, is dropped.
    static constexpr qint64 LimiteRiga = 4096;
    static constexpr int AttesaMs = 5000;
    // Later launches at one time; one more is turned away.
    static constexpr int MassimoInArrivo = 4;
    // A later launch finds no door yet: the copy may be starting; it tries again this often.
    static constexpr int RiprovaMs = 100;

    explicit Citofono(QObject *parent = nullptr);
    ~Citofono() override;

    // The door that goes with this lock file: beside it, or, where that path is too long for a
    // local socket, in the temporary folder under a name drawn from it.
    static QString nome(const QString &fileBlocco);

    // The running copy opens its door; a dead copy's is removed first (the lock says it is dead).
    bool apri(const QString &nome, Gestore gestore);
    // A later launch hands its request over; risposta follows, once.
    void suona(const QString &nome, const RigaDiComando::Richiesta &richiesta);

signals:
    void risposta(RigaDiComando::Consegna consegna);

public slots:
    // A later launch knocks again: the running copy may have opened its door since.
    void riprova();
    // A later launch's time for an answer is up.
    void scaduto();

private:
    void inArrivo();
    void leggi(QLocalSocket *socket);
    void leggiRisposta();
    void concludi(Consegna consegna);

    Gestore m_gestore;
    QLocalServer *m_server = nullptr;
    int m_inArrivo = 0;

    QString m_nome;
    QByteArray m_messaggio;
    QLocalSocket *m_socket = nullptr;
    QTimer m_riprova{this};
    QTimer m_scadenza{this};
    bool m_concluso = false;
};
