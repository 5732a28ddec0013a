// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "CoppiaPartite.h"
#include "PartiPartita.h"

#include <QSignalSpy>
#include <QTest>

using Celle = QList<int>;

// Both sides of one match wired together through CoppiaPartite: a is the caller and b the callee,
// each with its shared state (sa, sb), its sent messages (inviatiA, inviatiB) and its mirrored
// cells; consegna delivers the queued messages and gioca plays columns in turn.
class TestPartitaCoppia : public QObject {
    Q_OBJECT
private slots:
    void roundVinto_data();
    void roundVinto();
    void pareggio();
    void vittoriaAlCinquantaquattresimo();
    void continua_data();
    void continua();
    void continuaEPrimaMossaInsieme();
    void cinqueRound();
    void lampeggioLineaDopoUltimaNascosta();
    void mossaDopoLaFine();
    void fineRipetutaIgnorata();
    void continuaFuoriTempo();
    void mossaNonValida_data();
    void mossaNonValida();
    void vittoriaNonValida_data();
    void vittoriaNonValida();
};

namespace {
// Copies the four winning cells from Vincenti, which hold all zeros when no line has been
// recorded.
Celle linea(const StatoCondiviso &s) { return {s.Vincenti[0], s.Vincenti[1], s.Vincenti[2], s.Vincenti[3]}; }

// Sound ids in the order the spy caught them, taken from the first argument of each suona
// emission.
QList<int> suoni(const QSignalSpy &spia)
{
    QList<int> ids;
    for (const auto &argomenti : spia)
        ids << argomenti.at(0).toInt();
    return ids;
}

// A round the first mover wins in column 0 while the other plays column 1.
const QList<int> VittoriaVeloce{0, 1, 0, 1, 0, 1, 0};
} // namespace

void TestPartitaCoppia::roundVinto_data()
{
    QTest::addColumn<QList<int>>("colonne");
    QTest::addColumn<bool>("vinceChiamante");
    QTest::addColumn<Celle>("vincenti");
    QTest::addColumn<QString>("messaggio");

    // The trailing number is the winner's seconds: 5 from the caller's five ticks in this row, and
    // 4 from the callee's four ticks in the next row.
    QTest::newRow("vince il chiamante") << VittoriaVeloce << true << Celle{18, 27, 36, 45}
                                        << QStringLiteral("win 19x 18x 27x 36x 45x 5");
    // The caller's fourth piece goes to column 1, so the callee's fourth piece in column 8, the
    // eighth piece overall, completes the vertical line from 26 to 53.
    QTest::newRow("vince il chiamato") << QList<int>{0, 8, 0, 8, 0, 8, 1, 8} << false << Celle{26, 35, 44, 53}
                                       << QStringLiteral("win 27x 26x 35x 44x 53x 4");
}

