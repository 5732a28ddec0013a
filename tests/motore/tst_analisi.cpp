// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The analysis command, run as built.
class TestAnalisi : public QObject {
    Q_OBJECT
private slots:
    // Each _data slot fills a table of rows, and QTest runs the slot after it once per row.
    void righe_data();
    void righe();
    void continuaDopoLeNonValide();
    void opzioni_data();
    void opzioni();
};

namespace {
// Runs the command named by the ZELTO4_ANALISI environment variable and returns its standard
// output split into lines. If the command cannot start, the single line "not started" comes back,
// which no expected line or pattern matches.
QStringList esegui(const QStringList &argomenti, const QByteArray &ingresso, int *uscita = nullptr,
                   QByteArray *errori = nullptr)
{
    QProcess p;
    p.start(QString::fromLocal8Bit(qgetenv("ZELTO4_ANALISI")), argomenti);
    if (!p.waitForStarted())
        return {QStringLiteral("not started")};
    p.write(ingresso);
    // Closing standard input lets the command see the end of its input; without this it would keep
    // waiting for lines and the unbounded wait below would never return.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (uscita)
        *uscita = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (errori)
        *errori = p.readAllStandardError();
    // SkipEmptyParts drops the empty piece after the final newline, so a command that prints
    // nothing yields an empty list.
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

void TestAnalisi::righe_data()
{
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("riga");
    QTest::addColumn<QString>("attesa"); // position, score, column; or "... invalid"

    // Digits are 1-based columns. The score follows the formula in Aiuti.h's esaustivo: on 9 by 6
    // with 6 discs placed, (54 + 1 - 6) / 2 = 24; on 7 columns, (42 + 1 - 6) / 2 = 18.
    QTest::newRow("9: vince subito") << 9 << "445566"
                                     << "445566 24 3";
    QTest::newRow("9: due minacce in una mossa") << 9 << "4455"
                                                 << "4455 24 6";
    // The side to move faces two threats, so it loses; the score is the winner's 24 negated.
    QTest::newRow("9: due minacce contro") << 9 << "44556"
                                           << "44556 -24 5";
    // Whitespace and a carriage return around the digits are dropped, and the echoed position is
    // the trimmed one.
    QTest::newRow("9: spazi e ritorno a capo") << 9 << " 445566\t\r"
                                               << "445566 24 3";
    // An empty expectation marks the 54-disc full board, which has no column to offer; righe
    // checks its fields separately.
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
    // Four in a row already on the board makes the line invalid, even though every move in it is
    // legal.
    QTest::newRow("9: gia' vinta") << 9 << "1212121"
                                   << "1212121 invalid";
    QTest::newRow("9: mossa dopo la vittoria") << 9 << "12121213"
                                               << "12121213 invalid";
    QTest::newRow("7: cifra oltre la tavola") << 7 << "48"
                                              << "48 invalid";
    QTest::newRow("7: gia' vinta in basso") << 7 << "4455667"
                                            << "4455667 invalid";
}

// Each valid answer has five space-separated fields: position, score, column, nodes and
// microseconds. The last two change from run to run, so they only need to parse as unsigned
// numbers.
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
        // A full board answers with score 0 and column 0.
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
    // With no options the width defaults to the 9-column results. The two invalid lines in the
    // middle neither stop the run nor change the exit code.
    const QStringList uscita = esegui({}, "445566\n0\n1111111\n4455\n", &codice);
    QCOMPARE(codice, 0);
    QCOMPARE(uscita.size(), 4);
    QVERIFY(uscita[0].startsWith(QLatin1String("445566 24 3 ")));
    QCOMPARE(uscita[1], QStringLiteral("0 invalid"));
    QCOMPARE(uscita[2], QStringLiteral("1111111 invalid"));
    QVERIFY(uscita[3].startsWith(QLatin1String("4455 24 6 ")));
}

void TestAnalisi::opzioni_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<int>("codice");
    // Each row gives the arguments, the bytes for standard input, the expected exit code and one
    // regular expression per output line.
    QTest::addColumn<QStringList>("attese"); // one pattern a line; with codice != 0, one for the message

    const QString campi = QStringLiteral(" \\d+ \\d+"); // nodes, microseconds
    // A draw in one column, a win in another; two columns left.
    const QString quasiPiena = QStringLiteral("8353899489619944363837461689648457631522127751717225");

