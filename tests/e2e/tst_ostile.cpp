#include "Controlli.h"
#include "Copia.h"
#include "FormeOstili.h"

#include "game/Partita.h"
#include "net/Collegamento.h"
#include "net/Protocollo.h"
#include "net/Winsock.h"
#include "ui/StartWin.h"
#include "ui/frmInfoAvv.h"
#include "ui/frmLink.h"
#include "ui/frmRequest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>

using Celle = QList<int>;
using Scritture = QList<QByteArray>;

namespace {
constexpr int Attesa = 20000;

template<size_t N> QByteArray b(const char (&s)[N]) { return QByteArray(s, qsizetype(N) - 1); }

QByteArray bal(int cella) { return Protocollo::bal(cella); }
QByteArray txt(const char *riga) { return Protocollo::txt(QStringLiteral("Bea"), QString::fromUtf8(riga)); }

// A caller written by hand: it greets the copy and then says whatever a test wants, in
// whatever pieces. It shares the thread with the copy, so every wait turns the event loop.
struct Peer {
    explicit Peer(quint16 porta) { s.connectToHost(QStringLiteral("127.0.0.1"), porta); }

    bool connesso()
    {
        return QTest::qWaitFor([this] { return s.state() == QAbstractSocket::ConnectedState; }, Attesa);
    }

    // Greets and waits for the answer; the answering nickname, or a null string.
    QString saluta(const QByteArray &nick = "Bea")
    {
        if (!connesso())
            return {};
        s.write(Protocollo::saluto(QString::fromUtf8(nick)));
        if (!QTest::qWaitFor(
                [this] {
                    leggi();
                    return buf.contains("\r\n");
                },
                Attesa))
            return {};
        const qsizetype fine = buf.indexOf("\r\n");
        const QString nome = QString::fromUtf8(buf.left(fine));
        buf.remove(0, fine + 2);
        return nome;
    }

    void leggi() { buf += s.readAll(); }

    // Every byte in a write of its own, with a turn of the event loop in between, so the copy
    // mostly reads them one by one.
    void scriviAByte(const QByteArray &dati)
    {
        for (char c : dati) {
            s.write(&c, 1);
            s.flush();
            QTest::qWait(1);
        }
    }

    // The heads of the whole messages received so far (taken out of the buffer).
    QList<QByteArray> teste()
    {
        leggi();
        QList<QByteArray> t;
        for (;;) {
            const qsizetype inizio = buf.indexOf('\0');
            if (inizio < 0)
                break;
            const qsizetype fine = buf.indexOf("\r\n", inizio);
            if (fine < 0)
                break;
            t << buf.mid(inizio + 1, 3);
            buf.remove(0, fine + 2);
        }
        return t;
    }

    // "inf" goes last; its answer means the copy has acted on everything before it.
    bool barriera()
    {
        s.write(Protocollo::inf());
        QList<QByteArray> visti;
        return QTest::qWaitFor(
            [&] {
                visti += teste();
                return visti.contains("ina");
            },
            Attesa);
    }

    QTcpSocket s;
    QByteArray buf;
};

// Callee A waits for calls and answers at once.
std::unique_ptr<Copia> chiamato()
{
    auto a = std::make_unique<Copia>(
        QStringLiteral("Anna"), QList<std::pair<QString, QString>>{{QStringLiteral("AutRisp"), QStringLiteral("1")}});
    a->app->Main();
    return a;
}

quint16 porta(Copia &c) { return c.app->winsock().LocalPort(0); }

Celle occupate(const Partita &p)
{
    Celle c;
    for (int k = 0; k < Tavola::Celle; ++k)
        if (p.tavola().occupata(k))
            c << k;
    return c;
}

// Everything a hostile stream may have touched on the callee, in one comparable text (not
// what the blink shows at the moment).
QString istantanea(Copia &c)
{
    const Partita &p = c.app->partita();
    const StatoCondiviso &s = c.app->stato();
    QStringList celle;
    for (int k : occupate(p))
        celle << QString::number(k) + (p.tavola().propria(k) ? QStringLiteral("m") : QStringLiteral("a"));
    return QStringLiteral("celle=%1 mosse=%2 punti=%3/%4 round=%5 finito=%6 cnt=%7 vincenti=%8,%9,%10,%11 "
                          "storico=[%12] chat=[%13] stato=%14")
        .arg(celle.join(','))
        .arg(s.Mosse)
        .arg(p.punti1())
        .arg(p.punti2())
        .arg(s.NumRound)
        .arg(int(p.roundFinito()))
        .arg(p.contaContinua())
        .arg(s.Vincenti[0])
        .arg(s.Vincenti[1])
        .arg(s.Vincenti[2])
        .arg(s.Vincenti[3])
        .arg(s.Storico, s.TestoChat)
        .arg(s.Stato);
}

// A stretch of play with hostile bits in between.
QByteArray flussoMisto()
{
    return bal(45) + txt("ciao") + b("\0xyz 5\r\n") + bal(46) + b("\0bal 99\r\n") + b("garbage")
        + b("\0win 48x 45x 46x 47\r\n") + b("\0ina a\x01 b\r\n") + bal(36) + txt("dopo") + b("\0cnt\r\n") + bal(47)
        + b("\0win 49x 45x 46x 47x 48x 12\r\n") + bal(27) + b("\0cnt\r\n") + txt("fine");
}
} // namespace

