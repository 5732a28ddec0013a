// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "CoppiaPartite.h"
#include "PartiPartita.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// What the peer claims, checked against our own board and turn: a false claim changes nothing
// and the honest play that follows it is taken as if it had never come.
class TestPretese : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void pretesaFalsa_data();
    void pretesaFalsa();
    void unaRigaPerPartita();
};

namespace {
// The log line of an ignored claim.
const QRegularExpression RigaPretesa(QStringLiteral("^Ignored a false claim from the peer"));

// One side's game fed by a script of steps, each a word:
//   n3         our move in column 3
//   b45        the peer's move to cell 45
//   w48:45,46,47,48   the peer's win on cell 48 with its line
//   p          the peer's draw
//   k          the peer's continue
//   c          our continue press
// Every message from the peer is followed by the continue check, as the receive loop runs it.
struct Lato {
    StatoCondiviso s;
    Sessione sessione;
    Partita p{s, sessione};

    explicit Lato(bool chiamante)
    {
        sessione.iniziaConPeer(chiamante, chiamante ? QStringLiteral("Luigi") : QStringLiteral("Mario"));
        s.Nomignolo = chiamante ? QStringLiteral("Mario") : QStringLiteral("Luigi");
        s.Suoni = true;
        p.azzeraPerTavola(true);
    }

    void esegui(const QString &passo)
    {
        const QChar tipo = passo.at(0);
        const QString resto = passo.mid(1);
        if (tipo == u'n') {
            p.mossaPropria(resto.toInt());
            return;
        }
        if (tipo == u'c') {
            p.premiContinua();
            return;
        }
        if (tipo == u'b') {
            p.riceviMossa(resto.toInt());
        } else if (tipo == u'w') {
            const QStringList parti = resto.split(u':');
            const QStringList l = parti.at(1).split(u',');
            p.riceviVittoria(parti.at(0).toInt(), {l.at(0).toInt(), l.at(1).toInt(), l.at(2).toInt(), l.at(3).toInt()},
                             QStringLiteral(" 3"));
        } else if (tipo == u'p') {
            p.riceviPareggio(3);
        } else if (tipo == u'k') {
            p.riceviContinua();
        }
    }

    // Plays honest steps; false, with the step in passoRifiutato, at the first one not taken.
    bool gioca(const QString &passi)
    {
        for (const QString &passo : passi.split(u' ', Qt::SkipEmptyParts)) {
            const QString prima = istantanea();
            esegui(passo);
            if (istantanea() == prima) {
                passoRifiutato = passo;
                return false;
            }
        }
        return true;
    }

    // Everything a claim may touch: board, counters, scores, table, round, buttons, timers.
    QString istantanea() const
    {
        QString celle;
        for (int k = 0; k < Tavola::Celle; ++k)
            celle += !p.tavola().occupata(k) ? u'.' : (p.tavola().propria(k) ? u'n' : u'a');
        QString colonne;
        for (int k = 0; k < Tavola::Colonne; ++k)
            colonne += p.colonneOfferte()[static_cast<size_t>(k)] ? u'1' : u'0';
        return QStringLiteral("%1 mosse=%2 punti=%3/%4 round=%5 finito=%6 cnt=%7/%8 pari=%9 colonne=%10 "
                              "vincenti=%11,%12,%13,%14 lampeggio=%15 tempo=%16 ultima=%17 storico=[%18]")
            .arg(celle)
            .arg(s.Mosse)
            .arg(p.punti1())
            .arg(p.punti2())
            .arg(s.NumRound)
            .arg(int(p.roundFinito()))
            .arg(p.contaContinua())
            .arg(int(p.vista().continuaVisibile))
            .arg(int(p.vista().pariVisibile))
            .arg(colonne)
            .arg(s.Vincenti[0])
            .arg(s.Vincenti[1])
            .arg(s.Vincenti[2])
            .arg(s.Vincenti[3])
            .arg(int(lampeggio(p).attivo()))
            .arg(int(cronometro(p).attivo()))
            .arg(lampeggio(p).ultima())
            .arg(s.Storico);
    }

