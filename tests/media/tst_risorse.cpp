// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The embedded pictures and sounds: formats, sizes and the few properties the
// window relies on (board holes under the cell images, transparent piece corners).
#include "media/Onde.h"
#include "media/Pezzi.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTest>
#include <type_traits>

namespace {

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A field past the end of a short file reads as 0, which no check accepts.
template<class T> T le(const QByteArray &d, int pos)
{
    if (pos < 0 || pos + qsizetype(sizeof(T)) > d.size())
        return 0;
    std::make_unsigned_t<T> v = 0;
    for (int i = int(sizeof(T)) - 1; i >= 0; --i)
        v = static_cast<decltype(v)>((v << 8) | static_cast<quint8>(d.at(pos + i)));
    return static_cast<T>(v);
}
quint16 le16(const QByteArray &d, int pos) { return le<quint16>(d, pos); }
quint32 le32(const QByteArray &d, int pos) { return le<quint32>(d, pos); }
qint32 le32s(const QByteArray &d, int pos) { return le<qint32>(d, pos); }

// Offset just past the GIF's trailer (0x3B), walking its blocks; -1 when malformed.
int fineGif(const QByteArray &d)
{
    auto byte = [&](int i) { return static_cast<quint8>(d.at(i)); };
    if (d.size() < 13)
        return -1;
    int pos = 13;
    if (byte(10) & 0x80)
        pos += 3 * (1 << ((byte(10) & 7) + 1));
    auto saltaBlocchi = [&](int p) {
        while (p < d.size() && byte(p) != 0)
            p += byte(p) + 1;
        return p + 1;
    };
    while (pos < d.size()) {
        switch (byte(pos)) {
        case 0x21: pos = saltaBlocchi(pos + 2); break;
        case 0x2C: {
            if (pos + 10 > d.size())
                return -1;
            const quint8 flag = byte(pos + 9);
            pos += 10;
            if (flag & 0x80)
                pos += 3 * (1 << ((flag & 7) + 1));
            pos = saltaBlocchi(pos + 1);
            break;
        }
        case 0x3B: return pos + 1;
        default: return -1;
        }
    }
    return -1;
}

int luminosita(QRgb c) { return (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100; }

constexpr int TwipPerPixel = 15;
constexpr int TavolaX = 30, TavolaY = 540; // the board picture in the window, twips
constexpr int Sinistre[9] = {90, 840, 1590, 2355, 3105, 3855, 4605, 5370, 6120};
constexpr int Alti[6] = {600, 1350, 2085, 2850, 3600, 4335};
constexpr int LatoCella = 43;

} // namespace

class TestRisorse : public QObject {
    Q_OBJECT
private slots:
    void percorsi();
    void bitmap_data();
    void bitmap();
    void titoloNeroIntorno();
    void tavolaSottoLeCelle();
    void pulsantePremutoPiuScuro();
    void gif_data();
    void gif();
    void wave_data();
    void wave();
};

void TestRisorse::percorsi()
{
    QCOMPARE(Immagini::bitmap(101), QStringLiteral(":/bitmap101.bmp"));
    QCOMPARE(Immagini::bitmap(104), QStringLiteral(":/bitmap104.bmp"));
    QCOMPARE(Immagini::gif(102), QStringLiteral(":/gif102.gif"));
    QCOMPARE(Immagini::gif(103), QStringLiteral(":/gif103.gif"));
    QCOMPARE(Onde::wave(101), QStringLiteral(":/wave101.wav"));
    QCOMPARE(Onde::wave(103), QStringLiteral(":/wave103.wav"));
}

void TestRisorse::bitmap_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("dimensione");
    QTest::newRow("101 title") << 101 << QSize(480, 300);
    QTest::newRow("102 board") << 102 << QSize(454, 298);
    QTest::newRow("103 button") << 103 << QSize(30, 20);
    QTest::newRow("104 button pressed") << 104 << QSize(30, 20);
}