// The whole program in-process with a raw peer: what hostile bytes do to the board, the
// score, the chat and the link, checked exactly.
class TestOstile : public QObject {
    Q_OBJECT
private slots:
    void tavolaDopoIlFlusso_data();
    void tavolaDopoIlFlusso();
    void divisoComeIntero();
    void richiesteSenzaLeggere();
    void chiusuraAMetaMessaggioPoiNuovaPartita();
    void chiamanteSparitoNelSaluto();
    void intrusoDuranteLaPartita();
    void formeOstili_data();
    void formeOstili();
    void schedeInFila();
    void salutiARaffica();
};

void TestOstile::tavolaDopoIlFlusso_data()
{
    QTest::addColumn<Scritture>("scritture");
    QTest::addColumn<Celle>("celle");
    QTest::addColumn<bool>("finito");
    QTest::addColumn<QString>("chat");

    QTest::newRow("valido") << Scritture{bal(45), txt("ciao"), bal(46)} << Celle{45, 46} << false
                            << QStringLiteral("\r\n<Bea> ciao");
    QTest::newRow("fuori turno: la copia si fida dell'ordine")
        << Scritture{bal(45), bal(46), bal(47)} << Celle{45, 46, 47} << false << QString();
    QTest::newRow("celle fuori") << Scritture{b("\0bal 0\r\n"),  b("\0bal 55\r\n"), b("\0bal 99999999999999999999\r\n"),
                                              b("\0bal -5\r\n"), b("\0bal\r\n"),    b("\0bal 1\r\n"),
                                              b("\0bal 10\r\n"), bal(45),           bal(45)}
                                 << Celle{45} << false << QString();
    QTest::newRow("win incompleti") << Scritture{bal(45),
                                                 bal(46),
                                                 bal(47),
                                                 b("\0win\r\n"),
                                                 b("\0win 49\r\n"),
                                                 b("\0win 49x 45x 46x 47x 48\r\n"),
                                                 b("\0win 49x 45x 46x 47x 54x 3\r\n"),
                                                 b("\0win 99x 45x 46x 47x 48x 3\r\n"),
                                                 b("\0win 40x 45x 46x 47x 48x 3\r\n")}
                                    << Celle{45, 46, 47} << false << QString();
    QTest::newRow("mossa dopo la fine del round") << Scritture{bal(45), bal(46),
                                                               bal(47), b("\0win 49x 45x 46x 47x 48x 7\r\n"),
                                                               bal(36), b("\0win 38x 36x 37x 38x 39x 1\r\n")}
                                                  << Celle{45, 46, 47, 48} << true << QString();
    QTest::newRow("rumore") << Scritture{QByteArray(5000, 'A'), b("\0\0\0\0"),   b("\0\r\n"),
                                         b("\0BAL 46\r\n"),     b("\0bal 46\0"), b("\r\n\r\nzzz")}
                            << Celle{45} << false << QString();
    QTest::newRow("ina incompleti") << Scritture{b("\0ina\r\n"), b("\0ina solo\r\n"),
                                                 b("\0ina a\x01b\x01c\x01d\x01e\r\n"), bal(45)}
                                    << Celle{45} << false << QString();
    QTest::newRow("numero senza fine") << Scritture{b("\0bal ") + QByteArray(200000, '7'), bal(45)} << Celle{45}
                                       << false << QString();
    QTest::newRow("riga di chat tagliata") << Scritture{b("\0txt\r\n<Bea> ci"), b("a"), b("o"), bal(45)} << Celle{45}
                                           << false << QStringLiteral("\r\n<Bea> ciao");
}

