// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Controlli.h"
#include "Coppia.h"

#include "core/Risorse.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "game/Storico.h"
#include "motore/AvversarioComputer.h"
#include "net/Collegamento.h"
#include "net/Winsock.h"
#include "ui/StartWin.h"
#include "ui/frmComputer.h"
#include "ui/frmIP.h"
#include "ui/frmInfoAvv.h"
#include "ui/frmNuova.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

namespace {
// Generous: the engine's thinking is never timed here, only waited for.
constexpr int Attesa = 60000;

AvversarioComputer *computer(const std::unique_ptr<Applicazione> &app)
{
    return qobject_cast<AvversarioComputer *>(app->sessione().computer());
}

int primaOfferta(const StartWin *w)
{
    for (int k = 0; k < 9; ++k)
        if (colonna(w, k)->isVisibleTo(w))
            return k;
    return -1;
}

// Opens the dialog from the File menu and answers it.
void scegli(StartWin *w, int livello, bool iniziaComputer)
{
    azione(w, "mnuFileComputer")->trigger();
    auto *d = w->aperta<frmComputer>();
    QVERIFY(d && d->isVisible());
    d->findChild<QComboBox *>(QStringLiteral("cmbLivello"))->setCurrentIndex(livello);
    d->findChild<QRadioButton *>(iniziaComputer ? QStringLiteral("optComputer") : QStringLiteral("optIo"))->click();
    d->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
}

void chiudiGioco(StartWin *w)
{
    azione(w, "mnuFileConcludiPartita")->trigger();
    QWidget *conferma = w->findChild<QWidget *>(QStringLiteral("frmChiudiPartita"));
    QVERIFY(conferma);
    conferma->findChild<QPushButton *>(QStringLiteral("cmdChiudi"))->click();
}
} // namespace

// Playing against the computer through the main window: the File menu's entry, the dialog,
// whole games round after round, calls while it plays, and the engine stopped at every end.
class TestComputer : public QObject {
    Q_OBJECT
private slots:
    void voceDelMenu_data();
    void voceDelMenu();
    void dialogo_data();
    void dialogo();
    void partitaIntera_data();
    void partitaIntera();
    void chiamataRespinta();
    void durantePartitaInRete();
    void fermaIlMotore_data();
    void fermaIlMotore();
};

void TestComputer::voceDelMenu_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("testo");
    QTest::newRow("italian") << "0"
                             << "Gioca contro il &computer";
    QTest::newRow("english") << "1"
                             << "Play against the &computer";
}

void TestComputer::voceDelMenu()
{
    QFETCH(QString, lingua);
    QFETCH(QString, testo);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Linguaggio"), lingua}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    QAction *voce = azione(w, "mnuFileComputer");
    QCOMPARE(voce->text(), testo);
    QVERIFY(voce->isEnabled());

    // After the older entries, which keep their places.
    const QList<QAction *> file = menu(w, "mnuFile")->actions();
    QCOMPARE(file.size(), 8);
    QCOMPARE(file.at(0), azione(w, "mnuFileNuovaPartita"));
    QCOMPARE(file.at(1), azione(w, "mnuFileConcludiPartita"));
    QVERIFY(file.at(2)->isSeparator());
    QCOMPARE(file.at(3), azione(w, "mnuFileEsci"));
    QVERIFY(file.at(4)->isSeparator());
    QCOMPARE(file.at(5), voce);
    QCOMPARE(file.at(6), azione(w, "mnuFileSuggerimento"));
    QCOMPARE(file.at(7), azione(w, "mnuFileAnnullaMossa"));

    c.app->stato().Linguaggio = static_cast<qint16>(1 - lingua.toInt());
    w->ApplicaLingua();
    QVERIFY(voce->text() != testo);
    QVERIFY(voce->text().contains(QStringLiteral("&c")));
}

void TestComputer::dialogo_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QStringList>("livelli");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("italian") << "0" << QStringList{"Principiante", "Facile", "Medio", "Forte", "Fortissimo"}
                             << "Gioca contro il computer";
    QTest::newRow("english") << "1" << QStringList{"Beginner", "Easy", "Medium", "Strong", "Strongest"}
                             << "Play against the computer";
}

