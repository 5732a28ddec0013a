// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "net/Protocollo.h"
#include "net/Winsock.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <memory>

// Over loopback with ephemeral ports: element 0 of "chiamato" listens on port 0, the actual port
// is read back from LocalPort(0), and "chiamante" connects to it.
namespace {

constexpr int Attesa = 5000; // ms, upper bound for one event to come

// A port nobody listens on: bound once by the system, then released.
quint16 portaLibera()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

// Reads from element i until n bytes have come (or nothing comes any more).
QByteArray leggi(Winsock &w, int i, qsizetype n)
{
    QSignalSpy arrivi(&w, &Winsock::DataArrival);
    QByteArray dati = w.GetData(i);
    while (dati.size() < n && arrivi.wait(Attesa))
        dati += w.GetData(i);
    return dati;
}

struct Coppia {
    std::unique_ptr<Winsock> chiamato = std::make_unique<Winsock>(0);
    std::unique_ptr<Winsock> chiamante = std::make_unique<Winsock>(0);

    // Listens, connects element 1 of the caller, accepts on element 1 of the callee.
    bool collega()
    {
        if (!chiamato->Listen(0))
            return false;
        QSignalSpy richieste(chiamato.get(), &Winsock::ConnectionRequest);
        QSignalSpy connessi(chiamante.get(), &Winsock::ConnectEvent);
        chiamante->Load(1);
        chiamante->setLocalPort(1, 0);
        chiamante->setRemoteHost(1, QStringLiteral("127.0.0.1"));
        chiamante->setRemotePort(1, chiamato->LocalPort(0));
        chiamante->Connect(1);
        if (!richieste.wait(Attesa))
            return false;
        const auto id = richieste.at(0).at(1).value<quint64>();
        chiamato->Load(1);
        chiamato->setLocalPort(1, 0);
        chiamato->Accept(1, id);
        if (connessi.isEmpty() && !connessi.wait(Attesa))
            return false;
        return chiamato->State(1) == Winsock::Stato::Connesso && chiamante->State(1) == Winsock::Stato::Connesso;
    }
};

} // namespace

class TestWinsock : public QObject {
    Q_OBJECT
private slots:
    void ascolto();
    void ascoltoPortaOccupata();
    void chiamataEDati();
    void inviaPoiChiudi();
    void chiusuraDelPeer();
    void chiusuraDelChiamante();
    void chiusuraSenzaLettore();
    void datiPrimaDiAccept();
    void abortConnessionePendente();
    void connessioneRifiutataSilenziosa();
    void richiestePendentiLimitate();
    void rifiutaRichiesta();
    void chiusuraAscoltoScartaRichieste();
    void rientroDaCicloAnnidato();
    void elementoMancante();
    void memoriaLimitata();
    void indirizzoLocale();
};

void TestWinsock::ascolto()
{
    Winsock w(0);
    QCOMPARE(w.State(0), Winsock::Stato::Chiuso);
    QVERIFY(w.esiste(0));
    QCOMPARE(w.LocalPort(0), quint16(0));
    QVERIFY(w.Listen(0));
    QCOMPARE(w.State(0), Winsock::Stato::InAscolto);
    const quint16 porta = w.LocalPort(0);
    QVERIFY(porta != 0);
    // Listening again changes nothing.
    QVERIFY(w.Listen(0));
    QCOMPARE(w.LocalPort(0), porta);
    QVERIFY(!w.Listen(1)); // only element 0 listens
    w.Close(0);
    QCOMPARE(w.State(0), Winsock::Stato::Chiuso);
    QCOMPARE(w.LocalPort(0), quint16(0)); // back to the port set
    // Set to the port just used, it listens there again.
    w.setLocalPort(0, porta);
    QVERIFY(w.Listen(0));
    QCOMPARE(w.LocalPort(0), porta);
    QCOMPARE(w.State(0), Winsock::Stato::InAscolto);
}

void TestWinsock::ascoltoPortaOccupata()
{
    QTcpServer occupante;
    QVERIFY(occupante.listen(QHostAddress::AnyIPv4, 0));
    Winsock w(occupante.serverPort());
    QVERIFY(!w.Listen(0)); // silent failure
    QCOMPARE(w.State(0), Winsock::Stato::Chiuso);
    QCOMPARE(w.LocalPort(0), occupante.serverPort());
}

