// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Scoperta against a real system bus and Avahi daemon, in the private world that
// mondo_privato.sh makes (only loopback; the daemons are the world's own). Run by ctest through
// that script; run alone, it refuses to touch the machine's daemons.
#include "MondoAvahi.h"

#include "scoperta/Scoperta.h"
#include "scoperta/avahi/Ricerca.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <vector>

namespace {

using namespace mondo;

// Lines the room wrote to its log category at info level or above.
int righeLog = 0;
QtMessageHandler gestorePrecedente = nullptr;

void contaRighe(QtMsgType tipo, const QMessageLogContext &contesto, const QString &testo)
{
    if (contesto.category && qstrcmp(contesto.category, "zelto4.scoperta") == 0 && tipo != QtDebugMsg)
        ++righeLog;
    gestorePrecedente(tipo, contesto, testo);
}

bool elenca(const Scoperta &s, const QString &nome, Giocatore *g = nullptr)
{
    for (const Giocatore &x : s.giocatori())
        if (x.nomignolo == nome) {
            if (g)
                *g = x;
            return true;
        }
    return false;
}

qint64 memoriaResidenteKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const auto m = QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)")).match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

} // namespace

class ProvaAvahi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void annuncioVistoERitirato();
    void nomiAnnunciati_data();
    void nomiAnnunciati();
    void giocatoreTrovatoEPerso();
    void vicinoOstile();
    void stessoNomignolo();
    void demoneRiavviato();
    void demoneAssenteAllAvvio();
    void busRiavviato();
    void inondazione();
};

void ProvaAvahi::initTestCase()
{
    ZELTO4_RICHIEDI_MONDO();
    gestorePrecedente = qInstallMessageHandler(contaRighe);
}

void ProvaAvahi::init()
{
    // What the last case published is gone before this one looks.
    QTRY_VERIFY_WITH_TIMEOUT(sfoglia(false).isEmpty(), Attesa);
    righeLog = 0;
}

void ProvaAvahi::cleanup()
{
    // Whatever a failed case left stopped is started again for the next one.
    comando("bus-avvia");
    comando("avahi-avvia");
}

