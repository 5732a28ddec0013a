// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "game/Storico.h"

#include <QTest>

// The score table's text: numbers with their sign blank and the fixed columns of a round's line,
// whatever the peer's nickname or seconds hold.
class TestStorico : public QObject {
    Q_OBJECT
private slots:
    void numero_data();
    void numero();
    void rigaStorico_data();
    void rigaStorico();
};

// Each text starts with a blank where a sign would stand; 32767, the largest 16-bit signed value,
// still gets just that one blank.
void TestStorico::numero_data()
{
    QTest::addColumn<int>("valore");
    QTest::addColumn<QString>("testo");
    QTest::newRow("zero") << 0 << " 0";
    QTest::newRow("una cifra") << 3 << " 3";
    QTest::newRow("tre cifre") << 301 << " 301";
    QTest::newRow("massimo") << 32767 << " 32767";
}

void TestStorico::numero()
{
    QFETCH(int, valore);
    QFETCH(QString, testo);
    QCOMPARE(Storico::numero(valore), testo);
}

void TestStorico::rigaStorico_data()
{
    QTest::addColumn<int>("round");
    QTest::addColumn<QString>("vincitore");
    QTest::addColumn<int>("mosse");
    QTest::addColumn<QString>("secondi");
    QTest::addColumn<QString>("riga");

    // A line is "N. ", the round padded to six, the winner padded or cut to eleven plus a blank,
    // the moves padded to eight, then the seconds text, then CRLF; round 3 gives "3" and five
    // blanks, and moves 17 with " 95" gives "17", six blanks, " 95".
    QTest::newRow("Mario al terzo round") << 3 << "Mario" << 17 << " 95"
                                          << "N. 3     Mario       17       95\r\n";
    QTest::newRow("pareggio al dodicesimo") << 12 << Storico::SegnoPareggio << 54 << " 301"
                                            << "N. 12    ------      54       301\r\n";
    QTest::newRow("nome di undici") << 1 << "Abcdefghijk" << 7 << " 0"
                                    << "N. 1     Abcdefghijk 7        0\r\n";
    // Twelve letters are cut to eleven, so the column stays fixed.
    QTest::newRow("nome troppo lungo") << 1 << "Massimiliano" << 7 << " 0"
                                       << "N. 1     Massimilian 7        0\r\n";
    QTest::newRow("round a cinque cifre") << 32767 << "Eva" << 8 << " 9"
                                          << "N. 32767 Eva         8        9\r\n";
    // The seconds keep their two leading blanks, so the line is one character longer.
    QTest::newRow("secondi ricevuti tali e quali") << 2 << "Eva" << 9 << "  7x"
                                                   << "N. 2     Eva         9         7x\r\n";
    // Each CR and LF, in the name or in the seconds, becomes a blank, so text from the peer cannot
    // split the table's line.
    QTest::newRow("a capo nel testo del pari") << 2 << "E\nva" << 9 << " 7\r\n8"
                                               << "N. 2     E va        9        7  8\r\n";
}

void TestStorico::rigaStorico()
{
    QFETCH(int, round);
    QFETCH(QString, vincitore);
    QFETCH(int, mosse);
    QFETCH(QString, secondi);
    QFETCH(QString, riga);
    QCOMPARE(Storico::riga(round, vincitore, mosse, secondi), riga);
}

QTEST_GUILESS_MAIN(TestStorico)
#include "tst_storico.moc"
