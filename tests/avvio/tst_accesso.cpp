// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Controlli.h"
#include "Copia.h"
#include "PartiPartita.h"

#include "core/Testi.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "media/Pezzi.h"
#include "net/Collegamento.h"
#include "ui/PulsanteGrafico.h"
#include "ui/RigaStato.h"
#include "ui/StartWin.h"
#include "ui/frmAzzeraStatistiche.h"
#include "ui/frmChat.h"
#include "ui/frmChiudiPartita.h"
#include "ui/frmComputer.h"
#include "ui/frmGuida.h"
#include "ui/frmIP.h"
#include "ui/frmImpostazioni.h"
#include "ui/frmIndirizzo.h"
#include "ui/frmInfo.h"
#include "ui/frmInfoAvv.h"
#include "ui/frmInfoPersonali.h"
#include "ui/frmLanguage.h"
#include "ui/frmLink.h"
#include "ui/frmNuova.h"
#include "ui/frmRequest.h"
#include "ui/frmRisultati.h"
#include "ui/frmStatistiche.h"
#include "ui/frmTardi.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <functional>

// Keyboard play, the names a screen reader reads and the status line it follows.
class TestAccesso : public QObject {
    Q_OBJECT
private slots:
    void cifreGiocano();
    void cifreIgnorateSenzaPulsante();
    void cifreNellaChatNonGiocano();
    void nomiNelleDueLingue_data();
    void nomiNelleDueLingue();
    void valoriNeiNomi();
    void rigaDiStato_data();
    void rigaDiStato();
    void unaFrasePerMossa();
    void colonneDaTastiera();
    void continuaDaTastiera();
    void tabNonEntraNellaStrisciaNascosta();
    void campiConNome_data();
    void campiConNome();
    void primaEsecuzioneSenzaNomignolo();
};

