// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "FormeOstili.h"
#include "PeerGrezzo.h"

#include "net/Collegamento.h"
#include "ui/frmInfoAvv.h"
#include "ui/frmLink.h"
#include "ui/frmRequest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>

using namespace PeerGrezzo;
using Celle = QList<int>;
using Scritture = QList<QByteArray>;

namespace {
// The copy's moves at 36 and 37 between the peer's at 45, 46 and 47, then its move to 53: the
// peer's turn, with its win on 48 to come.
const Scritture TreSue{bal(45), nostra(0), bal(46), nostra(1), bal(47), nostra(8)};

// A stretch of play with hostile bits in between, in the pieces between the copy's own moves.
Scritture flussoMisto()
{
    // In-turn moves are bal(45) at the start, bal(46) after nostra(0), bal(47) after nostra(1) and
    // the win with 49 on the wire after nostra(8); the other bal and win writes come on the copy's
    // turn or after the round ended. divisoComeIntero expects 36m,37m,45a,46a,47a,48a,53m, the
    // round over and one continue counted.
    return {bal(45) + txt("ciao") + b("\0xyz 5\r\n") + bal(46) + b("\0bal 99\r\n") + b("garbage")
                + b("\0win 48x 45x 46x 47\r\n") + b("\0ina a\x01 b\r\n"),
            nostra(0),
            bal(46) + txt("dopo") + b("\0cnt\r\n") + bal(47),
            nostra(1),
            bal(47) + b("\0win 49x 45x 46x 47x 48x 12\r\n"),
            nostra(8),
            b("\0win 49x 45x 46x 47x 48x 12\r\n") + bal(27) + b("\0cnt\r\n") + txt("fine")};
}

// The peer's 44-47 and the copy's 51-53 and 36: the peer's turn, its true win on 48 (49 on the
// wire) with 45-48; 50 would complete the copy's row.
const Scritture Posizione{bal(45), nostra(8), bal(46), nostra(7), bal(47), nostra(6), bal(44), nostra(0)};
// Posizione without its last entry, nostra(0): the peer has just played 44, so the copy is to
// move.
const Scritture PosizioneNostra = Posizione.mid(0, Posizione.size() - 1);
const QByteArray VittoriaVera = win(48, {45, 46, 47, 48});
// Snapshot expected once nostra(0) and VittoriaVera follow Posizione: nine pieces, 48a added, the
// round finished at 1/0.
const QString PersoIlRound =
    QStringLiteral("celle=36m,44a,45a,46a,47a,48a,51m,52m,53m mosse=9 punti=1/0 round=1 finito=1 cnt=0 continua=1");
// Snapshot expected when round 2 opens: only the caller's first move, 45a, on an emptied board,
// the score kept at 1/0.
const QString PrimaDelSecondo = QStringLiteral("celle=45a mosse=1 punti=1/0 round=2 finito=0 cnt=0 continua=0");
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
    void pretese_data();
    void pretese();
    void formeOstili_data();
    void formeOstili();
    void schedeInFila();
    void salutiARaffica();
};