void TestWinsock::chiamataEDati()
{
    Coppia c;
    QCOMPARE(c.chiamante->State(1), Winsock::Stato::Chiuso); // before anything
    QVERIFY(c.collega());
    QCOMPARE(c.chiamato->RemoteHost(1), QStringLiteral("127.0.0.1"));
    QCOMPARE(c.chiamante->RemotePort(1), c.chiamato->LocalPort(0));
    QVERIFY(c.chiamante->LocalPort(1) != 0);
    QCOMPARE(c.chiamato->RemotePort(1), c.chiamante->LocalPort(1));
    QCOMPARE(c.chiamato->State(0), Winsock::Stato::InAscolto); // goes on listening

    // Every byte passes unchanged, the control characters included.
    QByteArray tutti;
    for (int i = 0; i < 256; ++i)
        tutti.append(char(i));
    const QByteArray saluto = Protocollo::saluto(QStringLiteral("Marco")) + tutti;
    c.chiamante->SendData(1, saluto);
    QCOMPARE(leggi(*c.chiamato, 1, saluto.size()), saluto);

    const QByteArray risposta = Protocollo::accetta(QStringLiteral("Lia")) + Protocollo::bal(12);
    QSignalSpy arrivi(c.chiamante.get(), &Winsock::DataArrival);
    c.chiamato->SendData(1, risposta);
    QVERIFY(arrivi.wait(Attesa));
    QCOMPARE(arrivi.at(0).at(0).toInt(), 1);
    QVERIFY(arrivi.at(0).at(1).toLongLong() > 0);
    QCOMPARE(leggi(*c.chiamante, 1, risposta.size()), risposta);
    // Taken once: nothing is left.
    QCOMPARE(c.chiamante->GetData(1), QByteArray());
}

void TestWinsock::inviaPoiChiudi()
{
    Coppia c;
    QVERIFY(c.collega());
    QSignalSpy chiusi(c.chiamante.get(), &Winsock::CloseEvent);
    QSignalSpy chiusiQui(c.chiamato.get(), &Winsock::CloseEvent);
    // A large text, so it cannot leave in one write before the close.
    const QByteArray dati = QByteArray(4 * 1024 * 1024, 'q') + Protocollo::rifiuta();
    c.chiamato->SendData(1, dati);
    c.chiamato->Close(1);
    // Released at once on this side.
    QCOMPARE(c.chiamato->State(1), Winsock::Stato::Chiuso);
    QVERIFY(!c.chiamato->esiste(1));
    c.chiamato->SendData(1, "ignored");
    QCOMPARE(c.chiamato->GetData(1), QByteArray());

    QByteArray ricevuti;
    qsizetype bloccoMassimo = 0;
    QSignalSpy arrivi(c.chiamante.get(), &Winsock::DataArrival);
    connect(c.chiamante.get(), &Winsock::DataArrival, this, [&](int i) {
        const QByteArray blocco = c.chiamante->GetData(i);
        bloccoMassimo = std::max(bloccoMassimo, blocco.size());
        ricevuti += blocco;
    });
    QVERIFY(chiusi.wait(Attesa));
    // One block per event, and every block before the close.
    QVERIFY(bloccoMassimo <= Winsock::BloccoLettura);
    QVERIFY(arrivi.size() >= dati.size() / Winsock::BloccoLettura);
    QCOMPARE(ricevuti.size(), dati.size());
    QCOMPARE(ricevuti, dati);
    QCOMPARE(chiusi.at(0).at(0).toInt(), 1);
    QCOMPARE(c.chiamante->State(1), Winsock::Stato::Chiuso);
    QVERIFY(!c.chiamante->esiste(1));
    QVERIFY(chiusiQui.isEmpty()); // our own Close raises nothing here
}

void TestWinsock::chiusuraDelPeer()
{
    Coppia c;
    QVERIFY(c.collega());
    QSignalSpy chiusi(c.chiamato.get(), &Winsock::CloseEvent);
    QSignalSpy arrivi(c.chiamato.get(), &Winsock::DataArrival);
    c.chiamante->Close(1);
    QVERIFY(chiusi.wait(Attesa));
    QCOMPARE(chiusi.size(), 1);
    QCOMPARE(chiusi.at(0).at(0).toInt(), 1);
    QVERIFY(arrivi.isEmpty());
    QCOMPARE(c.chiamato->State(1), Winsock::Stato::Chiuso);
    // The handler's Close on a released element is a no-op.
    c.chiamato->Close(1);
    QCOMPARE(c.chiamato->State(0), Winsock::Stato::InAscolto);
    QVERIFY(!chiusi.wait(200));
}