namespace {
// Puts the copy straight into a game with the peer Bea, without a connection. With chiamante true
// we are the caller and move first; with false the peer does.
void gioca(Copia &c, bool chiamante)
{
    StatoCondiviso &s = c.app->stato();
    s.Stato = StatoLink::Gioco;
    s.Chiamante = chiamante;
    s.NomeAvv = QStringLiteral("Bea");
    c.app->sessione().iniziaConPeer(chiamante, s.NomeAvv);
    c.app->finestra()->MostraTavola(true);
}

// A board filled to the last cell with no four in a line, from the empty one; the caller moves first.
constexpr int Pari[] = {1, 0, 4, 3, 2, 7, 0, 6, 3, 2, 1, 1, 2, 7, 0, 6, 6, 3, 0, 6, 3, 2, 6, 8, 2, 1, 1,
                        1, 8, 8, 7, 2, 6, 8, 5, 8, 8, 7, 3, 3, 4, 7, 7, 5, 5, 4, 4, 0, 0, 4, 5, 5, 4, 5};

// Columns played in turn from an empty board, ours first.
void alterna(Partita &p, std::initializer_list<int> colonne)
{
    // Our moves are given by column. The peer's are given by cell, read from CellaLibera before
    // the move, the way a received move would name it.
    bool nostra = true;
    for (int k : colonne) {
        if (nostra)
            p.mossaPropria(k);
        else
            p.riceviMossa(p.tavola().CellaLibera(k));
        nostra = !nostra;
    }
}

// Ours in column 0 four times, the peer's in column 1 between them.
void vinciamo(Partita &p) { alterna(p, {0, 1, 0, 1, 0, 1, 0}); }

// The peer's four in column 1, ours spread so they make no line.
void vinceBea(Partita &p)
{
    // Bea's pieces land in column 1 at cells 46, 37 and 28. The fourth, 19, arrives with the win
    // itself rather than as a move.
    alterna(p, {0, 1, 0, 1, 2, 1, 3});
    p.riceviVittoria(19, {46, 37, 28, 19}, QStringLiteral(" 9"));
}

// Reads the name through the accessibility interface, which is what a screen reader gets, rather
// than the widget's accessibleName property.
QString nomeAccessibile(QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

QLabel *stato(const StartWin *w) { return etichetta(w, "lblStato"); }

// The status line speaks from the window's first drawing on.
void disegnata(StartWin *w)
{
    // Waits for the window to be shown, then retries until the status label holds text.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY(!stato(w)->text().isEmpty());
}

void attiva(QWidget *w)
{
    // Activated so that the focus checks through QApplication::focusWidget see this window's
    // focus.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}
} // namespace

void TestAccesso::cifreGiocano()
{
    Copia c;
    c.app->Main();
    gioca(c, true);
    // Key 5 picks the fifth column, index 4, whose lowest cell is 49: row 6, column 5 on the
    // 9-column board.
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
    // Mosse stays 0, so neither press was played.
    QCOMPARE(c.app->stato().Mosse, qint16(0));
}

void TestAccesso::cifreNellaChatNonGiocano()
{
    Copia c;
    c.app->Main();
    gioca(c, true);
    rigaStriscia(c.app->finestra())->setFocus();
    // With focus in the chat line, the digit becomes text rather than a move.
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
    // Linguaggio 0 gives the Italian texts and 1 the English ones.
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
    // The copy starts with the nickname Anna and the language taken from the row.
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Linguaggio"), lingua}});
    c.app->Main();
    gioca(c, true);
    StartWin *w = c.app->finestra();
    // Qualified because the fetched QString colonna hides the helper of the same name.
    QCOMPARE(::colonna(w, 4)->accessibleName(), colonna);
    // Cell 0 is the top-left one, row 1 column 1.
    QCOMPARE(cella(w, 0)->accessibleName(), vuota);
    // The chat strip is made with the first game, after the language was applied.
    QCOMPARE(rigaStriscia(w)->accessibleName(), chat);
    c.app->partita().mossaPropria(4);
    QCOMPARE(cella(w, 49)->accessibleName(), piena);
    // Cell 40 is directly above 49: row 5, column 5.
    c.app->partita().riceviMossa(40);
    QVERIFY(cella(w, 40)->accessibleName().contains(QStringLiteral("Bea")));
    // A language switch renames at once.
    c.app->stato().Linguaggio = static_cast<qint16>(1 - lingua.toInt());
    w->ApplicaLingua();
    QVERIFY(::colonna(w, 4)->accessibleName() != colonna);
    QVERIFY(rigaStriscia(w)->accessibleName() != chat);
}

// Names, points and the round are named by what they show; the description says what it is.
void TestAccesso::valoriNeiNomi()
{
    Copia c;
    c.app->Main();
    gioca(c, true);
    StartWin *w = c.app->finestra();
    // After one won round the score is Anna 1, Bea 0, and it is still round 1.
    vinciamo(c.app->partita());
    struct Atteso {
        const char *etichetta;
        const char *nome;
        const char *descrizione;
    };
    for (const Atteso &a :
         {Atteso{"lblPlayer1", "Anna", "Giocatore rosso"}, Atteso{"lblPlayer2", "Bea", "Giocatore giallo"},
          Atteso{"lblPnt1", "1", "Punti del giocatore rosso"}, Atteso{"lblPnt2", "0", "Punti del giocatore giallo"},
          Atteso{"lblNumPartita", "1", "Numero del round"}}) {
        QLabel *l = etichetta(w, a.etichetta);
        QCOMPARE(nomeAccessibile(l), QString::fromUtf8(a.nome));
        QCOMPARE(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Description),
                 QString::fromUtf8(a.descrizione));
    }
}

void TestAccesso::rigaDiStato_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<std::function<void(Copia &)>>("fatti");
    QTest::addColumn<QString>("frase");

