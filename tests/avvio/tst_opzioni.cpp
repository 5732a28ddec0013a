// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Controlli.h"
#include "Copia.h"

#include "game/Sessione.h"
#include "net/Winsock.h"
#include "ui/StartWin.h"
#include "ui/frmComputer.h"
#include "ui/frmIP.h"
#include "ui/frmImpostazioni.h"
#include "ui/frmInfoPersonali.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

// Registers std::optional<int> with the meta-type system so that dopoLaPrimaEsecuzione_data can
// use it as a QTest data column.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {
using Impostazioni_ = QList<std::pair<QString, QString>>;

// Builds a Copia whose options callback puts the given command-line request in place before
// startup. With an empty nickname, Main reports PrimaEsecuzione, as dopoLaPrimaEsecuzione checks.
std::unique_ptr<Copia> copia(const RigaDiComando::Richiesta &richiesta, const Impostazioni_ &impostazioni = {},
                             const QString &nomignolo = QStringLiteral("Anna"))
{
    return std::make_unique<Copia>(nomignolo, impostazioni, 911, false,
                                   [richiesta](Applicazione::Opzioni &o) { o.richiesta = richiesta; });
}

// Reads the raw stored value from the settings section of Zelto4.conf. It returns "(none)" when
// the key is absent, so that a missing key can be told from an empty one.
QString registrato(const Copia &c, const char *chiave)
{
    return leggiGrezzo(c.percorso(QStringLiteral("Zelto4.conf")), Impostazioni::Sezione, QLatin1String(chiave),
                       QStringLiteral("(none)"));
}

// Opens the settings dialog the way a player does, through its menu action, and returns the dialog
// that the window reports as open.
frmImpostazioni *apriImpostazioni(StartWin *w)
{
    azione(w, "mnuVisualizzaImpostazioni")->trigger();
    return w->aperta<frmImpostazioni>();
}

// Counts as listening only when socket 0 is in the InAscolto state.
bool inAscolto(Copia &c) { return c.app->winsock().State(0) == Winsock::Stato::InAscolto; }
} // namespace

// What the command line asks of a copy that starts: a language and no waiting for this run only,
// and a call or a game against the computer once the main window is shown.
class TestOpzioni : public QObject {
    Q_OBJECT
private slots:
    void linguaSoloPerQuestaEsecuzione_data();
    void linguaSoloPerQuestaEsecuzione();
    void senzaAttendere();
    void chiamata_data();
    void chiamata();
    void controIlComputer_data();
    void controIlComputer();
    void dopoLaPrimaEsecuzione_data();
    void dopoLaPrimaEsecuzione();
};

void TestOpzioni::linguaSoloPerQuestaEsecuzione_data()
{
    QTest::addColumn<QString>("salvata");
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("nomeNellElenco");
    // Columns are: the stored value as text, or a null string for none; the language index asked
    // on the command line; the expected New-game menu text; and the language's name in the
    // settings list.
    QTest::newRow("stored Italian, run in English") << "0" << 1 << "New game"
                                                    << "English";
    QTest::newRow("stored English, run in Italian") << "1" << 0 << "Nuovo gioco"
                                                    << "Italiano";
    QTest::newRow("none stored, run in English") << QString() << 1 << "New game"
                                                 << "English";
}

void TestOpzioni::linguaSoloPerQuestaEsecuzione()
{
    QFETCH(QString, salvata);
    QFETCH(int, lingua);
    QFETCH(QString, voce);
    QFETCH(QString, nomeNellElenco);
    RigaDiComando::Richiesta r;
    r.lingua = qint16(lingua);
    // A null salvata writes no Linguaggio key at all, which gives the row with nothing stored.
    auto c = copia(r, salvata.isNull() ? Impostazioni_{} : Impostazioni_{{QStringLiteral("Linguaggio"), salvata}});
    // Read before Main, so any write during startup would show up in the comparison below.
    const QString prima = registrato(*c, "Linguaggio");
    QCOMPARE(c->app->Main(), Applicazione::Avvio::FinestraPrincipale);
    StartWin *w = c->app->finestra();
    QCOMPARE(c->app->stato().Linguaggio, lingua);
    QCOMPARE(azione(w, "mnuFileNuovaPartita")->text(), voce);
    // The command-line language governs the menus but leaves the stored value untouched.
    QCOMPARE(registrato(*c, "Linguaggio"), prima);

    // The settings dialog confirmed without touching its language list keeps the store as it was.
    frmImpostazioni *d = apriImpostazioni(w);
    QVERIFY(d);
    d->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    QCOMPARE(registrato(*c, "Linguaggio"), prima);
    QCOMPARE(c->app->stato().Linguaggio, lingua);
    QCOMPARE(azione(w, "mnuFileNuovaPartita")->text(), voce);

    // Choosing the run's language there stores it, as any choice in the list does.
    d = apriImpostazioni(w);
    // setCurrentText picks the entry by its visible name, as a player's choice would.
    d->findChild<QComboBox *>(QStringLiteral("cmbLing"))->setCurrentText(nomeNellElenco);
    d->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    QCOMPARE(registrato(*c, "Linguaggio"), QString::number(lingua));
}

