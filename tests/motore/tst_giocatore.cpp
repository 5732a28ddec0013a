// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Aiuti.h"

#include "motore/GiocatoreComputer.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

class TestGiocatore : public QObject {
    Q_OBJECT
private slots:
    void risponde_data();
    void risponde();
    void fermaScartaLaRisposta();
    void sequenzaNonValida();
    void distruttoMentrePensa();
    void dueGiocatori();
    void nomi();
};

namespace {
// Waits for the answers without a deadline that could matter: the test's own timeout rules.
bool aspetta(QSignalSpy &spia, int quante)
{
    while (spia.size() < quante)
        if (!spia.wait(60'000))
            return false;
    return true;
}
} // namespace

void TestGiocatore::risponde_data()
{
    QTest::addColumn<QList<int>>("mosse");
    QTest::addColumn<int>("livello");
    QTest::addColumn<QList<int>>("attese"); // 0-based; empty: any free column

    for (int l = 0; l < GiocatoreComputer::NumeroLivelli; ++l) {
        // Three along the bottom (0-based columns 3, 4, 5): the win is at 2 or 6.
        QTest::addRow("vince, livello %d", l) << QList<int>{3, 3, 4, 4, 5, 5} << l << QList<int>{2, 6};
        QTest::addRow("blocca, livello %d", l) << QList<int>{3, 6, 4, 3, 5} << l << QList<int>{2};
    }
    QTest::newRow("primo, il piu' debole") << QList<int>{} << 0 << QList<int>{};
    QTest::newRow("colonna 4 piena, medio") << QList<int>{4, 4, 4, 4, 4, 4} << 2 << QList<int>{0, 1, 2, 3, 5, 6, 7, 8};
    QTest::newRow("livello oltre l'ultimo") << QList<int>{3, 3, 4, 4, 5, 5} << 42 << QList<int>{2, 6};
}

void TestGiocatore::risponde()
{
    QFETCH(QList<int>, mosse);
    QFETCH(int, livello);
    QFETCH(QList<int>, attese);
    GiocatoreComputer g;
    QSignalSpy spia(&g, &GiocatoreComputer::mossaScelta);
    g.pensa(std::vector<int>(mosse.begin(), mosse.end()), livello);
    QVERIFY(aspetta(spia, 1));
    const int c = spia.at(0).at(0).toInt();
    QVERIFY(c >= 0 && c < 9);
    if (!attese.isEmpty())
        QVERIFY2(attese.contains(c), qPrintable(QString::number(c)));
}

// A request stopped, or replaced, never answers: the only answer is the last request's, and the
// answers come in the order the requests ran, so a late one would have come first.
void TestGiocatore::fermaScartaLaRisposta()
{
    GiocatoreComputer g;
    QSignalSpy spia(&g, &GiocatoreComputer::mossaScelta);
    g.pensa({}, 4); // the empty board at the strongest level: a whole second of thinking
    g.ferma();
    g.pensa({4}, 4);
    g.pensa({3, 3, 4, 4, 5, 5}, 0);
    QVERIFY(aspetta(spia, 1));
    QCOMPARE(spia.size(), 1);
    QVERIFY(QList<int>({2, 6}).contains(spia.at(0).at(0).toInt()));

    // Stopped after the answer was chosen but before it was delivered: still nothing.
    g.pensa({3, 3, 4, 4, 5}, 0);
    g.pensa({3, 6, 4, 3, 5}, 1);
    QThread::msleep(50); // most likely chosen by now; the outcome is the same either way
    g.ferma();
    g.pensa({0, 1, 0, 1, 0}, 1);
    QVERIFY(aspetta(spia, 2));
    QCOMPARE(spia.size(), 2);
    QCOMPARE(spia.at(1).at(0).toInt(), 0);
}

void TestGiocatore::sequenzaNonValida()
{
    GiocatoreComputer g;
    QSignalSpy spia(&g, &GiocatoreComputer::mossaScelta);
    g.pensa({9}, 0);
    g.pensa({0, 0, 0, 0, 0, 0, 0}, 0);
    g.pensa({0, 1, 0, 1, 0, 1, 0}, 0); // a win already on the board
    g.pensa({-1}, 0);
    g.pensa({3, 6, 4, 3, 5}, 0);
    QVERIFY(aspetta(spia, 1));
    QCOMPARE(spia.size(), 1);
    QCOMPARE(spia.at(0).at(0).toInt(), 2);
}

// Destroyed in the middle of a search: stops it and waits for it (ASan watches the rest).
void TestGiocatore::distruttoMentrePensa()
{
    for (int i = 0; i < 5; ++i) {
        auto *g = new GiocatoreComputer;
        QSignalSpy spia(g, &GiocatoreComputer::mossaScelta);
        g->pensa({4, 4, 3}, 4);
        if (i % 2)
            QThread::yieldCurrentThread();
        delete g;
        QCoreApplication::processEvents();
        QCOMPARE(spia.size(), 0);
    }
}

// Two players in one process think at once, each with its own engine.
void TestGiocatore::dueGiocatori()
{
    GiocatoreComputer a, b;
    QSignalSpy spiaA(&a, &GiocatoreComputer::mossaScelta), spiaB(&b, &GiocatoreComputer::mossaScelta);
    a.pensa({3, 3, 4, 4, 5, 5}, 3);
    b.pensa({3, 6, 4, 3, 5}, 3);
    QVERIFY(aspetta(spiaA, 1));
    QVERIFY(aspetta(spiaB, 1));
    QVERIFY(QList<int>({2, 6}).contains(spiaA.at(0).at(0).toInt()));
    QCOMPARE(spiaB.at(0).at(0).toInt(), 2);
}

void TestGiocatore::nomi()
{
    QCOMPARE(GiocatoreComputer::nomeLivello(0, 0), QStringLiteral("Principiante"));
    QCOMPARE(GiocatoreComputer::nomeLivello(4, 1), QStringLiteral("Strongest"));
    QCOMPARE(GiocatoreComputer::nomeLivello(2, 1), QStringLiteral("Medium"));
    QVERIFY(GiocatoreComputer::byteMotore() <= 64u << 20);
}

QTEST_GUILESS_MAIN(TestGiocatore)
#include "tst_giocatore.moc"
