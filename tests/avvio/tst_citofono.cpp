// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Controlli.h"
#include "Copia.h"

#include "core/Istanza.h"
#include "game/Sessione.h"
#include "net/Winsock.h"
#include "ui/StartWin.h"
#include "ui/frmIP.h"
#include "ui/frmImpostazioni.h"
#include "ui/frmInfoPersonali.h"
#include "ui/frmNuova.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(RigaDiComando::Richiesta)

namespace {
using RigaDiComando::Consegna;
using RigaDiComando::Richiesta;
constexpr int Attesa = 10000;

Richiesta richiesta(const QString &chiama, std::optional<int> livello, std::optional<qint16> lingua = {},
                    bool nonAttendere = false)
{
    Richiesta r;
    r.chiama = chiama;
    r.livello = livello;
    r.lingua = lingua;
    r.nonAttendere = nonAttendere;
    return r;
}

// A later launch by the same user: its own folder, the running copy's lock.
std::unique_ptr<Copia> seconda(const QString &fileBlocco, const Richiesta &r)
{
    return std::make_unique<Copia>(QStringLiteral("Bea"), QList<std::pair<QString, QString>>{}, 911, false,
                                   [&](Applicazione::Opzioni &o) {
                                       o.fileBlocco = fileBlocco;
                                       o.richiesta = r;
                                   });
}

QString blocco(const Copia &c) { return c.percorso(QStringLiteral("zelto4.lock")); }

// Hands the request over and waits for the answer.
std::optional<Consegna> consegna(const Copia &prima, const Richiesta &r)
{
    auto b = seconda(blocco(prima), r);
    if (b->app->Main() != Applicazione::Avvio::AltraCopia)
        return std::nullopt;
    QSignalSpy spia(b->app.get(), &Applicazione::consegnata);
    if (!spia.wait(Attesa) || spia.count() != 1)
        return std::nullopt;
    return spia.at(0).at(0).value<Consegna>();
}

// A raw line to the running copy's door; its answer, up to the close.
QByteArray bussa(const Copia &prima, const QByteArray &dati)
{
    QLocalSocket s;
    s.connectToServer(Citofono::nome(blocco(prima)));
    if (!s.waitForConnected(Attesa))
        return "(no door)";
    s.write(dati);
    QByteArray risposta;
    const bool chiuso = QTest::qWaitFor(
        [&] {
            risposta += s.readAll();
            return s.state() == QLocalSocket::UnconnectedState;
        },
        Attesa);
    return chiuso ? risposta + s.readAll() : QByteArray("(still open)");
}
} // namespace

// A later launch by the same user hands its call or game to the copy already running and brings
// it forward; the running copy takes only well-formed lines, a few at a time, for a short while.
class TestCitofono : public QObject {
    Q_OBJECT
private slots:
    void consegnata_data();
    void consegnata();
    void occupataDaUnDialogo();
    void durantePartita();
    void durantePrimaEsecuzione();
    void nessunoRisponde();
    void portaApertaPocoDopo();
    void portaRimastaDaUnaCopiaMorta();
    void soloPerLUtente();
    void nomi();
    void righeOstili();
    void chiPocoParlaVieneChiuso();
};

void TestCitofono::consegnata_data()
{
    QTest::addColumn<Richiesta>("r");
    QTest::newRow("nothing: forward only") << Richiesta{};
    QTest::newRow("call") << richiesta(QStringLiteral("192.0.2.7"), {});
    QTest::newRow("computer") << richiesta(QString(), 3);
    QTest::newRow("call, and options for a new copy") << richiesta(QStringLiteral("host"), {}, 1, true);
}

void TestCitofono::consegnata()
{
    QFETCH(Richiesta, r);
    Copia a;
    a.app->Main();
    StartWin *w = a.app->finestra();
    w->showMinimized();
    QVERIFY(w->isMinimized());

    QCOMPARE(consegna(a, r), Consegna::Fatta);
    QVERIFY(!w->isMinimized());
    if (!r.chiama.isNull()) {
        QVERIFY(w->aperta<frmIP>());
        QCOMPARE(w->aperta<frmIP>()->txtIP->text(), r.chiama);
        QCOMPARE(a.app->stato().Stato, StatoLink::Inattivo);
    } else {
        QVERIFY(!w->aperta<frmIP>());
    }
    if (r.livello) {
        QCOMPARE(a.app->sessione().contro(), Sessione::Contro::Computer);
        QCOMPARE(a.app->sessione().livelloComputer(), *r.livello);
    } else {
        QVERIFY(!a.app->sessione().inCorso());
    }
    // The running copy keeps its own language and its waiting for calls.
    QCOMPARE(a.app->stato().Linguaggio, 0);
    QCOMPARE(a.app->winsock().State(0) == Winsock::Stato::InAscolto, !r.livello);
}