    using F = std::function<void(Copia &)>;
    // Builds one row's action, which reports a failed listen on port 911 for the given reason.
    const auto fallito = [](Collegamento::MotivoAscolto motivo) {
        return F([motivo](Copia &c) { emit c.app->collegamento().ascoltoFallito(motivo, 911); });
    };
    QTest::newRow("listening") << "0" << F([](Copia &c) { emit c.app->collegamento().ascoltoCambiato(true, 911); })
                               << "In attesa di chiamate sulla porta 911";
    QTest::newRow("listening, en") << "1" << F([](Copia &c) { emit c.app->collegamento().ascoltoCambiato(true, 911); })
                                   << "Waiting for calls on port 911";
    QTest::newRow("port in use") << "0" << fallito(Collegamento::MotivoAscolto::PortaOccupata)
                                 << "Porta 911 non disponibile (già in uso): riprovo ogni 10 secondi";
    QTest::newRow("not allowed, en") << "1" << fallito(Collegamento::MotivoAscolto::Negato)
                                     << "Port 911 unavailable (permission needed): retrying every 10 seconds";
    QTest::newRow("wait calls off") << "0" << F([](Copia &c) {
        c.app->finestra()->findChild<QAction *>(QStringLiteral("mnuFileAttendiChiamate"))->trigger();
    }) << "Non attendi chiamate (Impostazioni → Attendi chiamate)";
    // The turn rows come from gioca alone: as caller Anna plays first, otherwise Bea does.
    QTest::newRow("our turn") << "0" << F([](Copia &c) { gioca(c, true); }) << "Tocca a te";
    QTest::newRow("their turn, en") << "1" << F([](Copia &c) { gioca(c, false); }) << "Bea's turn";
    QTest::newRow("after our move") << "0" << F([](Copia &c) {
        gioca(c, true);
        c.app->partita().mossaPropria(4);
    }) << "Riga 6, colonna 5: pezzo rosso di Anna. Tocca a Bea";
    QTest::newRow("after theirs, en") << "1" << F([](Copia &c) {
        gioca(c, true);
        // Ours lands at 49 and Bea's on top of it at 40, row 5.
        alterna(c.app->partita(), {4, 4});
    }) << "Row 5, column 5: gold piece of Bea. Your turn";
    QTest::newRow("we win") << "0" << F([](Copia &c) {
        gioca(c, true);
        vinciamo(c.app->partita());
    }) << "Anna vince il round. Punti: Anna 1, Bea 0.";
    QTest::newRow("they win, en") << "1" << F([](Copia &c) {
        gioca(c, true);
        vinceBea(c.app->partita());
    }) << "Bea wins the round. Score: Anna 0, Bea 1.";
    QTest::newRow("they win as callers") << "0" << F([](Copia &c) {
        // Bea calls and opens at 45, row 6 column 1. She then takes 36 and 27 above it while ours
        // stack in the next column, and her win arrives at 18. The expected score lists her, the
        // caller, first.
        gioca(c, false);
        c.app->partita().riceviMossa(45);
        alterna(c.app->partita(), {1, 0, 1, 0, 1});
        c.app->partita().riceviVittoria(18, {45, 36, 27, 18}, QStringLiteral(" 9"));
    }) << "Bea vince il round. Punti: Bea 1, Anna 0.";
    QTest::newRow("draw") << "0" << F([](Copia &c) {
        gioca(c, true);
        bool nostra = true;
        // Pari's 54 moves fill the 9 × 6 board without a line of four; the expected score gives
        // each player a point for the draw.
        for (int k : Pari) {
            if (nostra)
                c.app->partita().mossaPropria(k);
            else
                c.app->partita().riceviMossa(c.app->partita().tavola().CellaLibera(k));
            nostra = !nostra;
        }
    }) << "Pareggio. Punti: Anna 1, Bea 1.";
    QTest::newRow("our continue pressed, en") << "1" << F([](Copia &c) {
        gioca(c, true);
        vinciamo(c.app->partita());
        // Only our side has pressed, so the line waits for Bea.
        c.app->partita().premiContinua();
    }) << "Waiting for Bea to continue";
    QTest::newRow("next round, opened by the caller again") << "0" << F([](Copia &c) {
        gioca(c, true);
        vinciamo(c.app->partita());
        c.app->partita().premiContinua();
        // Both have pressed: round 2 opens and, as the row's name says, the caller moves first
        // again.
        c.app->partita().riceviContinua();
    }) << "Tocca a te";
    QTest::newRow("a nickname with a place mark") << "0" << F([](Copia &c) {
        gioca(c, true);
        // Restarting with a nickname that looks like arg place marks checks that they are written
        // out as typed, not filled.
        c.app->sessione().iniziaConPeer(true, QStringLiteral("%2 e %1"));
        vinceBea(c.app->partita());
    }) << "%2 e %1 vince il round. Punti: Anna 0, %2 e %1 1.";
    QTest::newRow("the computer thinks") << "0" << F([](Copia &c) {
        // The link is marked busy before the game against the computer starts; the expected line
        // says the computer is to move.
        c.app->collegamento().occupa();
        c.app->sessione().iniziaConComputer(0, true, QStringLiteral("Computer"), QStringLiteral("Anna"));
    }) << "Il computer sta pensando…";
}

