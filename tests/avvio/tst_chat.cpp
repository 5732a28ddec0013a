// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Controlli.h"
#include "Coppia.h"

#include "ui/Chat.h"
#include "ui/StartWin.h"
#include "ui/frmChat.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPoint>
#include <QRect>
#include <QTest>

namespace {
QString testoDi(QPlainTextEdit *box) { return box->toPlainText(); }
} // namespace

// Exercises the chat through the main window: the cap on the kept transcript, sending with no line
// or no peer, delivery to the other copy in both layouts, lines kept while the separate window is
// hidden, switching the layout, closing turned into hiding, the input limits, and where the
// separate window is placed.
class TestChat : public QObject {
    Q_OBJECT
private slots:
    void tetto_data();
    void tetto();
    void rigaLungaRicevuta();
    void invioVuotoInGioco();
    void invioSenzaGioco();
    void rigaArrivaAllAltro_data();
    void rigaArrivaAllAltro();
    void rigaNascostaMostrataDopo();
    void disposizioneCambiata();
    void chiusuraDiventaNascondi();
    void limiteFinestraSeparata();
    void accanto_data();
    void accanto();
    void finestraAccantoERicordata();
};

// Two rows on either side of the cap: exactly Chat::Tetto characters are kept whole, while one
// more makes the kept text drop to its last Chat::Resto characters.
void TestChat::tetto_data()
{
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<int>("attesa");
    QTest::newRow("exactly the cap stays whole") << Chat::Tetto << Chat::Tetto;
    QTest::newRow("one more is cut") << Chat::Tetto + 1 << Chat::Resto;
}

void TestChat::tetto()
{
    QFETCH(int, lunghezza);
    QFETCH(int, attesa);
    Copia c;
    c.app->Main();
    c.app->finestra()->MostraTavola(true); // the chat's boxes come with the board
    StartWin *w = c.app->finestra();
    QString testo;
    // Cycling through a to z makes the two ends of the text differ, so the right(attesa) checks
    // show which end survived the cut.
    for (int i = 0; i < lunghezza; ++i)
        testo += QChar(u'a' + i % 26);
    // AccodaChat is given the strip's transcript box, so the shown text and the caret are checked
    // there, beside the shared state's TestoChat.
    w->conversazione()->AccodaChat(testo, trascrizioneStriscia(w));
    QCOMPARE(c.app->stato().TestoChat.size(), attesa);
    QCOMPARE(c.app->stato().TestoChat, testo.right(attesa));
    QCOMPARE(testoDi(trascrizioneStriscia(w)), testo.right(attesa));
    // Scrolled to the end: without a cut the caret stands before the last character.
    QCOMPARE(trascrizioneStriscia(w)->textCursor().position(), lunghezza > Chat::Tetto ? attesa : attesa - 1);
}

void TestChat::rigaLungaRicevuta()
{
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    // A line is already kept, so the check below also proves that the earlier text is pushed out
    // entirely once the received line alone passes the cap.
    w->conversazione()->AccodaChat(Chat::riga(QStringLiteral("x"), QStringLiteral("prima")), nullptr);
    // 20000 characters is far beyond the cap, so only its last Chat::Resto characters can remain.
    const QString lunga = QStringLiteral("\r\n<Bea> ") + QString(20000, QLatin1Char('z'));
    w->conversazione()->ricevi(lunga);
    QCOMPARE(c.app->stato().TestoChat, lunga.right(Chat::Resto));
}

void TestChat::invioVuotoInGioco()
{
    Coppia p;
    QVERIFY(p.inGioco());
    StartWin *w = p.a->app->finestra();
    // Emptying the line first makes returnPressed send an empty line.
    rigaStriscia(w)->clear();
    emit rigaStriscia(w)->returnPressed();
    QVERIFY(p.a->app->stato().TestoChat.isEmpty());
    QVERIFY(testoDi(trascrizioneStriscia(w)).isEmpty());
    // Nothing reached the peer either: a real line sent next arrives alone.
    rigaStriscia(w)->setText(QStringLiteral("dopo"));
    emit rigaStriscia(w)->returnPressed();
    QTRY_COMPARE_WITH_TIMEOUT(p.b->app->stato().TestoChat, QStringLiteral("\r\n<Anna> dopo"), Coppia::Attesa);
}

