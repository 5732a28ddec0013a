// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Aiuti.h"

#include "motore/Risolutore.h"

#include <QTest>

using motore::Limiti;
using motore::Risolutore;

class TestRisolutore : public QObject {
    Q_OBJECT
private slots:
    void noti_data();
    void noti();
    void comeLEsaustivo();
    void interrottoNonSporca();
    void analisiInterrotta();
    void tabellaCresce();
    void tabellaTroppoGrande();
};

void TestRisolutore::noti_data()
{
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("mosse");
    QTest::addColumn<int>("punteggio");
    QTest::addColumn<QList<int>>("migliori"); // 1-based, any of them

    // Wins now: three along the bottom open at both ends, or three up a column.
    QTest::newRow("9: tre in basso, vince subito") << 9 << "445566" << 24 << QList<int>{3, 7};
    QTest::newRow("7: tre in basso, vince subito") << 7 << "445566" << 18 << QList<int>{3, 7};
    QTest::newRow("9: tre in colonna contro tre") << 9 << "121212" << 24 << QList<int>{1};
    QTest::newRow("7: tre in colonna contro tre") << 7 << "121212" << 18 << QList<int>{1};
    // Two in the bottom row: the third makes two winning cells, the fourth stone wins.
    QTest::newRow("9: due minacce in una mossa") << 9 << "4455" << 24 << QList<int>{3, 6};
    QTest::newRow("7: due minacce in una mossa") << 7 << "4455" << 18 << QList<int>{3, 6};
    // The opponent has two winning cells: whatever is played, the next stone loses.
    QTest::newRow("9: due minacce contro") << 9 << "44556" << -24 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("7: due minacce contro") << 7 << "44556" << -18 << QList<int>{1, 2, 3, 4, 5, 6, 7};
}

void TestRisolutore::noti()
{
    QFETCH(int, colonne);
    QFETCH(QString, mosse);
    QFETCH(int, punteggio);
    QFETCH(QList<int>, migliori);

    std::optional<Risolutore<9, 6>::Analisi> a;
    if (colonne == 9) {
        Risolutore<9, 6> r(21);
        a = r.analizza(daCifre<9, 6>(mosse), Limiti{});
    } else {
        Risolutore<7, 6> r(21);
        const auto b = r.analizza(daCifre<7, 6>(mosse), Limiti{});
        a = Risolutore<9, 6>::Analisi{b->punteggio, b->colonna};
    }
    QVERIFY(a);
    QCOMPARE(a->punteggio, punteggio);
    QVERIFY2(migliori.contains(a->colonna + 1), qPrintable(QString::number(a->colonna + 1)));
}

namespace {
Limiti conBandiera(const std::atomic<bool> &ferma)
{
    Limiti l;
    l.ferma = &ferma;
    return l;
}

template<int W, int H> void controlla(int prove, int vuote, std::mt19937 &caso)
{
    Risolutore<W, H> r(21);
    for (int i = 0; i < prove; ++i) {
        const auto p = casuale<W, H>(vuote, caso);
        std::unordered_map<uint64_t, int> visti;
        const int atteso = esaustivo(p, visti);
        const auto a = r.analizza(p, Limiti{});
        QVERIFY(a);
        QCOMPARE(a->punteggio, atteso);
        // The column given keeps that score.
        QVERIFY(p.puoGiocare(a->colonna));
        auto q = p;
        q.gioca(a->colonna);
        QCOMPARE(q.vinta() ? (W * H + 1 - p.mosse()) / 2 : -esaustivo(q, visti), atteso);
    }
}
} // namespace

// Random positions near the end, both boards, against a search that looks at every line.
void TestRisolutore::comeLEsaustivo()
{
    std::mt19937 caso(1);
    for (int vuote : {4, 7, 10, 12}) {
        controlla<7, 6>(150, vuote, caso);
        controlla<9, 6>(150, vuote, caso);
    }
}

