// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Controlli.h"
#include "Copia.h"
#include "PartiPartita.h"

#include "game/Partita.h"
#include "game/Sessione.h"
#include "ui/PulsanteGrafico.h"
#include "ui/StartWin.h"
#include "ui/frmChat.h"
#include "ui/frmInfoPersonali.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {
// Counts the nine column buttons that are visible relative to the window, not on screen, so the
// result is right even while the window is hidden. The result is 0 to 9.
int pulsantiVisibili(StartWin *w)
{
    int n = 0;
    for (auto *b : colonne(w))
        n += b->isVisibleTo(w) ? 1 : 0;
    return n;
}

// Puts a copy into a game with no real peer. It sets the link state and caller flag by hand,
// starts the session with a peer nicknamed "Bea", and only then shows the board, so the board is
// drawn with the state a real link would leave.
void iniziaGioco(Copia &c, bool chiamante)
{
    c.app->stato().Stato = StatoLink::Gioco;
    c.app->stato().Chiamante = chiamante;
    c.app->sessione().iniziaConPeer(chiamante, QStringLiteral("Bea"));
    c.app->finestra()->MostraTavola(true);
}
} // namespace

class TestStartWin : public QObject {
    Q_OBJECT
private slots:
    void avvioConNomignolo();
    void avvioSenzaNomignolo_data();
    void avvioSenzaNomignolo();
    void primaEsecuzioneCompleta();
    void primaEsecuzioneAlCentro();
    void secondaCopiaRifiutata();
    void linguaDeiMenu_data();
    void linguaDeiMenu();
    void ascoltaAllAvvio_data();
    void ascoltaAllAvvio();
    void tavolaAccesa_data();
    void tavolaAccesa();
    void tavolaAccesaDueVolte();
    void tavolaConChat_data();
    void tavolaConChat();
    void tavolaSpentaAMetaRound();
    void orologioDaMenu();
    void chiusuraEliminaPezzi();
    void esciLasciaPezzi();
};