// Each row: what the peer writes, with nostra entries as the copy's own moves; the expected board,
// m for the copy's cells and a for the peer's; whether the round ends; and the chat text.
void TestOstile::tavolaDopoIlFlusso_data()
{
    QTest::addColumn<Scritture>("scritture");
    QTest::addColumn<QString>("celle");
    QTest::addColumn<bool>("finito");
    QTest::addColumn<QString>("chat");

    QTest::newRow("valido") << Scritture{bal(45), txt("ciao"), nostra(0), bal(46)} << "36m,45a,46a" << false
                            << QStringLiteral("\r\n<Bea> ciao");
    // After bal(45) the copy is to move, so bal(46) and bal(47) are dropped; once nostra(0) lands
    // on 36, bal(46) is in turn and lands.
    QTest::newRow("fuori turno") << Scritture{bal(45), bal(46), bal(47), nostra(0), bal(46)} << "36m,45a,46a" << false
                                 << QString();
    // None of these numbers places a piece, whether out of range, overflowing, negative or
    // missing; only the first bal(45) lands, and the repeat comes on the copy's turn.
    QTest::newRow("celle fuori") << Scritture{b("\0bal 0\r\n"),  b("\0bal 55\r\n"), b("\0bal 99999999999999999999\r\n"),
                                              b("\0bal -5\r\n"), b("\0bal\r\n"),    b("\0bal 1\r\n"),
                                              b("\0bal 10\r\n"), bal(45),           bal(45)}
                                 << "45a" << false << QString();
    // From TreSue the peer is to move with 48 open, yet none of these cut-short or wrong wins ends
    // the round or places 48.
    QTest::newRow("win incompleti") << TreSue
            + Scritture{b("\0win\r\n"),
                        b("\0win 49\r\n"),
                        b("\0win 49x 45x 46x 47x 48\r\n"),
                        b("\0win 49x 45x 46x 47x 54x 3\r\n"),
                        b("\0win 99x 45x 46x 47x 48x 3\r\n"),
                        b("\0win 40x 45x 46x 47x 48x 3\r\n")}
                                    << "36m,37m,45a,46a,47a,53m" << false << QString();
    // The true win ends the round with punti1 at 1; the move to 27 and the second win come after
    // it and leave no mark.
    QTest::newRow("mossa dopo la fine del round")
        << TreSue + Scritture{b("\0win 49x 45x 46x 47x 48x 7\r\n"), bal(27), b("\0win 29x 27x 36x 45x 28x 1\r\n")}
        << "36m,37m,45a,46a,47a,48a,53m" << true << QString();
    // No bal(45) is written, yet the expected board is 45a: one of these writes counts as the move
    // 46 on the wire, cell 45, and the rest, 5000 letters included, change nothing.
    QTest::newRow("rumore") << Scritture{QByteArray(5000, 'A'), b("\0\0\0\0"),   b("\0\r\n"),
                                         b("\0BAL 46\r\n"),     b("\0bal 46\0"), b("\r\n\r\nzzz")}
                            << "45a" << false << QString();
    QTest::newRow("ina incompleti") << Scritture{b("\0ina\r\n"), b("\0ina solo\r\n"),
                                                 b("\0ina a\x01b\x01c\x01d\x01e\r\n"), bal(45)}
                                    << "45a" << false << QString();
    // A number of 200000 digits with no line end must not swallow what follows: the next bal(45)
    // still lands.
    QTest::newRow("numero senza fine") << Scritture{b("\0bal ") + QByteArray(200000, '7'), bal(45)} << "45a" << false
                                       << QString();
    // One chat line split over three writes shows whole.
    QTest::newRow("riga di chat tagliata") << Scritture{b("\0txt\r\n<Bea> ci"), b("a"), b("o"), bal(45)} << "45a"
                                           << false << QStringLiteral("\r\n<Bea> ciao");
}

void TestOstile::tavolaDopoIlFlusso()
{
    QFETCH(Scritture, scritture);
    QFETCH(QString, celle);
    QFETCH(bool, finito);
    QFETCH(QString, chat);

    auto a = chiamato();
    Peer p(porta(*a));
    QCOMPARE(p.saluta(), QStringLiteral("Anna"));
    QVERIFY(esegui(p, *a, scritture));

    const Partita &partita = a->app->partita();
    QCOMPARE(tavola(*a), celle);
    // Every occupied cell must show unless the blink is running, since it hides a piece part of
    // the time.
    for (int k : occupate(partita))
        QVERIFY(cella(a->app->finestra(), k)->isVisible() || lampeggio(partita).attivo());
    // The move count must equal the pieces on the board, so a dropped move is not counted either.
    QCOMPARE(a->app->stato().Mosse, qint16(occupate(partita).size()));
    QCOMPARE(partita.roundFinito(), finito);
    QCOMPARE(partita.punti1(), finito ? 1 : 0);
    QCOMPARE(partita.punti2(), 0);
    QCOMPARE(a->app->stato().TestoChat, chat);
    QCOMPARE(a->app->stato().Stato, StatoLink::Gioco);
    QCOMPARE(partita.contaContinua(), 0);
}