void TestAccesso::rigaDiStato()
{
    QFETCH(QString, lingua);
    QFETCH(std::function<void(Copia &)>, fatti);
    QFETCH(QString, frase);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Linguaggio"), lingua}});
    c.app->Main();
    // Waited for first, so each row starts from a status line that already speaks.
    disegnata(c.app->finestra());
    fatti(c);
    StartWin *w = c.app->finestra();
    QCOMPARE(stato(w)->text(), frase);
    // Read by screen readers from its name, and laid out to fit.
    QCOMPARE(nomeAccessibile(stato(w)), frase);
    // The sentence must fit within the label's content width in the label's own font.
    QVERIFY(stato(w)->fontMetrics().horizontalAdvance(frase) <= stato(w)->contentsRect().width());
    // The window grew by the line, under the classic height.
    QCOMPARE(w->statusBar()->geometry().top(), w->centralWidget()->geometry().bottom() + 1);
    QCOMPARE(w->height(), w->menuBar()->height() + w->centralWidget()->height() + w->statusBar()->height());
}

// Each change of the sentence is one change of the line's name, which a screen reader hears:
// one per move, none for a tick of the clock.
void TestAccesso::unaFrasePerMossa()
{
    Copia c;
    c.app->Main();
    disegnata(c.app->finestra());
    gioca(c, true);
    StartWin *w = c.app->finestra();
    // Nothing has been said yet before the first move.
    QVERIFY(stato(w)->accessibleName().isEmpty());
    QSignalSpy frasi(w->findChild<RigaStato *>(), &RigaStato::testoCambiato);
    c.app->partita().mossaPropria(4);
    QCOMPARE(frasi.count(), 1);
    cronometro(c.app->partita()).tick();
    QCOMPARE(frasi.count(), 1);
    c.app->partita().riceviMossa(40);
    QCOMPARE(frasi.count(), 2);
    // Bea's reply at 40, row 5 column 5, ends by giving us the turn.
    QCOMPARE(frasi.last().at(0).toString(), QStringLiteral("Riga 5, colonna 5: pezzo giallo di Bea. Tocca a te"));
    // The board's buttons carry the sentence as their description.
    QCOMPARE(colonna(w, 0)->accessibleDescription(), frasi.last().at(0).toString());
}

// Tab reaches the columns offered; the arrows walk them; Enter and Space drop; the focus comes
// back to the same column when it is our turn again.
void TestAccesso::colonneDaTastiera()
{
    Copia c;
    c.app->Main();
    gioca(c, true);
    StartWin *w = c.app->finestra();
    attiva(w);
    // Column 1 full: the arrows step over it.
    alterna(c.app->partita(), {0, 0, 0, 0, 0, 0});
    QVERIFY(!colonna(w, 0)->isVisible());
    if (QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus();
    // Focus is cleared first, so Tab lands on the first column offered, index 1; Left then does
    // not wrap back to the hidden index 0.
    QTest::keyClick(w, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), colonna(w, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), colonna(w, 1));
    // Twelve presses are more than the nine columns; focus stops at the last one, index 8, without
    // wrapping.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), colonna(w, 8));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // Left moves to index 7, then Enter drops ours at 52, the bottom of that column.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(c.app->partita().tavola().propria(52));
    // While the peer moves, the focus waits on the status line, not in the chat.
    QCOMPARE(QApplication::focusWidget(), stato(w));
    // Bea answers at 43 in the same column, so focus returns to index 7; Space then drops ours at
    // 34.
    c.app->partita().riceviMossa(43);
    QCOMPARE(QApplication::focusWidget(), colonna(w, 7));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(c.app->partita().tavola().propria(34));
    // Its column full, the focus comes back to the nearest one.
    c.app->partita().riceviMossa(25);
    c.app->partita().mossaPropria(7);
    c.app->partita().riceviMossa(7);
    QVERIFY(!colonna(w, 7)->isVisible());
    // Either neighbour counts as nearest, since both are one column away.
    QVERIFY(QApplication::focusWidget() == colonna(w, 6) || QApplication::focusWidget() == colonna(w, 8));
}