void TestPartitaCoppia::roundVinto()
{
    QFETCH(QList<int>, colonne);
    QFETCH(bool, vinceChiamante);
    QFETCH(Celle, vincenti);
    QFETCH(QString, messaggio);

    CoppiaPartite c;
    QSignalSpy suoniA(&c.a, &Partita::suona), suoniB(&c.b, &Partita::suona);
    // Two pieces are played first so that both clocks are running before the uneven ticks below.
    QVERIFY(c.gioca(colonne.mid(0, 2)));
    // Both clocks run from the first piece; the winner's seconds go into both tables.
    QVERIFY(cronometro(c.a).attivo());
    QVERIFY(cronometro(c.b).attivo());
    for (int k = 0; k < 5; ++k)
        cronometro(c.a).tick();
    for (int k = 0; k < 4; ++k)
        cronometro(c.b).tick();
    QVERIFY(c.gioca(colonne.mid(2)));

    Partita &vincitore = vinceChiamante ? c.a : c.b;
    Partita &perdente = vinceChiamante ? c.b : c.a;
    const QStringList &inviati = vinceChiamante ? c.inviatiA : c.inviatiB;
    QCOMPARE(inviati.last(), messaggio);
    QVERIFY(inviati.filter(QStringLiteral("bal")).size() == inviati.size() - 1);

    const auto &sv = vinceChiamante ? c.sa : c.sb;
    for (Partita *p : {&c.a, &c.b}) {
        const auto &s = (p == &c.a) ? c.sa : c.sb;
        QCOMPARE(s.Mosse, qint16(colonne.size()));
        QCOMPARE(linea(s), vincenti);
        QCOMPARE(p->punti1(), vinceChiamante ? 1 : 0);
        QCOMPARE(p->punti2(), vinceChiamante ? 0 : 1);
        QVERIFY(p->vista().continuaVisibile);
        QVERIFY(!p->vista().pariVisibile);
        QVERIFY(!cronometro(*p).attivo());
        QVERIFY(lampeggio(*p).attivo());
        QCOMPARE(s.Lampeggia, qint16(100));
        QVERIFY(!p->vista().ultimaAbilitata);
        QVERIFY(p->colonneOfferte().none());
        QCOMPARE(p->turno(), Partita::Turno::Nessuno);
        // The history row is built from the winner's nickname, the piece count and the winner's
        // seconds, and is the same on both sides.
        QCOMPARE(s.Storico, Storico::riga(1, sv.Nomignolo, colonne.size(), Storico::numero(sv.Secondi)));
    }
    QCOMPARE(c.sa.Storico, c.sb.Storico);

    // The winner hears its piece and then the win; the loser only the win for that piece.
    QSignalSpy &sv_suoni = vinceChiamante ? suoniA : suoniB;
    QSignalSpy &sp_suoni = vinceChiamante ? suoniB : suoniA;
    // The winner's last two sounds are its piece (101) and then the win (102); the loser gets 101
    // for every piece except the winning one, which it hears only as 102.
    QCOMPARE(suoni(sv_suoni).mid(sv_suoni.size() - 2), (QList<int>{101, 102}));
    QCOMPARE(suoni(sv_suoni).count(101), colonne.size());
    QCOMPARE(suoni(sp_suoni).count(101), colonne.size() - 1);
    QCOMPARE(suoni(sp_suoni).count(102), 1);
    QCOMPARE(suoni(sp_suoni).last(), 102);
    // This is the last winning piece: for the caller, column 0 fills 45, 36, 27, 18 from the
    // bottom up; for the callee, column 8 fills 53, 44, 35, 26.
    const int cella = vincenti.contains(18) ? 18 : 26;
    QVERIFY(c.specchio(perdente).mostrata(cella));
    // The winner's colour: the caller plays red.
    QCOMPARE(c.specchio(perdente).cella(cella).rossa, vinceChiamante);
    // propria is judged from each side's own view: the same cell belongs to the peer on the
    // loser's board and to the player on the winner's board.
    QVERIFY(!perdente.tavola().propria(cella));
    QVERIFY(vincitore.tavola().propria(cella));
}

void TestPartitaCoppia::pareggio()
{
    CoppiaPartite c;
    // One piece starts both clocks; then come 7 ticks on the caller and 3 on the callee, so the 7
    // in "par 7" and in the history row is the caller's time.
    QVERIFY(c.gioca(SequenzaPari.mid(0, 1)));
    for (int k = 0; k < 7; ++k)
        cronometro(c.a).tick();
    for (int k = 0; k < 3; ++k)
        cronometro(c.b).tick();
    QVERIFY(c.gioca(SequenzaPari.mid(1)));

    // The callee played the 54th piece; the caller found the board full.
    QCOMPARE(c.inviatiA.last(), QStringLiteral("par 7"));
    QVERIFY(c.inviatiB.filter(QStringLiteral("par")).isEmpty());
    QVERIFY(c.inviatiA.filter(QStringLiteral("win")).isEmpty());
    QVERIFY(c.inviatiB.filter(QStringLiteral("win")).isEmpty());
    // A draw's row has dashes where a winner's nickname would go.
    const QString riga = QStringLiteral("N. 1     ------      54       7\r\n");
    for (Partita *p : {&c.a, &c.b}) {
        const auto &s = (p == &c.a) ? c.sa : c.sb;
        QCOMPARE(s.Mosse, qint16(54));
        QCOMPARE(s.Storico, riga);
        QCOMPARE(p->punti1(), 1);
        QCOMPARE(p->punti2(), 1);
        QVERIFY(p->vista().pariVisibile);
        QVERIFY(p->vista().continuaVisibile);
        QVERIFY(!cronometro(*p).attivo());
        QVERIFY(!p->vista().ultimaAbilitata);
        QVERIFY(p->colonneOfferte().none());
        QCOMPARE(p->turno(), Partita::Turno::Nessuno);
    }
}

void TestPartitaCoppia::vittoriaAlCinquantaquattresimo()
{
    CoppiaPartite c;
    // The callee's winning piece is also the 54th, so a win is reported and not a draw; there are
    // no ticks, so the seconds are 0.
    QVERIFY(c.gioca(SequenzaVittoria54));
    QCOMPARE(c.inviatiB.last(), QStringLiteral("win 4x 3x 13x 23x 33x 0"));
    QVERIFY(c.inviatiA.filter(QStringLiteral("par")).isEmpty());
    for (Partita *p : {&c.a, &c.b}) {
        QVERIFY(!p->vista().pariVisibile);
        QCOMPARE(p->punti1(), 0);
        QCOMPARE(p->punti2(), 1);
    }
    QCOMPARE(c.sa.Mosse, qint16(54));
    QCOMPARE(c.sa.Storico, QStringLiteral("N. 1     Luigi       54       0\r\n"));
    QCOMPARE(c.sa.Storico, c.sb.Storico);
}