// A start with a stored nickname shows the main window idle: logo shown, board and column buttons
// hidden, only the menu items that need no game enabled. The two images are written into the
// copy's folder.
void TestStartWin::avvioConNomignolo()
{
    Copia c;
    QCOMPARE(c.app->Main(), Applicazione::Avvio::FinestraPrincipale);
    StartWin *w = c.app->finestra();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Zelto 4"));
    QCOMPARE(c.app->stato().Stato, StatoLink::Inattivo);
    QVERIFY(etichetta(w, "zelto")->isVisible());
    QVERIFY(!etichetta(w, "zelto")->pixmap().isNull());
    QVERIFY(!etichetta(w, "tabellone")->isVisible());
    QVERIFY(!pannello(w, "Picture1")->isVisible());
    QCOMPARE(pulsantiVisibili(w), 0);
    // Cells stand visible but empty until the first game.
    QVERIFY(cella(w, 0)->isVisible());
    QVERIFY(cella(w, 0)->pixmap().isNull());
    QVERIFY(azione(w, "mnuFileNuovaPartita")->isEnabled());
    QVERIFY(!azione(w, "mnuFileConcludiPartita")->isEnabled());
    QVERIFY(azione(w, "mnuFileAttendiChiamate")->isEnabled());
    for (QAction *a : {azione(w, "mnuVisualizzaChat"), azione(w, "mnuVisualizzaTempo"), azione(w, "mnuVisualizzaStat"),
                       azione(w, "mnuVisualizzaUltima"), azione(w, "mnuVisualizzaInfoAvv")})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(azione(w, "mnuVisualizzaIP")->isEnabled());
    QCOMPARE(azione(w, "mnuGuidaGuida")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(w->altezzaTwips(), StartWin::AltezzaTavola);
    // Exact byte sizes pin the images written at start; the same files are checked again on close
    // and on exit.
    QCOMPARE(QFile(c.percorso(QStringLiteral("tmp1r.gif"))).size(), 1484);
    QCOMPARE(QFile(c.percorso(QStringLiteral("tmp2g.gif"))).size(), 1652);
}

// Each row is a nickname and whether a first run is expected. A null string makes Copia skip the
// key entirely, while an empty string writes it empty. Both count as no nickname; a single blank
// counts as one.
void TestStartWin::avvioSenzaNomignolo_data()
{
    QTest::addColumn<QString>("nomignolo");
    QTest::addColumn<bool>("primaEsecuzione");
    QTest::newRow("absent") << QString() << true;
    QTest::newRow("empty") << QString("") << true;
    QTest::newRow("one blank is a nickname") << QString(" ") << false;
}

void TestStartWin::avvioSenzaNomignolo()
{
    QFETCH(QString, nomignolo);
    QFETCH(bool, primaEsecuzione);
    Copia c(nomignolo);
    QCOMPARE(c.app->Main(),
             primaEsecuzione ? Applicazione::Avvio::PrimaEsecuzione : Applicazione::Avvio::FinestraPrincipale);
    if (primaEsecuzione) {
        // Only the language chooser: the main window loads once a language is chosen.
        QVERIFY(!c.app->finestra());
        // On a first run the language chooser is the only window, which is why the main window
        // pointer is null.
        QVERIFY(c.app->sceltaLingua() && c.app->sceltaLingua()->isVisible());
    } else {
        QVERIFY(c.app->finestra()->isVisible());
    }
}

// Runs a first start to the end: choose English, fill in the card, then start a new Applicazione
// on the same options. It must skip the first run and keep the language.
void TestStartWin::primaEsecuzioneCompleta()
{
    Copia c{QString()};
    QCOMPARE(c.app->Main(), Applicazione::Avvio::PrimaEsecuzione);
    QWidget *lingua = c.app->sceltaLingua();
    lingua->findChild<QRadioButton *>(QStringLiteral("optEnglish"))->setChecked(true);
    // The language is written as "1" at this click, before the card is confirmed, as the raw read
    // below shows.
    lingua->findChild<QPushButton *>(QStringLiteral("Command1"))->click();

    // The language is stored before the card is filled in.
    QCOMPARE(
        leggiGrezzo(c.percorso(QStringLiteral("Zelto4.conf")), Impostazioni::Sezione, QStringLiteral("Linguaggio")),
        QStringLiteral("1"));
    StartWin *w = c.app->finestra();
    QVERIFY(w);
    // The main window already exists with its translated menus, but stays hidden until the
    // personal card is confirmed.
    QVERIFY(!w->isVisible());
    QCOMPARE(azione(w, "mnuFileNuovaPartita")->text(), QStringLiteral("New game"));
    auto *scheda = w->aperta<frmInfoPersonali>();
    QVERIFY(scheda && scheda->isVisible());
    auto *ok = scheda->findChild<QPushButton *>(QStringLiteral("cmdOk"));
    // On a first run the card's OK button reads "Fine" and cancel is hidden, so the card can only
    // be completed.
    QCOMPARE(ok->text(), QStringLiteral("Fine"));
    QVERIFY(!scheda->findChild<QPushButton *>(QStringLiteral("cmdAnnulla"))->isVisible());
    scheda->findChild<QLineEdit *>(QStringLiteral("txtNomignolo"))->setText(QStringLiteral("Bea"));
    ok->click();
    QVERIFY(w->isVisible());
    QCOMPARE(c.app->stato().Nomignolo, QStringLiteral("Bea"));

    // The next start goes straight to the main window, in English.
    Applicazione::Opzioni o = c.app->opzioni();
    // The first application is destroyed before the second is built on the same folder and lock.
    // Otherwise the second would be refused as another running copy, as in secondaCopiaRifiutata.
    c.app.reset();
    Applicazione dopo(o);
    QCOMPARE(dopo.Main(), Applicazione::Avvio::FinestraPrincipale);
    QCOMPARE(azione(dopo.finestra(), "mnuFileNuovaPartita")->text(), QStringLiteral("New game"));
}

// Both first-run windows must be centred on the screen's available area, within 4 pixels each way.
void TestStartWin::primaEsecuzioneAlCentro()
{
    Copia c{QString()};
    c.app->Main();
    QWidget *lingua = c.app->sceltaLingua();
    const QPoint centro = lingua->screen()->availableGeometry().center();
    // Both windows of the first run stand alone, in the middle of the screen (give or take a
    // frame, not known before a window is shown).
    const auto alCentro = [&](QWidget *f) {
        // For example, a frame centred at (963,541) with the screen centre at (960,540) gives an
        // offset of (3,1), which passes.
        const QPoint scarto = f->frameGeometry().center() - centro;
        return qAbs(scarto.x()) <= 4 && qAbs(scarto.y()) <= 4;
    };
    QVERIFY(alCentro(lingua));
    // No language is picked here, so the click goes on with the chooser's default.
    lingua->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    auto *scheda = c.app->finestra()->aperta<frmInfoPersonali>();
    QVERIFY(scheda && scheda->isVisible());
    const QRect r = scheda->frameGeometry();
    QVERIFY2(alCentro(scheda),
             qPrintable(QStringLiteral("card at %1,%2 %3x%4, screen centre %5,%6")
                            .arg(r.x())
                            .arg(r.y())
                            .arg(r.width())
                            .arg(r.height())
                            .arg(centro.x())
                            .arg(centro.y())));
}

void TestStartWin::secondaCopiaRifiutata()
{
    Copia prima;
    QCOMPARE(prima.app->Main(), Applicazione::Avvio::FinestraPrincipale);
    Applicazione::Opzioni o = prima.app->opzioni();
    // The second copy gets its own sound recorder, so nothing it plays lands in the first copy's
    // recorder.
    o.suoni = std::make_shared<SuoniRegistrati>();
    Applicazione seconda(o);
    QCOMPARE(seconda.Main(), Applicazione::Avvio::AltraCopia);
    QVERIFY(!seconda.finestra());
    // Nothing of the running copy was touched.
    QVERIFY(prima.app->finestra()->isVisible());
    QVERIFY(QFile::exists(prima.percorso(QStringLiteral("tmp1r.gif"))));
}

// Each row gives the stored language code, the three File item texts, the Help menu title and the
// draw label expected for that code.
void TestStartWin::linguaDeiMenu_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QString>("aiuto");
    QTest::addColumn<QString>("pari");
    QTest::newRow("italian") << "0" << QStringList{"Nuovo gioco", "Chiudi gioco", "Esci"} << "&Aiuto"
                             << "Pareggio!";
    QTest::newRow("english") << "1" << QStringList{"New game", "Close game", "Exit"} << "&Help"
                             << "Draw!";
}

