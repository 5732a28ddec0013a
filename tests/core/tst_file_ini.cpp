// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// One key of an INI text written in place, every other byte left as it was.
#include "core/FileIni.h"

#include <QTest>

// Each test takes its cases from data rows: conValore's rows pair a text before and after writing
// F/K=v, and valore's rows give a text, the value expected from it and whether that value is null.
class TestFileIni : public QObject {
    Q_OBJECT
private slots:
    void conValore_data();
    void conValore();
    void valore_data();
    void valore();
};

void TestFileIni::conValore_data()
{
    QTest::addColumn<QByteArray>("prima");
    QTest::addColumn<QByteArray>("dopo");
    // With no text at all, the section and the key are written from nothing, with LF line ends.
    QTest::newRow("no file") << QByteArray() << QByteArray("[F]\nK=v\n");
    QTest::newRow("another section") << QByteArray("[A]\nx=1\n") << QByteArray("[A]\nx=1\n\n[F]\nK=v\n");
    // A last line that lacks its end gets one before the new section is appended after a blank
    // line.
    QTest::newRow("no last line end") << QByteArray("[A]\nx = a,b") << QByteArray("[A]\nx = a,b\n\n[F]\nK=v\n");
    QTest::newRow("the old line dropped, the new one at the end")
        << QByteArray("[F]\nJ=1\nK=old\nL=2\n") << QByteArray("[F]\nJ=1\nL=2\nK=v\n");
    QTest::newRow("added at the section's end, before the blank line")
        << QByteArray("[F]\nJ=1\n\n[A]\nK=other\n") << QByteArray("[F]\nJ=1\nK=v\n\n[A]\nK=other\n");
    // Both spellings of K go, in spite of the leading blank and the blanks around '=', but the
    // line starting with ';' is a comment and stays; the new K=v goes at the section's end.
    QTest::newRow("the key spelled with blanks, twice")
        << QByteArray("[F]\n K = a\nK=b\n; K=c\n") << QByteArray("[F]\n; K=c\nK=v\n");
    // The header matches once its blanks are trimmed, and the new line takes the CR LF ends of the
    // text around it.
    QTest::newRow("a section header in blanks") << QByteArray(" [F] \r\n") << QByteArray(" [F] \r\nK=v\r\n");
    QTest::newRow("CR LF kept") << QByteArray("[A]\r\nx=1\r\n") << QByteArray("[A]\r\nx=1\r\n\r\n[F]\r\nK=v\r\n");
    QTest::newRow("a key of the same name elsewhere")
        << QByteArray("[A]\nK=1\n[F]\n[B]\nK=2\n") << QByteArray("[A]\nK=1\n[F]\nK=v\n[B]\nK=2\n");
    QTest::newRow("a header with no line end") << QByteArray("[F]") << QByteArray("[F]\nK=v\n");
    // [FF] is not [F]: the header must match the whole name, so a new [F] section is appended.
    QTest::newRow("a section named alike") << QByteArray("[FF]\nK=1\n") << QByteArray("[FF]\nK=1\n\n[F]\nK=v\n");
}

void TestFileIni::conValore()
{
    QFETCH(QByteArray, prima);
    QFETCH(QByteArray, dopo);
    // Every row writes the same section, key and value, so each expected text shows K=v under [F].
    QCOMPARE(FileIni::conValore(prima, "F", "K", "v"), dopo);
    // Written again, nothing changes; and it reads back.
    QCOMPARE(FileIni::conValore(dopo, "F", "K", "v"), dopo);
    QCOMPARE(FileIni::valore(dopo, "F", "K"), QByteArray("v"));
}

void TestFileIni::valore_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QByteArray>("atteso");
    QTest::addColumn<bool>("nullo");
    QTest::newRow("none") << QByteArray("[A]\nK=1\n") << QByteArray() << true;
    // The blanks around the key and the value are dropped, and so is the CR, but the blank inside
    // the value stays.
    QTest::newRow("blanks dropped") << QByteArray("[F]\n  K  =  a b  \r\n") << QByteArray("a b") << false;
    // An empty value is an empty but non-null array, which the nullo column tells apart from a
    // missing key.
    QTest::newRow("empty") << QByteArray("[F]\nK=\n") << QByteArray("") << false;
    QTest::newRow("an equals sign in the value") << QByteArray("[F]\nK=ab==\n") << QByteArray("ab==") << false;
    // When a section name repeats, only the first section with that name is searched.
    QTest::newRow("the first section of the name") << QByteArray("[F]\nK=1\n[F]\nK=2\n") << QByteArray("1") << false;
    // A line with no '=' assigns nothing, so the result is null, just as for a missing key.
    QTest::newRow("a line with no equals sign") << QByteArray("[F]\nK\n") << QByteArray() << true;
    QTest::newRow("no line end") << QByteArray("[F]\nK=z") << QByteArray("z") << false;
}

void TestFileIni::valore()
{
    QFETCH(QByteArray, testo);
    QFETCH(QByteArray, atteso);
    QFETCH(bool, nullo);
    const QByteArray v = FileIni::valore(testo, "F", "K");
    QCOMPARE(v, atteso);
    // QByteArray's == treats null and empty as equal, so isNull is what separates a missing key
    // from an empty value.
    QCOMPARE(v.isNull(), nullo);
}

QTEST_APPLESS_MAIN(TestFileIni)
#include "tst_file_ini.moc"
