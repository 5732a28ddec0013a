// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Aiuti.h"

#include "motore/Motore.h"

#include <QTest>

using motore::Posizione;
using motore::TabellaRicerca;
using motore::Valutazione;
using P9 = Posizione<9, 6>;

namespace {
// Lines of four holding exactly two of `pietre` and two empty cells, by looking at every line.
int dueAMano(uint64_t pietre, uint64_t piene)
{
    const int d[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    int n = 0;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 6; ++r)
            for (const auto &v : d) {
                int mie = 0, vuote = 0;
                bool dentro = true;
                for (int k = 0; k < 4 && dentro; ++k) {
                    const int cc = c + k * v[0], rr = r + k * v[1];
                    dentro = cc >= 0 && cc < 9 && rr >= 0 && rr < 6;
                    if (!dentro)
                        break;
                    const uint64_t b = uint64_t{1} << (cc * 7 + rr);
                    mie += (pietre & b) != 0;
                    vuote += !(piene & b);
                }
                n += dentro && mie == 2 && vuote == 2;
            }
    return n;
}

P9 specchio(const QString &cifre)
{
    QString s;
    for (QChar c : cifre)
        s += QChar('0' + 10 - c.digitValue());
    return daCifre<9, 6>(s);
}

// Keys that fall in the same bucket of a table of 2^bit entries.
std::vector<uint64_t> stessoSecchio(int bit, size_t quante)
{
    std::vector<uint64_t> chiavi;
    const uint64_t secchio = motore::dettaglio::mescola(1, 64) >> (65 - bit);
    for (uint64_t k = 1; chiavi.size() < quante; ++k)
        if (motore::dettaglio::mescola(k, 64) >> (65 - bit) == secchio)
            chiavi.push_back(k);
    return chiavi;
}
} // namespace

class TestRicerca : public QObject {
    Q_OBJECT
private slots:
    void termini_data();
    void termini();
    void terminiCasuali();
    void secchio();
    void finoInFondo_data();
    void finoInFondo();
    void tempoFinito();
    void fasi_data();
    void fasi();
};

void TestRicerca::termini_data()
{
    QTest::addColumn<QString>("mosse");
    QTest::addColumn<QList<int>>("attesi"); // term index, value, ...

    // Two stones each side by side: three lines of two each, no winning cell yet.
    QTest::newRow("due e due") << "4455"
                               << QList<int>{motore::DuePrimo,   3, motore::DueSecondo, 3, motore::DispariPrimo, 0,
                                             motore::ToccaPrimo, 1, motore::Costante,   1};
    // Three in the bottom row: two odd cells for the first player; the second's cells right
    // above them count nothing.
    QTest::newRow("tre in basso") << "445566" << QList<int>{motore::DispariPrimo,     2, motore::PariSecondo,     0,
                                                            motore::ZugzwangPrimo,    1, motore::ZugzwangSecondo, 0,
                                                            motore::ZugzwangEntrambi, 0, motore::ToccaPrimo,      1};
    // The same with the second player to move.
    QTest::newRow("tre in basso, muove il secondo")
        << "4455661" << QList<int>{motore::DispariPrimo, 2, motore::ZugzwangPrimo, 1, motore::ToccaPrimo, -1};
    // The second player's three across the second row, over stones of the first's that hold
    // no line: even cells of the second's at both ends with nothing of the first's below.
    QTest::newRow("tre del secondo in alto")
        << "45641516" << QList<int>{motore::PariSecondo,   2, motore::DispariSecondo, 0, motore::ZugzwangSecondo, 1,
                                    motore::ZugzwangPrimo, 0, motore::DispariPrimo,   0, motore::ToccaPrimo,      1};
}

void TestRicerca::termini()
{
    QFETCH(QString, mosse);
    QFETCH(QList<int>, attesi);
    const auto t = Valutazione<9, 6>::termini(daCifre<9, 6>(mosse));
    for (qsizetype i = 0; i + 1 < attesi.size(); i += 2)
        QVERIFY2(t[static_cast<size_t>(attesi[i])] == attesi[i + 1],
                 qPrintable(QStringLiteral("term %1 is %2").arg(attesi[i]).arg(t[static_cast<size_t>(attesi[i])])));
}

// On random positions: lines of two as counted by hand, the same terms and score for the board
// seen in a mirror, and the score seen from each side.
void TestRicerca::terminiCasuali()
{
    std::mt19937 caso(21);
    const Valutazione<9, 6> v;
    for (int i = 0; i < 300; ++i) {
        QString mosse;
        P9 p;
        const int quante = static_cast<int>(caso() % 40);
        while (mosse.size() < quante) {
            const int c = static_cast<int>(caso() % 9);
            if (!p.puoGiocare(c))
                continue;
            P9 q = p;
            q.gioca(c);
            if (q.vinta())
                break;
            p = q;
            mosse += QChar('1' + c);
        }
        const auto t = Valutazione<9, 6>::termini(p);
        const uint64_t primo = p.mosse() % 2 ? p.corrente() ^ p.piene() : p.corrente();
        QCOMPARE(t[motore::DuePrimo], dueAMano(primo, p.piene()));
        QCOMPARE(t[motore::DueSecondo], dueAMano(primo ^ p.piene(), p.piene()));
        QVERIFY((Valutazione<9, 6>::termini(specchio(mosse)) == t));
        QCOMPARE(v.valuta(specchio(mosse)), v.valuta(p));
    }
}