void TestWinsock::chiusuraDelChiamante()
{
    // A peer that sends a last message and closes: the bytes come first, then CloseEvent.
    Coppia c;
    QVERIFY(c.collega());
    QList<QString> eventi;
    connect(c.chiamato.get(), &Winsock::DataArrival, this,
            [&](int i) { eventi << QStringLiteral("dati:") + QString::fromLatin1(c.chiamato->GetData(i)); });
    connect(c.chiamato.get(), &Winsock::CloseEvent, this, [&](int i) { eventi << QStringLiteral("chiuso:%1").arg(i); });
    QSignalSpy chiusi(c.chiamato.get(), &Winsock::CloseEvent);
    c.chiamante->SendData(1, Protocollo::ritiro());
    c.chiamante->Close(1);
    QVERIFY(chiusi.wait(Attesa));
    QCOMPARE(eventi, (QList<QString>{QStringLiteral("dati:z4\x0B \r\n"), QStringLiteral("chiuso:1")}));
}

void TestWinsock::chiusuraSenzaLettore()
{
    // Whoever does not read what arrived still gets the close.
    Coppia c;
    QVERIFY(c.collega());
    QSignalSpy arrivi(c.chiamato.get(), &Winsock::DataArrival);
    QSignalSpy chiusi(c.chiamato.get(), &Winsock::CloseEvent);
    c.chiamante->SendData(1, QByteArray(3 * Winsock::BloccoLettura, 'n'));
    c.chiamante->Close(1);
    QVERIFY(chiusi.wait(Attesa));
    QVERIFY(!arrivi.isEmpty());
    QVERIFY(!c.chiamato->esiste(1));
}

void TestWinsock::datiPrimaDiAccept()
{
    Winsock chiamato(0);
    QVERIFY(chiamato.Listen(0));
    QSignalSpy richieste(&chiamato, &Winsock::ConnectionRequest);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, chiamato.LocalPort(0));
    QVERIFY(peer.waitForConnected(Attesa));
    peer.write(Protocollo::saluto(QStringLiteral("Presto")));
    QVERIFY(peer.waitForBytesWritten(Attesa));
    QVERIFY(richieste.wait(Attesa));
    QTest::qWait(50); // let the greeting reach the pending connection
    chiamato.Load(1);
    chiamato.Accept(1, richieste.at(0).at(1).value<quint64>());
    QCOMPARE(chiamato.State(1), Winsock::Stato::Connesso);
    QCOMPARE(leggi(chiamato, 1, 10), Protocollo::saluto(QStringLiteral("Presto")));
}

void TestWinsock::abortConnessionePendente()
{
    const quint16 porta = portaLibera();
    QVERIFY(porta != 0);
    Winsock w(0);
    QSignalSpy connessi(&w, &Winsock::ConnectEvent);
    QSignalSpy chiusi(&w, &Winsock::CloseEvent);
    QSignalSpy arrivi(&w, &Winsock::DataArrival);
    w.Load(1);
    w.setRemoteHost(1, QStringLiteral("127.0.0.1"));
    w.setRemotePort(1, porta);
    w.Connect(1);
    const Winsock::Stato stato = w.State(1);
    QVERIFY2(stato == Winsock::Stato::InConnessione || stato == Winsock::Stato::Chiuso,
             qPrintable(QString::number(static_cast<int>(stato))));
    w.Abort(1);
    QCOMPARE(w.State(1), Winsock::Stato::Chiuso);
    QVERIFY(!w.esiste(1));
    // Nothing comes later.
    QVERIFY(!connessi.wait(300));
    QVERIFY(chiusi.isEmpty());
    QVERIFY(arrivi.isEmpty());
    QCOMPARE(w.elementi(), 0);
}

void TestWinsock::connessioneRifiutataSilenziosa()
{
    const quint16 porta = portaLibera();
    Winsock w(0);
    QSignalSpy connessi(&w, &Winsock::ConnectEvent);
    QSignalSpy chiusi(&w, &Winsock::CloseEvent);
    w.Load(1);
    w.setRemoteHost(1, QStringLiteral("127.0.0.1"));
    w.setRemotePort(1, porta);
    w.Connect(1);
    // Refused: the element is released, no event is raised.
    QTRY_VERIFY_WITH_TIMEOUT(!w.esiste(1), Attesa);
    QCOMPARE(w.State(1), Winsock::Stato::Chiuso);
    QVERIFY(connessi.isEmpty());
    QVERIFY(chiusi.isEmpty());
    // The caller's later Close or Abort is a no-op.
    w.Close(1);
    w.Abort(1);
}