void TestStartWin::linguaDeiMenu()
{
    QFETCH(QString, lingua);
    QFETCH(QStringList, file);
    QFETCH(QString, aiuto);
    QFETCH(QString, pari);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Linguaggio"), lingua}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    // The File title, and the Chat and Timer captions below, are the same in both languages.
    QCOMPARE(menu(w, "mnuFile")->title(), QStringLiteral("&File"));
    QCOMPARE((QStringList{azione(w, "mnuFileNuovaPartita")->text(), azione(w, "mnuFileConcludiPartita")->text(),
                          azione(w, "mnuFileEsci")->text()}),
             file);
    QCOMPARE(menu(w, "mnuGuida")->title(), aiuto);
    QCOMPARE(etichetta(w, "lblPari")->text(), pari);
    QCOMPARE(azione(w, "mnuVisualizzaChat")->text(), QStringLiteral("Chat"));
    QCOMPARE(azione(w, "mnuVisualizzaTempo")->text(), QStringLiteral("Timer"));

    // Switching language relabels at once; fixed captions stay.
    c.app->stato().Linguaggio = static_cast<qint16>(1 - lingua.toInt());
    w->ApplicaLingua();
    QVERIFY(azione(w, "mnuFileNuovaPartita")->text() != file.at(0));
    QCOMPARE(menu(w, "mnuFile")->title(), QStringLiteral("&File"));
    // The continue button keeps its fixed caption in either language.
    QCOMPARE(pulsante(w, "cmdContinua")->text(), QStringLiteral("Continua ---->"));
}

// Only "1" checks the wait-for-calls item at start; "2" behaves like "0".
void TestStartWin::ascoltaAllAvvio_data()
{
    QTest::addColumn<QString>("ascolta");
    QTest::addColumn<bool>("segno");
    QTest::newRow("waits") << "1" << true;
    QTest::newRow("does not wait") << "0" << false;
    QTest::newRow("anything else does not wait") << "2" << false;
}

void TestStartWin::ascoltaAllAvvio()
{
    QFETCH(QString, ascolta);
    QFETCH(bool, segno);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Ascolta"), ascolta}});
    c.app->Main();
    QCOMPARE(azione(c.app->finestra(), "mnuFileAttendiChiamate")->isChecked(), segno);
}

// The caller moves first, so all nine column buttons show; the callee sees none until its turn.
void TestStartWin::tavolaAccesa_data()
{
    QTest::addColumn<bool>("chiamante");
    QTest::addColumn<int>("pulsanti");
    QTest::newRow("caller moves first") << true << 9;
    QTest::newRow("callee waits") << false << 0;
}

