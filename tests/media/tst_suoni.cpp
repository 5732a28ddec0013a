// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The sound player's module: never loaded before the first sound that exists, found and loaded
// then, and a module that cannot be opened leaves the program silent. Nothing here needs a sound
// device: without one QSoundEffect drops the sound.
#include "media/Suoni.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Whether a file whose path holds parte is mapped into this process.
bool mappata(const QString &parte)
{
    QFile f(QStringLiteral("/proc/self/maps"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return QString::fromUtf8(f.readAll()).contains(parte);
}

const QString Multimedia = QStringLiteral("libQt6Multimedia.so");

} // namespace

class TestSuoni : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void soloAlPrimoSuono();
    void dueLettori();
    void moduloGuasto_data();
    void moduloGuasto();
};

void TestSuoni::initTestCase()
{
    QVERIFY2(!mappata(Multimedia), "the sound room itself links Qt Multimedia");
    QVERIFY(QFileInfo(SuoniQt::moduloCompilato()).isFile());
}

// Runs first: once loaded, Qt Multimedia stays in the process.
void TestSuoni::soloAlPrimoSuono()
{
    SuoniQt s;
    QCOMPARE(s.modulo(), SuoniQt::moduloCompilato());
    s.FermaSuono();
    for (int id : {0, -1, 100, 104, 999})
        s.SuonaRisorsa(id);
    s.FermaSuono();
    QVERIFY(!s.moduloCaricato());
    QVERIFY(!mappata(Multimedia));
    QVERIFY(!mappata(QFileInfo(s.modulo()).fileName()));

    s.SuonaRisorsa(101);
    QVERIFY(s.moduloCaricato());
    QVERIFY(mappata(QFileInfo(s.modulo()).canonicalFilePath()));
    QVERIFY(mappata(Multimedia));
    s.SuonaRisorsa(103);
    s.FermaSuono();
    s.SuonaRisorsa(999);
    QVERIFY(s.moduloCaricato());
}

// Each copy of the program has its own player on the one loaded module; one going away
// leaves the other playing.
void TestSuoni::dueLettori()
{
    auto primo = std::make_unique<SuoniQt>();
    SuoniQt secondo;
    primo->SuonaRisorsa(102);
    secondo.SuonaRisorsa(101);
    QVERIFY(primo->moduloCaricato());
    QVERIFY(secondo.moduloCaricato());
    primo.reset();
    secondo.SuonaRisorsa(103);
    secondo.FermaSuono();
    QVERIFY(secondo.moduloCaricato());
}

void TestSuoni::moduloGuasto_data()
{
    QTest::addColumn<QString>("nome"); // in a scratch folder, or an absolute path
    QTest::newRow("missing") << QStringLiteral("nessuno.so");
    QTest::newRow("not a library") << QStringLiteral("testo.so");
    QTest::newRow("no entry point") << QLibraryInfo::path(QLibraryInfo::LibrariesPath)
            + QStringLiteral("/libQt6Core.so.6");
}

void TestSuoni::moduloGuasto()
{
    QFETCH(QString, nome);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QFile testo(dir.filePath(QStringLiteral("testo.so")));
        QVERIFY(testo.open(QIODevice::WriteOnly));
        testo.write("not a library\n");
    }
    const QString modulo = QFileInfo(nome).isAbsolute() ? nome : dir.filePath(nome);

    SuoniQt s(modulo);
    QCOMPARE(s.modulo(), modulo);
    const QRegularExpression avviso(QStringLiteral("^No sounds: .+"));
    QTest::failOnWarning(avviso);
    s.SuonaRisorsa(999); // no sound, so the module is not even tried
    QTest::ignoreMessage(QtWarningMsg, avviso);
    s.SuonaRisorsa(101);
    QVERIFY(!s.moduloCaricato());
    // Said once; later sounds are skipped quietly.
    s.SuonaRisorsa(102);
    s.FermaSuono();
    QVERIFY(!s.moduloCaricato());
}

QTEST_GUILESS_MAIN(TestSuoni)
#include "tst_suoni.moc"