void TestRisorse::bitmap()
{
    QFETCH(int, id);
    QFETCH(QSize, dimensione);
    const QByteArray d = leggi(Immagini::bitmap(id));
    QVERIFY2(d.size() > 54, "resource missing");
    QCOMPARE(d.left(2), QByteArray("BM"));
    QCOMPARE(le32(d, 2), quint32(d.size()));
    QCOMPARE(le32(d, 14), quint32(40)); // BITMAPINFOHEADER
    QCOMPARE(le32s(d, 18), qint32(dimensione.width()));
    QCOMPARE(le32s(d, 22), qint32(dimensione.height())); // positive: rows bottom-up
    QCOMPARE(le16(d, 26), quint16(1));
    QCOMPARE(le16(d, 28), quint16(8)); // 8 bits per pixel
    QCOMPARE(le32(d, 30), quint32(0)); // uncompressed
    const int colori = le32(d, 46) ? int(le32(d, 46)) : 256;
    QVERIFY(colori >= 1 && colori <= 256);
    const int passo = (dimensione.width() + 3) & ~3;
    QCOMPARE(le32(d, 10), quint32(54 + 4 * colori));
    QCOMPARE(d.size(), 54 + 4 * colori + passo * dimensione.height());

    const QImage img(Immagini::bitmap(id));
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), dimensione);
    QCOMPARE(img.format(), QImage::Format_Indexed8);
    QVERIFY(img.colorCount() <= 256);
}

void TestRisorse::titoloNeroIntorno()
{
    const QImage img = QImage(Immagini::bitmap(101)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!img.isNull());
    for (const QPoint &p : {QPoint(0, 0), QPoint(479, 0), QPoint(0, 299), QPoint(479, 299), QPoint(240, 2)})
        QCOMPARE(img.pixel(p) & 0xFFFFFF, 0u);
    // The plate is lit stone, not black.
    QVERIFY(luminosita(img.pixel(60, 60)) > 40);
    QVERIFY(luminosita(img.pixel(420, 250)) > 40);
}

// Each 43 x 43 cell image lies over a round hole of the board: dark blue at its centre, blue
// plate at its corners, and yellow grid lines in the gaps between the cells.
void TestRisorse::tavolaSottoLeCelle()
{
    const QImage img = QImage(Immagini::bitmap(102)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!img.isNull());
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int cella = r * 9 + c;
            const int top = cella == 18 ? 2100 : Alti[r];
            const QRect q((Sinistre[c] - TavolaX) / TwipPerPixel, (top - TavolaY) / TwipPerPixel, LatoCella, LatoCella);
            QVERIFY(img.rect().contains(q));
            const QRgb centro = img.pixel(q.center());
            QVERIFY2(qBlue(centro) > qRed(centro) + 20 && luminosita(centro) < 70,
                     qPrintable(QStringLiteral("cell %1: centre not a dark hole").arg(cella)));
            const QRgb angolo = img.pixel(q.topLeft() + QPoint(1, 1));
            QVERIFY2(qBlue(angolo) > qRed(angolo) + 60 && qBlue(angolo) > qGreen(angolo) + 40,
                     qPrintable(QStringLiteral("cell %1: corner not the blue plate").arg(cella)));
            QVERIFY(luminosita(angolo) > luminosita(centro));
        }
    }
    auto giallo = [](QRgb p) { return qRed(p) > 150 && qGreen(p) > 120 && qBlue(p) < 110; };
    // Between columns 3 and 4 (cells end at 198, next begins at 205), in row 0.
    QVERIFY(giallo(img.pixel(201, 25)));
    // Between rows 3 and 4 (197 .. 204), in column 5.
    QVERIFY(giallo(img.pixel(276, 200)));
    // The blue darkens from top to bottom.
    QVERIFY(luminosita(img.pixel(54 + 1, 4 + 1)) > luminosita(img.pixel(54 + 1, 253 + 1)));
}

void TestRisorse::pulsantePremutoPiuScuro()
{
    const QImage su = QImage(Immagini::bitmap(103)).convertToFormat(QImage::Format_RGB32);
    const QImage giu = QImage(Immagini::bitmap(104)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!su.isNull() && !giu.isNull());
    qint64 a = 0, b = 0, verde = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            a += luminosita(su.pixel(x, y));
            b += luminosita(giu.pixel(x, y));
            verde += qGreen(su.pixel(x, y)) > qRed(su.pixel(x, y)) ? 1 : 0;
        }
    }
    QVERIFY(b < a * 9 / 10);
    QVERIFY(verde > 600 * 9 / 10);
}

