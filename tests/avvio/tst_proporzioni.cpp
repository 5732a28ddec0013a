// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The main window made larger: the classic layout laid out again at one factor, centred, with
// its fonts and pictures, and back to the very same layout at the natural size.
#include "Controlli.h"
#include "Copia.h"

#include "game/Partita.h"
#include "game/Sessione.h"
#include "media/Pezzi.h"
#include "ui/Proporzioni.h"
#include "ui/StartWin.h"

#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QtMath>

namespace {
void iniziaGioco(Copia &c)
{
    c.app->stato().Stato = StatoLink::Gioco;
    c.app->stato().Chiamante = true;
    c.app->sessione().iniziaConPeer(true, QStringLiteral("Bea"));
    c.app->finestra()->MostraTavola(true);
}

int barre(StartWin *w) { return w->height() - w->centralWidget()->height(); }

// The window sized so that its client area holds the layout exactly `s` times.
void aScala(StartWin *w, qreal s)
{
    const QSize n = w->areaNaturale();
    w->resize(qCeil(n.width() * s), qCeil(n.height() * s) + barre(w));
}

QRect dove(StartWin *w, const QWidget *x) { return QRect(x->mapTo(w->centralWidget(), QPoint()), x->size()); }

// Every control of the client area as it stands: place, size and font.
QList<std::tuple<QString, QRect, QFont>> fotografia(StartWin *w)
{
    QList<std::tuple<QString, QRect, QFont>> f;
    for (QWidget *x : w->centralWidget()->findChildren<QWidget *>())
        f.append({x->objectName(), x->geometry(), x->font()});
    return f;
}
} // namespace

class TestProporzioni : public QObject {
    Q_OBJECT
private slots:
    void fattore_data();
    void fattore();
    void controlliAllaScala_data();
    void controlliAllaScala();
    void proporzioniMantenute_data();
    void proporzioniMantenute();
    void figureNitide();
    void tornaNaturale();
    void strisciaAllaScala_data();
    void strisciaAllaScala();
    void massimizzata();
};

void TestProporzioni::fattore_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<qreal>("atteso");
    QTest::newRow("natural") << QSize(530, 337) << 1.0;
    QTest::newRow("twice") << QSize(1060, 674) << 2.0;
    QTest::newRow("wide: the height decides") << QSize(2000, 674) << 2.0;
    QTest::newRow("tall: the width decides") << QSize(795, 2000) << 1.5;
    QTest::newRow("nothing to lay out") << QSize(0, 0) << 1.0;
}

void TestProporzioni::fattore()
{
    QFETCH(QSize, area);
    QFETCH(qreal, atteso);
    QCOMPARE(Proporzioni::fattore(area, QSize(530, 337)), atteso);
}

void TestProporzioni::controlliAllaScala_data()
{
    // Places in the client area: the title picture, a cell, the round and a player's points,
    // which stand inside the player's panel.
    QTest::addColumn<qreal>("s");
    QTest::addColumn<QRect>("zelto");
    QTest::addColumn<QRect>("cella");
    QTest::addColumn<QRect>("round");
    QTest::addColumn<QRect>("punti");
    QTest::newRow("1") << 1.0 << QRect(25, 22, 480, 300) << QRect(6, 40, 43, 43) << QRect(468, 36, 49, 33)
                       << QRect(462, 124, 57, 33);
    // Half pixels go up, each size from its own size, so cells stay alike.
    QTest::newRow("1.5") << 1.5 << QRect(38, 33, 720, 450) << QRect(9, 60, 65, 65) << QRect(702, 54, 74, 50)
                         << QRect(693, 186, 86, 50);
    QTest::newRow("2") << 2.0 << QRect(50, 44, 960, 600) << QRect(12, 80, 86, 86) << QRect(936, 72, 98, 66)
                       << QRect(924, 248, 114, 66);
}

void TestProporzioni::controlliAllaScala()
{
    QFETCH(qreal, s);
    QFETCH(QRect, zelto);
    QFETCH(QRect, cella);
    QFETCH(QRect, round);
    QFETCH(QRect, punti);
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    iniziaGioco(c);
    aScala(w, s);
    QCOMPARE(w->scala(), s);
    QCOMPARE(dove(w, etichetta(w, "zelto")), zelto);
    QCOMPARE(dove(w, ::cella(w, 0)), cella);
    QCOMPARE(dove(w, etichetta(w, "lblNumPartita")), round);
    QCOMPARE(dove(w, etichetta(w, "lblPnt1")), punti);
    // Every cell as large as the first, and the fonts grown by the factor.
    for (int k = 1; k < Tavola::Celle; ++k)
        QCOMPARE(::cella(w, k)->size(), cella.size());
    QCOMPARE(etichetta(w, "lblNumPartita")->font().pointSizeF(), 18 * s);
    QCOMPARE(etichetta(w, "lblPnt1")->font().pointSizeF(), 20.25 * s);
    // The menu bar and the status line keep their height.
    QCOMPARE(barre(w), w->menuBar()->height() + w->statusBar()->height());
}

void TestProporzioni::proporzioniMantenute_data()
{
    QTest::addColumn<QSize>("area");
    QTest::newRow("wide") << QSize(1000, 400);
    QTest::newRow("tall") << QSize(600, 700);
}

