// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Controlli.h"
#include "Coppia.h"

#include "core/Impostazioni.h"
#include "game/Partita.h"
#include "ui/StartWin.h"
#include "ui/frmInfoAvv.h"
#include "ui/frmRisultati.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The cards and the score window, between two copies that play each other.
class TestSchede : public QObject {
    Q_OBJECT
private slots:
    void schedaAvversario();
    void richiestaSenzaGiocoNonParte();
    void punteggioDopoUnRound();
};

// Opens the opponent card on A during a game and checks it shows B's fields. The fields are set in
// B's state before the wait for the game starts. The nickname is not set here; it comes from the
// settings Coppia wrote for B.
void TestSchede::schedaAvversario()
{
    Coppia p;
    StatoCondiviso &b = p.b->app->stato();
    b.Nome = QStringLiteral("Beatrice Neri");
    b.Eta = QStringLiteral("33");
    b.Email = QStringLiteral("bea@example.org");
    // The CR LF and the markup-like tail check two things: the description box turns the line
    // break into a single LF, and it keeps the tag as literal text.
    b.Descrizione = QStringLiteral("Gioco\r\nla sera <b>");
    QVERIFY(p.inGioco());
    StartWin *a = p.a->app->finestra();
    azione(a, "mnuVisualizzaInfoAvv")->trigger();
    // The card opens only after the trigger returns, so the test polls for it with Coppia's
    // timeout of 10000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(a->aperta<frmInfoAvv>(), Coppia::Attesa);
    auto *scheda = a->aperta<frmInfoAvv>();
    // Reads a field by object name from either a one-line or a multi-line box. A name found as
    // neither yields a marker string that no expected value equals, so a missing control fails the
    // comparison instead of dereferencing null.
    const auto testo = [scheda](const char *nome) -> QString {
        if (auto *riga = scheda->findChild<QLineEdit *>(QLatin1String(nome)))
            return riga->text();
        if (auto *box = scheda->findChild<QPlainTextEdit *>(QLatin1String(nome)))
            return box->toPlainText();
        return QStringLiteral("<missing>");
    };
    QCOMPARE(testo("txtNome"), QStringLiteral("Beatrice Neri"));
    QCOMPARE(testo("txtNomignolo"), QStringLiteral("Bea"));
    QCOMPARE(testo("txtEta"), QStringLiteral("33"));
    QCOMPARE(testo("txtEmail"), QStringLiteral("bea@example.org"));
    QCOMPARE(testo("txtDescrizione"), QStringLiteral("Gioco\nla sera <b>"));
    // The game goes on meanwhile.
    QCOMPARE(p.a->app->stato().Stato, StatoLink::Gioco);
}

// An idle copy, with no game running, must ignore a request for the opponent card: the socket
// index stays as it was and no card opens.
void TestSchede::richiestaSenzaGiocoNonParte()
{
    Copia c;
    c.app->Main();
    const qint16 indice = c.app->stato().IndiceSock;
    // Outside a game the action starts disabled (see avvioConNomignolo), so it is enabled by hand
    // to reach its handler at all.
    azione(c.app->finestra(), "mnuVisualizzaInfoAvv")->setEnabled(true);
    azione(c.app->finestra(), "mnuVisualizzaInfoAvv")->trigger();
    QCOMPARE(c.app->stato().IndiceSock, indice);
    QVERIFY(!c.app->finestra()->aperta<frmInfoAvv>());
}

// Plays one whole round over the link, then checks three things: both copies keep the same
// history, A's score label is updated, and A's score window shows the history read-only.
void TestSchede::punteggioDopoUnRound()
{
    Coppia p;
    QVERIFY(p.inGioco());
    // B (the caller) drops four in column 0, A answers in column 1.
    for (int i = 0; i < 4; ++i) {
        // Moves are counted for both sides, so after B's move i, A must see 2i+1 moves; for i = 1
        // that is 3. After A's answer, B must see 2i+2 = 4.
        p.b->app->partita().mossaPropria(0);
        // B's fourth piece in column 0 ends the round, so A does not answer it.
        if (i == 3)
            break;
        QTRY_COMPARE_WITH_TIMEOUT(p.a->app->stato().Mosse, qint16(2 * i + 1), Coppia::Attesa);
        p.a->app->partita().mossaPropria(1);
        QTRY_COMPARE_WITH_TIMEOUT(p.b->app->stato().Mosse, qint16(2 * i + 2), Coppia::Attesa);
    }
    // The history fills only once the end of the round reaches A, so it is polled rather than read
    // at once.
    QTRY_VERIFY_WITH_TIMEOUT(!p.a->app->stato().Storico.isEmpty(), Coppia::Attesa);
    QCOMPARE(p.a->app->stato().Storico, p.b->app->stato().Storico);
    QVERIFY(p.a->app->stato().Storico.startsWith(QStringLiteral("N. 1     Bea         7")));
    QCOMPARE(etichetta(p.a->app->finestra(), "lblPnt1")->text(), QStringLiteral("1"));

    StartWin *a = p.a->app->finestra();
    azione(a, "mnuVisualizzaStat")->trigger();
    // Unlike the opponent card, the score window must already be open when the trigger returns.
    auto *punteggio = a->aperta<frmRisultati>();
    QVERIFY(punteggio);
    QCOMPARE(punteggio->windowTitle(), QStringLiteral("Punteggio"));
    auto *tabella = punteggio->findChild<QPlainTextEdit *>(QStringLiteral("txtRisultato"));
    QVERIFY(tabella->isReadOnly());
    QVERIFY(tabella->toPlainText().startsWith(QStringLiteral("N. 1     Bea         7")));
    punteggio->findChild<QPushButton *>(QStringLiteral("cmdChiudi"))->click();
    // Closing may finish later, so it is polled with the default QTRY timeout.
    QTRY_VERIFY(!a->aperta<frmRisultati>());
}

QTEST_MAIN(TestSchede)
#include "tst_schede.moc"
