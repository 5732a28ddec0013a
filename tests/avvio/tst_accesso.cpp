// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Controlli.h"
#include "Copia.h"

#include "game/Partita.h"
#include "game/Sessione.h"
#include "media/Pezzi.h"
#include "ui/PulsanteGrafico.h"
#include "ui/StartWin.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Keyboard play and the names a screen reader reads.
class TestAccesso : public QObject {
    Q_OBJECT
private slots:
    void cifreGiocano();
    void cifreIgnorateSenzaPulsante();
    void cifreNellaChatNonGiocano();
    void nomiNelleDueLingue_data();
    void nomiNelleDueLingue();
};

namespace {
void gioca(Copia &c, bool chiamante)
{
    StatoCondiviso &s = c.app->stato();
    s.Stato = StatoLink::Gioco;
    s.Chiamante = chiamante;
    s.NomeAvv = QStringLiteral("Bea");
    c.app->sessione().iniziaConPeer(chiamante, s.NomeAvv);
    c.app->finestra()->MostraTavola(true);
}
} // namespace

void TestAccesso::cifreGiocano()
{
    Copia c;
    c.app->Main();
    gioca(c, true);
    QTest::keyClick(c.app->finestra(), Qt::Key_5);
    QCOMPARE(c.app->stato().Mosse, qint16(1));
    QVERIFY(c.app->partita().tavola().propria(49));
}

void TestAccesso::cifreIgnorateSenzaPulsante()
{
    Copia c;
    c.app->Main();
    QTest::keyClick(c.app->finestra(), Qt::Key_5); // no game
    gioca(c, false);                               // the peer moves first
    QTest::keyClick(c.app->finestra(), Qt::Key_5);
    QCOMPARE(c.app->stato().Mosse, qint16(0));
}

void TestAccesso::cifreNellaChatNonGiocano()
{
    Copia c;
    c.app->Main();
    gioca(c, true);
    rigaStriscia(c.app->finestra())->setFocus();
    QTest::keyClick(rigaStriscia(c.app->finestra()), Qt::Key_5);
    QCOMPARE(c.app->stato().Mosse, qint16(0));
    QCOMPARE(rigaStriscia(c.app->finestra())->text(), QStringLiteral("5"));
}

void TestAccesso::nomiNelleDueLingue_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("vuota");
    QTest::addColumn<QString>("piena");
    QTest::addColumn<QString>("chat");
    QTest::newRow("italian") << "0"
                             << "Colonna 5"
                             << "Riga 1, colonna 1: vuota"
                             << "Riga 6, colonna 5: pezzo rosso di Anna"
                             << "Scrivi un messaggio";
    QTest::newRow("english") << "1"
                             << "Column 5"
                             << "Row 1, column 1: empty"
                             << "Row 6, column 5: red piece of Anna"
                             << "Type a message";
}

void TestAccesso::nomiNelleDueLingue()
{
    QFETCH(QString, lingua);
    QFETCH(QString, colonna);
    QFETCH(QString, vuota);
    QFETCH(QString, piena);
    QFETCH(QString, chat);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Linguaggio"), lingua}});
    c.app->Main();
    gioca(c, true);
    StartWin *w = c.app->finestra();
    QCOMPARE(::colonna(w, 4)->accessibleName(), colonna);
    QCOMPARE(cella(w, 0)->accessibleName(), vuota);
    // The chat strip is made with the first game, after the language was applied.
    QCOMPARE(rigaStriscia(w)->accessibleName(), chat);
    c.app->partita().mossaPropria(4);
    QCOMPARE(cella(w, 49)->accessibleName(), piena);
    c.app->partita().riceviMossa(40);
    QVERIFY(cella(w, 40)->accessibleName().contains(QStringLiteral("Bea")));
    // A language switch renames at once.
    c.app->stato().Linguaggio = static_cast<qint16>(1 - lingua.toInt());
    w->ApplicaLingua();
    QVERIFY(::colonna(w, 4)->accessibleName() != colonna);
    QVERIFY(rigaStriscia(w)->accessibleName() != chat);
}

QTEST_MAIN(TestAccesso)
#include "tst_accesso.moc"
