// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/Testi.h"

#include <QTest>

// Checks the two-language text table: the pairs found by id, the filler entry that belongs to no
// pair, and ids outside the table.
class TestTesti : public QObject {
    Q_OBJECT
private slots:
    void coppie_data();
    void coppie();
    void riempitivoNonInCoppia();
    void fuoriTabella();
};

void TestTesti::coppie_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("italiano");
    QTest::addColumn<QString>("inglese");
    QTest::newRow("first") << 1 << "Nuovo gioco"
                           << "New game";
    QTest::newRow("menu access key") << 13 << "&Impostazioni"
                                     << "&Settings";
    QTest::newRow("last before filler") << 27 << "Informazioni su..."
                                        << "About Zelto 4...";
    // The filler at 29 shifts the pairing: before it a pair starts at an odd id, after it at an
    // even one, as ids 27 and 30 show.
    QTest::newRow("first after filler") << 30 << "NESSUNA RISPOSTA"
                                        << "NO ANSWER";
    QTest::newRow("accented") << 46 << QString::fromUtf8("Età:") << "Age:";
    QTest::newRow("unused kept") << 54 << "anni"
                                 << "years old";
    QTest::newRow("yes") << 98 << QString::fromUtf8("Sì") << "Yes";
    QTest::newRow("long") << 108
                          << QString::fromUtf8("Il collegamento è stato chiuso e quindi la partita è stata terminata")
                          << "The link was closed and the game stopped";
    QTest::newRow("last") << 118 << "Se inizi un nuovo gioco concluderai la partita in corso"
                          << "If you start a new game current game will close";
}

void TestTesti::coppie()
{
    QFETCH(int, id);
    QFETCH(QString, italiano);
    QFETCH(QString, inglese);
    QCOMPARE(TestoRisorsa(id, 0), italiano);
    QCOMPARE(TestoRisorsa(id, 1), inglese);
    // voce numbers every line on its own, so the English text of the pair starting at id sits at
    // voce(id + 1).
    QCOMPARE(Testi::voce(id + 1), inglese);
}

void TestTesti::riempitivoNonInCoppia()
{
    // Entry 29 is the filler and belongs to no pair, yet the texts on both sides of it still pair
    // up correctly.
    QCOMPARE(Testi::voce(29), QStringLiteral("#####"));
    QCOMPARE(TestoRisorsa(27, 1), QStringLiteral("About Zelto 4..."));
    QCOMPARE(TestoRisorsa(30, 0), QStringLiteral("NESSUNA RISPOSTA"));
    // A gap anywhere in the table fails here, with its id as the failure message.
    for (int id = Testi::PrimoId; id <= Testi::UltimoId; ++id)
        QVERIFY2(!Testi::voce(id).isEmpty(), qPrintable(QString::number(id)));
}

void TestTesti::fuoriTabella()
{
    // Ids 0 and 120 lie outside the table, so voce returns a null string for them.
    QCOMPARE(Testi::voce(0), QString());
    QCOMPARE(Testi::voce(120), QString());
    // A stored language other than 0 or 1 never reads past the table.
    QCOMPARE(TestoRisorsa(118, 7), QStringLiteral("Se inizi un nuovo gioco concluderai la partita in corso"));
}

// QTEST_APPLESS_MAIN builds no application object, and the text table needs none.
QTEST_APPLESS_MAIN(TestTesti)
#include "tst_testi.moc"