void TestComputer::dialogo()
{
    QFETCH(QString, lingua);
    QFETCH(QStringList, livelli);
    QFETCH(QString, titolo);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Linguaggio"), lingua}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    StatoCondiviso &s = c.app->stato();

    azione(w, "mnuFileComputer")->trigger();
    QPointer<frmComputer> d = w->aperta<frmComputer>();
    QVERIFY(d && d->isVisible() && d->isModal());
    QCOMPARE(d->windowTitle(), titolo);
    auto *livello = d->findChild<QComboBox *>(QStringLiteral("cmbLivello"));
    QStringList voci;
    for (int i = 0; i < livello->count(); ++i)
        voci << livello->itemText(i);
    QCOMPARE(voci, livelli);
    QVERIFY(!livello->isEditable());
    QVERIFY(d->findChild<QRadioButton *>(QStringLiteral("optIo"))->isChecked());
    QVERIFY(d->findChild<QPushButton *>(QStringLiteral("cmdOk"))->isDefault());

    // Cancel: nothing starts, and calls are still awaited.
    d->findChild<QPushButton *>(QStringLiteral("cmdAnnulla"))->click();
    QTRY_VERIFY(!d);
    QCOMPARE(s.Stato, StatoLink::Inattivo);
    QVERIFY(!s.TavolaAttiva);
    QVERIFY(!computer(c.app));
    QCOMPARE(c.app->winsock().State(0), Winsock::Stato::InAscolto);

    // OK: the computer opens the first round, as a caller would, red in the upper panel.
    scegli(w, 3, true);
    const Sessione &sessione = c.app->sessione();
    QCOMPARE(sessione.contro(), Sessione::Contro::Computer);
    QCOMPARE(s.Stato, StatoLink::Inattivo); // the link plays no part
    QVERIFY(s.TavolaAttiva);
    QVERIFY(!sessione.apre());
    QVERIFY(computer(c.app));
    QCOMPARE(computer(c.app)->livello(), 3);
    QCOMPARE(etichetta(w, "lblPlayer1")->text(), QStringLiteral("Computer"));
    QCOMPARE(etichetta(w, "lblPlayer2")->text(), QStringLiteral("Anna"));
    QCOMPARE(sessione.nomeAvversario(), QStringLiteral("Computer"));
    QVERIFY(!azione(w, "mnuVisualizzaChat")->isEnabled());
    QVERIFY(!azione(w, "mnuVisualizzaIP")->isEnabled());
    QVERIFY(!azione(w, "mnuFileAttendiChiamate")->isEnabled());
    QVERIFY(azione(w, "mnuVisualizzaInfoAvv")->isEnabled());

    // Its card is its own, in the user's language.
    azione(w, "mnuVisualizzaInfoAvv")->trigger();
    QTRY_VERIFY(w->aperta<frmInfoAvv>());
    auto *scheda = w->aperta<frmInfoAvv>();
    QVERIFY(scheda->findChild<QLineEdit *>(QStringLiteral("txtNome"))->text().contains(livelli.at(3)));
    QVERIFY(
        scheda->findChild<QPlainTextEdit *>(QStringLiteral("txtDescrizione"))->toPlainText().contains(livelli.at(3)));
    scheda->close();

    // The choice is offered again next time.
    chiudiGioco(w);
    QVERIFY(!computer(c.app));
    QVERIFY(!sessione.inCorso());
    QVERIFY(azione(w, "mnuVisualizzaIP")->isEnabled());
    azione(w, "mnuFileComputer")->trigger();
    d = w->aperta<frmComputer>();
    QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("cmbLivello"))->currentIndex(), 3);
    QVERIFY(d->findChild<QRadioButton *>(QStringLiteral("optComputer"))->isChecked());
}

void TestComputer::partitaIntera_data()
{
    QTest::addColumn<bool>("mouse"); // else the digit keys
    QTest::addColumn<bool>("iniziaComputer");
    QTest::addColumn<QString>("lingua");
    QTest::newRow("mouse, I start, italian") << true << false << "0";
    QTest::newRow("keys, the computer starts, english") << false << true << "1";
}

