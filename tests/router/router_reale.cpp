// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Router against a real router daemon (miniupnpd) in the private world that mondo_router.sh
// makes: home, router and internet namespaces, nothing of the machine's own network.
#include "MondoRouter.h"

#include "Upnp.h"
#include "router/Router.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

using namespace mondo;
using Esito = StatoRouter::Esito;

int righeLog = 0;
QtMessageHandler gestorePrecedente = nullptr;

void contaRighe(QtMsgType tipo, const QMessageLogContext &contesto, const QString &testo)
{
    if (contesto.category && qstrcmp(contesto.category, "zelto4.router") == 0 && tipo != QtDebugMsg)
        ++righeLog;
    gestorePrecedente(tipo, contesto, testo);
}

const QStringList Mappata{QStringLiteral("911 192.168.77.2:911")};

std::unique_ptr<Router> avviato(quint16 porta = 911)
{
    auto r = std::make_unique<Router>();
    r->avvia();
    r->inoltra(true, porta);
    return r;
}

// Waits until the router's answer is in.
bool risposto(const Router &r) { return !r.occupato() && r.stato().esito != Esito::InCorso; }

} // namespace

class ProvaRouter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void mappaRinnovaRimuove_data();
    void mappaRinnovaRimuove();
    void nientePrimaDiAvvia();
    void nessunRouter();
    void portaGiaDiUnAltro();
    void indirizzoCondiviso();
    void routerMuto();
};

void ProvaRouter::initTestCase()
{
    ZELTO4_RICHIEDI_MONDO();
    gestorePrecedente = qInstallMessageHandler(contaRighe);
}

void ProvaRouter::init() { righeLog = 0; }

void ProvaRouter::mappaRinnovaRimuove_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("via");
    QTest::newRow("IGD:2") << "igd2"
                           << "UPnP IGD";
    QTest::newRow("IGD:1") << "igd1"
                           << "UPnP IGD";
    QTest::newRow("NAT-PMP only") << "natpmp"
                                  << "NAT-PMP";
}

void ProvaRouter::mappaRinnovaRimuove()
{
    QFETCH(QString, tipo);
    QFETCH(QString, via);
    avvia(tipo);
    auto r = avviato();
    QSignalSpy stati(r.get(), &Router::statoCambiato);
    QTRY_VERIFY_WITH_TIMEOUT(risposto(*r), Attesa);
    const StatoRouter s = r->stato();
    QCOMPARE(s.esito, Esito::Mappato);
    QCOMPARE(s.via, via);
    QCOMPARE(s.indirizzoEsterno, Esterno);
    QCOMPARE(s.indirizzoInterno, Casa);
    QCOMPARE(s.portaEsterna, quint16(911));
    QCOMPARE(s.portaInterna, quint16(911));
    QCOMPARE(s.durataS, 3600);
    QCOMPARE(mappature(), Mappata);

    // Half-time: the same mapping, renewed.
    r->rinnova();
    QVERIFY(r->occupato());
    QTRY_VERIFY_WITH_TIMEOUT(!r->occupato(), Attesa);
    QCOMPARE(r->stato(), s);
    QCOMPARE(mappature(), Mappata);

    // A router that restarted has forgotten it: the renewal asks again.
    avvia(tipo);
    QCOMPARE(mappature(), QStringList());
    r->rinnova();
    QTRY_VERIFY_WITH_TIMEOUT(!r->occupato(), Attesa);
    QCOMPARE(r->stato().esito, Esito::Mappato);
    QCOMPARE(mappature(), Mappata);

    // Listening stops, then resumes, on another port.
    r->inoltra(false, 911);
    QCOMPARE(r->stato().esito, Esito::Spento);
    QTRY_VERIFY_WITH_TIMEOUT(!r->occupato(), Attesa);
    QCOMPARE(mappature(), QStringList());
    r->inoltra(true, 4911);
    QTRY_VERIFY_WITH_TIMEOUT(risposto(*r), Attesa);
    QCOMPARE(r->stato().esito, Esito::Mappato);
    QCOMPARE(mappature(), QStringList{QStringLiteral("911 192.168.77.2:4911")});

    // Going away removes it, and leaves no thread behind.
    r.reset();
    QCOMPARE(mappature(), QStringList());
}

void ProvaRouter::nientePrimaDiAvvia()
{
    avvia(QStringLiteral("igd2"));
    Router r;
    r.inoltra(true, 911);
    QCOMPARE(r.stato().esito, Esito::Spento);
    QVERIFY(!r.moduloCaricato());
    QCOMPARE(mappature(), QStringList());
    r.avvia();
    QVERIFY(r.moduloCaricato());
    QTRY_VERIFY_WITH_TIMEOUT(risposto(r), Attesa);
    QCOMPARE(r.stato().esito, Esito::Mappato);
}

void ProvaRouter::nessunRouter()
{
    ferma();
    auto r = avviato();
    QTRY_VERIFY_WITH_TIMEOUT(risposto(*r), Attesa);
    QCOMPARE(r->stato().esito, Esito::NessunRouter);
    QCOMPARE(righeLog, 1);
    r.reset();
    QCOMPARE(righeLog, 1);
}

void ProvaRouter::portaGiaDiUnAltro()
{
    // Another machine of the home holds the port (only a router without secure mode lets us
    // make that mapping from here).
    avvia(QStringLiteral("aperto"));
    IgdUpnp altro;
    QCOMPARE(altro.cerca(2000), IgdUpnp::Ricerca::Trovato);
    QCOMPARE(altro.aggiungi(911, 911, QStringLiteral("192.168.77.3"), 3600), 0);
    QCOMPARE(mappature(), QStringList{QStringLiteral("911 192.168.77.3:911")});

    auto r = avviato();
    QTRY_VERIFY_WITH_TIMEOUT(risposto(*r), Attesa);
    QCOMPARE(r->stato().esito, Esito::PortaOccupata);
    QCOMPARE(r->stato().occupataDa, QStringLiteral("192.168.77.3"));
    QVERIFY(!r->stato().motivo.isEmpty());
    r.reset();
    // Not ours: left as it was.
    QCOMPARE(mappature(), QStringList{QStringLiteral("911 192.168.77.3:911")});
    QCOMPARE(altro.rimuovi(911), 0);
}

void ProvaRouter::indirizzoCondiviso()
{
    avvia(QStringLiteral("condiviso"));
    auto r = avviato();
    QTRY_VERIFY_WITH_TIMEOUT(risposto(*r), Attesa);
    QCOMPARE(r->stato().esito, Esito::IndirizzoCondiviso);
    QCOMPARE(r->stato().via, QStringLiteral("UPnP IGD"));
    QCOMPARE(mappature(), QStringList());
    avvia(QStringLiteral("igd2")); // the public address back for the cases after
}

void ProvaRouter::routerMuto()
{
    avvia(QStringLiteral("muto"));
    auto r = avviato();
    QTRY_VERIFY_WITH_TIMEOUT(risposto(*r), Attesa);
    QVERIFY(r->stato().esito != Esito::Mappato);
    // Going away while it asks: the destructor waits for the call, which gives up.
    r->inoltra(false, 911);
    r->inoltra(true, 911);
    QVERIFY(r->occupato());
    r.reset();
    avvia(QStringLiteral("igd2"));
}

QTEST_MAIN(ProvaRouter)
#include "router_reale.moc"
