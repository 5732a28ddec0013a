// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/StatoCondiviso.h"
#include "net/Collegamento.h"
#include "net/Protocollo.h"
#include "net/SalaAttesa.h"
#include "net/Winsock.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

// The link on its own, over loopback, against callers and callees written by hand: what a
// stranger who reaches the port can and cannot do to it.
namespace {

constexpr int Attesa = 10000;

struct Link {
    StatoCondiviso stato;
    Winsock winsock{0};
    std::unique_ptr<Collegamento> collegamento;

    explicit Link(bool autRisp, quint16 portaRemota = 0)
    {
        stato.Stato = StatoLink::Inattivo;
        stato.Nomignolo = QStringLiteral("Anna");
        stato.Ascolta = true;
        stato.AutRisp = autRisp;
        collegamento = std::make_unique<Collegamento>(stato, winsock, 0, portaRemota);
        collegamento->armaAllAvvio();
    }
    quint16 porta() const { return winsock.LocalPort(0); }
};

struct Chiamante {
    // da: the loopback address it calls from (127.0.0.da).
    explicit Chiamante(quint16 porta, int da = 1)
    {
        s.bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(da)), 0);
        s.connectToHost(QStringLiteral("127.0.0.1"), porta);
    }
    bool connesso() { return s.state() == QAbstractSocket::ConnectedState || s.waitForConnected(Attesa); }
    // The callee's answer, without its CR LF; a null array if none came.
    QByteArray risposta()
    {
        if (!QTest::qWaitFor(
                [this] {
                    buf += s.readAll();
                    return buf.contains("\r\n");
                },
                Attesa))
            return {};
        return buf.left(buf.indexOf("\r\n"));
    }
    bool chiuso()
    {
        return QTest::qWaitFor([this] { return s.state() == QAbstractSocket::UnconnectedState; }, Attesa);
    }
    // Still connected once every event the link had to handle has been handled.
    bool aperto()
    {
        QTest::qWait(20);
        QCoreApplication::processEvents();
        return s.state() == QAbstractSocket::ConnectedState;
    }
    QTcpSocket s;
    QByteArray buf;
};

} // namespace

class TestCollegamentoRete : public QObject {
    Q_OBJECT
private slots:
    void salutiARaffica();
    void ritiroSoloDopoIlSaluto();
    void rifiutiARaffica();
    void numeriDegliElementiRiusati();
    void chiamataUscenteDopoLUltimoNumero();
    void chiamanteMutoNonTieneLaLinea();
    void ritiratoCheResta();
    void assedi_data();
    void assedi();
    void ognunoColSuoTempo();
    void chiAspettaDiPiuFaPosto();
    void squilloSenzaRisposta();
};

void TestCollegamentoRete::salutiARaffica()
{
    // Thousands of greetings in one write ring once.
    Link l(false);
    QSignalSpy squilli(l.collegamento.get(), &Collegamento::chiamataInArrivo);
    Chiamante c(l.porta());
    QVERIFY(c.connesso());
    QByteArray raffica;
    for (int i = 0; i < 4096; ++i)
        raffica += Protocollo::saluto(QStringLiteral("N%1").arg(i));
    c.s.write(raffica);
    QTRY_COMPARE_WITH_TIMEOUT(squilli.count(), 1, Attesa);
    QTest::qWait(50);
    QCOMPARE(squilli.count(), 1);
    QCOMPARE(l.stato.NomeAvv, QStringLiteral("N0"));
    QCOMPARE(l.stato.Stato, StatoLink::Handshake);
}

void TestCollegamentoRete::ritiroSoloDopoIlSaluto()
{
    // After the greeting only a withdrawal counts, once.
    Link l(false);
    QSignalSpy squilli(l.collegamento.get(), &Collegamento::chiamataInArrivo);
    QSignalSpy ritiri(l.collegamento.get(), &Collegamento::chiamataRitirata);
    Chiamante c(l.porta());
    QVERIFY(c.connesso());
    c.s.write(Protocollo::saluto(QStringLiteral("Bea")) + "rumore\r\n" + Protocollo::ritiro()
              + Protocollo::saluto(QStringLiteral("Cleo")) + Protocollo::ritiro());
    QTRY_COMPARE_WITH_TIMEOUT(ritiri.count(), 2, Attesa); // the greeting closes an open dialog first
    QTest::qWait(50);
    QCOMPARE(squilli.count(), 1);
    QCOMPARE(ritiri.count(), 2);
    QCOMPARE(l.stato.NomeAvv, QStringLiteral(" "));
    QCOMPARE(l.stato.Stato, StatoLink::Handshake);
}