void TestOpzioni::senzaAttendere()
{
    RigaDiComando::Richiesta r;
    r.nonAttendere = true;
    // The stored Ascolta=1 is there to show that nonAttendere overrides it for this run without
    // rewriting it.
    auto c = copia(r, {{QStringLiteral("Ascolta"), QStringLiteral("1")}});
    c->app->Main();
    StartWin *w = c->app->finestra();
    QAction *attendi = azione(w, "mnuFileAttendiChiamate");
    QVERIFY(!attendi->isChecked());
    QVERIFY(!inAscolto(*c));
    QCOMPARE(registrato(*c, "Ascolta"), QStringLiteral("1"));

    // Neither the settings dialog left as it was nor a call dialog given up starts listening
    // or stores anything.
    frmImpostazioni *d = apriImpostazioni(w);
    QVERIFY(!d->findChild<QCheckBox *>(QStringLiteral("chkAttendi"))->isChecked());
    d->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    QCOMPARE(registrato(*c, "Ascolta"), QStringLiteral("1"));
    QVERIFY(!attendi->isChecked());
    azione(w, "mnuFileNuovaPartita")->trigger();
    // Cancelling the call dialog opened by a new game must not turn listening on either.
    w->aperta<frmIP>()->cmdAnnulla->click();
    QVERIFY(!inAscolto(*c));

    // The menu entry stores, as it always does, and listens.
    attendi->trigger();
    QVERIFY(attendi->isChecked());
    QVERIFY(inAscolto(*c));
    QCOMPARE(registrato(*c, "Ascolta"), QStringLiteral("1"));
    // The second trigger unchecks the entry, stops listening and stores 0, so the menu writes in
    // both directions.
    attendi->trigger();
    QVERIFY(!inAscolto(*c));
    QCOMPARE(registrato(*c, "Ascolta"), QStringLiteral("0"));
}

void TestOpzioni::chiamata_data()
{
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<QString>("nellaCasella");
    QTest::newRow("an address") << "192.0.2.7"
                                << "192.0.2.7";
    QTest::newRow("not an address") << "not an address!"
                                    << "not an address!";
    // A 40-character address shows as its first 30 characters, so the box holds at most 30.
    QTest::newRow("longer than the box") << QString(40, 'a') << QString(30, 'a');
}

void TestOpzioni::chiamata()
{
    QFETCH(QString, indirizzo);
    QFETCH(QString, nellaCasella);
    RigaDiComando::Richiesta r;
    r.chiama = indirizzo;
    auto c = copia(r);
    c->app->Main();
    StartWin *w = c->app->finestra();
    QVERIFY(w->isVisible());
    frmIP *d = w->aperta<frmIP>();
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->txtIP->text(), nellaCasella);
    // Typed in, not called: the player presses the button.
    QVERIFY(d->cmdOk->isEnabled());
    QVERIFY(!d->prgStatus->isVisible());
    QCOMPARE(c->app->stato().Stato, StatoLink::Inattivo);
    QVERIFY(!c->app->stato().Chiamante);
}

void TestOpzioni::controIlComputer_data()
{
    QTest::addColumn<int>("livello");
    QTest::newRow("weakest") << 0;
    QTest::newRow("middle") << 2;
    QTest::newRow("strongest") << 4;
}

void TestOpzioni::controIlComputer()
{
    QFETCH(int, livello);
    RigaDiComando::Richiesta r;
    // Any level given starts a game against the computer at once, without opening the frmComputer
    // dialog.
    r.livello = livello;
    auto c = copia(r);
    c->app->Main();
    StartWin *w = c->app->finestra();
    const Sessione &s = c->app->sessione();
    QCOMPARE(s.contro(), Sessione::Contro::Computer);
    QCOMPARE(s.livelloComputer(), livello);
    QVERIFY(s.apre());
    QVERIFY(c->app->stato().TavolaAttiva);
    QVERIFY(!w->aperta<frmComputer>());
    // As from the menu: no call takes the player away while it lasts.
    QVERIFY(!inAscolto(*c));
}

void TestOpzioni::dopoLaPrimaEsecuzione_data()
{
    QTest::addColumn<QString>("chiama");
    QTest::addColumn<std::optional<int>>("livello");
    // An empty optional means no computer game, so each row sets only one of the two requests.
    QTest::newRow("call") << "192.0.2.7" << std::optional<int>();
    QTest::newRow("computer") << QString() << std::optional<int>(3);
}

// The first run's windows come first; the call or the game follows once the main window shows.
void TestOpzioni::dopoLaPrimaEsecuzione()
{
    QFETCH(QString, chiama);
    QFETCH(std::optional<int>, livello);
    RigaDiComando::Richiesta r;
    r.chiama = chiama;
    r.livello = livello;
    // The empty nickname makes Main stop at the first run instead of the main window.
    auto c = copia(r, {}, QString());
    QCOMPARE(c->app->Main(), Applicazione::Avvio::PrimaEsecuzione);
    // Confirming the language choice leads on to the personal-info window. Until that is
    // confirmed, neither the call dialog nor a game may start, as the next checks show.
    c->app->sceltaLingua()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    StartWin *w = c->app->finestra();
    QVERIFY(!w->aperta<frmIP>());
    QVERIFY(!c->app->sessione().inCorso());
    auto *scheda = w->aperta<frmInfoPersonali>();
    scheda->findChild<QLineEdit *>(QStringLiteral("txtNomignolo"))->setText(QStringLiteral("Bea"));
    // Only after confirming the nickname does the command-line request take effect.
    scheda->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    QVERIFY(w->isVisible());
    if (livello) {
        QCOMPARE(c->app->sessione().contro(), Sessione::Contro::Computer);
        QCOMPARE(c->app->sessione().livelloComputer(), *livello);
    } else {
        QVERIFY(w->aperta<frmIP>());
        QCOMPARE(w->aperta<frmIP>()->txtIP->text(), chiama);
    }
}

QTEST_MAIN(TestOpzioni)
#include "tst_opzioni.moc"