void TestOstile::divisoComeIntero()
{
    const Scritture flusso = flussoMisto();
    // Plays the same stream on a fresh copy, each piece written at once or byte by byte; entries
    // starting with 0xff are the copy's own moves and go through esegui either way.
    const auto gioca = [&](bool aByte) {
        auto a = chiamato();
        Peer p(porta(*a));
        if (p.saluta() != QStringLiteral("Anna"))
            return QStringLiteral("no answer");
        for (const QByteArray &x : flusso) {
            if (x.startsWith('\xff')) {
                if (!esegui(p, *a, {x}))
                    return QStringLiteral("no move of ours");
            } else if (aByte) {
                p.scriviAByte(x);
            } else {
                p.s.write(x);
            }
        }
        if (!p.barriera())
            return QStringLiteral("no barrier");
        return istantanea(*a);
    };
    const QString intero = gioca(false);
    QVERIFY2(intero.contains(QStringLiteral("celle=36m,37m,45a,46a,47a,48a,53m ")), qPrintable(intero));
    QVERIFY(intero.contains(QStringLiteral("finito=1 cnt=1")));
    // Equal snapshots show that how the bytes are split changes nothing.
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
    // With a one-byte read buffer the peer hardly reads, so the copy's replies pile up in its send
    // queue.
    p.s.setReadBufferSize(1); // the peer reads nothing more than it must
    // 200000 card requests and then a move; seeing that move counted as the first shows the whole
    // flood was read.
    p.s.write(Protocollo::inf().repeated(200000) + bal(45));
    QTRY_COMPARE_WITH_TIMEOUT(s.Mosse, qint16(1), Attesa);
    // Answered each, the requests would queue some 30 MB.
    const qsizetype risposta = Protocollo::ina(s.Nome, s.Eta, s.Email, s.Descrizione).size();
    const qint64 inUscita = a->app->winsock().InUscita(s.IndiceSock);
    // The queue may pass LimiteRisposte by one reply at most, not hold an answer per request.
    QVERIFY2(inUscita <= Collegamento::LimiteRisposte + risposta, qPrintable(QString::number(inUscita)));
    QCOMPARE(s.Stato, StatoLink::Gioco);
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
        // The pause lets the two halves of the message arrive in separate reads before the link
        // closes.
        QTest::qWait(5);
        p.s.write(b("7"));
        p.s.disconnectFromHost();
        // The link dialog opening shows the copy saw the disconnect.
        QTRY_VERIFY_WITH_TIMEOUT(a->app->finestra()->aperta<frmLink>(), Attesa);
    }
    // Half a message is no move, though whole it would have been one.
    QCOMPARE(occupate(a->app->partita()), Celle{45});
    // Command1 closes the dialog, leaving the link idle and socket 0 listening for a new caller.
    a->app->finestra()->aperta<frmLink>()->Command1->click();
    QCOMPARE(a->app->stato().Stato, StatoLink::Inattivo);
    QCOMPARE(a->app->winsock().State(0), Winsock::Stato::InAscolto);

    // The next caller finds a fresh board.
    Peer dopo(porta(*a));
    QCOMPARE(dopo.saluta("Cleo"), QStringLiteral("Anna"));
    dopo.s.write(bal(46));
    QVERIFY(dopo.barriera());
    // Only 46 is on the board: the first game's 45 did not carry over to the new link.
    QCOMPARE(occupate(a->app->partita()), Celle{46});
    QCOMPARE(etichetta(a->app->finestra(), "lblPlayer1")->text(), QStringLiteral("Cleo"));
}

void TestOstile::chiamanteSparitoNelSaluto()
{
    auto a = chiamato();
    {
        Peer p(porta(*a));
        QVERIFY(p.connesso());
        // A greeting cut short; waiting for Handshake makes sure the copy has begun on it before
        // the abort.
        p.s.write(b("z4\x0b") + "Mez");
        QTRY_COMPARE_WITH_TIMEOUT(a->app->stato().Stato, StatoLink::Handshake, Attesa);
        p.s.abort();
    }
    // The copy goes back to idle by itself, with no link dialog left to close.
    QTRY_COMPARE_WITH_TIMEOUT(a->app->stato().Stato, StatoLink::Inattivo, Attesa);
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
    QVERIFY(esegui(p, *a, {bal(45), nostra(8)}));

    Peer intruso(p0);
    // A second connection during a game is closed by the copy, and the active socket index stays
    // as it was.
    QTRY_COMPARE_WITH_TIMEOUT(intruso.s.state(), QAbstractSocket::UnconnectedState, Attesa);
    QCOMPARE(a->app->stato().IndiceSock, indice);
    p.s.write(bal(46));
    QVERIFY(p.barriera());
    // The game goes on with the first peer: its 46 lands beside 45 and 53.
    QCOMPARE(tavola(*a), QStringLiteral("45a,46a,53m"));
    QCOMPARE(a->app->stato().NomeAvv, QStringLiteral("Bea"));
}

