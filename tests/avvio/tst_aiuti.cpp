// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Controlli.h"
#include "Copia.h"
#include "Coppia.h"

#include "core/Statistiche.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "motore/AvversarioComputer.h"
#include "ui/RigaStato.h"
#include "ui/StartWin.h"
#include "ui/frmAzzeraStatistiche.h"
#include "ui/frmComputer.h"
#include "ui/frmStatistiche.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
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

// The outlined columns.
QList<int> evidenziate(const StartWin *w)
{
    QList<int> k;
    for (int i = 0; i < 9; ++i)
        if (colonna(w, i)->evidenziato())
            k << i;
    return k;
}

QString rigaStato(const StartWin *w) { return w->findChild<RigaStato *>()->testo(); }

void scegli(StartWin *w, int livello, bool iniziaComputer)
{
    azione(w, "mnuFileComputer")->trigger();
    auto *d = w->aperta<frmComputer>();
    QVERIFY(d);
    d->findChild<QComboBox *>(QStringLiteral("cmbLivello"))->setCurrentIndex(livello);
    d->findChild<QRadioButton *>(iniziaComputer ? QStringLiteral("optComputer") : QStringLiteral("optIo"))->click();
    d->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    // As a window manager gives it back once the dialog is gone: keys go to the main window.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Our move in the first column offered, then the computer's answer.
void giocaUnaCoppia(const std::unique_ptr<Applicazione> &app)
{
    StartWin *w = app->finestra();
    const int k = primaOfferta(w);
    QVERIFY(k >= 0);
    const qint16 prima = app->stato().Mosse;
    QTest::mouseClick(colonna(w, k), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(app->stato().Mosse == prima + 2 && primaOfferta(w) >= 0, Attesa);
}

// Both games, ours and the computer's own, hold the same moves once what is on its way arrived.
bool concordi(const std::unique_ptr<Applicazione> &app)
{
    return QTest::qWaitFor(
        [&] {
            return !computer(app)->pensando()
                && computer(app)->partita().colonneGiocate() == app->partita().colonneGiocate();
        },
        Attesa);
}

// How an entry is asked for: its menu entry, or its key.
void chiedi(StartWin *w, const char *voce, bool tasto)
{
    QAction *a = azione(w, voce);
    if (!tasto) {
        a->trigger();
        return;
    }
    const QKeySequence k = a->shortcut();
    QTest::keyClick(w, static_cast<Qt::Key>(k[0].key()), k[0].keyboardModifiers());
}

void datiLinguaTasto()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<bool>("tasto");
    QTest::newRow("italian, menu") << "0" << false;
    QTest::newRow("italian, key") << "0" << true;
    QTest::newRow("english, menu") << "1" << false;
    QTest::newRow("english, key") << "1" << true;
}
} // namespace

// The player's helps against the computer, through the main window: the hint and taking a move
// back, by their menu entries and their keys, in both languages; neither in a game over the
// network; and the record of rounds per level, kept across a restart and cleared.
class TestAiuti : public QObject {
    Q_OBJECT
private slots:
    void suggerimento_data() { datiLinguaTasto(); }
    void suggerimento();
    void suggerimentoSuperato();
    void annulla_data() { datiLinguaTasto(); }
    void annulla();
    void annullaMentrePensa_data();
    void annullaMentrePensa();
    void conUnPeer();
    void statistiche_data();
    void statistiche();
};

