// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/Statistiche.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
using Conteggi = Statistiche::Conteggi;

QByteArray leggiFile(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void scriviFile(const QString &percorso, const QByteArray &testo)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo);
}
} // namespace

// The record of rounds against the computer: counted, kept in its file across a restart, cleared,
// and a damaged or hand-edited file read as far as it makes sense.
class TestStatistiche : public QObject {
    Q_OBJECT
private slots:
    void contaESalva();
    void fileGuasto_data();
    void fileGuasto();
    void fileEnorme();
    void dueCopieDueFile();
    void cartellaNonScrivibile();
};

void TestStatistiche::contaESalva()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sotto/statistiche.txt"));
    {
        Statistiche s(file);
        s.carica(); // no file yet: an empty record
        QCOMPARE(s.livello(0), (Conteggi{0, 0, 0}));
        QSignalSpy cambiate(&s, &Statistiche::cambiate);
        s.conta(0, Statistiche::Vinti);
        s.conta(0, Statistiche::Vinti);
        s.conta(4, Statistiche::Persi);
        s.conta(2, Statistiche::Pari);
        s.conta(5, Statistiche::Vinti);  // no such level
        s.conta(-1, Statistiche::Persi); // nor this
        QCOMPARE(cambiate.count(), 4);
        QVERIFY(s.salvato());
    }
    // A restart reads what the last run wrote, and the next change keeps it.
    Statistiche s(file);
    s.carica();
    QCOMPARE(s.livello(0), (Conteggi{2, 0, 0}));
    QCOMPARE(s.livello(2), (Conteggi{0, 1, 0}));
    QCOMPARE(s.livello(4), (Conteggi{0, 0, 1}));
    QCOMPARE(s.livello(7), (Conteggi{0, 0, 0}));
    s.conta(4, Statistiche::Persi);
    Statistiche dopo(file);
    dopo.carica();
    QCOMPARE(dopo.livello(4), (Conteggi{0, 0, 2}));

    s.azzera();
    Statistiche azzerate(file);
    azzerate.carica();
    for (int l = 0; l < Statistiche::Livelli; ++l)
        QCOMPARE(azzerate.livello(l), (Conteggi{0, 0, 0}));
    QVERIFY(leggiFile(file).contains("livello5.persi=0"));
}

void TestStatistiche::fileGuasto_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<Conteggi>("primo");  // the weakest level
    QTest::addColumn<Conteggi>("ultimo"); // the strongest
    const Conteggi zero{0, 0, 0};
    QTest::newRow("empty") << QByteArray() << zero << zero;
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe=\n=\x01", 7) << zero << zero;
    QTest::newRow("as written") << QByteArray("# c\nlivello1.vinti=3\nlivello1.pari=1\nlivello5.persi=9\n")
                                << Conteggi{3, 1, 0} << Conteggi{0, 0, 9};
    QTest::newRow("by hand") << QByteArray("  LIVELLO1.Vinti = 4 \r\nlivello5.pari=2\r\n") << Conteggi{4, 0, 0}
                             << Conteggi{0, 2, 0};
    QTest::newRow("negative") << QByteArray("livello1.vinti=-5\n") << zero << zero;
    QTest::newRow("too large") << QByteArray(
        "livello1.vinti=123456789012345678901234567890\nlivello1.pari=1000000000\n")
                               << Conteggi{Statistiche::Massimo, Statistiche::Massimo, 0} << zero;
    QTest::newRow("not numbers") << QByteArray("livello1.vinti=tre\nlivello1.pari=1e3\nlivello1.persi=0x10\n") << zero
                                 << zero;
    QTest::newRow("unknown keys") << QByteArray("livello0.vinti=1\nlivello6.vinti=1\nlivello10.vinti=1\n"
                                                "livello1.vittorie=1\nlivello1vinti=1\nvinti=1\nlivello1.vinti\n")
                                  << zero << zero;
    QTest::newRow("the last one counts") << QByteArray("livello5.vinti=1\nlivello5.vinti=7\n") << zero
                                         << Conteggi{7, 0, 0};
    QTest::newRow("cut short") << QByteArray("livello1.vinti=2\nlivello1.pa") << Conteggi{2, 0, 0} << zero;
}

void TestStatistiche::fileGuasto()
{
    QFETCH(QByteArray, testo);
    QFETCH(Conteggi, primo);
    QFETCH(Conteggi, ultimo);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("statistiche.txt"));
    scriviFile(file, testo);
    Statistiche s(file);
    s.carica();
    QCOMPARE(s.livello(0), primo);
    QCOMPARE(s.livello(4), ultimo);
    // A count at its ceiling stays there.
    s.conta(0, Statistiche::Vinti);
    QVERIFY(s.livello(0)[Statistiche::Vinti] <= Statistiche::Massimo);
    // What it writes back reads the same.
    Statistiche riletta(file);
    riletta.carica();
    QCOMPARE(riletta.livello(0), s.livello(0));
    QCOMPARE(riletta.livello(4), ultimo);
}

void TestStatistiche::fileEnorme()
{
    // Only the head of a huge file is read: a line past it counts for nothing.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("statistiche.txt"));
    scriviFile(file, "livello1.vinti=5\n" + QByteArray(8 * 1024 * 1024, '#') + "\nlivello1.persi=5\n");
    Statistiche s(file);
    s.carica();
    QCOMPARE(s.livello(0), (Conteggi{5, 0, 0}));
}

void TestStatistiche::dueCopieDueFile()
{
    QTemporaryDir dir;
    Statistiche a(dir.filePath(QStringLiteral("a.txt")));
    Statistiche b(dir.filePath(QStringLiteral("b.txt")));
    a.conta(1, Statistiche::Vinti);
    QCOMPARE(b.livello(1), (Conteggi{0, 0, 0}));
    b.carica();
    QCOMPARE(b.livello(1), (Conteggi{0, 0, 0}));
    // Without a file the record lives in memory only.
    Statistiche memoria({});
    memoria.conta(1, Statistiche::Pari);
    QCOMPARE(memoria.livello(1), (Conteggi{0, 1, 0}));
    QVERIFY(memoria.salvato());
}

void TestStatistiche::cartellaNonScrivibile()
{
    // A folder where the file cannot go: counting goes on in memory, and says it was not saved.
    QTemporaryDir dir;
    scriviFile(dir.filePath(QStringLiteral("file")), "x");
    Statistiche s(dir.filePath(QStringLiteral("file/statistiche.txt")));
    s.carica();
    s.conta(3, Statistiche::Persi);
    QCOMPARE(s.livello(3), (Conteggi{0, 0, 1}));
    QVERIFY(!s.salvato());
}

QTEST_GUILESS_MAIN(TestStatistiche)
#include "tst_statistiche.moc"
