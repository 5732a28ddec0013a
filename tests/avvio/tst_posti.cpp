// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The places of the main window and of the chat window, kept from one run to the next in the
// settings file, beside the original's keys and without touching them.
#include "Controlli.h"
#include "Copia.h"

#include "game/Sessione.h"
#include "ui/StartWin.h"
#include "ui/frmChat.h"

#include <QDataStream>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace {
QByteArray leggiFile(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void aggiungi(const QString &percorso, const QByteArray &testo)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::Append));
    f.write(testo);
}

// The same copy started again: same settings, same folders.
void riavvia(Copia &c)
{
    Applicazione::Opzioni o = c.app->opzioni();
    c.app.reset();
    c.app = std::make_unique<Applicazione>(o);
    QCOMPARE(c.app->Main(), Applicazione::Avvio::FinestraPrincipale);
}

void iniziaGioco(Copia &c)
{
    c.app->stato().Stato = StatoLink::Gioco;
    c.app->stato().Chiamante = true;
    c.app->sessione().iniziaConPeer(true, QStringLiteral("Bea"));
    c.app->finestra()->MostraTavola(true);
}

// What saveGeometry writes, for a window on a screen that may not be there.
QByteArray geometriaSu(qint32 schermo, const QRect &g, qint32 larghezzaSchermo)
{
    QByteArray b;
    QDataStream d(&b, QIODevice::WriteOnly);
    d.setVersion(QDataStream::Qt_4_0);
    d << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << g << g << schermo << quint8(0) << quint8(0)
      << larghezzaSchermo << g;
    return b;
}

bool alCentro(QWidget *w)
{
    const QPoint scarto = w->frameGeometry().center() - w->screen()->availableGeometry().center();
    return qAbs(scarto.x()) <= 4 && qAbs(scarto.y()) <= 4;
}
} // namespace

class TestPosti : public QObject {
    Q_OBJECT
private slots:
    void principaleRicordata();
    void massimizzataRicordata();
    void dueCopie();
    void valoriGuasti_data();
    void valoriGuasti();
    void schermoScomparso();
    void chatRicordata();
    void senzaStriscia();
    void chiaviOriginaliIntatte();
};

void TestPosti::principaleRicordata()
{
    Copia c;
    c.app->Main();
    QVERIFY(alCentro(c.app->finestra()));
    const QRect dove(40, 50, 700, 500);
    c.app->finestra()->setGeometry(dove);
    QVERIFY(c.app->finestra()->close());
    riavvia(c);
    QCOMPARE(c.app->finestra()->geometry(), dove);
    QVERIFY(c.app->finestra()->scala() > 1);
}

void TestPosti::massimizzataRicordata()
{
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    w->showMaximized();
    QTRY_COMPARE(w->frameGeometry(), w->screen()->availableGeometry());
    QVERIFY(w->close());
    riavvia(c);
    w = c.app->finestra();
    QVERIFY(w->isMaximized());
    QTRY_COMPARE(w->frameGeometry(), w->screen()->availableGeometry());
    // Back to normal: the natural size, not the screen's.
    w->showNormal();
    QTRY_COMPARE(w->size(), w->minimumSize());
}

// Two copies in one process, each with its own settings file, keep each its own place.
void TestPosti::dueCopie()
{
    Copia a, b;
    a.app->Main();
    b.app->Main();
    a.app->finestra()->move(10, 20);
    b.app->finestra()->move(200, 150);
    QVERIFY(a.app->finestra()->close());
    QVERIFY(b.app->finestra()->close());
    riavvia(b);
    riavvia(a);
    QCOMPARE(a.app->finestra()->pos(), QPoint(10, 20));
    QCOMPARE(b.app->finestra()->pos(), QPoint(200, 150));
}

void TestPosti::valoriGuasti_data()
{
    QTest::addColumn<QByteArray>("valore");
    const QByteArray vera = geometriaSu(0, QRect(30, 40, 600, 400), 800);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not base64") << QByteArray("<<non è una posizione>>");
    QTest::newRow("base64 of something else") << QByteArray("bm9uIMOoIHVuYSBwb3NpemlvbmU=");
    QTest::newRow("cut short") << vera.left(20).toBase64();
    QTest::newRow("another format") << QByteArray(vera).replace(0, 4, "ABCD").toBase64();
    QTest::newRow("far too long") << vera.toBase64().repeated(100);
    // Saved on a screen of another size altogether.
    QTest::newRow("another screen's width") << geometriaSu(0, QRect(30, 40, 600, 400), 4000).toBase64();
}