void TestStartWin::tavolaAccesa()
{
    QFETCH(bool, chiamante);
    QFETCH(int, pulsanti);
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    iniziaGioco(c, chiamante);
    QVERIFY(c.app->stato().TavolaAttiva);
    QCOMPARE(pulsantiVisibili(w), pulsanti);
    QVERIFY(!etichetta(w, "zelto")->isVisible());
    QVERIFY(etichetta(w, "tabellone")->isVisible());
    QVERIFY(pannello(w, "Picture1")->isVisible() && pannello(w, "Picture2")->isVisible());
    QVERIFY(etichetta(w, "lblRound")->isVisible() && etichetta(w, "lblNumPartita")->isVisible());
    QVERIFY(!etichetta(w, "lblTempo")->isVisible());
    QVERIFY(!pulsante(w, "cmdContinua")->isVisible());
    QCOMPARE(etichetta(w, "lblPnt1")->text(), QStringLiteral("0"));
    QCOMPARE(etichetta(w, "lblPnt2")->text(), QStringLiteral("0"));
    QCOMPARE(etichetta(w, "lblNumPartita")->text(), QStringLiteral("1"));
    // All 54 cells that cella can name are hidden on a fresh board, though before any game they
    // stand visible (see avvioConNomignolo).
    for (int k = 0; k < 54; ++k)
        QVERIFY(!cella(w, k)->isVisible());
    QVERIFY(c.app->stato().Storico.isEmpty());
    QVERIFY(azione(w, "mnuFileConcludiPartita")->isEnabled());
    QVERIFY(!azione(w, "mnuFileAttendiChiamate")->isEnabled());
    for (QAction *a : {azione(w, "mnuVisualizzaChat"), azione(w, "mnuVisualizzaTempo"), azione(w, "mnuVisualizzaStat"),
                       azione(w, "mnuVisualizzaInfoAvv")})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    // No move has been made yet, so there is no last move to show.
    QVERIFY(!azione(w, "mnuVisualizzaUltima")->isEnabled());
    QCOMPARE(w->altezzaTwips(), StartWin::AltezzaTavola);
}

// A second MostraTavola(true) on a board already shown must keep the pieces and the move count.
void TestStartWin::tavolaAccesaDueVolte()
{
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    iniziaGioco(c, true);
    // The piece dropped in column 4 makes cell 49 visible; that cell is then the marker checked
    // after the second call.
    c.app->partita().mossaPropria(4);
    QVERIFY(cella(w, 49)->isVisible());
    w->MostraTavola(true);
    // Nothing was reset by the second call.
    QVERIFY(cella(w, 49)->isVisible());
    QCOMPARE(c.app->stato().Mosse, qint16(1));
}

// The chat setting, whether the chat item is checked, whether a separate chat window is expected,
// and the window height. Setting "1" uses the separate window; "2" with the item checked makes the
// window tall enough for the strip.
void TestStartWin::tavolaConChat_data()
{
    QTest::addColumn<QString>("chat");
    QTest::addColumn<bool>("spuntata");
    QTest::addColumn<bool>("finestraChat");
    QTest::addColumn<int>("altezza");
    QTest::newRow("separate, shown") << "1" << true << true << int(StartWin::AltezzaTavola);
    QTest::newRow("merged, shown") << "2" << true << false << int(StartWin::AltezzaConChat);
    QTest::newRow("not shown") << "2" << false << false << int(StartWin::AltezzaTavola);
}

void TestStartWin::tavolaConChat()
{
    QFETCH(QString, chat);
    QFETCH(bool, spuntata);
    QFETCH(bool, finestraChat);
    QFETCH(int, altezza);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Chat"), chat}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    // The item is checked before the game starts, so the board is shown with the choice already in
    // force.
    azione(w, "mnuVisualizzaChat")->setChecked(spuntata);
    iniziaGioco(c, true);
    QCOMPARE(w->chat()->isVisible(), finestraChat);
    QCOMPARE(w->altezzaTwips(), altezza);
    // The strip, made only now in a window already shown, shows whenever the height holds it.
    const bool striscia = w->centralWidget()->rect().contains(rigaStriscia(w)->geometry());
    QCOMPARE(striscia, altezza == StartWin::AltezzaConChat);
    QVERIFY(trascrizioneStriscia(w)->isVisible() && rigaStriscia(w)->isVisible());
}