    // A blank or whitespace-only line gets a bare "invalid" with no echo in front.
    QTest::newRow("riga vuota") << QStringList{} << QByteArray("\n  \t\n445566\n") << 0
                                << QStringList{"^invalid$", "^invalid$", "^445566 24 3" + campi + "$"};
    QTest::newRow("riga vuota in fondo") << QStringList{} << QByteArray("4455\n\n") << 0
                                         << QStringList{"^4455 24 6" + campi + "$", "^invalid$"};
    // Far from solved in 2 000 nodes: the playing search's column, its score a guess.
    QTest::newRow("nodi: stima") << QStringList{"--nodi", "2000"} << QByteArray("55555\n") << 0
                                 << QStringList{"^55555 ~(0|[+-][1-3]) [1-9] \\d+ \\d+$"};
    // A position solved within the node bound gets an exact score with no "~".
    QTest::newRow("nodi: risolta") << QStringList{"--nodi", "2000"} << QByteArray("445566\n") << 0
                                   << QStringList{"^445566 24 3" + campi + "$"};
    QTest::newRow("secondi") << QStringList{"--secondi", "0.2"} << QByteArray("55555\n4455\n") << 0
                             << QStringList{"^55555 ~?(0|[+-]?\\d+) [1-9]" + campi + "$", "^4455 24 6" + campi + "$"};
    // The --tutte option appends one score per column, with "-" for a full column. In quasiPiena,
    // 52 discs are placed, so the winning move scores (54 + 1 - 52) / 2 = 1 and the draw column
    // scores 0.
    QTest::newRow("tutte") << QStringList{"--tutte"} << QByteArray("445566\n" + quasiPiena.toLatin1() + "\n") << 0
                           << QStringList{"^445566 24 3" + campi + " 23 23 24 23 23 23 24 23 23$",
                                          "^" + quasiPiena + " 1 5" + campi + " - 0 - - 1 - - - -$"};
    // With only 3000 nodes, the two winning columns are still proven at 24 and the other seven
    // carry "~" estimates.
    QTest::newRow("tutte, con poco") << QStringList{"--tutte", "--nodi", "3000"} << QByteArray("4455\n") << 0
                                     << QStringList{"^4455 24 6" + campi + " (~\\S+ ){2}24 (~\\S+ ){2}24( ~\\S+){3}$"};
    // The --debole option reduces scores to their sign; for 4455 either column 3 or column 6 is
    // accepted.
    QTest::newRow("debole") << QStringList{"--debole"} << QByteArray("445566\n44556\n4455\n") << 0
                            << QStringList{"^445566 1 3" + campi + "$", "^44556 -1 5" + campi + "$",
                                           "^4455 1 [36]" + campi + "$"};
    QTest::newRow("debole, tutte") << QStringList{"--debole", "--tutte"} << QByteArray(quasiPiena.toLatin1() + "\n")
                                   << 0 << QStringList{"^" + quasiPiena + " 1 5" + campi + " - 0 - - 1 - - - -$"};
    QTest::newRow("7 colonne, debole") << QStringList{"--colonne", "7", "--debole"} << QByteArray("4455\n") << 0
                                       << QStringList{"^4455 1 [36]" + campi + "$"};

    // Numbers are read whole and within their range.
    const auto sbagliato = [](const char *nome, QStringList argomenti) {
        QTest::newRow(nome) << argomenti << QByteArray("4\n") << 2 << QStringList{"^zelto4-analisi: .+"};
    };
    sbagliato("tabella non un numero", {"--tabella", "abc"});
    // Both 17 and 46 are refused when the arguments are parsed. The "memoria" row shows that 45
    // passes this check and fails only when the memory is allocated, with exit code 1.
    sbagliato("tabella piccola", {"--tabella", "17"});
    sbagliato("tabella grande", {"--tabella", "46"});
    sbagliato("tabella con coda", {"--tabella", "21x"});
    sbagliato("tabella senza valore", {"--tabella"});
    sbagliato("secondi negativi", {"--secondi", "-1"});
    sbagliato("secondi non un numero", {"--secondi", "dieci"});
    sbagliato("secondi infiniti", {"--secondi", "inf"});
    sbagliato("nodi negativi", {"--nodi", "-5"});
    sbagliato("nodi con la virgola", {"--nodi", "1.5"});
    sbagliato("nodi troppi", {"--nodi", "99999999999999999999999"});
    sbagliato("colonne 8", {"--colonne", "8"});
    sbagliato("colonne vuote", {"--colonne", ""});
    sbagliato("opzione sconosciuta", {"--veloce"});
    // More than any address space holds: refused with a message, never an abort.
    QTest::newRow("memoria") << QStringList{"--tabella", "45"} << QByteArray("4\n") << 1
                             << QStringList{"^zelto4-analisi: not enough memory"};
}

// When the exit code is not 0, only the first line of standard error is matched and standard
// output must be empty. Otherwise each output line is matched against its pattern, and the line is
// printed on failure.
void TestAnalisi::opzioni()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QByteArray, ingresso);
    QFETCH(int, codice);
    QFETCH(QStringList, attese);
    // The value stays -2 when the command never starts, so the code comparison fails as well.
    int uscita = -2;
    QByteArray errori;
    const QStringList righe = esegui(argomenti, ingresso, &uscita, &errori);
    QCOMPARE(uscita, codice);
    // mid(0, 1) keeps at most the first error line. If there is none, the size check below fails.
    const QStringList viste = codice ? QString::fromUtf8(errori).split(u'\n', Qt::SkipEmptyParts).mid(0, 1) : righe;
    if (codice)
        QVERIFY(righe.isEmpty());
    QCOMPARE(viste.size(), attese.size());
    for (qsizetype i = 0; i < attese.size(); ++i)
        QVERIFY2(QRegularExpression(attese[i]).match(viste[i]).hasMatch(), qPrintable(viste[i]));
    // Within the bound of nodes, the work of the line stays under it.
    if (const auto n = argomenti.indexOf(QStringLiteral("--nodi")); n >= 0 && !codice)
        for (const QString &r : righe)
            QVERIFY2(r.split(u' ')[3].toULongLong() <= argomenti[n + 1].toULongLong(), qPrintable(r));
}

// Only core Qt is needed here, because the tests run the command as a separate process.
QTEST_GUILESS_MAIN(TestAnalisi)
#include "tst_analisi.moc"
