#include "core/StatoCondiviso.h"
#include "net/Collegamento.h"
#include "net/Protocollo.h"
#include "net/Winsock.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

// The link on its own, over loopback, against callers and callees written by hand: what a
// stranger who reaches the port can and cannot do to it.
namespace {

constexpr int Attesa = 10000;

struct Link {
    StatoCondiviso stato;
    Winsock winsock{0};
    std::unique_ptr<Collegamento> collegamento;

    explicit Link(const QString &autRisp, quint16 portaRemota = 0)
    {
        stato.Stato = StatoInattivo;
        stato.Nomignolo = QStringLiteral("Anna");
        stato.Ascolta = QStringLiteral("1");
        stato.AutRisp = autRisp;
        collegamento = std::make_unique<Collegamento>(stato, winsock, 0, portaRemota);
        collegamento->setPezzi(QStringLiteral("/p/r.gif"), QStringLiteral("/p/o.gif"));
        collegamento->armaAllAvvio();
    }
    quint16 porta() const { return winsock.LocalPort(0); }
};

struct Chiamante {
    explicit Chiamante(quint16 porta) { s.connectToHost(QStringLiteral("127.0.0.1"), porta); }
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
};

void TestCollegamentoRete::salutiARaffica()
{
    // Thousands of greetings in one write ring once.
    Link l(QStringLiteral("0"));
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
    QCOMPARE(l.stato.Stato, qint16(StatoHandshake));
}

void TestCollegamentoRete::ritiroSoloDopoIlSaluto()
{
    // After the greeting only a withdrawal counts, once.
    Link l(QStringLiteral("0"));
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
    QCOMPARE(l.stato.Stato, qint16(StatoHandshake));
}

void TestCollegamentoRete::rifiutiARaffica()
{
    // A callee answers once: a stream of refusals is one refusal.
    QTcpServer chiamato;
    QVERIFY(chiamato.listen(QHostAddress::LocalHost, 0));
    Link l(QStringLiteral("1"), chiamato.serverPort());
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
    QCOMPARE(l.stato.Stato, qint16(StatoHandshake));
}

void TestCollegamentoRete::numeriDegliElementiRiusati()
{
    // Past the last 16-bit number the numbers of elements that are gone come round again.
    Link l(QStringLiteral("1"));
    l.stato.IndiceSock = Collegamento::UltimoElemento - 1;
    QList<qint16> indici;
    for (int i = 0; i < 3; ++i) {
        Chiamante c(l.porta());
        QVERIFY(c.connesso());
        c.s.write(Protocollo::saluto(QStringLiteral("Bea")));
        QCOMPARE(c.risposta(), QByteArray("Anna"));
        QCOMPARE(l.stato.Stato, qint16(StatoGioco));
        indici << l.stato.IndiceSock;
        QSignalSpy chiuso(l.collegamento.get(), &Collegamento::collegamentoChiuso);
        c.s.disconnectFromHost();
        QVERIFY(chiuso.wait(Attesa));
        l.collegamento->notiziaChiusa();
        QCOMPARE(l.stato.Stato, qint16(StatoInattivo));
    }
    QCOMPARE(indici, (QList<qint16>{Collegamento::UltimoElemento, 1, 2}));
}

void TestCollegamentoRete::chiamataUscenteDopoLUltimoNumero()
{
    QTcpServer chiamato;
    QVERIFY(chiamato.listen(QHostAddress::LocalHost, 0));
    Link l(QStringLiteral("1"), chiamato.serverPort());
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
    // A caller that never greets is dropped; the caller that came meanwhile waited its turn.
    Link l(QStringLiteral("1"));
    Chiamante muto(l.porta());
    QVERIFY(muto.connesso());
    QTRY_COMPARE_WITH_TIMEOUT(l.stato.Stato, qint16(StatoHandshake), Attesa);
    Chiamante vero(l.porta());
    QVERIFY(vero.connesso());
    vero.s.write(Protocollo::saluto(QStringLiteral("Bea")));
    QTest::qWait(50);
    QVERIFY(vero.buf.isEmpty() && vero.s.state() == QAbstractSocket::ConnectedState);
    l.collegamento->scadenzaSaluto();
    QVERIFY(muto.chiuso());
    QCOMPARE(vero.risposta(), QByteArray("Anna"));
    QCOMPARE(l.stato.Stato, qint16(StatoGioco));
    QCOMPARE(l.stato.NomeAvv, QStringLiteral("Bea"));
}

void TestCollegamentoRete::ritiratoCheResta()
{
    // A caller that withdraws and stays is dropped as a silent one is.
    Link l(QStringLiteral("0"));
    Chiamante c(l.porta());
    QVERIFY(c.connesso());
    c.s.write(Protocollo::saluto(QStringLiteral("Bea")));
    QTRY_COMPARE_WITH_TIMEOUT(l.stato.NomeAvv, QStringLiteral("Bea"), Attesa);
    l.collegamento->scadenzaSaluto(); // a caller that greeted is the user's to answer
    QCOMPARE(l.stato.Stato, qint16(StatoHandshake));
    c.s.write(Protocollo::ritiro());
    QTRY_COMPARE_WITH_TIMEOUT(l.stato.NomeAvv, QStringLiteral(" "), Attesa);
    l.collegamento->scadenzaSaluto();
    QVERIFY(c.chiuso());
    QCOMPARE(l.stato.Stato, qint16(StatoInattivo));
}

QTEST_GUILESS_MAIN(TestCollegamentoRete)
#include "tst_collegamento.moc"