void TestWinsock::richiestePendentiLimitate()
{
    Winsock chiamato(0);
    QVERIFY(chiamato.Listen(0));
    QSignalSpy richieste(&chiamato, &Winsock::ConnectionRequest);
    constexpr int Quanti = Winsock::MaxRichiestePendenti + 8;
    std::vector<std::unique_ptr<QTcpSocket>> peer;
    int chiusi = 0;
    for (int i = 0; i < Quanti; ++i) {
        peer.push_back(std::make_unique<QTcpSocket>());
        connect(peer.back().get(), &QAbstractSocket::disconnected, this, [&chiusi] { ++chiusi; });
        peer.back()->connectToHost(QHostAddress::LocalHost, chiamato.LocalPort(0));
        QVERIFY(peer.back()->waitForConnected(Attesa));
        QVERIFY(richieste.wait(Attesa)); // each request is announced before the next comes
    }
    QCOMPARE(richieste.size(), Quanti);
    // Nobody accepts: beyond the cap the oldest are turned away.
    QTRY_VERIFY_WITH_TIMEOUT(chiusi >= Quanti - Winsock::MaxRichiestePendenti, Attesa);
    QTest::qWait(100);
    QCOMPARE(chiusi, Quanti - Winsock::MaxRichiestePendenti);
    // A request that was turned away cannot be accepted; its element is released.
    const auto primo = richieste.at(0).at(1).value<quint64>();
    chiamato.Load(1);
    chiamato.Accept(1, primo);
    QVERIFY(!chiamato.esiste(1));
    // The newest is still there.
    const auto ultimo = richieste.last().at(1).value<quint64>();
    chiamato.Load(2);
    chiamato.Accept(2, ultimo);
    QCOMPARE(chiamato.State(2), Winsock::Stato::Connesso);
}

void TestWinsock::rifiutaRichiesta()
{
    Winsock chiamato(0);
    QVERIFY(chiamato.Listen(0));
    QSignalSpy richieste(&chiamato, &Winsock::ConnectionRequest);
    QTcpSocket peer;
    QSignalSpy staccato(&peer, &QAbstractSocket::disconnected);
    peer.connectToHost(QHostAddress::LocalHost, chiamato.LocalPort(0));
    QVERIFY(richieste.wait(Attesa));
    chiamato.RifiutaRichiesta(richieste.at(0).at(1).value<quint64>());
    QVERIFY(staccato.wait(Attesa));
    QCOMPARE(chiamato.State(0), Winsock::Stato::InAscolto);
}

void TestWinsock::chiusuraAscoltoScartaRichieste()
{
    Winsock chiamato(0);
    QVERIFY(chiamato.Listen(0));
    QSignalSpy richieste(&chiamato, &Winsock::ConnectionRequest);
    QTcpSocket peer;
    QSignalSpy staccato(&peer, &QAbstractSocket::disconnected);
    peer.connectToHost(QHostAddress::LocalHost, chiamato.LocalPort(0));
    QVERIFY(richieste.wait(Attesa));
    chiamato.Close(0);
    QCOMPARE(chiamato.State(0), Winsock::Stato::Chiuso);
    QVERIFY(staccato.wait(Attesa));
}

void TestWinsock::rientroDaCicloAnnidato()
{
    // A DataArrival handler that opens a nested event loop (a modal window) still gets the
    // later DataArrival and CloseEvent of the same element inside that loop.
    Coppia c;
    QVERIFY(c.collega());
    QStringList eventi;
    bool annidato = false;
    connect(c.chiamato.get(), &Winsock::DataArrival, this, [&](int i) {
        const QByteArray d = c.chiamato->GetData(i);
        eventi << QString::fromLatin1(d);
        if (annidato)
            return;
        annidato = true;
        QEventLoop ciclo;
        connect(c.chiamato.get(), &Winsock::CloseEvent, &ciclo, &QEventLoop::quit);
        QTimer::singleShot(Attesa, &ciclo, &QEventLoop::quit);
        c.chiamante->SendData(1, "secondo");
        QTimer::singleShot(0, this, [&] { c.chiamante->Close(1); });
        ciclo.exec();
        eventi << QStringLiteral("fine ciclo");
    });
    connect(c.chiamato.get(), &Winsock::CloseEvent, this, [&](int) { eventi << QStringLiteral("chiuso"); });
    QSignalSpy chiusi(c.chiamato.get(), &Winsock::CloseEvent);
    c.chiamante->SendData(1, "primo");
    QVERIFY(chiusi.wait(Attesa));
    QTRY_COMPARE_WITH_TIMEOUT(eventi.size(), 4, Attesa);
    QCOMPARE(eventi, (QStringList{"primo", "secondo", "chiuso", "fine ciclo"}));
}

