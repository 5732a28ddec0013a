// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Controlli.h"
#include "Copia.h"

#include "game/Sessione.h"
#include "ui/StartWin.h"
#include "ui/frmChiudiPartita.h"
#include "ui/frmIP.h"
#include "ui/frmNuova.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The two questions asked before a running game is given up: Enter answers "No".
class TestConferme : public QObject {
    Q_OBJECT
private slots:
    void invioDiceNo_data();
    void invioDiceNo();
};

void TestConferme::invioDiceNo_data()
{
    QTest::addColumn<bool>("nuovoGioco"); // else: end the game
    QTest::addColumn<QString>("no");
    QTest::newRow("end game") << false << "cmdNo";
    QTest::newRow("new game") << true << "Command2";
}

void TestConferme::invioDiceNo()
{
    QFETCH(bool, nuovoGioco);
    QFETCH(QString, no);
    Copia c;
    c.app->Main();
    StatoCondiviso &s = c.app->stato();
    s.Stato = StatoLink::Gioco;
    s.Chiamante = true;
    c.app->sessione().iniziaConPeer(true, QStringLiteral("Bea"));
    StartWin *w = c.app->finestra();
    w->MostraTavola(true);

    (nuovoGioco ? azione(w, "mnuFileNuovaPartita") : azione(w, "mnuFileConcludiPartita"))->trigger();
    QPointer<QDialog> domanda = nuovoGioco ? static_cast<QDialog *>(w->aperta<frmNuova>())
                                           : static_cast<QDialog *>(w->aperta<frmChiudiPartita>());
    QVERIFY(domanda && domanda->isVisible());
    // Active, as on a desktop: the focus then goes where the window puts it.
    domanda->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(domanda));
    auto *pulsanteNo = domanda->findChild<QPushButton *>(no);
    QVERIFY(pulsanteNo->isDefault());
    QCOMPARE(domanda->focusWidget(), pulsanteNo);

    // Enter goes where a user's key goes: to the button with the focus.
    QTest::keyClick(domanda->focusWidget(), Qt::Key_Return);
    QVERIFY(!domanda || !domanda->isVisible());
    QCOMPARE(s.Stato, StatoLink::Gioco);
    QVERIFY(s.TavolaAttiva);
    QVERIFY(!w->aperta<frmIP>());
}

QTEST_MAIN(TestConferme)
#include "tst_conferme.moc"