    QString passoRifiutato;
};

QString sequenza(const QList<int> &colonne, int n, bool chiamante)
{
    // Columns of an honest round played by the caller first, as our moves and the peer's cells.
    Tavola t;
    QStringList passi;
    for (int i = 0; i < n; ++i) {
        const int k = colonne.at(i);
        const bool nostra = (i % 2 == 0) == chiamante;
        const int cella = t.CellaLibera(k);
        t.posa(cella, nostra);
        passi << (nostra ? QStringLiteral("n%1").arg(k) : QStringLiteral("b%1").arg(cella));
    }
    return passi.join(u' ');
}

// As the caller: ours 50, 36, 37, 51, 52; the peer's 45, 46, 47, 53, its move next. Its true
// win is on 48 with 45-48; cell 49 would complete our 50-52.
const QString Posizione = QStringLiteral("n5 b45 n0 b46 n1 b47 n6 b53 n7");
// The same one move earlier: ours to play.
const QString PosizioneNostra = QStringLiteral("n5 b45 n0 b46 n1 b47 n6 b53");
const QString VittoriaVera = QStringLiteral("w48:45,46,47,48");
// After Posizione the peer moves to 27 and we win with 49-52: round 1 over, 1-0.
const QString RoundFinito = Posizione + QStringLiteral(" b27 n4");
// Round 2 opens with the caller, as round 1 did.
const QString RoundDue = QStringLiteral("k c n0 b46");
} // namespace

void TestPretese::cleanup() { QLoggingCategory::setFilterRules(QString()); }

void TestPretese::pretesaFalsa_data()
{
    QTest::addColumn<bool>("chiamante");
    QTest::addColumn<QString>("prima");
    QTest::addColumn<QString>("pretese");
    QTest::addColumn<QString>("dopo");

    // Moves.
    QTest::newRow("sei mosse di fila senza che muoviamo") << false << "b46"
                                                          << "b37 b28 b19 b10 b1"
                                                          << "n0 b37";
    QTest::newRow("mossa fuori turno") << true << PosizioneNostra << "b48"
                                       << "n7 " + VittoriaVera;
    QTest::newRow("mossa fuori turno in apertura") << true << ""
                                                   << "b45"
                                                   << "n0 b46";
    QTest::newRow("mossa non sulla cella libera") << true << Posizione << "b40 b36 b54" << VittoriaVera;
    QTest::newRow("mossa a round finito") << true << RoundFinito << "b48" << RoundDue;

    // Wins.
    QTest::newRow("vittoria su quattro celle vuote") << true << Posizione << "w48:0,1,2,3" << VittoriaVera;
    QTest::newRow("vittoria su celle vuote con la cella") << true << Posizione << "w48:21,30,39,48" << VittoriaVera;
    QTest::newRow("celle sue non in linea") << true << Posizione << "w48:45,46,48,53" << VittoriaVera;
    QTest::newRow("linea che va a capo") << true << Posizione << "w44:44,45,46,47" << VittoriaVera;
    QTest::newRow("linea di pezzi nostri") << true << Posizione << "w49:49,50,51,52" << VittoriaVera;
    QTest::newRow("celle ripetute") << true << Posizione << "w48:48,47,48,46 w48:48,48,48,48" << VittoriaVera;
    QTest::newRow("linea sua senza la cella") << true << "n8 b45 n8 b46 n7 b47 n7 b48 n6"
                                              << "w49:45,46,47,48"
                                              << "w49:49,47,48,46";
    QTest::newRow("vittoria vera fuori turno") << true << PosizioneNostra << VittoriaVera << "n7 " + VittoriaVera;
    QTest::newRow("vittoria a round finito") << true << RoundFinito << VittoriaVera << RoundDue;

    // Draws.
    QTest::newRow("pareggio dopo tre pezzi") << true << "n4 b40 n4"
                                             << "p"
                                             << "b48";
    QTest::newRow("pareggio fuori turno") << true << PosizioneNostra << "p"
                                          << "n7 " + VittoriaVera;
    QTest::newRow("pareggio a 53 pezzi") << true << sequenza(SequenzaPari, 53, true) << "p"
                                         << sequenza(SequenzaPari, 54, true).split(u' ').last();
    QTest::newRow("pareggio a round finito") << true << RoundFinito << "p" << RoundDue;

    // Continues.
    QTest::newRow("continua a meta' round") << true << Posizione << "k k" << VittoriaVera;
    QTest::newRow("continua ripetuta") << true << RoundFinito + " k"
                                       << "k"
                                       << "c n0 b46";
    QTest::newRow("continua del chiamato a meta' round") << false << "b45 n0"
                                                         << "k"
                                                         << "b46";
}