// Enter and Space press "Continua" wherever the focus is, except in the chat's line; a round won
// from a column leaves the focus on it.
void TestAccesso::continuaDaTastiera()
{
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Chat"), QStringLiteral("2")}});
    c.app->Main();
    disegnata(c.app->finestra());
    StartWin *w = c.app->finestra();
    // The chat strip is shown, so the Enter-in-chat check below has a line to type in.
    azione(w, "mnuVisualizzaChat")->setChecked(true);
    gioca(c, true);
    attiva(w);
    // Three of ours go in column index 0; Enter on that column plays the fourth and wins.
    alterna(c.app->partita(), {0, 1, 0, 1, 0, 1});
    colonna(w, 0)->setFocus();
    QTest::keyClick(colonna(w, 0), Qt::Key_Return);
    PulsanteGrafico *continua = pulsante(w, "cmdContinua");
    QVERIFY(continua->isVisible());
    QCOMPARE(QApplication::focusWidget(), continua);
    // The button describes itself with the status sentence.
    QCOMPARE(continua->accessibleDescription(), stato(w)->text());
    QTest::keyClick(continua, Qt::Key_Return);
    // Our press counted once; the round now waits for the peer.
    QCOMPARE(c.app->partita().contaContinua(), 1);

    // The next round, won by the peer: Enter typed in the chat, then Space in the window.
    c.app->partita().riceviContinua();
    // The peer's continue opens round 2.
    QCOMPARE(c.app->stato().NumRound, qint16(2));
    vinceBea(c.app->partita());
    QVERIFY(continua->isVisible());
    rigaStriscia(w)->setFocus();
    // Enter in the chat line is left to the chat and does not continue.
    QTest::keyClick(rigaStriscia(w), Qt::Key_Return);
    QVERIFY(continua->isVisible());
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Space);
    // Space in the window pressed the button, which hides it.
    QVERIFY(!continua->isVisible());
}

void TestAccesso::tabNonEntraNellaStrisciaNascosta()
{
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Chat"), QStringLiteral("2")}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    gioca(c, true);
    attiva(w);
    for (int i = 0; i < 20; ++i) {
        // Tab goes to the focused widget, or to the window when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != rigaStriscia(w)
                && QApplication::focusWidget() != trascrizioneStriscia(w));
    }
    // Shown, the strip is reached.
    azione(w, "mnuVisualizzaChat")->trigger();
    // Showing the chat makes the window AltezzaConChat twips high.
    QCOMPARE(w->altezzaTwips(), StartWin::AltezzaConChat);
    bool raggiunta = false;
    // Within 20 presses, Tab must reach the chat line.
    for (int i = 0; i < 20 && !raggiunta; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Tab);
        raggiunta = QApplication::focusWidget() == rigaStriscia(w);
    }
    QVERIFY(raggiunta);
}

void TestAccesso::campiConNome_data()
{
    QTest::addColumn<int>("lingua");
    QTest::newRow("it") << 0;
    QTest::newRow("en") << 1;
}