void TestCollegamentoRete::rifiutiARaffica()
{
    // A callee answers once: a stream of refusals is one refusal.
    QTcpServer chiamato;
    QVERIFY(chiamato.listen(QHostAddress::LocalHost, 0));
    Link l(true, chiamato.serverPort());
    QSignalSpy rifiuti(l.collegamento.get(), &Collegamento::rifiutato);
    QVERIFY(l.collegamento->chiama(QStringLiteral("127.0.0.1")));
    QVERIFY(chiamato.waitForNewConnection(Attesa));
    QTcpSocket *s = chiamato.nextPendingConnection();
    QByteArray raffica;
    for (int i = 0; i < 10000; ++i)
        raffica += Protocollo::rifiuta();
    s->write(raffica + Protocollo::accetta(QStringLiteral("Lia")));
    QTRY_COMPARE_WITH_TIMEOUT(rifiuti.count(), 1, Attesa);
    QTest::qWait(50);
    QCOMPARE(rifiuti.count(), 1);
    QCOMPARE(l.stato.Stato, StatoLink::Handshake);
}

void TestCollegamentoRete::numeriDegliElementiRiusati()
{
    // Past the last 16-bit number the numbers of elements that are gone come round again.
    Link l(true);
    l.stato.IndiceSock = Collegamento::UltimoElemento - 1;
    QList<qint16> indici;
    for (int i = 0; i < 3; ++i) {
        Chiamante c(l.porta());
        QVERIFY(c.connesso());
        c.s.write(Protocollo::saluto(QStringLiteral("Bea")));
        QCOMPARE(c.risposta(), QByteArray("Anna"));
        QCOMPARE(l.stato.Stato, StatoLink::Gioco);
        indici << l.stato.IndiceSock;
        QSignalSpy chiuso(l.collegamento.get(), &Collegamento::collegamentoChiuso);
        c.s.disconnectFromHost();
        QVERIFY(chiuso.wait(Attesa));
        l.collegamento->notiziaChiusa();
        QCOMPARE(l.stato.Stato, StatoLink::Inattivo);
    }
    QCOMPARE(indici, (QList<qint16>{Collegamento::UltimoElemento, 1, 2}));
}

void TestCollegamentoRete::chiamataUscenteDopoLUltimoNumero()
{
    QTcpServer chiamato;
    QVERIFY(chiamato.listen(QHostAddress::LocalHost, 0));
    Link l(true, chiamato.serverPort());
    l.stato.IndiceSock = Collegamento::UltimoElemento;
    QVERIFY(l.collegamento->chiama(QStringLiteral("127.0.0.1")));
    QCOMPARE(l.stato.IndiceSock, qint16(1));
    QVERIFY(chiamato.waitForNewConnection(Attesa));
    QTcpSocket *s = chiamato.nextPendingConnection();
    QByteArray saluto;
    QTRY_VERIFY_WITH_TIMEOUT((saluto += s->readAll()).contains("\r\n"), Attesa);
    QCOMPARE(saluto, Protocollo::saluto(QStringLiteral("Anna")));
}

void TestCollegamentoRete::chiamanteMutoNonTieneLaLinea()
{
    // A caller that never greets keeps nobody waiting: the real one is answered at once, and
    // the silent one has lost the line.
    Link l(true);
    Chiamante muto(l.porta());
    QVERIFY(muto.connesso());
    QTRY_COMPARE_WITH_TIMEOUT(l.stato.Stato, StatoLink::Handshake, Attesa);
    Chiamante vero(l.porta());
    QVERIFY(vero.connesso());
    vero.s.write(Protocollo::saluto(QStringLiteral("Bea")));
    QCOMPARE(vero.risposta(), QByteArray("Anna"));
    QVERIFY(muto.chiuso());
    QCOMPARE(l.stato.Stato, StatoLink::Gioco);
    QCOMPARE(l.stato.NomeAvv, QStringLiteral("Bea"));
}