void TestCitofono::occupataDaUnDialogo()
{
    Copia a;
    a.app->Main();
    StartWin *w = a.app->finestra();
    azione(w, "mnuVisualizzaImpostazioni")->trigger();
    QVERIFY(w->aperta<frmImpostazioni>());

    QCOMPARE(consegna(a, richiesta(QString(), 1)), Consegna::Occupata);
    QVERIFY(!a.app->sessione().inCorso());
    QCOMPARE(consegna(a, richiesta(QStringLiteral("host"), {})), Consegna::Occupata);
    QVERIFY(!w->aperta<frmIP>());
    QVERIFY(w->aperta<frmImpostazioni>()->isVisible());
    // Only forward: nothing waits on the dialog.
    QCOMPARE(consegna(a, Richiesta{}), Consegna::Fatta);
}

// The same question as the menu asks before the game on is given up.
void TestCitofono::durantePartita()
{
    Copia a;
    a.app->Main();
    StartWin *w = a.app->finestra();
    w->giocaControComputer(0);
    QCOMPARE(a.app->sessione().contro(), Sessione::Contro::Computer);

    QCOMPARE(consegna(a, richiesta(QStringLiteral("192.0.2.7"), {})), Consegna::Fatta);
    auto *conferma = w->aperta<frmNuova>();
    QVERIFY(conferma);
    QVERIFY(!w->aperta<frmIP>());
    conferma->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QVERIFY(!a.app->sessione().inCorso());
    QVERIFY(w->aperta<frmIP>());
    QCOMPARE(w->aperta<frmIP>()->txtIP->text(), QStringLiteral("192.0.2.7"));
}

void TestCitofono::durantePrimaEsecuzione()
{
    Copia a{QString()};
    QCOMPARE(a.app->Main(), Applicazione::Avvio::PrimaEsecuzione);
    QCOMPARE(consegna(a, richiesta(QString(), 1)), Consegna::Fatta);
    QVERIFY(!a.app->sessione().inCorso());
    QVERIFY(a.app->sceltaLingua()->isVisible());

    a.app->sceltaLingua()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    auto *scheda = a.app->finestra()->aperta<frmInfoPersonali>();
    scheda->findChild<QLineEdit *>(QStringLiteral("txtNomignolo"))->setText(QStringLiteral("Anna"));
    scheda->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    QCOMPARE(a.app->sessione().contro(), Sessione::Contro::Computer);
    QCOMPARE(a.app->sessione().livelloComputer(), 1);
}

// The lock is held, but no door is open yet: the later launch keeps knocking until its time is up.
void TestCitofono::nessunoRisponde()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zelto4.lock"));
    Istanza muta(file);
    QVERIFY(muta.acquisisci());
    auto b = seconda(file, richiesta(QStringLiteral("host"), {}));
    QSignalSpy spia(b->app.get(), &Applicazione::consegnata);
    QCOMPARE(b->app->Main(), Applicazione::Avvio::AltraCopia);
    b->app->citofono().riprova();
    QCoreApplication::processEvents();
    QCOMPARE(spia.count(), 0);
    b->app->citofono().scaduto();
    QCOMPARE(spia.count(), 1);
    QCOMPARE(spia.at(0).at(0).value<Consegna>(), Consegna::Irraggiungibile);
    b->app->citofono().scaduto();
    b->app->citofono().riprova();
    QCoreApplication::processEvents();
    QCOMPARE(spia.count(), 1);
}

// The running copy opens its door a moment after taking the lock: the next knock finds it.
void TestCitofono::portaApertaPocoDopo()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zelto4.lock"));
    Istanza lenta(file);
    QVERIFY(lenta.acquisisci());
    auto b = seconda(file, richiesta(QString(), 4));
    QSignalSpy spia(b->app.get(), &Applicazione::consegnata);
    QCOMPARE(b->app->Main(), Applicazione::Avvio::AltraCopia);
    QCoreApplication::processEvents();

    QList<Richiesta> arrivate;
    Citofono porta;
    QVERIFY(porta.apri(Citofono::nome(file), [&](const Richiesta &r) {
        arrivate << r;
        return Consegna::Fatta;
    }));
    b->app->citofono().riprova();
    QVERIFY(spia.wait(Attesa));
    QCOMPARE(spia.at(0).at(0).value<Consegna>(), Consegna::Fatta);
    QCOMPARE(arrivate.size(), 1);
    QCOMPARE(arrivate.at(0).livello, 4);
}

