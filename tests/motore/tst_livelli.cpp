// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Aiuti.h"

#include "motore/Motore.h"

#include <QTest>

using motore::Livello;
using motore::Motore;
using motore::Posizione;
using motore::Regola;

namespace {
// The level's rule with node budgets in place of the clock, so results never hang on timing.
Regola senzaOrologio(Livello l)
{
    Regola r = motore::regola(l);
    if (r.millisecondi) {
        r.millisecondi = 0;
        r.nodi = 150'000;
        r.nodiEsatti = 300'000;
    }
    return r;
}

const QList<Livello> tutti{Livello::Principiante, Livello::Facile, Livello::Medio, Livello::Forte, Livello::Fortissimo};

// Columns where the side to move wins at once, and where the opponent would.
uint64_t vittorie(const Posizione<9, 6> &p) { return p.vincentiProprie() & p.giocabili(); }
uint64_t blocchi(const Posizione<9, 6> &p) { return p.vincentiAvversario() & p.giocabili(); }
} // namespace

class TestLivelli : public QObject {
    Q_OBJECT
private slots:
    void vinceEBlocca_data();
    void vinceEBlocca();
    void vinceEBloccaACaso();
    void semprelegale();
    void tieneIlRisultato();
    void nomi();
};

void TestLivelli::vinceEBlocca_data()
{
    QTest::addColumn<QString>("mosse");
    QTest::addColumn<QList<int>>("attese"); // 1-based

    QTest::newRow("tre in basso: vince") << "445566" << QList<int>{3, 7};
    QTest::newRow("tre in colonna: vince") << "121213" << QList<int>{1};
    QTest::newRow("vince invece di bloccare") << "121212" << QList<int>{1};
    QTest::newRow("blocca in basso") << "47546" << QList<int>{3};
    QTest::newRow("blocca in colonna") << "12131" << QList<int>{1};
    // First player: 3 4 5 on the rising diagonal from (2,1); the cell (6,4) is free.
    QTest::newRow("vince in diagonale") << "3445565669" << QList<int>{6};
}

// At every level and with many seeds: never a missed win, never a missed block.
void TestLivelli::vinceEBlocca()
{
    QFETCH(QString, mosse);
    QFETCH(QList<int>, attese);
    const auto p = daCifre<9, 6>(mosse);
    Motore<9, 6> m(21, 12);
    for (Livello l : tutti)
        for (int seme = 0; seme < 40; ++seme) {
            std::mt19937_64 caso(seme);
            const int c = m.scegli(p, senzaOrologio(l), caso).colonna;
            QVERIFY2(attese.contains(c + 1),
                     qPrintable(QStringLiteral("level %1 played %2").arg(static_cast<int>(l)).arg(c + 1)));
        }
}

void TestLivelli::vinceEBloccaACaso()
{
    std::mt19937 caso(9);
    std::mt19937_64 caso64(9);
    Motore<9, 6> m(21, 12);
    int viste = 0;
    for (int i = 0; i < 4000 && viste < 400; ++i) {
        const auto p = casuale<9, 6>(static_cast<int>(caso() % 44) + 4, caso);
        const uint64_t v = vittorie(p), b = blocchi(p);
        if (!v && !b)
            continue;
        ++viste;
        const Livello l = tutti[static_cast<qsizetype>(i % tutti.size())];
        const int c = m.scegli(p, senzaOrologio(l), caso64).colonna;
        QVERIFY(p.puoGiocare(c));
        QVERIFY(((v ? v : b) & Posizione<9, 6>::colonna(c)) != 0);
    }
    QVERIFY(viste >= 400);
}

// Legal columns everywhere, also on nearly full boards and when told to stop before starting.
void TestLivelli::semprelegale()
{
    std::mt19937 caso(4);
    std::mt19937_64 caso64(4);
    Motore<9, 6> m(21, 12);
    std::atomic<bool> ferma{true};
    for (int i = 0; i < 600; ++i) {
        const auto p = casuale<9, 6>(static_cast<int>(caso() % 54) + 1, caso);
        const Livello l = tutti[static_cast<qsizetype>(i % tutti.size())];
        const auto s = m.scegli(p, senzaOrologio(l), caso64, i % 3 ? nullptr : &ferma);
        QVERIFY2(p.puoGiocare(s.colonna), qPrintable(QString::number(s.colonna)));
    }
    // The real clock of the strongest level, stopped at once.
    const auto s = m.scegli(Posizione<9, 6>{}, motore::regola(Livello::Fortissimo), caso64, &ferma);
    QVERIFY((Posizione<9, 6>{}.puoGiocare(s.colonna)));
}

// Near the end the strong levels play a move that keeps the exact score.
void TestLivelli::tieneIlRisultato()
{
    std::mt19937 caso(6);
    std::mt19937_64 caso64(6);
    Motore<9, 6> m(21, 12);
    motore::Risolutore<9, 6> arbitro(21);
    for (int i = 0; i < 120; ++i) {
        const auto p = casuale<9, 6>(static_cast<int>(caso() % 12) + 4, caso);
        const int valore = *arbitro.risolvi(p, motore::Limiti{});
        for (Livello l : {Livello::Medio, Livello::Forte, Livello::Fortissimo}) {
            const auto s = m.scegli(p, senzaOrologio(l), caso64);
            QVERIFY(p.puoGiocare(s.colonna));
            // A forced block is played without solving.
            QVERIFY(s.esatta || l == Livello::Medio || blocchi(p));
            if (s.esatta)
                QCOMPARE(s.punteggio, valore);
            if (l == Livello::Medio)
                continue;
            // A win kept at the same speed, a draw kept, a loss put off as long as it can be.
            QVERIFY(arbitro.figlioVale(p, s.colonna, valore));
        }
    }
}

void TestLivelli::nomi()
{
    QCOMPARE(motore::NumeroLivelli, 5);
    const QStringList italiano{"Principiante", "Facile", "Medio", "Forte", "Fortissimo"};
    const QStringList inglese{"Beginner", "Easy", "Medium", "Strong", "Strongest"};
    for (int l = 0; l < motore::NumeroLivelli; ++l) {
        QCOMPARE(QString(motore::nomeLivello(Livello(l), 0)), italiano[l]);
        QCOMPARE(QString(motore::nomeLivello(Livello(l), 1)), inglese[l]);
    }
    QCOMPARE(motore::livelloDaNumero(-3), Livello::Principiante);
    QCOMPARE(motore::livelloDaNumero(99), Livello::Fortissimo);
}

QTEST_APPLESS_MAIN(TestLivelli)
#include "tst_livelli.moc"