void TestChat::invioSenzaGioco()
{
    Copia c;
    c.app->Main();
    c.app->finestra()->MostraTavola(true); // the chat's boxes come with the board
    frmChat *separata = c.app->finestra()->chat();
    separata->txtChatInput->setText(QStringLiteral("nessuno?"));
    emit separata->txtChatInput->returnPressed();
    // With no peer, the line is not sent: the kept text becomes the Chat::NonCollegato notice and
    // the input box is emptied.
    QCOMPARE(c.app->stato().TestoChat, Chat::NonCollegato);
    QVERIFY(separata->txtChatInput->text().isEmpty());
    QCOMPARE(testoDi(separata->txtChat), QStringLiteral("\n* Non sei collegato a nessuno"));
}

void TestChat::rigaArrivaAllAltro_data()
{
    QTest::addColumn<QString>("disposizione");
    // The values of the Chat setting: "1" is the separate window and "2" is the strip merged into
    // the main window.
    QTest::newRow("separate window") << "1";
    QTest::newRow("merged strip") << "2";
}

void TestChat::rigaArrivaAllAltro()
{
    QFETCH(QString, disposizione);
    Coppia p(QStringLiteral("1"), {{QStringLiteral("Chat"), disposizione}});
    // The chat view is turned on before the game starts, so that the separate window can show once
    // the line arrives.
    azione(p.a->app->finestra(), "mnuVisualizzaChat")->setChecked(true);
    QVERIFY(p.inGioco());
    StartWin *b = p.b->app->finestra();
    rigaStriscia(b)->setText(QString::fromUtf8("ciao, città!"));
    emit rigaStriscia(b)->returnPressed();
    // The sender keeps its own line at once, stored with "\r\n" in front; the transcript box below
    // shows the same line with "\n".
    QCOMPARE(p.b->app->stato().TestoChat, QString::fromUtf8("\r\n<Bea> ciao, città!"));
    QTRY_COMPARE_WITH_TIMEOUT(p.a->app->stato().TestoChat, QString::fromUtf8("\r\n<Bea> ciao, città!"), Coppia::Attesa);
    StartWin *a = p.a->app->finestra();
    // The box that must show the line depends on the layout: the separate window's txtChat, or the
    // strip's transcript.
    QPlainTextEdit *box = disposizione == QLatin1String("1") ? a->chat()->txtChat : trascrizioneStriscia(a);
    QTRY_COMPARE_WITH_TIMEOUT(testoDi(box), QString::fromUtf8("\n<Bea> ciao, città!"), Coppia::Attesa);
    QCOMPARE(a->chat()->isVisible(), disposizione == QLatin1String("1"));
    // Only the merged strip makes the main window taller; with the separate window, the main
    // window keeps the board's height.
    QCOMPARE(a->altezzaTwips(),
             disposizione == QLatin1String("1") ? StartWin::AltezzaTavola : StartWin::AltezzaConChat);
}

void TestChat::rigaNascostaMostrataDopo()
{
    Coppia p;
    QVERIFY(p.inGioco());
    StartWin *a = p.a->app->finestra();
    // An empty line sends nothing, so the one line that arrives is the next one.
    emit rigaStriscia(p.b->app->finestra())->returnPressed(); // empty: nothing
    rigaStriscia(p.b->app->finestra())->setText(QStringLiteral("ci sei?"));
    emit rigaStriscia(p.b->app->finestra())->returnPressed();
    QTRY_VERIFY_WITH_TIMEOUT(!p.a->app->stato().TestoChat.isEmpty(), Coppia::Attesa);
    // Pending events are handled first, so the empty box proves that a line received while the
    // window is hidden is kept only in TestoChat.
    QCoreApplication::processEvents();
    QVERIFY(testoDi(a->chat()->txtChat).isEmpty());
    QVERIFY(!a->chat()->isVisible());

    // Showing the window fills its box from the kept text.
    azione(a, "mnuVisualizzaChat")->trigger();
    QVERIFY(a->chat()->isVisible());
    QCOMPARE(testoDi(a->chat()->txtChat), QStringLiteral("\n<Bea> ci sei?"));
    azione(a, "mnuVisualizzaChat")->trigger();
    QVERIFY(!a->chat()->isVisible());
}