// A value that is no place of this window is left alone: the window opens as on a first start.
void TestPosti::valoriGuasti()
{
    QFETCH(QByteArray, valore);
    Copia c;
    aggiungi(c.percorso(QStringLiteral("Zelto4.conf")), "[Finestre]\nPrincipale=" + valore + "\n");
    c.app->Main();
    StartWin *w = c.app->finestra();
    QCOMPARE(w->size(), w->minimumSize());
    QVERIFY(alCentro(w));
}

// Kept on a screen since taken away, the window comes back whole on the primary screen.
void TestPosti::schermoScomparso()
{
    Copia c;
    const QRect altrove(2000, 100, 600, 420);
    aggiungi(c.percorso(QStringLiteral("Zelto4.conf")),
             "[Finestre]\nPrincipale=" + geometriaSu(2, altrove, 800).toBase64() + "\n");
    c.app->Main();
    StartWin *w = c.app->finestra();
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(schermo.contains(w->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
    QCOMPARE(w->size(), altrove.size());
}

// Where the user put the separate chat window is where it opens in the next run, also after a
// run that did not show it.
void TestPosti::chatRicordata()
{
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Chat"), QStringLiteral("1")}});
    c.app->Main();
    azione(c.app->finestra(), "mnuVisualizzaChat")->setChecked(true);
    iniziaGioco(c);
    c.app->finestra()->chat()->move(300, 20);
    QVERIFY(c.app->finestra()->close());

    riavvia(c);
    QVERIFY(c.app->finestra()->close());
    riavvia(c);
    azione(c.app->finestra(), "mnuVisualizzaChat")->setChecked(true);
    iniziaGioco(c);
    QVERIFY(c.app->finestra()->chat()->isVisible());
    QCOMPARE(c.app->finestra()->chat()->pos(), QPoint(300, 20));
}

// Closed with the chat strip shown, the window is kept as the next run opens: without it, at its
// scale, and not drawn smaller with black above and below.
void TestPosti::senzaStriscia()
{
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Chat"), QStringLiteral("2")}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    const QSize naturale = w->size();
    azione(w, "mnuVisualizzaChat")->setChecked(true);
    iniziaGioco(c);
    QCOMPARE(w->altezzaTwips(), StartWin::AltezzaConChat);
    QVERIFY(w->close());
    riavvia(c);
    QCOMPARE(c.app->finestra()->size(), naturale);
    QCOMPARE(c.app->finestra()->scala(), 1.0);
}

// The card's and the settings' keys stay byte for byte as a user wrote them; the places go in a
// section of their own at the end, and a run that moves nothing writes nothing.
void TestPosti::chiaviOriginaliIntatte()
{
    Copia c{QString()};
    const QString file = c.percorso(QStringLiteral("Zelto4.conf"));
    const QByteArray originale = "[Info%20Utente]\r\nNomignolo=Ugo, il re\r\nNome=Rossi ,  Mario\r\n; a note\r\n\r\n"
                                 "[Impostazioni]\r\nChat=1\r\nAscolta=0\r\nSuoni = 1";
    aggiungi(file, originale);
    c.app = std::make_unique<Applicazione>(c.app->opzioni());
    QCOMPARE(c.app->Main(), Applicazione::Avvio::FinestraPrincipale);
    c.app->finestra()->move(60, 70);
    QVERIFY(c.app->finestra()->close());
    const QByteArray dopo = leggiFile(file);
    QVERIFY2(dopo.startsWith(originale + "\r\n\r\n[Finestre]\r\nPrincipale="), dopo.constData());
    QVERIFY(QRegularExpression(QStringLiteral("^Principale=[A-Za-z0-9+/]+=*\\r\\n\\z"))
                .match(QString::fromLatin1(dopo.mid(dopo.indexOf("Principale="))))
                .hasMatch());

    riavvia(c);
    QCOMPARE(c.app->stato().Nomignolo, QStringLiteral("Ugo, il re"));
    QVERIFY(c.app->finestra()->close());
    QCOMPARE(leggiFile(file), dopo);
}

QTEST_MAIN(TestPosti)
#include "tst_posti.moc"