void TestPretese::pretesaFalsa()
{
    QFETCH(bool, chiamante);
    QFETCH(QString, prima);
    QFETCH(QString, pretese);
    QFETCH(QString, dopo);

    // Any further log line of a claim fails the test: one per game.
    QTest::failOnWarning(RigaPretesa);
    Lato lato(chiamante), gemello(chiamante);
    QVERIFY2(lato.gioca(prima), qPrintable(lato.passoRifiutato));
    QVERIFY(gemello.gioca(prima));

    const QString stato = lato.istantanea();
    QSignalSpy celle(&lato.p, &Partita::cellaCambiata), suoni(&lato.p, &Partita::suona),
        colonne(&lato.p, &Partita::colonneCambiate), vista(&lato.p, &Partita::vistaCambiata),
        mosse(&lato.p, &Partita::inviaMossa), vittorie(&lato.p, &Partita::inviaVittoria),
        pareggi(&lato.p, &Partita::inviaPareggio), continua(&lato.p, &Partita::inviaContinua);
    QTest::ignoreMessage(QtWarningMsg, RigaPretesa);
    for (const QString &passo : pretese.split(u' '))
        lato.esegui(passo);
    QCOMPARE(lato.istantanea(), stato);
    for (const QSignalSpy *spia : {&celle, &suoni, &colonne, &vista, &mosse, &vittorie, &pareggi, &continua})
        QCOMPARE(spia->size(), 0);

    // The honest play that follows is taken, and ends where it ends without the claim.
    QVERIFY2(lato.gioca(dopo), qPrintable(lato.passoRifiutato));
    QVERIFY(gemello.gioca(dopo));
    QCOMPARE(lato.istantanea(), gemello.istantanea());
}

void TestPretese::unaRigaPerPartita()
{
    QTest::failOnWarning(RigaPretesa);
    Lato lato(true);
    QVERIFY(lato.gioca(PosizioneNostra));

    // A flood of claims: one line, naming the first.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Ignored a false claim from the peer.*move")));
    for (int k = 0; k < 1000; ++k) {
        lato.esegui(QStringLiteral("b48"));
        lato.esegui(QStringLiteral("w48:0,1,2,3"));
        lato.esegui(QStringLiteral("p"));
        lato.esegui(QStringLiteral("k"));
    }
    // Nor does the next round of the same game log again.
    QVERIFY(lato.gioca(QStringLiteral("n7 ") + VittoriaVera + QStringLiteral(" k c")));
    QCOMPARE(lato.s.NumRound, qint16(2));
    lato.esegui(QStringLiteral("p"));

    // A new game logs its own first claim.
    lato.p.azzeraPerTavola(true);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Ignored a false claim from the peer.*draw")));
    lato.esegui(QStringLiteral("p"));
    lato.esegui(QStringLiteral("p"));

    // The line is the link's category's.
    lato.p.azzeraPerTavola(true);
    QLoggingCategory::setFilterRules(QStringLiteral("zelto4.collegamento.warning=false"));
    lato.esegui(QStringLiteral("k"));
}

QTEST_GUILESS_MAIN(TestPretese)
#include "tst_pretese.moc"