void TestPartitaCoppia::continua_data()
{
    // 'A' or 'B' means that side presses Continua, and '.' means pending messages are delivered;
    // "AB." has both sides press before either hears from the other.
    QTest::addColumn<QString>("ordine");
    QTest::newRow("prima il chiamante") << QStringLiteral("A.B.");
    QTest::newRow("prima il chiamato") << QStringLiteral("B.A.");
    QTest::newRow("entrambi prima di ricevere") << QStringLiteral("AB.");
}

void TestPartitaCoppia::continua()
{
    QFETCH(QString, ordine);

    CoppiaPartite c;
    QVERIFY(c.gioca(VittoriaVeloce));
    cronometro(c.a).tick();
    QVERIFY(c.sa.Secondi > 0);

    bool primo = true;
    for (QChar passo : ordine) {
        if (passo == u'.') {
            c.consegna();
            continue;
        }
        Partita &p = passo == u'A' ? c.a : c.b;
        p.premiContinua();
        if (!primo)
            continue;
        primo = false;
        // The first press only counts; the clock restarts from 0 even before the peer goes on.
        QCOMPARE(p.contaContinua(), 1);
        QVERIFY(!p.vista().continuaVisibile);
        QCOMPARE((passo == u'A' ? c.sa : c.sb).Secondi, qint16(0));
        QCOMPARE((passo == u'A' ? c.sa : c.sb).NumRound, qint16(1));
    }

    // Whatever the order of presses, each side sends exactly one continue.
    QCOMPARE(c.inviatiA.filter(QStringLiteral("cnt")).size(), 1);
    QCOMPARE(c.inviatiB.filter(QStringLiteral("cnt")).size(), 1);
    for (Partita *p : {&c.a, &c.b}) {
        const auto &s = (p == &c.a) ? c.sa : c.sb;
        QCOMPARE(s.NumRound, qint16(2));
        QCOMPARE(p->contaContinua(), 0);
        QCOMPARE(s.Mosse, qint16(0));
        QCOMPARE(linea(s), (Celle{0, 0, 0, 0}));
        QCOMPARE(s.Secondi, qint16(0));
        QVERIFY(!p->vista().continuaVisibile);
        QVERIFY(!lampeggio(*p).attivo());
        QVERIFY(!p->roundFinito());
        QCOMPARE(p->vista().testoTempo, QStringLiteral("00.00.00"));
        for (int cella = 0; cella < Tavola::Celle; ++cella)
            QVERIFY(!c.specchio(*p).mostrata(cella) && !p->tavola().occupata(cella));
    }
    // In round 2 the caller moves first and is offered every column.
    QCOMPARE(c.diTurno(), &c.a);
    QVERIFY(c.a.colonneOfferte().all());
}

void TestPartitaCoppia::continuaEPrimaMossaInsieme()
{
    CoppiaPartite c;
    QVERIFY(c.gioca(VittoriaVeloce));
    // The callee's continue reaches the caller first, so the caller's own press completes the pair
    // and starts round 2 at once.
    c.b.premiContinua();
    c.consegna();
    c.a.premiContinua(); // round 2 starts here; the caller moves first
    QCOMPARE(c.sa.NumRound, qint16(2));
    c.a.mossaPropria(4);
    QCOMPARE(c.versoB.size(), 2); // "cnt" and the move arrive together

    // b must handle the continue before the move, so that the piece lands in round 2: one move, at
    // cell 49 at the bottom of column 4, and then it is b's turn.
    c.consegna();
    QCOMPARE(c.sb.NumRound, qint16(2));
    QCOMPARE(c.sb.Mosse, qint16(1));
    QVERIFY(c.vb.mostrata(49));
    QVERIFY(cronometro(c.b).attivo());
    QCOMPARE(c.diTurno(), &c.b);
}