// A search cut short by its node budget or by the flag stores nothing false, and gives no
// answer or the right one: the same solver then gives what a fresh one gives.
void TestRisolutore::interrottoNonSporca()
{
    std::mt19937 caso(2);
    Risolutore<9, 6> usato(21);
    std::atomic<bool> ferma{true};
    for (int i = 0; i < 30; ++i) {
        const auto p = casuale<9, 6>(20, caso);
        Risolutore<9, 6> nuovo(21);
        const int valore = *nuovo.risolvi(p, Limiti{});
        int interrotte = 0;
        for (uint64_t budget = 1; budget < 20000; budget *= 3) {
            Limiti l;
            l.nodi = usato.nodi() + budget;
            interrotte += !usato.risolvi(p, l);
            l.nodi = usato.nodi() + budget;
            if (const auto a = usato.analizza(p, l)) {
                QCOMPARE(a->punteggio, valore);
                QVERIFY(nuovo.figlioVale(p, a->colonna, valore));
            }
        }
        usato.risolvi(p, conBandiera(ferma));
        QCOMPARE(usato.risolvi(p, Limiti{}), valore);
        QVERIFY(interrotte > 0 || p.vinceSubito() || p.nonPerdenti() == 0);
    }
    // Far from the end the flag is seen before the answer.
    QVERIFY(!usato.risolvi(daCifre<9, 6>("45"), conBandiera(ferma)));
}

// Cut at every point of its work, an analysis gives no answer or a column that keeps the score;
// losing and drawn positions, where a stopped search looks like a proof, most of all.
void TestRisolutore::analisiInterrotta()
{
    std::mt19937 caso(8);
    int provate = 0;
    while (provate < 12) {
        const auto p = casuale<9, 6>(22, caso);
        Risolutore<9, 6> intero(21);
        const auto a = intero.analizza(p, Limiti{});
        if (a->punteggio > 0)
            continue;
        ++provate;
        // Budgets that end inside the search for the score, and then inside the search for the column.
        const uint64_t tutti = intero.nodi();
        const uint64_t punteggio = [&] {
            Risolutore<9, 6> r(21);
            r.risolvi(p, Limiti{});
            return r.nodi();
        }();
        std::vector<uint64_t> budget;
        for (uint64_t k = 1; k < 10; ++k)
            budget.push_back(punteggio * k / 10 + 1);
        for (uint64_t n = punteggio + 1; n <= tutti; n += std::max<uint64_t>(1, (tutti - punteggio) / 200))
            budget.push_back(n);
        for (uint64_t n : budget) {
            Risolutore<9, 6> r(21);
            Limiti l;
            l.nodi = n;
            if (const auto b = r.analizza(p, l)) {
                QCOMPARE(b->punteggio, a->punteggio);
                QVERIFY(intero.figlioVale(p, b->colonna, a->punteggio));
            }
        }
    }
}

// Doubling the table keeps every entry it held, with its bounds: filled with two keys per
// bucket (no replacement yet) until it grows, each key reads back as written.
void TestRisolutore::tabellaCresce()
{
    using motore::TabellaEsatta;
    constexpr int BitChiave = 63;
    TabellaEsatta t(BitChiave, TabellaEsatta::BitMin + 3);
    const size_t prima = t.byte();
    const int bitSecchio = 64 - std::countl_zero(prima / sizeof(uint64_t)) - 2;
    std::vector<uint8_t> usati(size_t{1} << bitSecchio);
    std::vector<uint64_t> chiavi;
    for (uint64_t k = 1; t.byte() == prima; ++k) {
        uint8_t &u = usati[motore::dettaglio::mescola(k, BitChiave) >> (BitChiave - bitSecchio)];
        if (u == 2)
            continue;
        ++u;
        chiavi.push_back(k);
        t.scrivi(k, -static_cast<int>(k % 20), static_cast<int>(k % 11), k);
    }
    QCOMPARE(t.byte(), 2 * prima);
    for (uint64_t k : chiavi) {
        int minimo = 99, massimo = 99;
        QVERIFY(t.leggi(k, minimo, massimo));
        QCOMPARE(minimo, -static_cast<int>(k % 20));
        QCOMPARE(massimo, static_cast<int>(k % 11));
    }
    int minimo, massimo;
    QVERIFY(!t.leggi(chiavi.back() + 1, minimo, massimo));
}

// A table the address space cannot hold is refused at once, not when the search reaches it.
void TestRisolutore::tabellaTroppoGrande()
{
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, (motore::TabellaEsatta(63, motore::TabellaEsatta::BitMax)));
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, (Risolutore<9, 6>(motore::TabellaEsatta::BitMax)));
}

QTEST_APPLESS_MAIN(TestRisolutore)
#include "tst_risolutore.moc"
