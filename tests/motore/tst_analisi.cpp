// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include <QProcess>
#include <QTest>

// The analysis command, run as built.
class TestAnalisi : public QObject {
    Q_OBJECT
private slots:
    void righe_data();
    void righe();
    void continuaDopoLeNonValide();
    void opzioneSbagliata();
};

namespace {
QStringList esegui(const QStringList &argomenti, const QByteArray &ingresso, int *uscita = nullptr)
{
    QProcess p;
    p.start(QString::fromLocal8Bit(qgetenv("ZELTO4_ANALISI")), argomenti);
    if (!p.waitForStarted())
        return {QStringLiteral("not started")};
    p.write(ingresso);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (uscita)
        *uscita = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

void TestAnalisi::righe_data()
{
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("riga");
    QTest::addColumn<QString>("attesa"); // position, score, column; or "... invalid"

    QTest::newRow("9: vince subito") << 9 << "445566"
                                     << "445566 24 3";
    QTest::newRow("9: due minacce in una mossa") << 9 << "4455"
                                                 << "4455 24 6";
    QTest::newRow("9: due minacce contro") << 9 << "44556"
                                           << "44556 -24 5";
    QTest::newRow("9: spazi e ritorno a capo") << 9 << " 445566\t\r"
                                               << "445566 24 3";
    QTest::newRow("9: tavola piena, patta") << 9 << "835389948961994436383746168964845763152212775171722525"
                                            << "";
    QTest::newRow("7: vince subito") << 7 << "445566"
                                     << "445566 18 3";
    QTest::newRow("7: due minacce in una mossa") << 7 << "4455"
                                                 << "4455 18 3";
    QTest::newRow("9: colonna piena") << 9 << "1111111"
                                      << "1111111 invalid";
    QTest::newRow("9: cifra 0") << 9 << "40"
                                << "40 invalid";
    QTest::newRow("9: non una cifra") << 9 << "4a"
                                      << "4a invalid";
    QTest::newRow("9: gia' vinta") << 9 << "1212121"
                                   << "1212121 invalid";
    QTest::newRow("9: mossa dopo la vittoria") << 9 << "12121213"
                                               << "12121213 invalid";
    QTest::newRow("7: cifra oltre la tavola") << 7 << "48"
                                              << "48 invalid";
    QTest::newRow("7: gia' vinta in basso") << 7 << "4455667"
                                            << "4455667 invalid";
}

void TestAnalisi::righe()
{
    QFETCH(int, colonne);
    QFETCH(QString, riga);
    QFETCH(QString, attesa);
    const QStringList uscita = esegui({QStringLiteral("--colonne"), QString::number(colonne)}, riga.toUtf8() + '\n');
    QCOMPARE(uscita.size(), 1);
    const QStringList campi = uscita[0].split(u' ');
    if (attesa.endsWith(QLatin1String("invalid"))) {
        QCOMPARE(uscita[0], attesa);
        return;
    }
    QCOMPARE(campi.size(), 5);
    if (attesa.isEmpty()) { // a full board: no column
        QCOMPARE(campi.mid(1, 2), (QStringList{"0", "0"}));
    } else {
        QCOMPARE(campi.mid(0, 3).join(u' '), attesa);
    }
    bool nodi = false, tempo = false;
    campi[3].toULongLong(&nodi);
    campi[4].toULongLong(&tempo);
    QVERIFY(nodi && tempo);
}

// One line per line in, in order; an invalid one does not end the run.
void TestAnalisi::continuaDopoLeNonValide()
{
    int codice = -1;
    const QStringList uscita = esegui({}, "445566\n0\n1111111\n4455\n", &codice);
    QCOMPARE(codice, 0);
    QCOMPARE(uscita.size(), 4);
    QVERIFY(uscita[0].startsWith(QLatin1String("445566 24 3 ")));
    QCOMPARE(uscita[1], QStringLiteral("0 invalid"));
    QCOMPARE(uscita[2], QStringLiteral("1111111 invalid"));
    QVERIFY(uscita[3].startsWith(QLatin1String("4455 24 6 ")));
}

void TestAnalisi::opzioneSbagliata()
{
    int codice = 0;
    QVERIFY(esegui({QStringLiteral("--colonne"), QStringLiteral("8")}, "4\n", &codice).isEmpty());
    QCOMPARE(codice, 2);
}

QTEST_GUILESS_MAIN(TestAnalisi)
#include "tst_analisi.moc"