void TestCollegamentoRete::assedi_data()
{
    QTest::addColumn<int>("quanti");
    QTest::addColumn<int>("indirizzi"); // the strangers call from 127.0.0.2 on
    QTest::addColumn<QByteArray>("goccia");
    QTest::newRow("ten silent, one address") << 10 << 1 << QByteArray();
    QTest::newRow("a full room of silent ones") << SalaAttesa::Posti << 20 << QByteArray();
    QTest::newRow("twice the room, from 50 addresses") << 2 * SalaAttesa::Posti << 50 << QByteArray();
    QTest::newRow("a hundred from one address") << 100 << 1 << QByteArray();
    QTest::newRow("50 trickling half a greeting") << 50 << 50 << QByteArray("z4\x0bLen");
    QTest::newRow("50 trickling no greeting") << 50 << 50 << QByteArray("G");
    QTest::newRow("20 with in-game bytes") << 20 << 20 << QByteArray("\0bal 5\r\n");
}

void TestCollegamentoRete::assedi()
{
    // However many strangers hold connections open, a real caller is answered as soon as it
    // greets, and they all lose the line to it.
    QFETCH(int, quanti);
    QFETCH(int, indirizzi);
    QFETCH(QByteArray, goccia);
    Link l(true);
    std::vector<std::unique_ptr<Chiamante>> estranei;
    for (int i = 0; i < quanti; ++i) {
        estranei.push_back(std::make_unique<Chiamante>(l.porta(), 2 + i % indirizzi));
        // One at a time, the link taking each in: a burst would overflow the system's queue.
        QVERIFY(QTest::qWaitFor([&] { return estranei.back()->s.state() == QAbstractSocket::ConnectedState; }, Attesa));
        estranei.back()->s.write(goccia);
    }
    const int seduti = std::min({quanti, int(SalaAttesa::Posti), indirizzi * SalaAttesa::PostiPerIndirizzo});
    QTRY_COMPARE_WITH_TIMEOUT(l.winsock.elementi(), seduti, Attesa);
    QCOMPARE(l.stato.Stato, StatoLink::Handshake);
    Chiamante vero(l.porta());
    QVERIFY(vero.connesso());
    vero.s.write(Protocollo::saluto(QStringLiteral("Bea")));
    QCOMPARE(vero.risposta(), QByteArray("Anna"));
    QCOMPARE(l.stato.Stato, StatoLink::Gioco);
    QCOMPARE(l.stato.NomeAvv, QStringLiteral("Bea"));
    for (auto &e : estranei)
        QVERIFY(e->chiuso());
    QCOMPARE(l.winsock.elementi(), 1);
}

void TestCollegamentoRete::ognunoColSuoTempo()
{
    // Each connection that has not greeted has its own time from its own arrival: when the
    // first one's is up, the later one stays, and greets in time.
    Link l(true);
    auto *attesa = l.collegamento->findChild<QTimer *>(QStringLiteral("attesaSaluto"));
    QVERIFY(attesa);
    Chiamante primo(l.porta(), 2);
    QVERIFY(primo.connesso());
    QTRY_VERIFY_WITH_TIMEOUT(attesa->isActive(), Attesa);
    QVERIFY(attesa->interval() <= Collegamento::AttesaSalutoMs);
    Chiamante secondo(l.porta(), 3);
    QVERIFY(secondo.connesso());
    QTRY_COMPARE_WITH_TIMEOUT(l.winsock.elementi(), 2, Attesa);
    l.collegamento->scadenzaSaluto();
    QVERIFY(primo.chiuso());
    QVERIFY(secondo.aperto());
    QVERIFY(attesa->isActive()); // now for the second one
    QCOMPARE(l.stato.Stato, StatoLink::Handshake);
    secondo.s.write(Protocollo::saluto(QStringLiteral("Bea")));
    QCOMPARE(secondo.risposta(), QByteArray("Anna"));
    QVERIFY(!attesa->isActive());

    // The last one's time up leaves the link idle.
    Link m(true);
    Chiamante solo(m.porta(), 2);
    QVERIFY(solo.connesso());
    QTRY_COMPARE_WITH_TIMEOUT(m.stato.Stato, StatoLink::Handshake, Attesa);
    m.collegamento->scadenzaSaluto();
    QVERIFY(solo.chiuso());
    QCOMPARE(m.stato.Stato, StatoLink::Inattivo);
    QCOMPARE(m.winsock.State(0), Winsock::Stato::InAscolto);
}