void TestAiuti::suggerimento()
{
    QFETCH(QString, lingua);
    QFETCH(bool, tasto);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Linguaggio"), lingua}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QAction *voce = azione(w, "mnuFileSuggerimento");
    QCOMPARE(voce->text(), lingua == "0" ? QStringLiteral("&Suggerimento") : QStringLiteral("&Hint"));
    QCOMPARE(voce->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QVERIFY(!voce->isEnabled()); // no game
    QVERIFY(azione(w, "mnuVisualizzaStatistiche")->isEnabled());

    scegli(w, 0, false);
    QVERIFY(voce->isEnabled());
    QVERIFY(!azione(w, "mnuFileAnnullaMossa")->isEnabled()); // nothing of ours to take back
    chiedi(w, "mnuFileSuggerimento", tasto);
    // One column outlined, named by the status line; the board does not change.
    QTRY_COMPARE_WITH_TIMEOUT(evidenziate(w).size(), 1, Attesa);
    const int k = evidenziate(w).first();
    const QString frase =
        lingua == "0" ? QStringLiteral("Suggerimento: colonna %1") : QStringLiteral("Hint: column %1");
    QVERIFY2(rigaStato(w).contains(frase.arg(k + 1)), qPrintable(rigaStato(w)));
    QCOMPARE(c.app->stato().Mosse, qint16(0));
    QCOMPARE(c.app->partita().turno(), Partita::Turno::Nostro);

    // Played, the hint is gone; while the computer thinks none can be asked.
    QTest::mouseClick(colonna(w, k), Qt::LeftButton);
    QVERIFY(evidenziate(w).isEmpty());
    QVERIFY(!rigaStato(w).contains(frase.arg(k + 1)));
    QVERIFY(!voce->isEnabled());
    chiedi(w, "mnuFileSuggerimento", tasto);
    QTRY_VERIFY_WITH_TIMEOUT(c.app->stato().Mosse == 2 && primaOfferta(w) >= 0, Attesa);
    QVERIFY(evidenziate(w).isEmpty());
    QVERIFY(voce->isEnabled());
}

void TestAiuti::suggerimentoSuperato()
{
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    scegli(w, 0, false);
    giocaUnaCoppia(c.app);
    AvversarioComputer *avv = computer(c.app);
    const std::vector<int> adesso = c.app->partita().colonneGiocate();

    // An answer about another position, or past the board, is dropped.
    emit avv->suggerimento({}, 3);
    emit avv->suggerimento({adesso.front()}, 3);
    emit avv->suggerimento(adesso, 9);
    emit avv->suggerimento(adesso, -1);
    QVERIFY(evidenziate(w).isEmpty());
    // About this one it stands, until the position changes: a move taken back.
    emit avv->suggerimento(adesso, 6);
    QCOMPARE(evidenziate(w), QList<int>{6});
    azione(w, "mnuFileAnnullaMossa")->trigger();
    QVERIFY(evidenziate(w).isEmpty());
    // A new round and a game ended drop it too.
    emit avv->suggerimento({}, 2);
    QCOMPARE(evidenziate(w), QList<int>{2});
    c.app->sessione().termina();
    w->MostraTavola(false);
    QVERIFY(evidenziate(w).isEmpty());
    QVERIFY(!azione(w, "mnuFileSuggerimento")->isEnabled());
}

void TestAiuti::annulla()
{
    QFETCH(QString, lingua);
    QFETCH(bool, tasto);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Linguaggio"), lingua}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    QVERIFY(QTest::qWaitForWindowActive(w));
    StatoCondiviso &s = c.app->stato();
    Partita &p = c.app->partita();
    QAction *voce = azione(w, "mnuFileAnnullaMossa");
    QCOMPARE(voce->text(), lingua == "0" ? QStringLiteral("&Annulla mossa") : QStringLiteral("&Undo move"));
    QCOMPARE(voce->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));

    scegli(w, 0, false);
    QVERIFY(!voce->isEnabled());
    giocaUnaCoppia(c.app);
    const std::vector<int> primaCoppia = p.colonneGiocate();
    const qint16 secondi = s.Secondi; // read and played in one step: no tick comes between
    giocaUnaCoppia(c.app);
    QVERIFY(voce->isEnabled());

    // Our last move and the computer's reply go; the clock and the count follow.
    const qint16 adesso = s.Secondi;
    QTest::mouseClick(colonna(w, primaOfferta(w)), Qt::LeftButton); // a third, taken back alone below
    QVERIFY(voce->isEnabled());
    const QString pezzo = rigaStato(w).section(QStringLiteral(". "), 0, 0); // the piece just played
    QVERIFY(pezzo.contains(QStringLiteral("Anna")));
    chiedi(w, "mnuFileAnnullaMossa", tasto);
    QCOMPARE(s.Mosse, qint16(4));
    QCOMPARE(s.Secondi, adesso);
    QVERIFY2(!rigaStato(w).contains(pezzo), qPrintable(rigaStato(w)));
    QCOMPARE(p.turno(), Partita::Turno::Nostro);
    QVERIFY(concordi(c.app));
    QCOMPARE(s.Mosse, qint16(4));
    chiedi(w, "mnuFileAnnullaMossa", tasto);
    QCOMPARE(s.Mosse, qint16(2));
    QCOMPARE(p.colonneGiocate(), primaCoppia);
    QCOMPARE(s.Secondi, secondi); // the clock as it stood before the moves taken back
    QVERIFY(primaOfferta(w) >= 0);
    QVERIFY(concordi(c.app));

    // The game goes on from there, as often as wanted, down to the empty board.
    giocaUnaCoppia(c.app);
    QVERIFY(concordi(c.app));
    chiedi(w, "mnuFileAnnullaMossa", tasto);
    chiedi(w, "mnuFileAnnullaMossa", tasto);
    QCOMPARE(s.Mosse, qint16(0));
    QCOMPARE(s.Secondi, qint16(0));
    QVERIFY(!voce->isEnabled());
    QCOMPARE(p.tavola().colonneLibere().count(), size_t(9));
    for (int i = 0; i < Tavola::Celle; ++i)
        QVERIFY(!p.tavola().occupata(i));
    QVERIFY(concordi(c.app));
    // A key with nothing to take back does nothing.
    chiedi(w, "mnuFileAnnullaMossa", true);
    QCOMPARE(s.Mosse, qint16(0));
    giocaUnaCoppia(c.app);
    QVERIFY(concordi(c.app));
}