void ProvaAvahi::annuncioVistoERitirato()
{
    Scoperta s;
    QCOMPARE(s.oggettiCiclo(), 0); // made, not started: no bus connection yet
    QSignalSpy annunci(&s, &Scoperta::annuncioCambiato);
    s.annuncia(QStringLiteral("Casa"), 4911, QStringLiteral("it")); // asked for before avvia
    s.avvia();
    QTRY_COMPARE_WITH_TIMEOUT(s.nomeAnnunciato(), QStringLiteral("Casa"), Attesa);
    QTRY_VERIFY(!annunci.isEmpty());
    QCOMPARE(annunci.last().at(0).toString(), QStringLiteral("Casa"));
    Voce v;
    QTRY_VERIFY_WITH_TIMEOUT(visto(QStringLiteral("Casa"), &v), Attesa);
    QCOMPARE(v.porta, 4911);
    QCOMPARE(v.indirizzo, QStringLiteral("127.0.0.1"));
    QCOMPARE(v.host, QStringLiteral("zelto4-prova.local"));
    QVERIFY2(v.txt.contains(u"\"versione=1\"") && v.txt.contains(u"\"lingua=it\""), qPrintable(v.txt));
    QVERIFY(s.collegata());

    // A new nickname or port replaces the announcement.
    s.annuncia(QStringLiteral("Casa Nuova"), 4912, QStringLiteral("en"));
    QTRY_COMPARE_WITH_TIMEOUT(s.nomeAnnunciato(), QStringLiteral("Casa Nuova"), Attesa);
    QTRY_VERIFY_WITH_TIMEOUT(visto(QStringLiteral("Casa Nuova"), &v) && !nomi().contains(QStringLiteral("Casa")),
                             Attesa);
    QCOMPARE(v.porta, 4912);
    QVERIFY(v.txt.contains(u"\"lingua=en\""));

    s.ritira();
    QCOMPARE(s.nomeAnnunciato(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!nomi().contains(QStringLiteral("Casa Nuova")), Attesa);
    QCOMPARE(righeLog, 0);
}

void ProvaAvahi::nomiAnnunciati_data()
{
    QTest::addColumn<QString>("nomignolo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("lungo") << QString(100, u'x') << QString(63, u'x');
    QTest::newRow("due byte, tagliato a 62") << QString(40, u'è') << QString(31, u'è');
    QTest::newRow("emoji non spezzata") << QString(31, u'a') + QString::fromUtf8("😀").repeated(16)
                                        << QString(31, u'a') + QString::fromUtf8("😀").repeated(8);
    QTest::newRow("a capo e tabulazione") << QStringLiteral("Riga\nDue\tTre ") << QStringLiteral("Riga Due Tre");
    QTest::newRow("vuoto") << QString() << QStringLiteral("Zelto 4");
    QTest::newRow("solo controlli") << QStringLiteral("\t\r\n\u202e") << QStringLiteral("Zelto 4");
}

void ProvaAvahi::nomiAnnunciati()
{
    QFETCH(QString, nomignolo);
    QFETCH(QString, atteso);
    Scoperta s;
    s.avvia();
    s.annuncia(nomignolo, 911, QStringLiteral("it<b>\n"));
    QTRY_COMPARE_WITH_TIMEOUT(s.nomeAnnunciato(), atteso, Attesa);
    Voce v;
    QTRY_VERIFY_WITH_TIMEOUT(visto(atteso, &v), Attesa);
    QVERIFY2(v.txt.contains(u"\"lingua=itb\""), qPrintable(v.txt));
}

void ProvaAvahi::giocatoreTrovatoEPerso()
{
    Scoperta s;
    QSignalSpy cambi(&s, &Scoperta::giocatoriCambiati);
    s.cerca(true);
    s.annuncia(QStringLiteral("Io"), 911, QStringLiteral("it"));
    s.avvia();
    QTRY_COMPARE_WITH_TIMEOUT(s.nomeAnnunciato(), QStringLiteral("Io"), Attesa);

    // Another host on the network, as far as Avahi can tell: its own name and address.
    Processo indirizzo(QStringLiteral("avahi-publish"), {"-a", "-R", "altro.local", "127.0.0.2"});
    auto altro = pubblica({"-s", "-H", "altro.local", "Altro", "_zelto4._tcp", "4242", "versione=1", "lingua=en"});
    Giocatore g;
    QTRY_VERIFY_WITH_TIMEOUT(elenca(s, QStringLiteral("Altro"), &g), Attesa);
    QCOMPARE(g.host, QStringLiteral("altro.local"));
    QCOMPARE(g.indirizzo, QStringLiteral("127.0.0.2"));
    QCOMPARE(g.porta, quint16(4242));
    QCOMPARE(g.lingua, QStringLiteral("en"));
    QCOMPARE(g.versione, 1);
    QVERIFY(g.visto.isValid());
    QVERIFY(!cambi.isEmpty());
    // Our own announcement came before Altro's (it was established first), and is not listed.
    QVERIFY(!elenca(s, QStringLiteral("Io")));

    // A second one comes on top of the list.
    auto terzo = pubblica({"-s", "Terzo", "_zelto4._tcp", "4343"});
    QTRY_VERIFY_WITH_TIMEOUT(elenca(s, QStringLiteral("Terzo"), &g), Attesa);
    QCOMPARE(g.indirizzo, QStringLiteral("127.0.0.1"));
    QCOMPARE(g.lingua, QString());
    QCOMPARE(g.versione, 0);
    QCOMPARE(s.giocatori().size(), 2);
    QCOMPARE(s.giocatori().first().nomignolo, QStringLiteral("Terzo"));

    altro->ferma();
    QTRY_VERIFY_WITH_TIMEOUT(!elenca(s, QStringLiteral("Altro")), Attesa);
    QVERIFY(elenca(s, QStringLiteral("Terzo")));

    // Closing the dialog empties the list; opening it finds the players again.
    s.cerca(false);
    QVERIFY(s.giocatori().isEmpty());
    QCOMPARE(s.serviziSeguiti(), 0);
    s.cerca(true);
    QTRY_VERIFY_WITH_TIMEOUT(elenca(s, QStringLiteral("Terzo")), Attesa);
    terzo->ferma();
    QTRY_VERIFY_WITH_TIMEOUT(s.giocatori().isEmpty(), Attesa);
    QCOMPARE(s.risolutoriAttivi(), 0);
}

void ProvaAvahi::vicinoOstile()
{
    Scoperta s;
    s.cerca(true);
    s.avvia();
    const QString nome = QStringLiteral("\x1b[31mRosso\u202Etxt.exe\t<b>x</b>");
    auto cattivo =
        pubblica({"-s", nome, "_zelto4._tcp", "4400", "lingua=" + QString(240, u'<'), "versione=99999999999"});
    QTRY_VERIFY_WITH_TIMEOUT(!s.giocatori().isEmpty(), Attesa);
    QCOMPARE(s.giocatori().size(), 1);
    const Giocatore g = s.giocatori().first();
    QCOMPARE(g.nomignolo, QStringLiteral("[31mRosso txt.exe <b>x</b>")); // plain text, no controls
    QCOMPARE(g.lingua, QString(Ricerca::MassimaLunghezzaLingua, u'<'));
    QCOMPARE(g.versione, 0);
    QCOMPARE(g.porta, quint16(4400));
}

void ProvaAvahi::stessoNomignolo()
{
    Scoperta a;
    Scoperta b;
    a.cerca(true);
    b.cerca(true);
    a.avvia();
    b.avvia();
    a.annuncia(QStringLiteral("Gemelli"), 5001, QStringLiteral("it"));
    QTRY_COMPARE_WITH_TIMEOUT(a.nomeAnnunciato(), QStringLiteral("Gemelli"), Attesa);
    b.annuncia(QStringLiteral("Gemelli"), 5002, QStringLiteral("en"));
    QTRY_COMPARE_WITH_TIMEOUT(b.nomeAnnunciato(), QStringLiteral("Gemelli #2"), Attesa);
    Voce v;
    QTRY_VERIFY_WITH_TIMEOUT(visto(QStringLiteral("Gemelli #2"), &v), Attesa);
    QCOMPARE(v.porta, 5002);
    QTRY_VERIFY_WITH_TIMEOUT(visto(QStringLiteral("Gemelli"), &v), Attesa);
    QCOMPARE(v.porta, 5001);
    // Each lists the other, never itself.
    Giocatore g;
    QTRY_VERIFY_WITH_TIMEOUT(elenca(a, QStringLiteral("Gemelli #2"), &g), Attesa);
    QCOMPARE(g.porta, quint16(5002));
    QTRY_VERIFY_WITH_TIMEOUT(elenca(b, QStringLiteral("Gemelli"), &g), Attesa);
    QCOMPARE(g.porta, quint16(5001));
    QCOMPARE(a.giocatori().size(), 1);
    QCOMPARE(b.giocatori().size(), 1);
}

void ProvaAvahi::demoneRiavviato()
{
    Scoperta a;
    Scoperta b;
    QSignalSpy statoA(&a, &Scoperta::collegataCambiata);
    a.annuncia(QStringLiteral("Resta"), 911, QStringLiteral("it"));
    b.cerca(true);
    a.avvia();
    b.avvia();
    QTRY_VERIFY_WITH_TIMEOUT(elenca(b, QStringLiteral("Resta")), Attesa);

    comando("avahi-ferma");
    QTRY_VERIFY_WITH_TIMEOUT(!a.collegata() && !b.collegata(), Attesa);
    QTRY_VERIFY_WITH_TIMEOUT(b.giocatori().isEmpty() && a.nomeAnnunciato().isEmpty(), Attesa);
    QCOMPARE(righeLog, 2); // one line each
    // What is asked for while the daemon is away is what comes back with it.
    a.annuncia(QStringLiteral("Ritorno"), 912, QStringLiteral("en"));

    comando("avahi-avvia");
    QTRY_COMPARE_WITH_TIMEOUT(a.nomeAnnunciato(), QStringLiteral("Ritorno"), Attesa);
    Voce v;
    QTRY_VERIFY_WITH_TIMEOUT(visto(QStringLiteral("Ritorno"), &v), Attesa);
    QCOMPARE(v.porta, 912);
    QTRY_VERIFY_WITH_TIMEOUT(elenca(b, QStringLiteral("Ritorno")) && b.collegata(), Attesa);
    QVERIFY(!elenca(b, QStringLiteral("Resta")));
    QTRY_VERIFY(!statoA.isEmpty() && statoA.last().at(0).toBool());
    QCOMPARE(righeLog, 2);
}

void ProvaAvahi::demoneAssenteAllAvvio()
{
    comando("avahi-ferma");
    {
        Scoperta s;
        s.annuncia(QStringLiteral("Tardi"), 911, QStringLiteral("it"));
        s.cerca(true);
        s.avvia();
        QCOMPARE(righeLog, 1);
        QVERIFY(!s.collegata());
        QVERIFY(s.giocatori().isEmpty());
        QCOMPARE(s.nomeAnnunciato(), QString());
        s.ritira();
        s.cerca(false);
        s.cerca(true);
    } // and goes without the daemon ever coming
    Scoperta s;
    s.annuncia(QStringLiteral("Tardi"), 911, QStringLiteral("it"));
    s.cerca(true);
    s.avvia();
    QCOMPARE(righeLog, 2);
    auto altro = pubblica({"-f", "-s", "Prima", "_zelto4._tcp", "4500"}); // waits for the daemon too
    comando("avahi-avvia");
    QTRY_COMPARE_WITH_TIMEOUT(s.nomeAnnunciato(), QStringLiteral("Tardi"), Attesa);
    QTRY_VERIFY_WITH_TIMEOUT(visto(QStringLiteral("Tardi")), Attesa);
    QTRY_VERIFY_WITH_TIMEOUT(elenca(s, QStringLiteral("Prima")), Attesa);
    QCOMPARE(righeLog, 2);
}

void ProvaAvahi::busRiavviato()
{
    Scoperta s;
    s.annuncia(QStringLiteral("Bus"), 911, QStringLiteral("it"));
    s.avvia();
    QTRY_COMPARE_WITH_TIMEOUT(s.nomeAnnunciato(), QStringLiteral("Bus"), Attesa);
    comando("bus-ferma"); // Avahi first, then the bus
    QTRY_VERIFY_WITH_TIMEOUT(!s.collegata(), Attesa);
    QCOMPARE(s.nomeAnnunciato(), QString());
    comando("bus-avvia");
    comando("avahi-avvia");
    // Without a bus nothing calls back: Scoperta tries again by itself, less and less often.
    QTRY_COMPARE_WITH_TIMEOUT(s.nomeAnnunciato(), QStringLiteral("Bus"), AttesaLunga);
    QTRY_VERIFY_WITH_TIMEOUT(visto(QStringLiteral("Bus")), Attesa);
    QCOMPARE(righeLog, 1);
}

void ProvaAvahi::inondazione()
{
    constexpr int Servizi = 1200;
    Scoperta s;
    s.cerca(true);
    s.avvia();
    QTRY_VERIFY_WITH_TIMEOUT(s.collegata(), Attesa);
    // A player there before the crowd.
    auto primo = pubblica({"-s", "Primo", "_zelto4._tcp", "4599"});
    QTRY_VERIFY_WITH_TIMEOUT(elenca(s, QStringLiteral("Primo")), Attesa);
    const qint64 memoriaPrima = memoriaResidenteKiB();

    // A 0-ms timer ticks on every pass of the event loop: the longest gap is the longest freeze.
    QElapsedTimer orologio;
    qint64 ultimo = 0;
    qint64 buco = 0;
    int massimoGiocatori = 0, massimoSeguiti = 0, massimoRisolutori = 0;
    QTimer battito;
    battito.setInterval(0);
    connect(&battito, &QTimer::timeout, this, [&] {
        const qint64 ora = orologio.elapsed();
        buco = std::max(buco, ora - ultimo);
        ultimo = ora;
        massimoGiocatori = std::max(massimoGiocatori, int(s.giocatori().size()));
        massimoSeguiti = std::max(massimoSeguiti, s.serviziSeguiti());
        massimoRisolutori = std::max(massimoRisolutori, s.risolutoriAttivi());
    });
    orologio.start();
    battito.start();

    // First a table's worth of services that never resolve, so that the resolvers are busy with
    // them when the crowd comes and pushes them out.
    Processo muti(QStringLiteral("python3"),
                  {QStringLiteral(ZELTO4_VICINO), QString::number(Ricerca::MassimoGiocatori), QStringLiteral("Muto "),
                   QStringLiteral("muti")});
    QTRY_VERIFY_WITH_TIMEOUT(muti.uscita.contains("pronto") && s.risolutoriAttivi() == Ricerca::MassimoRisolutori,
                             Attesa);
    // Then a neighbour announces a crowd within a second, straight on the wire.
    Processo vicino(QStringLiteral("python3"),
                    {QStringLiteral(ZELTO4_VICINO), QString::number(Servizi), QStringLiteral("Folla ")});
    const auto stato = [&] {
        return QStringLiteral("%1 followed, %2 made room, %3 listed, %4 resolving; neighbour said: %5")
            .arg(s.serviziSeguiti())
            .arg(s.serviziSfrattati())
            .arg(s.giocatori().size())
            .arg(s.risolutoriAttivi())
            .arg(QString::fromUtf8(vicino.uscita));
    };
    QTRY_VERIFY2_WITH_TIMEOUT(vicino.uscita.contains("pronto") && s.serviziSfrattati() > Ricerca::MassimoGiocatori,
                              qPrintable(stato()), AttesaLunga);

    // A real player coming into the crowd is found while the crowd stays.
    auto vero = pubblica({"-s", "Vero", "_zelto4._tcp", "4600"});
    QTRY_VERIFY2_WITH_TIMEOUT(elenca(s, QStringLiteral("Vero")), qPrintable(stato()), Attesa);
    // The newest of the crowd fill the rest; the resolvers let go with the silent ones are freed.
    // Datagrams on a loaded loopback can be dropped, so not every one of the crowd need arrive.
    QTRY_VERIFY2_WITH_TIMEOUT(s.giocatori().size() == Ricerca::MassimoGiocatori && s.risolutoriAttivi() == 0,
                              qPrintable(stato()), AttesaLunga);
    const qint64 memoriaPiena = memoriaResidenteKiB();
    for (const Giocatore &g : s.giocatori())
        QVERIFY2(g.nomignolo == u"Vero" || g.nomignolo.startsWith(u"Folla "), qPrintable(g.nomignolo));
    QCOMPARE(s.serviziSeguiti(), Ricerca::MassimoGiocatori);
    const qint64 bucoArrivo = buco;
    const int visti = s.serviziSeguiti() + s.serviziSfrattati();
    buco = 0;

    // Once the crowd and the player have gone, browsing again finds the one pushed out first.
    vero->ferma();
    QTRY_VERIFY_WITH_TIMEOUT(!elenca(s, QStringLiteral("Vero")), Attesa);
    vicino.p->closeWriteChannel(); // goodbyes for all
    muti.p->closeWriteChannel();
    QTRY_VERIFY2_WITH_TIMEOUT(vicino.finito() && muti.finito() && s.serviziSeguiti() == 1
                                  && elenca(s, QStringLiteral("Primo")) && s.risolutoriAttivi() == 0,
                              qPrintable(stato()), AttesaLunga);
    battito.stop();
    const qint64 durata = orologio.elapsed();
    QVERIFY(vicino.uscita.contains("addio"));
    primo->ferma();
    // The daemon's cache drops the rest before the next case looks.
    QTRY_VERIFY_WITH_TIMEOUT(sfoglia(false).isEmpty(), AttesaLunga);

    QCOMPARE(massimoGiocatori, Ricerca::MassimoGiocatori);
    QCOMPARE(massimoSeguiti, Ricerca::MassimoGiocatori);
    QVERIFY(massimoRisolutori <= Ricerca::MassimoRisolutori);
    qInfo("flood of %d services (%d told in all, the silent ones and the players with them): longest gap "
          "between event-loop passes %lld ms while they came, %lld ms while they went (%lld ms in all); "
          "resident memory %lld KiB before, %lld KiB with the list full (%+lld KiB)",
          Servizi, visti, bucoArrivo, buco, durata, memoriaPrima, memoriaPiena, memoriaPiena - memoriaPrima);
}

QTEST_GUILESS_MAIN(ProvaAvahi)
#include "avahi_reale.moc"