void TestPartitaCoppia::cinqueRound()
{
    CoppiaPartite c;
    // Who opens each round: the caller twice, then the two sides alternate; whoever opens wins
    // VittoriaVeloce.
    const QList<Partita *> primi{&c.a, &c.a, &c.b, &c.a, &c.b};
    for (int round = 1; round <= 5; ++round) {
        QCOMPARE(c.sa.NumRound, qint16(round));
        QCOMPARE(c.sb.NumRound, qint16(round));
        QCOMPARE(c.diTurno(), primi.at(round - 1));
        QVERIFY(c.gioca(VittoriaVeloce));
        if (round < 5)
            c.continuaEntrambi();
    }
    // Rounds 1, 2 and 4 to the caller, 3 and 5 to the callee, on both panels alike.
    for (Partita *p : {&c.a, &c.b}) {
        QCOMPARE(p->punti1(), 3);
        QCOMPARE(p->punti2(), 2);
    }
    QCOMPARE(c.sa.Storico, c.sb.Storico);
    const QStringList righe = c.sa.Storico.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(righe.size(), 5);
    // Round 3 was won by the callee in 7 pieces with no ticks, so its seconds field is " 0".
    QCOMPARE(righe.at(2) + QStringLiteral("\r\n"), Storico::riga(3, QStringLiteral("Luigi"), 7, QStringLiteral(" 0")));
}

void TestPartitaCoppia::lampeggioLineaDopoUltimaNascosta()
{
    CoppiaPartite c;
    // After six pieces, the caller has 45, 36 and 27 in column 0 and the callee has 46, 37 and 28
    // in column 1.
    QVERIFY(c.gioca(VittoriaVeloce.mid(0, 6)));
    // The callee's last piece is at 28; its blink hides it, then the caller wins.
    QCOMPARE(lampeggio(c.b).ultima(), qint16(28));
    c.a.UltimaMossa();
    // The first toggle hides 28, yet the cell stays occupied, so the free cell in column 1 is 19,
    // just above it.
    lampeggio(c.a).tick();
    QVERIFY(!c.va.mostrata(28));
    QVERIFY(c.a.tavola().occupata(28));
    QCOMPARE(c.a.tavola().CellaLibera(1), qint16(19));

    // The seventh piece wins; the line blink replaces the last-piece blink and shows 28 again.
    QVERIFY(c.gioca({0}));
    QVERIFY(c.va.mostrata(28));
    // Line cells hide on odd ticks and show on even ticks, and the blink is still on after nine
    // ticks, unlike the last-piece blink, which stops after four toggles.
    for (int tick = 1; tick <= 9; ++tick) {
        lampeggio(c.a).tick();
        lampeggio(c.b).tick();
        for (int cella : {18, 27, 36, 45}) {
            QCOMPARE(c.va.mostrata(cella), tick % 2 == 0);
            QCOMPARE(c.vb.mostrata(cella), tick % 2 == 0);
        }
        QVERIFY(c.va.mostrata(28));
    }
    QVERIFY(lampeggio(c.a).attivo());
    QVERIFY(lampeggio(c.b).attivo());
}

void TestPartitaCoppia::mossaDopoLaFine()
{
    CoppiaPartite c;
    QVERIFY(c.gioca(VittoriaVeloce));
    QSignalSpy suoni(&c.b, &Partita::suona), celle(&c.b, &Partita::cellaCambiata);
    c.b.riceviMossa(47); // a free lowest cell, but the round is over
    QCOMPARE(c.sb.Mosse, qint16(7));
    QVERIFY(!c.b.tavola().occupata(47));
    QCOMPARE(suoni.size(), 0);
    QCOMPARE(celle.size(), 0);
    QVERIFY(c.b.colonneOfferte().none());

    // The dropped move is not carried into the next round: the board starts empty and cell 47
    // stays free.
    c.continuaEntrambi();
    QCOMPARE(c.sb.Mosse, qint16(0));
    QVERIFY(!c.b.tavola().occupata(47));
}

void TestPartitaCoppia::fineRipetutaIgnorata()
{
    CoppiaPartite c;
    QVERIFY(c.gioca(VittoriaVeloce));
    const QString storico = c.sb.Storico;
    // A second end report, sent after the round is over, changes neither the score, the history,
    // the move count nor the line.
    c.b.riceviVittoria(47, {47, 48, 49, 50}, QStringLiteral(" 3"));
    c.b.riceviPareggio(3);
    QCOMPARE(c.b.punti1(), 1);
    QCOMPARE(c.b.punti2(), 0);
    QCOMPARE(c.sb.Storico, storico);
    QCOMPARE(c.sb.Mosse, qint16(7));
    QVERIFY(!c.b.vista().pariVisibile);
    QCOMPARE(linea(c.sb), (Celle{18, 27, 36, 45}));
}