void TestOstile::tavolaDopoIlFlusso()
{
    QFETCH(Scritture, scritture);
    QFETCH(Celle, celle);
    QFETCH(bool, finito);
    QFETCH(QString, chat);

    auto a = chiamato();
    Peer p(porta(*a));
    QCOMPARE(p.saluta(), QStringLiteral("Anna"));
    for (const QByteArray &x : scritture) {
        p.s.write(x);
        p.s.flush();
        QTest::qWait(2);
    }
    QVERIFY(p.barriera());

    const Partita &partita = a->app->partita();
    QCOMPARE(occupate(partita), celle);
    for (int k : celle) {
        QVERIFY(!partita.tavola().propria(k));
        QVERIFY(cella(a->app->finestra(), static_cast<size_t>(k))->isVisible() || partita.lampeggioAttivo());
    }
    QCOMPARE(a->app->stato().Mosse, qint16(celle.size()));
    QCOMPARE(partita.roundFinito(), finito);
    QCOMPARE(partita.punti1(), finito ? 1 : 0);
    QCOMPARE(partita.punti2(), 0);
    QCOMPARE(a->app->stato().TestoChat, chat);
    QCOMPARE(a->app->stato().Stato, qint16(StatoGioco));
    QCOMPARE(partita.contaContinua(), 0);
}

void TestOstile::divisoComeIntero()
{
    const QByteArray flusso = flussoMisto();
    const auto gioca = [&](bool aByte) {
        auto a = chiamato();
        Peer p(porta(*a));
        if (p.saluta() != QStringLiteral("Anna"))
            return QStringLiteral("no answer");
        if (aByte)
            p.scriviAByte(flusso);
        else
            p.s.write(flusso);
        if (!p.barriera())
            return QStringLiteral("no barrier");
        return istantanea(*a);
    };
    const QString intero = gioca(false);
    QVERIFY(intero.contains(QStringLiteral("celle=36a,45a,46a,47a,48a ")));
    QVERIFY(intero.contains(QStringLiteral("finito=1")));
    QCOMPARE(gioca(true), intero);
}

void TestOstile::richiesteSenzaLeggere()
{
    auto a = chiamato();
    // A card as long as the card window allows.
    StatoCondiviso &s = a->app->stato();
    s.Nome = QString(30, u'n');
    s.Email = QString(30, u'e');
    s.Descrizione = QString(90, u'd');
    Peer p(porta(*a));
    QCOMPARE(p.saluta(), QStringLiteral("Anna"));
    p.s.setReadBufferSize(1); // the peer reads nothing more than it must
    p.s.write(Protocollo::inf().repeated(200000) + bal(45));
    QTRY_COMPARE_WITH_TIMEOUT(s.Mosse, qint16(1), Attesa);
    // Answered each, the requests would queue some 30 MB.
    const qsizetype risposta = Protocollo::ina(s.Nome, s.Eta, s.Email, s.Descrizione).size();
    const qint64 inUscita = a->app->winsock().InUscita(s.IndiceSock);
    QVERIFY2(inUscita <= Collegamento::LimiteRisposte + risposta, qPrintable(QString::number(inUscita)));
    QCOMPARE(s.Stato, qint16(StatoGioco));
}

void TestOstile::chiusuraAMetaMessaggioPoiNuovaPartita()
{
    auto a = chiamato();
    {
        Peer p(porta(*a));
        QCOMPARE(p.saluta(), QStringLiteral("Anna"));
        p.s.write(bal(45));
        QVERIFY(p.barriera());
        p.s.write(b("\0bal 4"));
        p.s.flush();
        QTest::qWait(5);
        p.s.write(b("7"));
        p.s.disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(a->app->finestra()->aperta<frmLink>(), Attesa);
    }
    // Half a message is no move, though whole it would have been one.
    QCOMPARE(occupate(a->app->partita()), Celle{45});
    a->app->finestra()->aperta<frmLink>()->Command1->click();
    QCOMPARE(a->app->stato().Stato, qint16(StatoInattivo));
    QCOMPARE(a->app->winsock().State(0), Winsock::StatoInAscolto);

    // The next caller finds a fresh board.
    Peer dopo(porta(*a));
    QCOMPARE(dopo.saluta("Cleo"), QStringLiteral("Anna"));
    dopo.s.write(bal(46));
    QVERIFY(dopo.barriera());
    QCOMPARE(occupate(a->app->partita()), Celle{46});
    QCOMPARE(etichetta(a->app->finestra(), "lblPlayer1")->text(), QStringLiteral("Cleo"));
}