void TestCitofono::portaRimastaDaUnaCopiaMorta()
{
    Copia a;
    QFile vecchia(Citofono::nome(blocco(a)));
    QVERIFY(vecchia.open(QIODevice::WriteOnly));
    vecchia.close();
    a.app->Main();
    QCOMPARE(consegna(a, richiesta(QString(), 0)), Consegna::Fatta);
}

void TestCitofono::soloPerLUtente()
{
    Copia a;
    a.app->Main();
    const QFileInfo porta(Citofono::nome(blocco(a)));
    QVERIFY(porta.exists());
    QCOMPARE(porta.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    // Gone with the copy.
    a.app.reset();
    QVERIFY(!QFileInfo::exists(porta.filePath()));
}

void TestCitofono::nomi()
{
    QTemporaryDir dir;
    const QString uno = Citofono::nome(dir.filePath(QStringLiteral("uno/zelto4.lock")));
    QCOMPARE(uno, dir.filePath(QStringLiteral("uno/zelto4.sock")));
    QCOMPARE(Citofono::nome(dir.filePath(QStringLiteral("uno/zelto4.lock"))), uno);
    QVERIFY(Citofono::nome(dir.filePath(QStringLiteral("due/zelto4.lock"))) != uno);

    // Too long for a socket's address: the temporary folder, still one name per lock.
    const QString lungo = dir.filePath(QString(120, 'a') + QStringLiteral("/zelto4.lock"));
    const QString altroLungo = dir.filePath(QString(120, 'b') + QStringLiteral("/zelto4.lock"));
    QVERIFY(Citofono::nome(lungo).startsWith(QDir::tempPath() + QLatin1Char('/')));
    QVERIFY(QFile::encodeName(Citofono::nome(lungo)).size() <= 100);
    QVERIFY(Citofono::nome(lungo) != Citofono::nome(altroLungo));
}

void TestCitofono::righeOstili()
{
    Copia a;
    a.app->Main();
    StartWin *w = a.app->finestra();
    QCOMPARE(bussa(a, "esci\n"), QByteArray("no\n"));
    QCOMPARE(bussa(a, "computer 9\n"), QByteArray("no\n"));
    QCOMPARE(bussa(a, QByteArray("chiama \0\n", 9)), QByteArray("no\n"));
    // A line longer than any request is cut off unanswered.
    QCOMPARE(bussa(a, QByteArray(2 * Citofono::LimiteRiga, 'a')), QByteArray());
    // Whatever follows the first line is not read.
    QCOMPARE(bussa(a, "davanti\ncomputer 2\n"), QByteArray("fatta\n"));
    QVERIFY(!a.app->sessione().inCorso());
    QVERIFY(!w->aperta<frmIP>());
    // A knock and nothing more.
    {
        QLocalSocket s;
        s.connectToServer(Citofono::nome(blocco(a)));
        QVERIFY(s.waitForConnected(Attesa));
        s.abort();
    }
    QCOMPARE(consegna(a, richiesta(QStringLiteral("host"), {})), Consegna::Fatta);
}

// Callers that say nothing hold their place only for a while, and only a few at a time.
void TestCitofono::chiPocoParlaVieneChiuso()
{
    Copia a;
    a.app->Main();
    QList<QLocalSocket *> muti;
    for (int i = 0; i <= Citofono::MassimoInArrivo; ++i) {
        auto *s = new QLocalSocket(this);
        s->connectToServer(Citofono::nome(blocco(a)));
        QVERIFY(s->waitForConnected(Attesa));
        muti << s;
    }
    // One too many: turned away at once.
    QTRY_COMPARE_WITH_TIMEOUT(muti.last()->state(), QLocalSocket::UnconnectedState, Attesa);
    const QList<QTimer *> scadenze = a.app->citofono().findChildren<QTimer *>(QStringLiteral("scadenza"));
    QCOMPARE(scadenze.size(), Citofono::MassimoInArrivo);
    for (QTimer *t : scadenze)
        QVERIFY(QMetaObject::invokeMethod(t, "timeout"));
    for (QLocalSocket *s : muti)
        QTRY_COMPARE_WITH_TIMEOUT(s->state(), QLocalSocket::UnconnectedState, Attesa);
    qDeleteAll(muti);
    QCOMPARE(consegna(a, richiesta(QString(), 2)), Consegna::Fatta);
    QCOMPARE(a.app->sessione().livelloComputer(), 2);
}

QTEST_MAIN(TestCitofono)
#include "tst_citofono.moc"