void TestWinsock::elementoMancante()
{
    Winsock w(0);
    QVERIFY(!w.esiste(7));
    QCOMPARE(w.State(7), Winsock::Stato::Chiuso);
    QCOMPARE(w.GetData(7), QByteArray());
    QCOMPARE(w.RemoteHost(7), QString());
    QCOMPARE(w.RemotePort(7), quint16(0));
    QCOMPARE(w.LocalPort(7), quint16(0));
    w.setRemoteHost(7, QStringLiteral("x"));
    w.setRemotePort(7, 1);
    w.setLocalPort(7, 1);
    w.SendData(7, "x");
    w.Connect(7);
    w.Accept(7, 1);
    w.Close(7);
    w.Abort(7);
    QVERIFY(!w.esiste(7));
    // A loaded element before use: closed, properties as set.
    w.Load(3);
    QVERIFY(w.esiste(3));
    QCOMPARE(w.State(3), Winsock::Stato::Chiuso);
    w.setRemoteHost(3, QStringLiteral("example.invalid"));
    w.setRemotePort(3, 911);
    QCOMPARE(w.RemoteHost(3), QStringLiteral("example.invalid"));
    QCOMPARE(w.RemotePort(3), quint16(911));
    w.SendData(3, "not connected: dropped");
    QCOMPARE(w.GetData(3), QByteArray());
    // Load on an existing element keeps it.
    w.Load(3);
    QCOMPARE(w.RemotePort(3), quint16(911));
    w.Load(0); // element 0 is always there
    w.Load(-1);
    QVERIFY(!w.esiste(-1));
}

void TestWinsock::memoriaLimitata()
{
    Winsock chiamato(0);
    Winsock chiamante(0);
    QVERIFY(chiamato.Listen(0));
    int indice = 0;
    connect(&chiamato, &Winsock::ConnectionRequest, this, [&](int, quint64 id) {
        chiamato.Load(++indice);
        chiamato.Accept(indice, id);
    });
    QSignalSpy chiusiChiamato(&chiamato, &Winsock::CloseEvent);
    for (int i = 1; i <= 150; ++i) {
        QSignalSpy connessi(&chiamante, &Winsock::ConnectEvent);
        chiamante.Load(i);
        chiamante.setRemoteHost(i, QStringLiteral("127.0.0.1"));
        chiamante.setRemotePort(i, chiamato.LocalPort(0));
        chiamante.Connect(i);
        QVERIFY(connessi.wait(Attesa));
        chiamante.SendData(i, Protocollo::cnt());
        chiamante.Close(i); // the peer side is released by its CloseEvent
    }
    QTRY_COMPARE_WITH_TIMEOUT(chiusiChiamato.size(), 150, Attesa);
    QCOMPARE(chiamato.elementi(), 0);
    QCOMPARE(chiamante.elementi(), 0);
    // Dead sockets are gone once deferred deletes have run.
    QTRY_VERIFY_WITH_TIMEOUT(chiamato.findChildren<QTcpSocket *>().size() == 0, Attesa);
    QTRY_VERIFY_WITH_TIMEOUT(chiamante.findChildren<QTcpSocket *>().size() == 0, Attesa);
}

void TestWinsock::indirizzoLocale()
{
    Winsock w(0);
    const QString ip = w.LocalIP();
    QHostAddress a;
    QVERIFY2(a.setAddress(ip), qPrintable(ip));
    QCOMPARE(a.protocol(), QAbstractSocket::IPv4Protocol);
    QVERIFY(ip == QStringLiteral("127.0.0.1") || !a.isLoopback());
}

QTEST_GUILESS_MAIN(TestWinsock)
#include "tst_winsock.moc"
