// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Aiuti.h"

#include "motore/Libro.h"
#include "motore/Motore.h"

#include <QTest>

#include <set>

using motore::Libro;
using P9 = motore::Posizione<9, 6>;

class TestLibro : public QObject {
    Q_OBJECT
private slots:
    void righe_data();
    void righe();
    void specchio();
    void coerente();
    void fortissimoLoSegue();
};

void TestLibro::righe_data()
{
    QTest::addColumn<QString>("riga");
    QTest::addColumn<int>("colonna"); // 1-based, 0: not a line of the book

    QTest::newRow("stima") << "45 5 ~0" << 5;
    QTest::newRow("esatto") << "4455 3 24" << 3;
    QTest::newRow("stima negativa") << "123 9 ~-2" << 9;
    QTest::newRow("colonna 0") << "45 0 1" << 0;
    QTest::newRow("colonna oltre") << "45 : 1" << 0;
    QTest::newRow("non una cifra") << "4x 5 1" << 0;
    QTest::newRow("gia' vinta") << "1212121 1 0" << 0;
    QTest::newRow("colonna piena nelle mosse") << "1111111 2 0" << 0;
    QTest::newRow("senza punteggio") << "45 5" << 0;
    QTest::newRow("colonna di due cifre") << "45 55 1" << 0;
    QTest::newRow("vuota") << "" << 0;
}

void TestLibro::righe()
{
    QFETCH(QString, riga);
    QFETCH(int, colonna);
    const std::string testo = riga.toStdString();
    const auto r = Libro<9, 6>::leggiRiga(testo);
    QCOMPARE(r ? r->colonna + 1 : 0, colonna);
}

// A position and its mirror share the entry, the column mirrored; other positions have none.
void TestLibro::specchio()
{
    const Libro<9, 6> libro("12 4 ~0\nnot a line\n5 5 ~+1\n");
    QCOMPARE(libro.voci(), size_t{2});
    QCOMPARE(libro.cerca(daCifre<9, 6>("12")), std::optional<int>(3));
    QCOMPARE(libro.cerca(daCifre<9, 6>("98")), std::optional<int>(5));
    QCOMPARE(libro.cerca(daCifre<9, 6>("5")), std::optional<int>(4));
    QCOMPARE(libro.cerca(daCifre<9, 6>("21")), std::nullopt);
    QCOMPARE(libro.cerca(P9{}), std::nullopt);
}

// The book carried in the program: every line a position nobody has won, a free column that
// does not lose at once, a score within what the position allows; each position once; every
// position after two moves in it, and every reply to its move there.
void TestLibro::coerente()
{
    const std::string_view testo = motore::testoLibro9x6();
    std::set<uint64_t> viste;
    size_t righe = 0;
    for (size_t inizio = 0; inizio < testo.size();) {
        const size_t fine = std::min(testo.find('\n', inizio), testo.size());
        const std::string_view riga = testo.substr(inizio, fine - inizio);
        inizio = fine + 1;
        ++righe;
        const auto r = Libro<9, 6>::leggiRiga(riga);
        QVERIFY2(r, std::string(riga).c_str());
        const P9 &p = r->posizione;
        QVERIFY(p.puoGiocare(r->colonna));
        const uint64_t sicure = p.nonPerdenti();
        QVERIFY2(!sicure || (sicure & P9::colonna(r->colonna)) || p.vinceInColonna(r->colonna),
                 std::string(riga).c_str());
        QVERIFY2(viste.insert(std::min(p.chiave(), p.chiaveSpecchio())).second, std::string(riga).c_str());

        std::string_view punteggio = r->punteggio;
        if (punteggio.front() == '~')
            punteggio.remove_prefix(1);
        bool numero = false;
        const int v = QString::fromLatin1(punteggio.data(), static_cast<qsizetype>(punteggio.size())).toInt(&numero);
        QVERIFY2(numero, std::string(riga).c_str());
        QVERIFY(v >= -(P9::Celle - p.mosse()) / 2 && v <= (P9::Celle + 1 - p.mosse()) / 2);
    }
    const Libro<9, 6> libro(testo);
    QCOMPARE(libro.voci(), righe);
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b) {
            P9 p;
            p.gioca(a);
            p.gioca(b);
            const auto c = libro.cerca(p);
            QVERIFY(c);
            p.gioca(*c);
            for (int risposta = 0; risposta < 9; ++risposta) {
                P9 q = p;
                q.gioca(risposta);
                QVERIFY2(q.vinta() || libro.cerca(q),
                         qPrintable(QStringLiteral("%1%2%3%4").arg(a + 1).arg(b + 1).arg(*c + 1).arg(risposta + 1)));
            }
        }
}

// The strongest level plays the book's move, the weaker ones think for themselves.
void TestLibro::fortissimoLoSegue()
{
    const Libro<9, 6> libro(motore::testoLibro9x6());
    motore::Motore<9, 6> m(21, 12);
    std::mt19937_64 caso(3);
    motore::Regola r = motore::regola(motore::Livello::Fortissimo);
    r.millisecondi = 0;
    r.nodi = 1000;
    for (const QString &mosse : {QStringLiteral("11"), QStringLiteral("59"), QStringLiteral("91")}) {
        const P9 p = daCifre<9, 6>(mosse);
        QCOMPARE(m.scegli(p, r, caso).colonna, *libro.cerca(p));
    }
    QVERIFY(!motore::regola(motore::Livello::Forte).libro);
}

QTEST_APPLESS_MAIN(TestLibro)
#include "tst_libro.moc"