void TestOstile::pretese_data()
{
    // Each row: play to reach a position, claims the copy must ignore, the honest play after them,
    // and the expected snapshot without its blink part.
    QTest::addColumn<Scritture>("prima");
    QTest::addColumn<Scritture>("pretese");
    QTest::addColumn<Scritture>("dopo");
    QTest::addColumn<QString>("esito");

    // After bal(46) the copy is to move, so five more peer moves up that column are dropped;
    // nostra(0) lands on 45, then bal(37) is in turn on top of 46.
    QTest::newRow("sei mosse di fila") << Scritture{bal(46)} << Scritture{bal(37), bal(28), bal(19), bal(10), bal(1)}
                                       << Scritture{nostra(0), bal(37)}
                                       << "celle=37a,45m,46a mosse=3 punti=0/0 round=1 finito=0 cnt=0 continua=0";
    // From PosizioneNostra the copy is to move, so the peer's 48 is dropped; nostra(0) and the
    // true win then give PersoIlRound.
    QTest::newRow("mossa fuori turno") << PosizioneNostra << Scritture{bal(48)} << Scritture{nostra(0), VittoriaVera}
                                       << PersoIlRound;
    // Each claimed win in these rows is refused: empty cells, cells not in line, the copy's own
    // pieces, a repeated cell.
    QTest::newRow("vittoria su quattro celle vuote")
        << Posizione << Scritture{win(48, {0, 1, 2, 3})} << Scritture{VittoriaVera} << PersoIlRound;
    QTest::newRow("celle sue non in linea")
        << Posizione << Scritture{win(48, {44, 45, 46, 48})} << Scritture{VittoriaVera} << PersoIlRound;
    QTest::newRow("linea di pezzi nostri")
        << Posizione << Scritture{win(50, {50, 51, 52, 53})} << Scritture{VittoriaVera} << PersoIlRound;
    QTest::newRow("celle ripetute") << Posizione << Scritture{win(48, {48, 47, 48, 46})} << Scritture{VittoriaVera}
                                    << PersoIlRound;
    // The true win is dropped while the copy is to move, then taken once nostra(0) gives the peer
    // the turn.
    QTest::newRow("vittoria vera fuori turno")
        << PosizioneNostra << Scritture{VittoriaVera} << Scritture{nostra(0), VittoriaVera} << PersoIlRound;
    // A draw claimed after three pieces is refused, and play goes on to five.
    QTest::newRow("pareggio dopo tre pezzi")
        << Scritture{bal(45), nostra(0), bal(46)} << Scritture{Protocollo::par(3)} << Scritture{nostra(1), bal(47)}
        << "celle=36m,37m,45a,46a,47a mosse=5 punti=0/0 round=1 finito=0 cnt=0 continua=0";
    QTest::newRow("pareggio a meta' round")
        << Posizione << Scritture{Protocollo::par(3)} << Scritture{VittoriaVera} << PersoIlRound;
    QTest::newRow("continua a meta' round")
        << Posizione << Scritture{Protocollo::cnt(), Protocollo::cnt()} << Scritture{VittoriaVera} << PersoIlRound;
    // Round 2 opens with the caller; its continue and first move come in one write.
    QTest::newRow("dopo la fine del round")
        << Posizione + Scritture{VittoriaVera} << Scritture{bal(27), win(27, {27, 36, 45, 18}), Protocollo::par(3)}
        << Scritture{Continua, Protocollo::cnt() + bal(45)} << PrimaDelSecondo;
    // A continue the peer repeats before the copy continues leaves the snapshot as it was, and
    // round 2 still opens as PrimaDelSecondo.
    QTest::newRow("continua ripetuta") << Posizione + Scritture{VittoriaVera, Protocollo::cnt()}
                                       << Scritture{Protocollo::cnt()} << Scritture{Continua, bal(45)}
                                       << PrimaDelSecondo;
}