void TestRisorse::gif_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("rosso");
    QTest::newRow("102 red") << 102 << 1484 << true;
    QTest::newRow("103 gold") << 103 << 1652 << false;
}

void TestRisorse::gif()
{
    QFETCH(int, id);
    QFETCH(int, byte);
    QFETCH(bool, rosso);
    const QByteArray d = leggi(Immagini::gif(id));
    QCOMPARE(d.size(), byte);
    QCOMPARE(d.left(6), QByteArray("GIF89a"));
    QCOMPARE(le16(d, 6), quint16(43));
    QCOMPARE(le16(d, 8), quint16(43));
    // Graphic Control Extension with the transparent flag on colour index 0.
    const int gce = d.indexOf(QByteArray("\x21\xF9\x04", 3));
    QVERIFY(gce > 0);
    QVERIFY(quint8(d.at(gce + 3)) & 0x01);
    QCOMPARE(quint8(d.at(gce + 6)), quint8(0));
    // The picture ends with its trailer; what follows, up to the stored length, is zeros.
    const int fine = fineGif(d);
    QVERIFY(fine > 0 && fine <= d.size());
    QCOMPARE(d.at(fine - 1), char(0x3B));
    QCOMPARE(d.mid(fine), QByteArray(d.size() - fine, '\0'));

    QImage img;
    QVERIFY(img.loadFromData(d, "GIF"));
    QCOMPARE(img.size(), QSize(43, 43));
    QVERIFY(img.hasAlphaChannel());
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (const QPoint &p : {QPoint(0, 0), QPoint(42, 0), QPoint(0, 42), QPoint(42, 42)})
        QCOMPARE(qAlpha(img.pixel(p)), 0);
    const QRgb centro = img.pixel(21, 21);
    QCOMPARE(qAlpha(centro), 255);
    QCOMPARE(qAlpha(img.pixel(21, 2)), 255); // the disc reaches almost to the edge
    if (rosso) {
        QVERIFY(qRed(centro) > 120 && qGreen(centro) < 80 && qBlue(centro) < 80);
    } else {
        QVERIFY(qRed(centro) > 180 && qGreen(centro) > 120 && qBlue(centro) < 100);
    }
}

void TestRisorse::wave_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("byte");
    QTest::newRow("101 piece") << 101 << 2852;
    QTest::newRow("102 win") << 102 << 3932;
    QTest::newRow("103 ring") << 103 << 44852;
}

void TestRisorse::wave()
{
    QFETCH(int, id);
    QFETCH(int, byte);
    const QByteArray d = leggi(Onde::wave(id));
    QCOMPARE(d.size(), byte);
    QCOMPARE(d.left(4), QByteArray("RIFF"));
    QCOMPARE(le32(d, 4), quint32(byte - 8));
    QCOMPARE(d.mid(8, 4), QByteArray("WAVE"));
    QCOMPARE(d.mid(12, 4), QByteArray("fmt "));
    QCOMPARE(le32(d, 16), quint32(16));
    QCOMPARE(le16(d, 20), quint16(1)); // PCM
    QCOMPARE(le16(d, 22), quint16(1)); // mono
    QCOMPARE(le32(d, 24), quint32(22050));
    QCOMPARE(le32(d, 28), quint32(22050)); // bytes per second
    QCOMPARE(le16(d, 32), quint16(1));     // block align
    QCOMPARE(le16(d, 34), quint16(8));
    QCOMPARE(d.mid(36, 4), QByteArray("data"));
    QCOMPARE(le32(d, 40), quint32(byte - 44));
    // Starts and ends on silence (unsigned 8-bit: 128), so no click; and it is not all silence.
    QCOMPARE(quint8(d.at(44)), quint8(128));
    QCOMPARE(quint8(d.at(d.size() - 1)), quint8(128));
    int picco = 0;
    for (int i = 44; i < d.size(); ++i)
        picco = qMax(picco, qAbs(int(quint8(d.at(i))) - 128));
    QVERIFY(picco > 40 && picco < 128);
}

QTEST_GUILESS_MAIN(TestRisorse)
#include "tst_risorse.moc"
