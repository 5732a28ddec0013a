// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Pictures on high-DPI screens. The whole window is rendered at 100 %, 150 % and 200 % by
// copies of this program started with QT_SCALE_FACTOR (the offscreen platform scales only
// from the start), and the renderings are compared with each other.
#include "Controlli.h"
#include "Copia.h"

#include "game/Partita.h"
#include "game/Sessione.h"
#include "media/Pezzi.h"
#include "ui/PulsanteGrafico.h"
#include "ui/StartWin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtMath>

#include <array>
#include <cmath>

namespace {

constexpr int CellaRossa = 49; // the own red piece, column 5 of the bottom row
constexpr int CellaOro = 40;   // the peer's gold piece above it
constexpr qreal RaggioPezzo = 20.5;

// Where the window's pictures are, in logical pixels of the window.
QMap<QString, QRect> geometrie(StartWin *w)
{
    QMap<QString, QRect> g;
    const auto metti = [&](QWidget *x) { g.insert(x->objectName(), QRect(x->mapTo(w, QPoint()), x->size())); };
    metti(w->centralWidget());
    metti(etichetta(w, "zelto"));
    metti(etichetta(w, "tabellone"));
    for (int k = 0; k < Tavola::Celle; ++k)
        metti(cella(w, k));
    for (auto *b : colonne(w))
        metti(b);
    return g;
}

// The child's work: the window at the scale of its environment, into `cartella`: the title,
// the empty board, the board with a red and a gold piece and the column buttons, and the
// same with a button held down, and with the cells showing the piece files' own 43 x 43
// pictures.
int scatta(const QString &cartella)
{
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    const auto salva = [&](const char *nome) {
        return w->grab().toImage().save(cartella + QLatin1Char('/') + QLatin1String(nome));
    };
    bool ok = salva("titolo.png");

    StatoCondiviso &s = c.app->stato();
    s.Stato = StatoLink::Gioco;
    s.Chiamante = true;
    s.NomeAvv = QStringLiteral("Bea");
    c.app->sessione().iniziaConPeer(true, s.NomeAvv);
    w->MostraTavola(true);
    ok = ok && salva("vuota.png");
    c.app->partita().mossaPropria(CellaRossa % 9);
    c.app->partita().riceviMossa(CellaOro);
    ok = ok && salva("pezzi.png");
    colonna(w, 4)->setDown(true);
    ok = ok && salva("premuto.png");
    colonna(w, 4)->setDown(false);
    cella(w, CellaRossa)->setPixmap(QPixmap(c.app->pezzi().rosso()));
    cella(w, CellaOro)->setPixmap(QPixmap(c.app->pezzi().oro()));
    ok = ok && salva("file.png");

    QFile f(cartella + QStringLiteral("/geometria.txt"));
    ok = ok && f.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream t(&f);
    t << "dpr " << w->devicePixelRatioF() << '\n';
    const auto g = geometrie(w);
    for (auto i = g.cbegin(); i != g.cend(); ++i)
        t << i.key() << ' ' << i->x() << ' ' << i->y() << ' ' << i->width() << ' ' << i->height() << '\n';
    return ok ? 0 : 1;
}

struct Resa {
    qreal dpr = 0;
    QMap<QString, QRect> dove;
    QImage titolo, vuota, pezzi, premuto, file;
};

bool rendi(qreal fattore, const QString &cartella, Resa &r)
{
    if (!QDir().mkpath(cartella))
        return false;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(fattore));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    env.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
    env.insert(QStringLiteral("ZELTO4_SCATTO"), cartella);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), {});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;

    QFile f(cartella + QStringLiteral("/geometria.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream t(&f);
    QString etichetta;
    t >> etichetta >> r.dpr;
    for (;;) {
        QString nome;
        int x = 0, y = 0, l = 0, a = 0;
        t >> nome >> x >> y >> l >> a;
        if (nome.isEmpty())
            break;
        r.dove.insert(nome, QRect(x, y, l, a));
    }
    const auto carica = [&](const char *n) {
        return QImage(cartella + QLatin1Char('/') + QLatin1String(n)).convertToFormat(QImage::Format_RGB32);
    };
    r.titolo = carica("titolo.png");
    r.vuota = carica("vuota.png");
    r.pezzi = carica("pezzi.png");
    r.premuto = carica("premuto.png");
    r.file = carica("file.png");
    return !r.titolo.isNull() && !r.vuota.isNull() && !r.pezzi.isNull() && !r.premuto.isNull() && !r.file.isNull();
}

QImage ingrandita(const QImage &img, QSize dimensione)
{
    return img.scaled(dimensione, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double luce(const QImage &img, int x, int y)
{
    const QRgb c = img.pixel(qBound(0, x, img.width() - 1), qBound(0, y, img.height() - 1));
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// Brightness gradient by central differences, per logical pixel.
QPointF gradiente(const QImage &img, qreal dpr, int x, int y)
{
    return QPointF(luce(img, x + 1, y) - luce(img, x - 1, y), luce(img, x, y + 1) - luce(img, x, y - 1)) * (dpr / 2);
}

// Edge contrast of a piece: the steepest brightness change across the upper half of its rim
// (the lower half of the bottom row touches the board's frame), per logical pixel.
double contrastoBordo(const QImage &img, qreal dpr, QPointF centro)
{
    double massimo = 0;
    const QRect d = QRectF((centro - QPointF(23, 23)) * dpr, QSizeF(46, 46) * dpr).toAlignedRect();
    for (int y = d.top(); y <= d.bottom(); ++y)
        for (int x = d.left(); x <= d.right(); ++x) {
            const QPointF v = QPointF((x + 0.5) / dpr, (y + 0.5) / dpr) - centro;
            const double r = std::hypot(v.x(), v.y());
            if (r < RaggioPezzo - 1.5 || r > RaggioPezzo + 1.5 || v.y() > 0)
                continue;
            const QPointF g = gradiente(img, dpr, x, y);
            massimo = std::max(massimo, std::abs(QPointF::dotProduct(g, v)) / r);
        }
    return massimo;
}

// The steepest brightness change inside a logical rectangle, per logical pixel.
double contrasto(const QImage &img, qreal dpr, const QRectF &dove)
{
    double massimo = 0;
    const QRect d = QRectF(dove.topLeft() * dpr, dove.size() * dpr).toAlignedRect().adjusted(2, 2, -2, -2);
    for (int y = d.top(); y <= d.bottom(); ++y)
        for (int x = d.left(); x <= d.right(); ++x) {
            const QPointF g = gradiente(img, dpr, x, y);
            massimo = std::max(massimo, std::hypot(g.x(), g.y()));
        }
    return massimo;
}

// How much of a pixel a piece covers, judged by how much it changed the empty board: every
// part of a piece differs from the hole's floor by more than this.
double copertura(QRgb prima, QRgb dopo)
{
    const int diff = std::abs(qRed(prima) - qRed(dopo)) + std::abs(qGreen(prima) - qGreen(dopo))
        + std::abs(qBlue(prima) - qBlue(dopo));
    return std::min(diff / 60.0, 1.0);
}

// Centre of a piece, in logical pixels, from its coverage inside its cell.
QPointF centroDelPezzo(const QImage &prima, const QImage &dopo, qreal dpr, const QRectF &cella)
{
    double sx = 0, sy = 0, s = 0;
    const QRect d = QRectF(cella.topLeft() * dpr, cella.size() * dpr).toAlignedRect();
    for (int y = d.top(); y <= d.bottom(); ++y)
        for (int x = d.left(); x <= d.right(); ++x) {
            const double w = copertura(prima.pixel(x, y), dopo.pixel(x, y));
            sx += w * (x + 0.5) / dpr;
            sy += w * (y + 0.5) / dpr;
            s += w;
        }
    return s > 0 ? QPointF(sx / s, sy / s) : QPointF(-1, -1);
}

// Width in logical pixels over which a piece's edge goes from 90 % to 10 % covered, from the
// coverage averaged around the disc by radius. A picture enlarged from 1x keeps edges as wide
// as its old pixels, however steep its steps are.
double larghezzaBordo(const QImage &prima, const QImage &dopo, qreal dpr, QPointF centro)
{
    constexpr double Passo = 0.125, Da = RaggioPezzo - 3, A = RaggioPezzo + 3;
    constexpr auto N = static_cast<size_t>((A - Da) / Passo);
    std::array<double, N> somma{}, conta{};
    const QRect d = QRectF((centro - QPointF(A, A)) * dpr, QSizeF(2 * A, 2 * A) * dpr).toAlignedRect();
    for (int y = d.top(); y <= d.bottom(); ++y)
        for (int x = d.left(); x <= d.right(); ++x) {
            const double r = std::hypot((x + 0.5) / dpr - centro.x(), (y + 0.5) / dpr - centro.y());
            if (r < Da || r >= A)
                continue;
            const auto k = static_cast<size_t>((r - Da) / Passo);
            somma[k] += copertura(prima.pixel(x, y), dopo.pixel(x, y));
            conta[k] += 1;
        }
    // Radius at which the profile, walked inward, first reaches a level.
    const auto dove = [&](double livello) {
        double fuori = 0, rFuori = A;
        for (size_t k = N; k-- > 0;) {
            if (conta[k] == 0)
                continue;
            const double p = somma[k] / conta[k], r = Da + Passo * (k + 0.5);
            if (p >= livello)
                return r + (rFuori - r) * (p - livello) / (p - fuori);
            fuori = p;
            rFuori = r;
        }
        return Da;
    };
    return dove(0.1) - dove(0.9);
}

// How far a button in `img` (logical rectangle `dove`) is from `faccia` stretched over it as
// the button draws it: mean difference per channel.
double scartoDallaFaccia(const QImage &img, qreal dpr, const QRect &dove, const QPixmap &faccia)
{
    QImage attesa(img.size(), QImage::Format_RGB32);
    attesa.setDevicePixelRatio(dpr);
    attesa.fill(Qt::black);
    QPainter(&attesa).drawPixmap(dove, faccia);
    const QRect d =
        QRectF(QPointF(dove.topLeft()) * dpr, QSizeF(dove.size()) * dpr).toAlignedRect().adjusted(1, 1, -1, -1);
    double s = 0;
    for (int y = d.top(); y <= d.bottom(); ++y)
        for (int x = d.left(); x <= d.right(); ++x) {
            const QRgb a = img.pixel(x, y), b = attesa.pixel(x, y);
            s += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    return s / (3.0 * d.width() * d.height());
}

QColor mediaOpaca(const QImage &img)
{
    double r = 0, g = 0, b = 0, n = 0;
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb c = a.pixel(x, y);
            if (qAlpha(c) < 255)
                continue;
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            n += 1;
        }
    return n > 0 ? QColor(qRound(r / n), qRound(g / n), qRound(b / n)) : QColor();
}

bool coloriVicini(const QColor &a, const QColor &b, int tolleranza)
{
    return std::abs(a.red() - b.red()) <= tolleranza && std::abs(a.green() - b.green()) <= tolleranza
        && std::abs(a.blue() - b.blue()) <= tolleranza;
}

} // namespace

class TestNitidezza : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void copieDoppie_data();
    void copieDoppie();
    void immaginiPerRapporto_data();
    void immaginiPerRapporto();
    void pezzoDalFile();
    void finestraNitida_data();
    void finestraNitida();

private:
    QTemporaryDir m_dir;
    Resa m_uno;
};

void TestNitidezza::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(rendi(1, m_dir.filePath(QStringLiteral("100")), m_uno));
    QCOMPARE(m_uno.dpr, 1.0);
    QCOMPARE(m_uno.dove.size(), 3 + 54 + 9);
}

void TestNitidezza::copieDoppie_data()
{
    QTest::addColumn<QString>("semplice");
    QTest::addColumn<QString>("doppia");
    for (int id : {101, 102, 103, 104})
        QTest::addRow("bitmap%d", id) << Immagini::bitmap(id) << Immagini::bitmapDoppia(id);
    for (int id : {102, 103})
        QTest::addRow("gif%d", id) << Immagini::gif(id) << Immagini::gifDoppia(id);
}

// Each sharp copy is the same picture at twice the size: same colours on the whole, and the
// pieces with see-through corners around an opaque disc.
void TestNitidezza::copieDoppie()
{
    QFETCH(QString, semplice);
    QFETCH(QString, doppia);
    const QImage uno(semplice);
    const QImage due(doppia);
    QVERIFY(!uno.isNull());
    QVERIFY2(!due.isNull(), qPrintable(doppia));
    QCOMPARE(due.size(), uno.size() * 2);
    const QColor m1 = mediaOpaca(uno), m2 = mediaOpaca(due);
    QVERIFY2(coloriVicini(m1, m2, 10), qPrintable(m1.name() + QLatin1Char(' ') + m2.name()));
    if (semplice.endsWith(QLatin1String(".gif"))) {
        QVERIFY(due.hasAlphaChannel());
        const int l = due.width() - 1;
        for (const QPoint p : {QPoint(0, 0), QPoint(l, 0), QPoint(0, l), QPoint(l, l)})
            QCOMPARE(qAlpha(due.pixel(p)), 0);
        QCOMPARE(qAlpha(due.pixel(l / 2, l / 2)), 255);
        // A soft edge: most pixels along the rim partly covered.
        int parziali = 0;
        for (int y = 0; y <= l; ++y)
            for (int x = 0; x <= l; ++x)
                parziali += qAlpha(due.pixel(x, y)) % 255 != 0 ? 1 : 0;
        QVERIFY2(parziali > 150, qPrintable(QString::number(parziali)));
    }
}

void TestNitidezza::immaginiPerRapporto_data()
{
    QTest::addColumn<int>("id");
    for (int id : {101, 102, 103, 104})
        QTest::addRow("bitmap%d", id) << id;
}

// At ratio 1 the 1x picture itself; above, the sharp copy at the same logical size, pixel for
// pixel at ratio 2 and resampled once at 1.5.
void TestNitidezza::immaginiPerRapporto()
{
    QFETCH(int, id);
    const QImage uno(Immagini::bitmap(id));
    const QImage due(Immagini::bitmapDoppia(id));

    const QPixmap a1 = Immagini::immagine(id, 1.0);
    QCOMPARE(a1.devicePixelRatio(), 1.0);
    QCOMPARE(a1.toImage().convertToFormat(QImage::Format_RGB32), uno.convertToFormat(QImage::Format_RGB32));

    const QPixmap a2 = Immagini::immagine(id, 2.0);
    QCOMPARE(a2.devicePixelRatio(), 2.0);
    QCOMPARE(a2.deviceIndependentSize(), QSizeF(uno.size()));
    QCOMPARE(a2.toImage().convertToFormat(QImage::Format_RGB32), due.convertToFormat(QImage::Format_RGB32));

    const QPixmap a15 = Immagini::immagine(id, 1.5);
    QCOMPARE(a15.devicePixelRatio(), 1.5);
    QCOMPARE(a15.size(), (QSizeF(uno.size()) * 1.5).toSize());
}

// The piece shown follows its file: at ratio 2 the sharp copy of the piece the file names,
// 43 x 43 logical; a file of another name keeps its own picture; a missing file shows nothing.
void TestNitidezza::pezzoDalFile()
{
    QTemporaryDir d;
    Pezzi pezzi(d.path(), QString());
    QVERIFY(pezzi.scrivi());

    // Premultiplied, so that fully transparent pixels compare equal whatever their colour.
    const auto pm = [](const QImage &i) { return i.convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    QCOMPARE(pm(Immagini::pezzo(pezzi.rosso(), 1.0).toImage()), pm(QImage(pezzi.rosso())));
    for (const auto &[file, id] : {std::pair{pezzi.rosso(), 102}, std::pair{pezzi.oro(), 103}}) {
        const QPixmap p = Immagini::pezzo(file, 2.0);
        QCOMPARE(p.devicePixelRatio(), 2.0);
        QCOMPARE(p.deviceIndependentSize(), QSizeF(43, 43));
        QCOMPARE(pm(p.toImage()), pm(QImage(Immagini::gifDoppia(id))));
        const QPixmap q = Immagini::pezzo(file, 1.5);
        QCOMPARE(q.devicePixelRatio(), 1.5);
        QCOMPARE(q.size(), QSize(65, 65));
    }

    const QString altro = d.filePath(QStringLiteral("altro.gif"));
    QVERIFY(QFile::copy(pezzi.rosso(), altro));
    QCOMPARE(Immagini::pezzo(altro, 2.0).devicePixelRatio(), 1.0);
    QCOMPARE(Immagini::pezzo(altro, 2.0).size(), QSize(43, 43));

    pezzi.elimina();
    QVERIFY(Immagini::pezzo(pezzi.rosso(), 2.0).isNull());
    QVERIFY(Immagini::pezzo(pezzi.oro(), 1.0).isNull());
}

void TestNitidezza::finestraNitida_data()
{
    QTest::addColumn<qreal>("fattore");
    QTest::addColumn<double>("guadagno"); // least edge contrast over the enlarged 1x rendering
    QTest::newRow("150%") << 1.5 << 1.1;
    QTest::newRow("200%") << 2.0 << 1.4;
}

// The window at a scale against the 100 % rendering smoothly enlarged to the same size (and,
// for the pieces, against the piece files' pictures drawn at that scale): the same layout in
// logical pixels, steeper edges everywhere, and thinner piece edges.
void TestNitidezza::finestraNitida()
{
    QFETCH(qreal, fattore);
    QFETCH(double, guadagno);
    Resa n;
    QVERIFY(rendi(fattore, m_dir.filePath(QString::number(qRound(fattore * 100))), n));
    QCOMPARE(n.dpr, fattore);
    QCOMPARE(n.dove, m_uno.dove);

    const QImage suPezzi = ingrandita(m_uno.pezzi, n.pezzi.size());
    const QImage suVuota = ingrandita(m_uno.vuota, n.vuota.size());
    const QImage suTitolo = ingrandita(m_uno.titolo, n.titolo.size());
    for (int cella : {CellaRossa, CellaOro}) {
        const QRectF g = n.dove.value(QStringLiteral("img%1").arg(cella));
        // Qt places widgets on whole device pixels: at 150 % half a logical pixel may move.
        const QPointF c = centroDelPezzo(n.vuota, n.pezzi, n.dpr, g);
        const QPointF c1 = centroDelPezzo(m_uno.vuota, m_uno.pezzi, 1, g);
        const QPointF scarto = c - g.center(), scarto1 = c1 - g.center();
        QVERIFY2(std::max(std::abs(scarto.x()), std::abs(scarto.y())) < 1.0 / n.dpr + 0.1,
                 qPrintable(QStringLiteral("%1,%2").arg(scarto.x()).arg(scarto.y())));
        QVERIFY(std::max(std::abs(scarto1.x()), std::abs(scarto1.y())) < 0.1);

        const double nitido = contrastoBordo(n.pezzi, n.dpr, c);
        const double ingrandito = contrastoBordo(suPezzi, n.dpr, c);
        const double largo = larghezzaBordo(n.vuota, n.pezzi, n.dpr, c);
        const double largoIngrandito = larghezzaBordo(suVuota, suPezzi, n.dpr, c);
        const double largoFile = larghezzaBordo(n.vuota, n.file, n.dpr, centroDelPezzo(n.vuota, n.file, n.dpr, g));
        qInfo("cell %d: edge contrast %.0f (1x %.0f, 1x enlarged %.0f) per logical px; "
              "edge width %.2f (1x enlarged %.2f, file picture %.2f) logical px",
              cella, nitido, contrastoBordo(m_uno.pezzi, 1, c1), ingrandito, largo, largoIngrandito, largoFile);
        QVERIFY(nitido > guadagno * ingrandito);
        QVERIFY(largo > 0);
        QVERIFY(largo < 0.75 * largoIngrandito);
        QVERIFY(largo < 0.75 * largoFile);
    }

    // The board and the title picture (the board empty, so that only its own edges count).
    for (const auto &[nome, img, su, uno] : {std::tuple{"tabellone", n.vuota, suVuota, m_uno.vuota},
                                             std::tuple{"zelto", n.titolo, suTitolo, m_uno.titolo}}) {
        const QRectF g = n.dove.value(QLatin1String(nome));
        const double nitido = contrasto(img, n.dpr, g), ingrandito = contrasto(su, n.dpr, g);
        qInfo("%s: edge contrast %.0f (1x %.0f, 1x enlarged %.0f) per logical px", nome, nitido, contrasto(uno, 1, g),
              ingrandito);
        QVERIFY2(nitido > guadagno * ingrandito, nome);
    }

    // A button stretches its face over itself, pixel for pixel without smoothing, so an enlarged
    // 1x face has steep steps too; what tells them apart is which face it is.
    const QRect b = n.dove.value(QStringLiteral("cmdBall4"));
    for (const auto &[id, img] : {std::pair{103, n.pezzi}, std::pair{104, n.premuto}}) {
        const double daNitida = scartoDallaFaccia(img, n.dpr, b, Immagini::immagine(id, n.dpr));
        const double daSemplice = scartoDallaFaccia(img, n.dpr, b, Immagini::immagine(id, 1));
        qInfo("cmdBall4 (bitmap %d): mean difference from the sharp face %.1f, from the 1x face %.1f", id, daNitida,
              daSemplice);
        QVERIFY(daNitida < 0.5 * daSemplice);
    }
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const QString cartella = qEnvironmentVariable("ZELTO4_SCATTO");
    if (!cartella.isEmpty())
        return scatta(cartella);
    TestNitidezza prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_nitidezza.moc"