void TestOstile::pretese()
{
    // What the peer claims against the copy's board and turn: a false claim changes nothing, not
    // even a sound, and the honest play after it is taken.
    QFETCH(Scritture, prima);
    QFETCH(Scritture, pretese);
    QFETCH(Scritture, dopo);
    QFETCH(QString, esito);

    auto a = chiamato();
    Peer p(porta(*a));
    QCOMPARE(p.saluta(), QStringLiteral("Anna"));
    QVERIFY(esegui(p, *a, prima));
    const QString stato = istantanea(*a);
    // The sound count is taken as well, so a claim that only played a sound would fail the test.
    const qsizetype suoni = a->suoni->suonati.size();
    QVERIFY(esegui(p, *a, pretese));
    QCOMPARE(istantanea(*a), stato);
    QCOMPARE(a->suoni->suonati.size(), suoni);

    QVERIFY(esegui(p, *a, dopo));
    // The snapshot is cut at " lampeggio=", leaving the blink state out of the comparison.
    QCOMPARE(istantanea(*a).section(QStringLiteral(" lampeggio="), 0, 0), esito);
}

void TestOstile::formeOstili_data()
{
    QTest::addColumn<QByteArray>("dati");
    for (const FormeOstili::Forma &f : FormeOstili::tutte()) {
        // Each shape is made a megabyte long and closed with chiusura(), one row per shape.
        const std::string d = f.fai(1024 * 1024) + FormeOstili::chiusura();
        QTest::newRow(f.nome) << QByteArray(d.data(), static_cast<qsizetype>(d.size()));
    }
}

void TestOstile::formeOstili()
{
    // A megabyte of one hostile shape on the peer's turn, then a request: it is answered, and the
    // game is as it was.
    QFETCH(QByteArray, dati);
    auto a = chiamato();
    Peer p(porta(*a));
    QCOMPARE(p.saluta(), QStringLiteral("Anna"));
    // bal(45) then nostra(8) leaves the peer to move, so the hostile bytes arrive while the copy
    // waits for its move.
    QVERIFY(esegui(p, *a, {bal(45), nostra(8)}));
    p.s.write(dati);
    QVERIFY(p.barriera());
    p.s.write(bal(46));
    QVERIFY(p.barriera());
    QCOMPARE(tavola(*a), QStringLiteral("45a,46a,53m"));
    QCOMPARE(a->app->stato().Stato, StatoLink::Gioco);
    // The chat stays bounded and at most one card window opens, whatever the shape held.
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
    // Three cards in a single write.
    for (const char *nome : {"Prima", "Seconda", "Terza"})
        schede += Protocollo::ina(QString::fromLatin1(nome), QStringLiteral("20"), QString(), QString());
    p.s.write(schede);
    QVERIFY(p.barriera());
    QTRY_VERIFY_WITH_TIMEOUT(a->app->finestra()->aperta<frmInfoAvv>(), Attesa);
    QCOMPARE(a->app->finestra()->findChildren<frmInfoAvv *>().size(), 1);
    // The one window shows the last card, Terza.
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
    // 4096 greetings on one connection in a single write.
    p.s.write(Protocollo::saluto(QStringLiteral("Bea")).repeated(4096));
    StartWin *w = a->app->finestra();
    QTRY_VERIFY_WITH_TIMEOUT(w->aperta<frmRequest>(), Attesa);
    QTRY_COMPARE_WITH_TIMEOUT(a->app->stato().IndiceSock, qint16(1), Attesa);
    // The pause gives any further greeting time to open another dialog before the count.
    QTest::qWait(100);
    QCOMPARE(w->findChildren<frmRequest *>().size(), 1);
    // The peer withdraws; the dialog must be gone from the window's children, not just hidden.
    p.s.write(Protocollo::ritiro());
    QTRY_VERIFY_WITH_TIMEOUT(!w->aperta<frmRequest>(), Attesa);
}

QTEST_MAIN(TestOstile)
#include "tst_ostile.moc"
