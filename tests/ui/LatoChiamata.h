// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

// Fixtures shared by the call dialog tests: a fake peer and one side of the link.
#include "SuoniRegistrati.h"

#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"
#include "net/Collegamento.h"
#include "net/Winsock.h"
#include "ui/frmIP.h"
#include "ui/frmRequest.h"
#include "ui/frmTardi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <deque>

namespace {

// The tests drive both timers by hand; the real ones must never fire in between.
constexpr int MaiDaSolo = 24 * 3600 * 1000;
// The loopback address the calls go to: "127.0.0.1" itself is refused by the dialog.
const QString Indirizzo = QStringLiteral("127.0.0.2");
const QByteArray SalutoAnna = QByteArray("z4\x0B") + "Anna\r\n";
const QByteArray Ritiro("z4\x0B \r\n");

// A fake peer listening on the call address; records every connection it gets.
struct Pari {
    struct Connessione {
        QTcpSocket *sock = nullptr;
        QByteArray dati;
        bool chiusa = false;
    };

    Pari()
    {
        server.listen(QHostAddress(Indirizzo), 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                Connessione *c = &connessioni.emplace_back();
                c->sock = s;
                QObject::connect(s, &QTcpSocket::readyRead, s, [c] { c->dati += c->sock->readAll(); });
                QObject::connect(s, &QTcpSocket::disconnected, s, [c] {
                    if (c->sock->isOpen())
                        c->dati += c->sock->readAll();
                    c->chiusa = true;
                });
            }
        });
    }
    Connessione &ultima() { return connessioni.back(); }
    bool haRicevuto(const QByteArray &dati) const { return !connessioni.empty() && connessioni.back().dati == dati; }

    std::deque<Connessione> connessioni; // references stay valid as it grows; outlives the sockets
    QTcpServer server;
};

// One side of the link with a stand-in for its main window, which opens and closes the dialogs
// as the real one does.
struct Lato {
    explicit Lato(quint16 portaRemota, const QString &nomignolo = QStringLiteral("Anna"), bool ascolta = true,
                  int lingua = 0)
        : collegamento(stato, winsock, 0, portaRemota)
    {
        stato.Nomignolo = nomignolo;
        stato.Ascolta = ascolta;
        stato.AutRisp = false;
        stato.Suoni = stato.Suoneria = true;
        stato.Linguaggio = qint16(lingua);
        stato.Stato = StatoLink::Inattivo;
        if (ascolta)
            collegamento.armaAllAvvio();
        QObject::connect(&collegamento, &Collegamento::chiamataInArrivo, &principale, [this] {
            richiesta = new frmRequest(stato, collegamento, suoni, &principale);
            richiesta->ring->setInterval(MaiDaSolo);
            richiesta->open();
        });
        // What the main window does with the dialogs as the link goes.
        QObject::connect(&collegamento, &Collegamento::chiamataRitirata, &principale, [this] {
            if (richiesta)
                richiesta->close();
        });
        QObject::connect(&collegamento, &Collegamento::partitaIniziata, &principale, [this] {
            if (stato.Chiamante && chiamata)
                chiamata->close();
        });
    }
    frmIP *apriIP()
    {
        chiamata = new frmIP(stato, collegamento, &principale);
        chiamata->TimerPrg->setInterval(MaiDaSolo);
        chiamata->open();
        return chiamata;
    }
    frmIP *chiama(const QString &indirizzo = Indirizzo)
    {
        frmIP *f = chiamata ? chiamata.data() : apriIP();
        f->txtIP->setText(indirizzo);
        f->cmdOk->click();
        return f;
    }
    void tick(int volte)
    {
        for (int i = 0; i < volte; ++i)
            chiamata->tickPrg();
    }

    StatoCondiviso stato;
    Winsock winsock{0};
    Collegamento collegamento;
    SuoniRegistrati suoni;
    QWidget principale;
    QPointer<frmIP> chiamata;
    QPointer<frmRequest> richiesta;
};

QString stato(const frmIP *f) { return f->txtStatus->toPlainText(); }

} // namespace