void TestCollegamentoRete::chiAspettaDiPiuFaPosto()
{
    // The room full, the one that has waited longest makes room; an address that holds its share
    // makes room from its own.
    Link l(true);
    std::vector<std::unique_ptr<Chiamante>> seduti;
    for (int i = 0; i < SalaAttesa::Posti; ++i) {
        seduti.push_back(std::make_unique<Chiamante>(l.porta(), 2 + i / SalaAttesa::PostiPerIndirizzo));
        QVERIFY(seduti.back()->connesso());
        QTRY_COMPARE_WITH_TIMEOUT(l.winsock.elementi(), i + 1, Attesa);
    }
    Chiamante altro(l.porta(), 100);
    QVERIFY(altro.connesso());
    QVERIFY(seduti[0]->chiuso());
    for (size_t i = 1; i < seduti.size(); ++i)
        QVERIFY2(seduti[i]->aperto(), qPrintable(QString::number(i)));

    // 127.0.0.3 holds its share (seats 8 to 15): its own oldest goes, not the room's.
    Chiamante stesso(l.porta(), 3);
    QVERIFY(stesso.connesso());
    const size_t primoDel3 = SalaAttesa::PostiPerIndirizzo;
    QVERIFY(seduti[primoDel3]->chiuso());
    QVERIFY(seduti[1]->aperto() && seduti[primoDel3 + 1]->aperto() && altro.aperto());
    QCOMPARE(l.winsock.elementi(), SalaAttesa::Posti);
}

void TestCollegamentoRete::squilloSenzaRisposta()
{
    // A ring nobody answers ends by itself: the dialog closes as on a withdrawal, the caller is
    // let go and the next one rings.
    Link l(false);
    QSignalSpy squilli(l.collegamento.get(), &Collegamento::chiamataInArrivo);
    QSignalSpy ritiri(l.collegamento.get(), &Collegamento::chiamataRitirata);
    auto *limite = l.collegamento->findChild<QTimer *>(QStringLiteral("limiteSquillo"));
    QVERIFY(limite);
    Chiamante c(l.porta());
    QVERIFY(c.connesso());
    c.s.write(Protocollo::saluto(QStringLiteral("Bea")));
    QTRY_COMPARE_WITH_TIMEOUT(squilli.count(), 1, Attesa);
    QVERIFY(limite->isActive());
    QCOMPARE(limite->interval(), Collegamento::LimiteSquilloMs);
    ritiri.clear();
    l.collegamento->scadenzaSquillo();
    QCOMPARE(ritiri.count(), 1);
    QVERIFY(c.chiuso());
    QVERIFY(c.buf.isEmpty());
    QCOMPARE(l.stato.Stato, StatoLink::Inattivo);
    QCOMPARE(l.winsock.State(0), Winsock::Stato::InAscolto);

    Chiamante dopo(l.porta());
    QVERIFY(dopo.connesso());
    dopo.s.write(Protocollo::saluto(QStringLiteral("Cleo")));
    QTRY_COMPARE_WITH_TIMEOUT(squilli.count(), 2, Attesa);
    // Answered, the limit no longer applies.
    QVERIFY(l.collegamento->accetta());
    QVERIFY(!limite->isActive());
    l.collegamento->scadenzaSquillo();
    QCOMPARE(l.stato.Stato, StatoLink::Gioco);
    QCOMPARE(dopo.risposta(), QByteArray("Anna"));
}

void TestCollegamentoRete::ritiratoCheResta()
{
    // A caller that withdraws and stays is dropped as a silent one is.
    Link l(false);
    Chiamante c(l.porta());
    QVERIFY(c.connesso());
    c.s.write(Protocollo::saluto(QStringLiteral("Bea")));
    QTRY_COMPARE_WITH_TIMEOUT(l.stato.NomeAvv, QStringLiteral("Bea"), Attesa);
    l.collegamento->scadenzaSaluto(); // a caller that greeted is the user's to answer
    QCOMPARE(l.stato.Stato, StatoLink::Handshake);
    c.s.write(Protocollo::ritiro());
    QTRY_COMPARE_WITH_TIMEOUT(l.stato.NomeAvv, QStringLiteral(" "), Attesa);
    l.collegamento->scadenzaSaluto();
    QVERIFY(c.chiuso());
    QCOMPARE(l.stato.Stato, StatoLink::Inattivo);
}

QTEST_GUILESS_MAIN(TestCollegamentoRete)
#include "tst_collegamento.moc"
