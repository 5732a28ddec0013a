// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The piece files and a smoke test
// of the sound player that needs no sound device.
#include "media/Pezzi.h"
#include "media/Suoni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// True only if the file opens and every byte is written; WriteOnly truncates an existing file.
bool scriviTesto(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

} // namespace

// The two piece images are written into the first folder or, when it cannot take them, into a
// fallback folder created on demand; elimina removes both files wherever they went.
class TestPezzi : public QObject {
    Q_OBJECT
private slots:
    void percorsi();
    void scriveInteri();
    void troncaFileLunghi();
    void cartellaNonScrivibileUsaRiserva();
    void nessunaCartellaScrivibile();
    void eliminaEntrambi();
    void eliminaTolleraFileMancanti();
    void suoniSenzaRisorsaNonSuonano();
};

void TestPezzi::percorsi()
{
    // Paths come from the first folder alone, before anything is written.
    Pezzi p(QStringLiteral("/programma"), QStringLiteral("/riserva"));
    QCOMPARE(p.cartella(), QStringLiteral("/programma"));
    QCOMPARE(p.rosso(), QStringLiteral("/programma/tmp1r.gif"));
    QCOMPARE(p.oro(), QStringLiteral("/programma/tmp2g.gif"));
}

void TestPezzi::scriveInteri()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Pezzi p(dir.path(), dir.filePath(QStringLiteral("riserva")));
    QVERIFY(p.scrivi());
    QCOMPARE(p.cartella(), dir.path());
    QCOMPARE(p.rosso(), dir.filePath(QStringLiteral("tmp1r.gif")));
    QCOMPARE(p.oro(), dir.filePath(QStringLiteral("tmp2g.gif")));
    QCOMPARE(QFileInfo(p.rosso()).size(), 1484);
    QCOMPARE(QFileInfo(p.oro()).size(), 1652);
    // The written bytes must equal the images from Immagini::gif, and the fallback folder is not
    // made when the first folder works.
    QCOMPARE(leggi(p.rosso()), leggi(Immagini::gif(102)));
    QCOMPARE(leggi(p.oro()), leggi(Immagini::gif(103)));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("riserva"))));
}

void TestPezzi::troncaFileLunghi()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Longer files already there: the sizes below show they are truncated, with no trailing bytes
    // left.
    QVERIFY(scriviTesto(dir.filePath(QStringLiteral("tmp1r.gif")), QByteArray(5000, 'x')));
    QVERIFY(scriviTesto(dir.filePath(QStringLiteral("tmp2g.gif")), QByteArray(1700, 'y')));
    Pezzi p(dir.path(), dir.filePath(QStringLiteral("riserva")));
    QVERIFY(p.scrivi());
    QCOMPARE(QFileInfo(p.rosso()).size(), 1484);
    QCOMPARE(QFileInfo(p.oro()).size(), 1652);
    QCOMPARE(leggi(p.rosso()), leggi(Immagini::gif(102)));
    QCOMPARE(leggi(p.oro()), leggi(Immagini::gif(103)));
}

// A "folder" that is really a file cannot take the pieces, even for root.
void TestPezzi::cartellaNonScrivibileUsaRiserva()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString finta = dir.filePath(QStringLiteral("programma"));
    QVERIFY(scriviTesto(finta, "not a folder"));
    // Two levels deep and absent, so scrivi has to create the whole path.
    const QString riserva = dir.filePath(QStringLiteral("dati/zelto4")); // not there yet
    Pezzi p(finta, riserva);
    QVERIFY(p.scrivi());
    // After the fallback, cartella and both paths point into it.
    QCOMPARE(p.cartella(), riserva);
    QCOMPARE(p.rosso(), riserva + QStringLiteral("/tmp1r.gif"));
    QCOMPARE(p.oro(), riserva + QStringLiteral("/tmp2g.gif"));
    QCOMPARE(QFileInfo(p.rosso()).size(), 1484);
    QCOMPARE(QFileInfo(p.oro()).size(), 1652);
    // The file standing in the way is left untouched.
    QCOMPARE(leggi(finta), QByteArray("not a folder"));

    p.elimina();
    QVERIFY(!QFileInfo::exists(p.rosso()));
    QVERIFY(!QFileInfo::exists(p.oro()));
}

void TestPezzi::nessunaCartellaScrivibile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString finta = dir.filePath(QStringLiteral("programma"));
    QVERIFY(scriviTesto(finta, "file"));
    // mkpath cannot make a folder under a file either.
    const QString riserva = finta + QStringLiteral("/sotto");
    Pezzi p(finta, riserva);
    // Both folders fail: scrivi returns false and cartella stays the first one.
    QVERIFY(!p.scrivi());
    QCOMPARE(p.cartella(), finta);
    p.elimina(); // nothing to delete, nothing breaks
}

void TestPezzi::eliminaEntrambi()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Pezzi p(dir.path(), dir.filePath(QStringLiteral("riserva")));
    QVERIFY(p.scrivi());
    QVERIFY(QFileInfo::exists(p.rosso()) && QFileInfo::exists(p.oro()));
    p.elimina();
    QVERIFY(!QFileInfo::exists(p.rosso()));
    QVERIFY(!QFileInfo::exists(p.oro()));
    // Only the two files are removed, and no fallback folder was left behind.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestPezzi::eliminaTolleraFileMancanti()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Pezzi p(dir.path(), dir.filePath(QStringLiteral("riserva")));
    QVERIFY(p.scrivi());
    // One file is removed beforehand, so elimina meets a missing file.
    QVERIFY(QFile::remove(p.rosso())); // already gone
    p.elimina();
    QVERIFY(!QFileInfo::exists(p.oro())); // the other one still goes
    p.elimina();                          // both gone: nothing happens
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Only ids without a sound: the audio back end is never started, so no device is needed.
void TestPezzi::suoniSenzaRisorsaNonSuonano()
{
    SuoniQt s;
    // Stopping before anything has played, and again at the end, must cause no error.
    s.FermaSuono();
    s.SuonaRisorsa(999);
    s.SuonaRisorsa(0);
    s.FermaSuono();
    QVERIFY(!s.moduloCaricato());
}

QTEST_GUILESS_MAIN(TestPezzi)
#include "tst_pezzi.moc"