void TestAiuti::annullaMentrePensa_data()
{
    QTest::addColumn<bool>("giaPensa"); // its search runs; else our move has not even reached it
    QTest::newRow("before it hears our move") << false;
    QTest::newRow("while it searches") << true;
}

void TestAiuti::annullaMentrePensa()
{
    QFETCH(bool, giaPensa);
    Copia c;
    c.app->Main();
    StartWin *w = c.app->finestra();
    StatoCondiviso &s = c.app->stato();
    scegli(w, 0, false);
    giocaUnaCoppia(c.app);
    AvversarioComputer *avv = computer(c.app);

    QTest::mouseClick(colonna(w, primaOfferta(w)), Qt::LeftButton);
    if (giaPensa) {
        // Our move reaches its game, which starts the search; the answer is still to come.
        QCoreApplication::sendPostedEvents(avv, QEvent::MetaCall);
        QVERIFY(avv->pensando());
    }
    QVERIFY(azione(w, "mnuFileAnnullaMossa")->isEnabled());
    azione(w, "mnuFileAnnullaMossa")->trigger();
    // Only our move goes: its reply never came.
    QCOMPARE(s.Mosse, qint16(2));
    QCOMPARE(c.app->partita().turno(), Partita::Turno::Nostro);
    QVERIFY(concordi(c.app));
    QVERIFY(!avv->pensando());
    QCOMPARE(s.Mosse, qint16(2));

    // No answer of the search stopped lands later: the next pair is played as usual.
    giocaUnaCoppia(c.app);
    QVERIFY(concordi(c.app));
    QCOMPARE(s.Mosse, qint16(4));
    int nostri = 0;
    for (int i = 0; i < Tavola::Celle; ++i)
        nostri += c.app->partita().tavola().propria(i);
    QCOMPARE(nostri, 2);
}