// Two positions share a bucket; a third takes the place of the shallower, a new search's
// entry that of an older one.
void TestRicerca::secchio()
{
    const auto k = stessoSecchio(TabellaRicerca::BitMin, 4);
    TabellaRicerca t(TabellaRicerca::BitMin);
    t.scrivi(k[0], 10, 5, TabellaRicerca::Esatto, 1);
    t.scrivi(k[1], 20, 3, TabellaRicerca::Minimo, 2);
    QVERIFY(t.leggi(k[0]) && t.leggi(k[1]));
    QCOMPARE(t.leggi(k[1])->valore, 20);
    t.scrivi(k[2], 30, 4, TabellaRicerca::Massimo, 3);
    QVERIFY(t.leggi(k[0]) && t.leggi(k[2]));
    QVERIFY(!t.leggi(k[1]));
    // The same position again: its entry is updated in place.
    t.scrivi(k[2], 31, 6, TabellaRicerca::Esatto, 4);
    QVERIFY(t.leggi(k[0]));
    QCOMPARE(t.leggi(k[2])->valore, 31);
    QCOMPARE(t.leggi(k[2])->mossa, 4);
    t.nuovaRicerca();
    t.scrivi(k[3], 40, 1, TabellaRicerca::Minimo, 0);
    QVERIFY(t.leggi(k[3]));
    QVERIFY(t.leggi(k[0]) || t.leggi(k[2]));
}

void TestRicerca::finoInFondo_data()
{
    QTest::addColumn<bool>("riduzioni");
    QTest::newRow("senza riduzioni") << false;
    QTest::newRow("con riduzioni") << true;
}

// The playing search, let run to the end of the game, gives the solver's score: shallower
// looks at late moves never pass for proof. A win or loss it finds sooner is right in sign
// and column, but not always in how soon: the two fixed positions have a quicker win past
// the horizon where the forced line to the slower one costs no depth.
void TestRicerca::finoInFondo()
{
    QFETCH(bool, riduzioni);
    motore::Risolutore<9, 6> arbitro(21);
    const auto segno = [](int v) { return (v > 0) - (v < 0); };
    // The sign of the score the side to move keeps by playing this column.
    const auto tiene = [&](const P9 &p, int colonna) {
        P9 q = p;
        q.gioca(colonna);
        return q.vinta() ? 1 : -segno(*arbitro.risolvi(q, motore::Limiti{}));
    };
    std::mt19937 caso(33);
    std::mt19937_64 caso64(33);
    motore::Regola r;
    r.riduzioni = riduzioni;
    std::vector<P9> posizioni{daCifre<9, 6>("2991327475492212361331545685459582991438"),
                              daCifre<9, 6>("726895919918499334175731562228816422177383")};
    for (int i = 0; i < 80; ++i)
        posizioni.push_back(casuale<9, 6>(static_cast<int>(caso() % 7) + 8, caso));
    int esatte = 0;
    for (const P9 &p : posizioni) {
        const auto s = motore::Motore<9, 6>(21, 16).scegli(p, r, caso64);
        if (!s.decisa)
            continue; // a single forced block is played without a search
        const int valore = *arbitro.risolvi(p, motore::Limiti{});
        QCOMPARE(segno(s.punteggio), segno(valore));
        QCOMPARE(tiene(p, s.colonna), segno(valore));
        if (!s.esatta)
            continue;
        ++esatte;
        QCOMPARE(s.punteggio, valore);
        QVERIFY(arbitro.figlioVale(p, s.colonna, s.punteggio));
    }
    QVERIFY(esatte >= 50);
}

// A search whose processor time is spent gives up at its next look at the clocks.
void TestRicerca::tempoFinito()
{
    motore::Ricerca<9, 6> r(16);
    motore::Limiti l;
    l.cpuFino = motore::tempoCpu();
    r.inizia(l);
    motore::Ricerca<9, 6>::Radice radice;
    QVERIFY(!r.radice(P9{}, 30, -1, radice));
    QVERIFY(r.interrotta());
    QVERIFY(r.nodi() <= 1024);
}

// The opening's weights hold alone while the board is emptier than VuoteInizio, the others from
// VuoteFine down, and the score slides from one to the other in between; only when asked.
void TestRicerca::fasi_data()
{
    QTest::addColumn<int>("mosse");
    QTest::addColumn<int>("conFasi");
    QTest::addColumn<int>("senza");
    QTest::newRow("empty board") << 0 << 300 << 100;
    QTest::newRow("40 empty") << 14 << 300 << 100;
    QTest::newRow("37 empty, second to move") << 17 << -240 << -100;
    QTest::newRow("31 empty, second to move") << 23 << -120 << -100;
    QTest::newRow("30 empty") << 24 << 100 << 100;
    QTest::newRow("14 empty") << 40 << 100 << 100;
}

void TestRicerca::fasi()
{
    QFETCH(int, mosse);
    motore::Pesi fine{}, inizio{};
    fine[motore::Costante] = 100;
    inizio[motore::Costante] = 300;
    const Valutazione<9, 6> v(fine, inizio);
    // Any position will do: the only term weighed is the constant.
    std::mt19937 caso(7);
    const P9 p = casuale<9, 6>(54 - mosse, caso);
    QTEST(v.valuta(p, true), "conFasi");
    QTEST(v.valuta(p), "senza");
    QCOMPARE(motore::VuoteInizio, 40);
    QCOMPARE(motore::VuoteFine, 30);
}

QTEST_APPLESS_MAIN(TestRicerca)
#include "tst_ricerca.moc"