void TestOstile::chiamanteSparitoNelSaluto()
{
    auto a = chiamato();
    {
        Peer p(porta(*a));
        QVERIFY(p.connesso());
        p.s.write(b("z4\x0b") + "Mez");
        QTRY_COMPARE_WITH_TIMEOUT(a->app->stato().Stato, qint16(StatoHandshake), Attesa);
        p.s.abort();
    }
    QTRY_COMPARE_WITH_TIMEOUT(a->app->stato().Stato, qint16(StatoInattivo), Attesa);
    QVERIFY(!a->app->finestra()->aperta<frmLink>());
    Peer dopo(porta(*a));
    QCOMPARE(dopo.saluta("Cleo"), QStringLiteral("Anna"));
    // The half greeting left nothing behind in the new link.
    QCOMPARE(a->app->stato().NomeAvv, QStringLiteral("Cleo"));
}

void TestOstile::intrusoDuranteLaPartita()
{
    auto a = chiamato();
    const quint16 p0 = porta(*a);
    Peer p(p0);
    QCOMPARE(p.saluta(), QStringLiteral("Anna"));
    const qint16 indice = a->app->stato().IndiceSock;
    p.s.write(bal(45));
    QVERIFY(p.barriera());

    Peer intruso(p0);
    QTRY_COMPARE_WITH_TIMEOUT(intruso.s.state(), QAbstractSocket::UnconnectedState, Attesa);
    QCOMPARE(a->app->stato().IndiceSock, indice);
    p.s.write(bal(46));
    QVERIFY(p.barriera());
    QCOMPARE(occupate(a->app->partita()), (Celle{45, 46}));
    QCOMPARE(a->app->stato().NomeAvv, QStringLiteral("Bea"));
}

void TestOstile::formeOstili_data()
{
    QTest::addColumn<QByteArray>("dati");
    for (const FormeOstili::Forma &f : FormeOstili::tutte()) {
        const std::string d = f.fai(1024 * 1024) + FormeOstili::chiusura();
        QTest::newRow(f.nome) << QByteArray(d.data(), static_cast<qsizetype>(d.size()));
    }
}

void TestOstile::formeOstili()
{
    // A megabyte of one hostile shape, then a request: it is answered, and the game is as it was.
    QFETCH(QByteArray, dati);
    auto a = chiamato();
    Peer p(porta(*a));
    QCOMPARE(p.saluta(), QStringLiteral("Anna"));
    p.s.write(bal(45));
    QVERIFY(p.barriera());
    p.s.write(dati);
    QVERIFY(p.barriera());
    p.s.write(bal(46));
    QVERIFY(p.barriera());
    QCOMPARE(occupate(a->app->partita()), (Celle{45, 46}));
    QCOMPARE(a->app->stato().Stato, qint16(StatoGioco));
    QVERIFY(a->app->stato().TestoChat.size() <= 10000);
    QVERIFY(a->app->finestra()->findChildren<frmInfoAvv *>().size() <= 1);
}

void TestOstile::schedeInFila()
{
    // Cards that come together are shown once, the last one.
    auto a = chiamato();
    Peer p(porta(*a));
    QCOMPARE(p.saluta(), QStringLiteral("Anna"));
    QByteArray schede;
    for (const char *nome : {"Prima", "Seconda", "Terza"})
        schede += Protocollo::ina(QString::fromLatin1(nome), QStringLiteral("20"), QString(), QString());
    p.s.write(schede);
    QVERIFY(p.barriera());
    QTRY_VERIFY_WITH_TIMEOUT(a->app->finestra()->aperta<frmInfoAvv>(), Attesa);
    QCOMPARE(a->app->finestra()->findChildren<frmInfoAvv *>().size(), 1);
    QCOMPARE(a->app->finestra()->aperta<frmInfoAvv>()->findChild<QLineEdit *>(QStringLiteral("txtNome"))->text(),
             QStringLiteral("Terza"));
}

void TestOstile::salutiARaffica()
{
    // A burst of greetings on one connection rings once, and the dialog it closed is gone from
    // the windows at once.
    auto a = std::make_unique<Copia>(
        QStringLiteral("Anna"), QList<std::pair<QString, QString>>{{QStringLiteral("AutRisp"), QStringLiteral("0")}});
    a->app->Main();
    Peer p(porta(*a));
    QVERIFY(p.connesso());
    p.s.write(Protocollo::saluto(QStringLiteral("Bea")).repeated(4096));
    StartWin *w = a->app->finestra();
    QTRY_VERIFY_WITH_TIMEOUT(w->aperta<frmRequest>(), Attesa);
    QTRY_COMPARE_WITH_TIMEOUT(a->app->stato().IndiceSock, qint16(1), Attesa);
    QTest::qWait(100);
    QCOMPARE(w->findChildren<frmRequest *>().size(), 1);
    p.s.write(Protocollo::ritiro());
    QTRY_VERIFY_WITH_TIMEOUT(!w->aperta<frmRequest>(), Attesa);
}

QTEST_MAIN(TestOstile)
#include "tst_ostile.moc"