void TestComputer::partitaIntera()
{
    QFETCH(bool, mouse);
    QFETCH(bool, iniziaComputer);
    QFETCH(QString, lingua);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Linguaggio"), lingua}, {QStringLiteral("Suoni"), "1"}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    StatoCondiviso &s = c.app->stato();
    Partita &p = c.app->partita();
    scegli(w, 0, iniziaComputer);
    QVERIFY(computer(c.app));

    constexpr int Round = 3;
    for (int round = 1; round <= Round; ++round) {
        QCOMPARE(s.NumRound, qint16(round));
        // Who opens: the starter the first two rounds, then the other side.
        const bool apro = (round == 3) == iniziaComputer;
        QCOMPARE(p.colonneOfferte().any(), apro);
        int mosseMie = 0;
        while (!p.roundFinito()) {
            QVERIFY(QTest::qWaitFor([&] { return p.roundFinito() || primaOfferta(w) >= 0; }, Attesa));
            if (p.roundFinito())
                break;
            const int k = primaOfferta(w);
            const int pezzi = s.Mosse;
            if (mouse)
                QTest::mouseClick(colonna(w, k), Qt::LeftButton);
            else
                QTest::keyClick(w, static_cast<Qt::Key>(Qt::Key_1 + k));
            ++mosseMie;
            QCOMPARE(s.Mosse, qint16(pezzi + 1));
            // No column while the computer thinks.
            QCOMPARE(primaOfferta(w), -1);
        }
        QVERIFY(mosseMie > 0);
        // A screen reader hears the computer's pieces named after it.
        bool suoPezzo = false;
        for (int i = 0; i < Tavola::Celle && !suoPezzo; ++i)
            suoPezzo = p.tavola().occupata(i) && !p.tavola().propria(i)
                && cella(w, i)->accessibleName().contains(QStringLiteral("Computer"));
        QVERIFY(suoPezzo);
        QCOMPARE(p.punti1() + p.punti2() >= round, true);
        QCOMPARE(s.Storico.count(QStringLiteral("\r\n")), round);
        // The computer has pressed continue at once: ours starts the next round.
        QTRY_COMPARE_WITH_TIMEOUT(p.contaContinua(), 1, Attesa);
        QVERIFY(pulsante(w, "cmdContinua")->isVisibleTo(w));
        if (mouse)
            QTest::mouseClick(pulsante(w, "cmdContinua"), Qt::LeftButton);
        else
            pulsante(w, "cmdContinua")->click();
        QCOMPARE(s.NumRound, qint16(round + 1));
    }
    // Each round gave out one point, or one each for a draw; the table names both players.
    QVERIFY(p.punti1() + p.punti2() >= Round && p.punti1() + p.punti2() <= 2 * Round);
    QVERIFY(c.suoni->suonati.contains(Risorse::SuonoPezzo));
    const QStringList righe = s.Storico.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &r : righe)
        QVERIFY(r.contains(QStringLiteral("Anna")) || r.contains(QStringLiteral("Computer"))
                || r.contains(Storico::SegnoPareggio));
}