// Ends a game halfway through a round. The timer label, chat window, move timer and flashing are
// all running; hiding the board must stop them and bring back the idle window.
void TestStartWin::tavolaSpentaAMetaRound()
{
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Chat"), QStringLiteral("1")}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    azione(w, "mnuVisualizzaChat")->setChecked(true);
    iniziaGioco(c, true);
    azione(w, "mnuVisualizzaTempo")->trigger();
    QVERIFY(etichetta(w, "lblTempo")->isVisible());
    // The first move starts the move timer and UltimaMossa starts the flashing, so there is
    // something running to stop.
    c.app->partita().mossaPropria(0);
    QVERIFY(cronometro(c.app->partita()).attivo());
    c.app->partita().UltimaMossa();
    QVERIFY(lampeggio(c.app->partita()).attivo());

    // The state goes idle before the board is hidden, as it would when the link ends.
    c.app->stato().Stato = StatoLink::Inattivo;
    w->MostraTavola(false);
    QVERIFY(!cronometro(c.app->partita()).attivo());
    QVERIFY(!lampeggio(c.app->partita()).attivo());
    QVERIFY(!etichetta(w, "lblTempo")->isVisible());
    QVERIFY(!etichetta(w, "lblPari")->isVisible());
    QVERIFY(!w->chat()->isVisible());
    // The chat item keeps its check for the next game but is disabled while no game runs.
    QVERIFY(azione(w, "mnuVisualizzaChat")->isChecked());
    QVERIFY(!azione(w, "mnuVisualizzaChat")->isEnabled());
    QCOMPARE(pulsantiVisibili(w), 0);
    QVERIFY(etichetta(w, "zelto")->isVisible());
    QVERIFY(!etichetta(w, "tabellone")->isVisible());
    QCOMPARE(w->altezzaTwips(), StartWin::AltezzaTavola);
    QVERIFY(azione(w, "mnuFileAttendiChiamate")->isEnabled());
    QVERIFY(!azione(w, "mnuFileConcludiPartita")->isEnabled());
}

void TestStartWin::orologioDaMenu()
{
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    iniziaGioco(c, true);
    QVERIFY(!etichetta(w, "lblTempo")->isVisible());
    azione(w, "mnuVisualizzaTempo")->trigger();
    QVERIFY(azione(w, "mnuVisualizzaTempo")->isChecked());
    QVERIFY(etichetta(w, "lblTempo")->isVisible());
    azione(w, "mnuVisualizzaTempo")->trigger();
    QVERIFY(!azione(w, "mnuVisualizzaTempo")->isChecked());
    QVERIFY(!etichetta(w, "lblTempo")->isVisible());
}

// Closing the main window shows the full shutdown: the two images are deleted, the closing flag is
// set, the chat window closes and any sound stops.
void TestStartWin::chiusuraEliminaPezzi()
{
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    w->MostraTavola(true);
    w->chat()->show();
    // A sound is started first, so closing has one to stop.
    c.suoni->SuonaRisorsa(101);
    QVERIFY(w->close());
    QVERIFY(!QFile::exists(c.percorso(QStringLiteral("tmp1r.gif"))));
    QVERIFY(!QFile::exists(c.percorso(QStringLiteral("tmp2g.gif"))));
    QVERIFY(c.app->stato().InChiusura);
    // The chat window really closed this time, and the sound stopped.
    QVERIFY(!w->chat()->isVisible());
    QCOMPARE(c.suoni->inCorso, 0);
}

// The Exit item only emits esci, exactly once. Unlike closing the window, it leaves the closing
// flag unset and the images in place.
void TestStartWin::esciLasciaPezzi()
{
    Copia c;
    c.app->Main();
    // The spy must exist before the trigger, or the single emission would be missed.
    QSignalSpy uscita(c.app.get(), &Applicazione::esci);
    azione(c.app->finestra(), "mnuFileEsci")->trigger();
    QCOMPARE(uscita.count(), 1);
    QVERIFY(!c.app->stato().InChiusura);
    QVERIFY(QFile::exists(c.percorso(QStringLiteral("tmp1r.gif"))));
    QVERIFY(QFile::exists(c.percorso(QStringLiteral("tmp2g.gif"))));
}

QTEST_MAIN(TestStartWin)
#include "tst_startwin.moc"