void TestAiuti::conUnPeer()
{
    Coppia coppia;
    QVERIFY(coppia.inGioco());
    StartWin *w = coppia.b->app->finestra();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    StatoCondiviso &s = coppia.b->app->stato();
    // The caller plays, the other answers: a move of ours to take back, on our turn.
    QTRY_VERIFY_WITH_TIMEOUT(primaOfferta(w) >= 0, Attesa);
    QTest::mouseClick(colonna(w, 4), Qt::LeftButton);
    StartWin *wa = coppia.a->app->finestra();
    QTRY_VERIFY_WITH_TIMEOUT(primaOfferta(wa) >= 0, Attesa);
    QTest::mouseClick(colonna(wa, 3), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(s.Mosse == 2 && primaOfferta(w) >= 0, Attesa);

    for (const char *voce : {"mnuFileSuggerimento", "mnuFileAnnullaMossa"}) {
        QVERIFY(!azione(w, voce)->isEnabled());
        chiedi(w, voce, true);
        azione(w, voce)->trigger();
    }
    QCOMPARE(s.Mosse, qint16(2));
    QVERIFY(evidenziate(w).isEmpty());
    QVERIFY(!coppia.b->app->partita().annullabile());
    // The peer saw nothing either.
    QTest::qWait(0);
    QCOMPARE(coppia.a->app->stato().Mosse, qint16(2));
}

void TestAiuti::statistiche_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("italian") << "0"
                             << "Statistiche";
    QTest::newRow("english") << "1"
                             << "Statistics";
}

void TestAiuti::statistiche()
{
    QFETCH(QString, lingua);
    QFETCH(QString, titolo);
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Linguaggio"), lingua}});
    c.app->Main();
    StartWin *w = c.app->finestra();
    Partita &p = c.app->partita();

    // One round against the weakest level, the player dropping pieces from the left.
    scegli(w, 0, false);
    while (!p.roundFinito()) {
        QVERIFY(QTest::qWaitFor([&] { return p.roundFinito() || primaOfferta(w) >= 0; }, Attesa));
        if (!p.roundFinito())
            QTest::mouseClick(colonna(w, primaOfferta(w)), Qt::LeftButton);
    }
    const Statistiche::Conteggi conti = c.app->statistiche().livello(0);
    QCOMPARE(conti[0] + conti[1] + conti[2], qint64(1));
    QCOMPARE(conti[Statistiche::Pari] == 1, p.vista().pariVisibile);

    // The window shows it; a restart reads it back from the file.
    const auto controlla = [&](StartWin *finestra, const Statistiche::Conteggi &attesi) {
        azione(finestra, "mnuVisualizzaStatistiche")->trigger();
        auto *f = finestra->aperta<frmStatistiche>();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->windowTitle(), titolo);
        int i = 0;
        for (const char *nome : {"lblVinti0", "lblPari0", "lblPersi0"}) {
            auto *l = f->findChild<QLabel *>(QLatin1String(nome));
            QCOMPARE(l->text(), QString::number(attesi[size_t(i++)]));
            QVERIFY(l->accessibleName().endsWith(l->text()));
        }
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("lblPersi4"))->text(), QStringLiteral("0"));
    };
    controlla(w, conti);
    w->aperta<frmStatistiche>()->close();
    const Applicazione::Opzioni opzioni = c.app->opzioni();
    c.app.reset();
    c.app = std::make_unique<Applicazione>(opzioni);
    c.app->Main();
    w = c.app->finestra();
    controlla(w, conti);

    // Reset asks first: Esc says no, "Yes" clears it, in the file too.
    auto *f = w->aperta<frmStatistiche>();
    f->findChild<QPushButton *>(QStringLiteral("cmdAzzera"))->click();
    QPointer<frmAzzeraStatistiche> domanda = f->findChild<frmAzzeraStatistiche *>();
    QVERIFY(domanda && domanda->isVisible());
    QTest::keyClick(domanda, Qt::Key_Escape);
    QTRY_VERIFY(!domanda);
    QCOMPARE(c.app->statistiche().livello(0), conti);
    f->findChild<QPushButton *>(QStringLiteral("cmdAzzera"))->click();
    domanda = f->findChild<frmAzzeraStatistiche *>();
    domanda->findChild<QPushButton *>(QStringLiteral("cmdSi"))->click();
    QCOMPARE(c.app->statistiche().livello(0), (Statistiche::Conteggi{0, 0, 0}));
    QCOMPARE(f->findChild<QLabel *>(QStringLiteral("lblVinti0"))->text(), QStringLiteral("0"));
    f->close();
    c.app.reset();
    c.app = std::make_unique<Applicazione>(opzioni);
    c.app->Main();
    controlla(c.app->finestra(), Statistiche::Conteggi{0, 0, 0});
}

QTEST_MAIN(TestAiuti)
#include "tst_aiuti.moc"