void TestComputer::chiamataRespinta()
{
    Copia a(QStringLiteral("Anna"), {{QStringLiteral("AutRisp"), QStringLiteral("1")}});
    a.app->Main();
    StartWin *w = a.app->finestra();
    const quint16 porta = a.app->winsock().LocalPort(0);
    QVERIFY(porta != 0);
    QSignalSpy ascolto(&a.app->collegamento(), &Collegamento::ascoltoCambiato);
    scegli(w, 0, false);
    QCOMPARE(a.app->winsock().State(0), Winsock::Stato::Chiuso);

    // A caller is turned away; the game goes on.
    QTcpSocket chiamante;
    chiamante.connectToHost(QStringLiteral("127.0.0.1"), porta);
    QVERIFY(!chiamante.waitForConnected(Attesa)
            || QTest::qWaitFor([&] { return chiamante.state() == QAbstractSocket::UnconnectedState; }, Attesa));
    QCOMPARE(a.app->sessione().contro(), Sessione::Contro::Computer);
    QVERIFY(computer(a.app));
    QVERIFY(a.app->stato().TavolaAttiva);

    // After the game this copy waits for calls again, and a call is answered.
    chiudiGioco(w);
    QCOMPARE(a.app->winsock().State(0), Winsock::Stato::InAscolto);
    QCOMPARE(ascolto.size(), 2);
    QCOMPARE(ascolto.last().at(0).toBool(), true);
    Copia b(QStringLiteral("Bea"), {{QStringLiteral("Ascolta"), QStringLiteral("0")}}, a.app->winsock().LocalPort(0));
    b.app->Main();
    b.app->collegamento().chiama(QStringLiteral("127.0.0.1"));
    QTRY_COMPARE_WITH_TIMEOUT(a.app->stato().Stato, StatoLink::Gioco, Attesa);
    QTRY_COMPARE_WITH_TIMEOUT(b.app->stato().Stato, StatoLink::Gioco, Attesa);
    QCOMPARE(a.app->stato().NomeAvv, QStringLiteral("Bea"));
    // The link is the opponent again: a move reaches the peer.
    QTRY_VERIFY_WITH_TIMEOUT(primaOfferta(b.app->finestra()) >= 0, Attesa);
    QTest::mouseClick(colonna(b.app->finestra(), 4), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(a.app->stato().Mosse, qint16(1), Attesa);
    QVERIFY(azione(w, "mnuVisualizzaChat")->isEnabled());
}

void TestComputer::durantePartitaInRete()
{
    Coppia coppia;
    QVERIFY(coppia.inGioco());
    StartWin *w = coppia.b->app->finestra();
    QPointer<frmNuova> conferma;

    // The same question as for a new game; "No" keeps the game.
    azione(w, "mnuFileComputer")->trigger();
    conferma = w->aperta<frmNuova>();
    QVERIFY(conferma);
    QVERIFY(!w->aperta<frmComputer>());
    conferma->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QCOMPARE(coppia.b->app->stato().Stato, StatoLink::Gioco);
    QVERIFY(!w->aperta<frmComputer>());

    // "Sì" ends it, the peer is told the link closed, and the dialog opens.
    azione(w, "mnuFileComputer")->trigger();
    conferma = w->aperta<frmNuova>();
    conferma->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(coppia.b->app->stato().Stato, StatoLink::Inattivo);
    QVERIFY(w->aperta<frmComputer>());
    QTRY_VERIFY_WITH_TIMEOUT(coppia.a->app->finestra()->findChild<QWidget *>(QStringLiteral("frmLink")), Attesa);
    w->aperta<frmComputer>()->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    QCOMPARE(coppia.b->app->sessione().contro(), Sessione::Contro::Computer);
    QVERIFY(computer(coppia.b->app));
    QCOMPARE(coppia.b->app->sessione().nomeAvversario(), QStringLiteral("Computer"));
}

void TestComputer::fermaIlMotore_data()
{
    QTest::addColumn<bool>("finestraChiusa"); // else a new game
    QTest::newRow("new game") << false;
    QTest::newRow("window closed") << true;
}

void TestComputer::fermaIlMotore()
{
    QFETCH(bool, finestraChiusa);
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    scegli(w, 4, false);
    QPointer<AvversarioComputer> motore = computer(c.app);
    QVERIFY(motore);
    QSignalSpy finito(motore.data(), &QObject::destroyed);
    // The end is queued behind the engine's start and so ahead of any answer of it, however the
    // machine schedules the threads: posted events are taken in order.
    QObject contesto;
    bool fermato = false;
    const auto ferma = [&] {
        if (finestraChiusa) {
            w->close();
        } else {
            azione(w, "mnuFileNuovaPartita")->trigger();
            w->aperta<frmNuova>()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        }
        fermato = true;
    };
    connect(motore.data(), &AvversarioComputer::pensiero, &contesto, [&](bool inCorso) {
        if (inCorso)
            QMetaObject::invokeMethod(
                &contesto, [&] { QMetaObject::invokeMethod(&contesto, ferma, Qt::QueuedConnection); },
                Qt::QueuedConnection);
    });
    QTest::mouseClick(colonna(w, 4), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(fermato, Attesa);
    if (!finestraChiusa) {
        QVERIFY(w->aperta<frmIP>());
        QVERIFY(!c.app->stato().TavolaAttiva);
    }
    // Gone at once, its thread waited for: nothing of it runs or answers any more.
    QCOMPARE(finito.size(), 1);
    QVERIFY(!motore);
    QCOMPARE(c.app->stato().Stato, StatoLink::Inattivo);
    QVERIFY(!c.app->sessione().inCorso());
    const qint16 mosse = c.app->stato().Mosse;
    QCoreApplication::processEvents();
    QCOMPARE(c.app->stato().Mosse, mosse);
}

QTEST_MAIN(TestComputer)
#include "tst_computer.moc"