// A window of other proportions draws the layout as large as fits, never stretched, centred on
// black; the chat strip of the shorter window stays out of sight.
void TestProporzioni::proporzioniMantenute()
{
    QFETCH(QSize, area);
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    iniziaGioco(c);
    w->resize(area.width(), area.height() + barre(w));
    QCOMPARE(w->centralWidget()->size(), area);
    const qreal s = std::min(area.width() / 530.0, area.height() / 337.0);
    QCOMPARE(w->scala(), s);
    const QRect vista = dove(w, w->centralWidget()->findChild<QWidget *>(QStringLiteral("vistaTavola")));
    QCOMPARE(vista.size(), QSize(qRound(530 * s), qRound(337 * s)));
    QVERIFY(qAbs(vista.left() - (area.width() - vista.right() - 1)) <= 1);
    QVERIFY(qAbs(vista.top() - (area.height() - vista.bottom() - 1)) <= 1);
    const QRect tabellone = dove(w, etichetta(w, "tabellone"));
    QVERIFY(qAbs(qreal(tabellone.width()) / tabellone.height() - 454.0 / 298) < 0.01);
    QVERIFY(!w->centralWidget()->rect().intersects(rigaStriscia(w)->geometry()));
    QVERIFY(!w->centralWidget()->rect().intersects(trascrizioneStriscia(w)->geometry()));
    QCOMPARE(w->centralWidget()->palette().color(QPalette::Window), QColor(Qt::black));
}

// Pictures come from the sharp copies at the size they are drawn, never an enlarged 1x picture.
void TestProporzioni::figureNitide()
{
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    iniziaGioco(c);
    c.app->partita().mossaPropria(4);
    aScala(w, 2);
    // Pixels only: a picture named @2x comes with its own ratio.
    const auto rgb = [](const QPixmap &p) { return p.toImage().convertToFormat(QImage::Format_RGB32); };
    const auto argb = [](QImage i) {
        i.setDevicePixelRatio(1);
        return i.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (const auto &[nome, id] : {std::pair{"zelto", 101}, std::pair{"tabellone", 102}}) {
        QImage doppia(Immagini::bitmapDoppia(id));
        doppia.setDevicePixelRatio(1);
        QCOMPARE(rgb(etichetta(w, nome)->pixmap()), doppia.convertToFormat(QImage::Format_RGB32));
    }
    QCOMPARE(argb(cella(w, 49)->pixmap().toImage()), argb(QImage(Immagini::gifDoppia(102))));
    // A piece landing at this scale is drawn as sharp.
    c.app->partita().riceviMossa(40);
    QCOMPARE(argb(cella(w, 40)->pixmap().toImage()), argb(QImage(Immagini::gifDoppia(103))));
    // At 1.5 each is fitted once to its control.
    aScala(w, 1.5);
    QCOMPARE(etichetta(w, "tabellone")->pixmap().size(), etichetta(w, "tabellone")->size());
    QCOMPARE(cella(w, 40)->pixmap().size(), cella(w, 40)->size());
}

// Enlarged and brought back, every control stands where it stood, in the font it had.
void TestProporzioni::tornaNaturale()
{
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Chat"), QStringLiteral("2")}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    azione(w, "mnuVisualizzaChat")->setChecked(true);
    iniziaGioco(c);
    c.app->partita().mossaPropria(4);
    const QSize naturale = w->size();
    const auto prima = fotografia(w);
    for (qreal s : {2.0, 1.3}) {
        aScala(w, s);
        QVERIFY(fotografia(w) != prima);
    }
    w->resize(naturale);
    QCOMPARE(w->scala(), 1.0);
    QCOMPARE(fotografia(w), prima);
    QCOMPARE(cella(w, 49)->pixmap().size(), QSize(43, 43));
}

void TestProporzioni::strisciaAllaScala_data()
{
    QTest::addColumn<qreal>("s");
    QTest::newRow("natural") << 1.0;
    QTest::newRow("1.5") << 1.5;
}

// The merged chat strip comes and goes at the scale the window is drawn at.
void TestProporzioni::strisciaAllaScala()
{
    QFETCH(qreal, s);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Chat"), QStringLiteral("2")}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    iniziaGioco(c);
    aScala(w, s);
    const QSize senza = w->size();
    azione(w, "mnuVisualizzaChat")->trigger();
    QCOMPARE(w->altezzaTwips(), StartWin::AltezzaConChat);
    QCOMPARE(w->areaNaturale().height(), 430);
    QCOMPARE(w->width(), senza.width());
    QCOMPARE(w->height(), senza.height() + qRound(430 * s) - qRound(337 * s));
    QVERIFY(qAbs(w->scala() - s) < 0.01);
    QVERIFY(w->centralWidget()->rect().contains(dove(w, rigaStriscia(w))));
    QCOMPARE(w->minimumSize(), QSize(530, 430 + barre(w)));
    azione(w, "mnuVisualizzaChat")->trigger();
    QCOMPARE(w->size(), senza);
    QCOMPARE(w->minimumSize(), QSize(530, 337 + barre(w)));
}

void TestProporzioni::massimizzata()
{
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QSize naturale = w->size();
    QCOMPARE(w->minimumSize(), naturale);
    w->showMaximized();
    QTRY_VERIFY(w->isMaximized());
    // The platform hands the new size over through the event loop.
    QTRY_COMPARE(w->frameGeometry(), w->screen()->availableGeometry());
    QVERIFY(w->scala() > 1);
    QCOMPARE(w->centralWidget()->width(), w->width());
    QVERIFY(w->centralWidget()->rect().contains(dove(w, etichetta(w, "zelto"))));
    w->showNormal();
    QTRY_COMPARE(w->size(), naturale);
    QCOMPARE(w->scala(), 1.0);
}

QTEST_MAIN(TestProporzioni)
#include "tst_proporzioni.moc"