void TestPartitaCoppia::continuaFuoriTempo()
{
    CoppiaPartite c;
    // Three pieces in, the round is still running.
    QVERIFY(c.gioca(VittoriaVeloce.mid(0, 3)));
    // Mid-round continues are not counted: they would skip the round.
    c.b.riceviContinua();
    c.b.riceviContinua();
    QCOMPARE(c.b.contaContinua(), 0);
    QCOMPARE(c.sb.NumRound, qint16(1));
    QCOMPARE(c.sb.Mosse, qint16(3));

    // The remaining four pieces end the round with the caller's win.
    QVERIFY(c.gioca(VittoriaVeloce.mid(3)));
    // One peer continue per ended round; a second cannot stand in for the own press.
    c.b.riceviContinua();
    c.b.riceviContinua();
    QCOMPARE(c.b.contaContinua(), 1);
    // The peer's press alone, counted once, does not start round 2; b's own press does.
    QCOMPARE(c.sb.NumRound, qint16(1));
    QVERIFY(c.b.vista().continuaVisibile);
    c.b.premiContinua();
    QCOMPARE(c.sb.NumRound, qint16(2));
    c.b.premiContinua(); // hidden button: nothing
    QCOMPARE(c.inviatiB.filter(QStringLiteral("cnt")).size(), 1);
}

void TestPartitaCoppia::mossaNonValida_data()
{
    QTest::addColumn<int>("cella");
    // After the caller's piece at 46, each of these is rejected: a cell outside 0 to 53, cell 0
    // with empty cells below it, 46 already taken, and 28 above the free cell 37.
    QTest::newRow("negativa") << -1;
    QTest::newRow("54") << 54;
    QTest::newRow("100") << 100;
    QTest::newRow("grande") << 70000;
    QTest::newRow("sospesa in aria") << 0;
    QTest::newRow("gia' occupata") << 46;
    QTest::newRow("sopra la libera") << 28;
}

void TestPartitaCoppia::mossaNonValida()
{
    QFETCH(int, cella);

    CoppiaPartite c;
    QVERIFY(c.gioca({1}));
    QSignalSpy suoni(&c.a, &Partita::suona), celle(&c.a, &Partita::cellaCambiata),
        colonne(&c.a, &Partita::colonneCambiate);
    // a is waiting for the peer's move here, so only the cell makes this move invalid.
    c.a.riceviMossa(cella);
    QCOMPARE(c.sa.Mosse, qint16(1));
    QCOMPARE(suoni.size(), 0);
    QCOMPARE(celle.size(), 0);
    QCOMPARE(colonne.size(), 0);
    // The last-piece cell is still a's own piece at 46.
    QCOMPARE(lampeggio(c.a).ultima(), qint16(46));
    // The columns stay closed, because a rejected move does not give a the turn.
    QVERIFY(c.a.colonneOfferte().none());
}

void TestPartitaCoppia::vittoriaNonValida_data()
{
    QTest::addColumn<int>("cella");
    QTest::addColumn<Celle>("lineaRicevuta");
    // A win report is rejected if its cell is not the free cell of a column or if any line cell
    // lies outside 0 to 53.
    QTest::newRow("cella fuori") << 54 << Celle{45, 46, 47, 48};
    QTest::newRow("cella sospesa") << 0 << Celle{0, 1, 2, 3};
    QTest::newRow("cella occupata") << 46 << Celle{45, 46, 47, 48};
    QTest::newRow("linea negativa") << 45 << Celle{-1, 45, 46, 47};
    QTest::newRow("linea oltre") << 45 << Celle{45, 46, 47, 54};
    QTest::newRow("linea al 100") << 45 << Celle{100, 45, 46, 47};
}

void TestPartitaCoppia::vittoriaNonValida()
{
    QFETCH(int, cella);
    QFETCH(Celle, lineaRicevuta);

    CoppiaPartite c;
    QVERIFY(c.gioca({1}));
    QSignalSpy suoni(&c.a, &Partita::suona);
    c.a.riceviVittoria(cella, {lineaRicevuta[0], lineaRicevuta[1], lineaRicevuta[2], lineaRicevuta[3]},
                       QStringLiteral(" 1"));
    QCOMPARE(c.sa.Mosse, qint16(1));
    QCOMPARE(suoni.size(), 0);
    QCOMPARE(c.a.punti2(), 0);
    QVERIFY(c.sa.Storico.isEmpty());
    // No blink, no round end and an all-zero line: the rejected report left no trace.
    QVERIFY(!lampeggio(c.a).attivo());
    QVERIFY(!c.a.roundFinito());
    QCOMPARE(linea(c.sa), (Celle{0, 0, 0, 0}));
}

QTEST_GUILESS_MAIN(TestPartitaCoppia)
#include "tst_partita_coppia.moc"