void TestChat::disposizioneCambiata()
{
    Coppia p;
    QVERIFY(p.inGioco());
    StartWin *a = p.a->app->finestra();
    azione(a, "mnuVisualizzaChat")->trigger();
    a->conversazione()->AccodaChat(QStringLiteral("\r\n<Anna> uno"), a->chat()->txtChat);
    QVERIFY(a->chat()->isVisible());

    // Changing the shared setting has no effect until DisponiChat lays the chat out again; the
    // transcript then moves into the strip.
    p.a->app->stato().Chat = DisposizioneChat::Unita;
    a->conversazione()->DisponiChat();
    QVERIFY(!a->chat()->isVisible());
    QCOMPARE(a->altezzaTwips(), StartWin::AltezzaConChat);
    QCOMPARE(testoDi(trascrizioneStriscia(a)), QStringLiteral("\n<Anna> uno"));

    p.a->app->stato().Chat = DisposizioneChat::Separata;
    a->conversazione()->DisponiChat();
    QVERIFY(a->chat()->isVisible());
    QCOMPARE(a->altezzaTwips(), StartWin::AltezzaTavola);
}

void TestChat::chiusuraDiventaNascondi()
{
    Coppia p;
    QVERIFY(p.inGioco());
    StartWin *a = p.a->app->finestra();
    azione(a, "mnuVisualizzaChat")->trigger();
    QVERIFY(a->chat()->isVisible());
    // close() returns false because the close is refused and the window is only hidden, which also
    // unchecks the menu entry.
    QVERIFY(!a->chat()->close());
    QVERIFY(!a->chat()->isVisible());
    QVERIFY(!azione(a, "mnuVisualizzaChat")->isChecked());
}

void TestChat::limiteFinestraSeparata()
{
    Copia c;
    c.app->Main();
    c.app->finestra()->MostraTavola(true); // the chat's boxes come with the board
    // The separate window's input takes at most 400 characters, while the strip's input accepts
    // longer lines.
    QCOMPARE(c.app->finestra()->chat()->txtChatInput->maxLength(), 400);
    QVERIFY(rigaStriscia(c.app->finestra())->maxLength() > 400);
}

// The chat is 310×150 with a 4-pixel gap. On the right: 100+530+4 = 634. On the left: 1300−310−4 =
// 986. Below: 400+4 = 404. Above: 440−150−4 = 286. In the last row no side fits, and y 450 puts
// the chat's bottom on the screen's bottom at 600.
void TestChat::accanto_data()
{
    QTest::addColumn<QRect>("principale");
    QTest::addColumn<QRect>("schermo");
    QTest::addColumn<QPoint>("atteso");
    QTest::newRow("room on the right") << QRect(100, 100, 530, 400) << QRect(0, 0, 1920, 1080) << QPoint(634, 100);
    QTest::newRow("at the right edge: left")
        << QRect(1300, 100, 530, 400) << QRect(0, 0, 1920, 1080) << QPoint(986, 100);
    QTest::newRow("as wide as the screen: below") << QRect(0, 0, 800, 400) << QRect(0, 0, 800, 600) << QPoint(0, 404);
    QTest::newRow("low on the screen: above") << QRect(0, 440, 800, 400) << QRect(0, 0, 800, 850) << QPoint(0, 286);
    QTest::newRow("a second screen on the left")
        << QRect(-1500, 0, 530, 400) << QRect(-1920, 0, 1920, 1080) << QPoint(-966, 0);
    // Nowhere free: on the screen, over as little of the main window as can be.
    QTest::newRow("no room") << QRect(135, 110, 530, 380) << QRect(0, 0, 800, 600) << QPoint(135, 450);
}

void TestChat::accanto()
{
    QFETCH(QRect, principale);
    QFETCH(QRect, schermo);
    QFETCH(QPoint, atteso);
    QCOMPARE(frmChat::accanto(principale, QSize(310, 150), schermo), atteso);
}

// The separate window opens beside the main one, and where the user moved it at the next game.
void TestChat::finestraAccantoERicordata()
{
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Chat"), QStringLiteral("1")}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    // At the top left corner there is room on the right, so the new window must not overlap the
    // main one.
    w->move(0, 0);
    azione(w, "mnuVisualizzaChat")->setChecked(true);
    w->MostraTavola(true);
    frmChat *chat = w->chat();
    QVERIFY(chat->isVisible());
    QVERIFY2(!chat->frameGeometry().intersects(w->frameGeometry()),
             qPrintable(QStringLiteral("chat at %1,%2").arg(chat->x()).arg(chat->y())));

    // A position set by the user must survive the board being hidden and shown again.
    chat->move(300, 20);
    w->MostraTavola(false);
    QVERIFY(!chat->isVisible());
    w->MostraTavola(true);
    QVERIFY(chat->isVisible());
    QCOMPARE(chat->pos(), QPoint(300, 20));
}

QTEST_MAIN(TestChat)
#include "tst_chat.moc"