// Every control the keyboard can reach, in every window, has a name to be read by.
void TestAccesso::campiConNome()
{
    QFETCH(int, lingua);
    Copia c;
    c.app->Main();
    StatoCondiviso &s = c.app->stato();
    // The language is set after Main and applied by hand, so every window built below uses it.
    s.Linguaggio = qint16(lingua);
    StartWin *w = c.app->finestra();
    w->ApplicaLingua();
    gioca(c, true);
    s.NomeAvv = QStringLiteral("Bea");

    // One of each dialog, all parented to the main window, plus the chat.
    QList<QWidget *> finestre{w,
                              new frmChiudiPartita(s, w),
                              new frmComputer(s, 2, false, w),
                              new frmGuida(s, w),
                              new frmIP(s, c.app->collegamento(), w),
                              new frmImpostazioni(s, c.app->impostazioni(), w),
                              new frmIndirizzo(s, QStringLiteral("10.0.0.1"), w),
                              new frmInfo(s, w),
                              new frmInfoAvv(s, s.NomeAvv, {}, w),
                              new frmInfoPersonali(s, c.app->impostazioni(), w),
                              new frmLanguage(s, c.app->impostazioni(), w),
                              new frmLink(s, w),
                              new frmNuova(s, w),
                              new frmRequest(s, c.app->collegamento(), c.app->suoni(), w),
                              new frmRisultati(s, w),
                              new frmTardi(w, nullptr),
                              new frmStatistiche(s, c.app->statistiche(), w),
                              new frmAzzeraStatistiche(s, w),
                              w->chat()};
    QStringList senzaNome;
    for (QWidget *f : finestre) {
        f->show();
        for (QWidget *x : f->findChildren<QWidget *>()) {
            // Only controls that can take focus count: buttons, line edits, combo boxes and scroll
            // areas.
            const bool campo = qobject_cast<QAbstractButton *>(x) || qobject_cast<QLineEdit *>(x)
                || qobject_cast<QComboBox *>(x) || qobject_cast<QAbstractScrollArea *>(x);
            // window() == f keeps each dialog's controls out of the main window's list, since the
            // dialogs are its children too.
            if (x->window() == f && campo && x->focusPolicy() != Qt::NoFocus && x->isVisibleTo(f)
                && nomeAccessibile(x).trimmed().isEmpty())
                senzaNome << f->objectName() + QLatin1Char('/') + x->objectName();
        }
    }
    // On failure, the message lists each unnamed control as window/control object names.
    QVERIFY2(senzaNome.isEmpty(), qPrintable(senzaNome.join(QStringLiteral(", "))));
}

// A first-run card closed without a nickname: the status line says what that means and offers
// the card again.
void TestAccesso::primaEsecuzioneSenzaNomignolo()
{
    // An empty nickname makes Main report a first run.
    Copia c{QString()};
    QCOMPARE(c.app->Main(), Applicazione::Avvio::PrimaEsecuzione);
    // The language window is answered through its Command1 button before the main window is
    // checked.
    c.app->sceltaLingua()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    StartWin *w = c.app->finestra();
    // The card is closed with no nickname entered.
    w->aperta<frmInfoPersonali>()->close();
    // The main window stays up after the card closes.
    QVERIFY(w->isVisible());
    disegnata(w);
    const int l = c.app->stato().Linguaggio;
    QCOMPARE(stato(w)->text(), Testi::proprio(Testi::Proprio::SenzaNomignolo, l));
    auto *scheda = w->findChild<QPushButton *>(QStringLiteral("cmdScheda"));
    // A button offers the card again.
    QVERIFY(scheda && scheda->isVisible());
    QCOMPARE(scheda->text(), Testi::proprio(Testi::Proprio::ApriScheda, l));

    scheda->click();
    auto *card = w->aperta<frmInfoPersonali>();
    QVERIFY(card && card->isVisible());
    card->findChild<QLineEdit *>(QStringLiteral("txtNomignolo"))->setText(QStringLiteral("Bea"));
    // Saving a nickname replaces the notice and hides the button.
    card->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    QCOMPARE(c.app->stato().Nomignolo, QStringLiteral("Bea"));
    QVERIFY(stato(w)->text() != Testi::proprio(Testi::Proprio::SenzaNomignolo, l));
    QVERIFY(!scheda->isVisible());
}

QTEST_MAIN(TestAccesso)
#include "tst_accesso.moc"
