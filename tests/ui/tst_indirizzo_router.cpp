// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The own-address window's part on the home router: the state in words in both languages, the
// address to call from the internet, the copy button, and following the router while open.
#include "core/StatoCondiviso.h"
#include "router/Router.h"
#include "ui/frmIndirizzo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using Esito = StatoRouter::Esito;
// Registering the enum as a metatype lets it be a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(StatoRouter::Esito)

class TestIndirizzoRouter : public QObject {
    Q_OBJECT
private slots:
    void statiInParole_data();
    void statiInParole();
    void copiaESegueIlRouter();
};

namespace {
// via, motivo and occupataDa are fixed so every expected sentence can quote them. Only the result
// and the external address vary between rows.
StatoRouter stato(Esito e, const QString &esterno = QString())
{
    StatoRouter r;
    r.esito = e;
    r.via = QStringLiteral("NAT-PMP");
    r.indirizzoEsterno = esterno;
    r.motivo = QStringLiteral("606 Action not authorized");
    r.occupataDa = QStringLiteral("192.168.77.3");
    return r;
}

// Each helper finds a child of the window by object name, so the tests depend on those names
// staying as they are.
QString testoRouter(QWidget *f) { return f->findChild<QLabel *>(QStringLiteral("lblRouter"))->text(); }
QLineEdit *esterno(QWidget *f) { return f->findChild<QLineEdit *>(QStringLiteral("lblEsterno")); }
} // namespace

void TestIndirizzoRouter::statiInParole_data()
{
    QTest::addColumn<int>("lingua");
    // impostato is copied into the Router setting. The rows with it off expect instructions for
    // turning it on.
    QTest::addColumn<bool>("impostato");
    QTest::addColumn<Esito>("esito");
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("it, setting off") << 0 << false << Esito::Spento << ""
                                     << "Per le chiamate da Internet: Impostazioni, Configurazione, apri la porta 911 "
                                        "sul router.";
    QTest::newRow("en, setting off") << 1 << false << Esito::Spento << ""
                                     << "For calls from the internet: Settings, Configure, open port 911 on the "
                                        "router.";
    QTest::newRow("en, not listening") << 1 << true << Esito::Spento << ""
                                       << "Port 911 on the router opens while you wait for calls.";
    QTest::newRow("it, asking") << 0 << true << Esito::InCorso << ""
                                << "Chiedo al router di aprire la porta 911...";
    QTest::newRow("it, mapped") << 0 << true << Esito::Mappato << "11.0.77.1"
                                << "Il router (NAT-PMP) apre la porta 911 per te finché attendi chiamate.";
    QTest::newRow("en, mapped") << 1 << true << Esito::Mappato << "11.0.77.1"
                                << "The router (NAT-PMP) opens port 911 for you while you wait for calls.";
    QTest::newRow("en, refused") << 1 << true << Esito::Rifiutato << ""
                                 << "The router does not open port 911: 606 Action not authorized.";
    // An external address is given here but must stay hidden, because only Mappato shows it.
    QTest::newRow("it, taken") << 0 << true << Esito::PortaOccupata << "11.0.77.1"
                               << "Sul router la porta 911 porta già a un altro computer (192.168.77.3).";
    QTest::newRow("en, nobody") << 1 << true << Esito::NessunRouter << ""
                                << "No router answered: calls from the internet arrive only if port 911 is opened "
                                   "by hand.";
    // The shared-address text puts the address in parentheses when one is known. The next row
    // shows the wording with none.
    QTest::newRow("it, shared") << 0 << true << Esito::IndirizzoCondiviso << "100.64.0.9"
                                << "Il router è dietro un altro router o un indirizzo condiviso (100.64.0.9): da "
                                   "Internet non ti chiamano. Usa IPv6, o chiama tu l'altro giocatore.";
    QTest::newRow("en, shared, no address") << 1 << true << Esito::IndirizzoCondiviso << ""
                                            << "The router is behind another router or a shared address: calls "
                                               "from the internet cannot arrive. Use IPv6, or call the other "
                                               "player yourself.";
}

void TestIndirizzoRouter::statiInParole()
{
    QFETCH(int, lingua);
    QFETCH(bool, impostato);
    QFETCH(Esito, esito);
    QFETCH(QString, indirizzo);
    QFETCH(QString, atteso);
    StatoCondiviso s;
    s.Linguaggio = qint16(lingua);
    s.Router = impostato;
    frmIndirizzo f(s, QStringLiteral("192.168.77.2"), nullptr);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    // The state is set before show. Qt reports a child as visible only once its window is shown,
    // so the visibility checks need show to come after.
    f.mostraRouter(stato(esito, indirizzo));
    f.show();
    QCOMPARE(testoRouter(&f), atteso);
    // The address to call shows only while the router forwards the port.
    const bool mappato = esito == Esito::Mappato;
    QCOMPARE(esterno(&f)->isVisible(), mappato);
    QCOMPARE(f.findChild<QLabel *>(QStringLiteral("lblDaInternet"))->isVisible(), mappato);
    if (mappato)
        QCOMPARE(esterno(&f)->text(), indirizzo);
    // The external field's accessible name is set in the chosen language even while the field is
    // hidden.
    QCOMPARE(esterno(&f)->accessibleName(),
             lingua ? QStringLiteral("Address to call from the internet")
                    : QStringLiteral("Indirizzo da chiamare da Internet"));
    // The local address above stays as it always was.
    QCOMPARE(f.findChild<QLineEdit *>(QStringLiteral("lblNum"))->text(), QStringLiteral("192.168.77.2"));
}

void TestIndirizzoRouter::copiaESegueIlRouter()
{
    // Linguaggio keeps its default here, and the expected texts below are Italian.
    StatoCondiviso s;
    s.Router = true;
    // The router is built from a path that does not exist. The test drives the window only by
    // emitting statoCambiato itself.
    Router router(QStringLiteral("/nonexistent/router.so"));
    // Passing the router as the fourth argument makes the window follow its statoCambiato signal
    // while open.
    frmIndirizzo f(s, QStringLiteral("192.168.77.2"), nullptr, &router);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    auto *copia = f.findChild<QPushButton *>(QStringLiteral("cmdCopia"));
    // The copy button must be reachable with Tab. The ampersand marks C as its mnemonic.
    QVERIFY(copia->focusPolicy() & Qt::TabFocus);
    QCOMPARE(copia->text(), QStringLiteral("&Copia"));
    QCOMPARE(testoRouter(&f), QStringLiteral("La porta 911 sul router si apre mentre attendi chiamate."));

    // Nothing forwarded: the local address is the one to call.
    QGuiApplication::clipboard()->clear();
    // Before any state arrives, copying puts the local address on the clipboard.
    copia->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("192.168.77.2"));

    // A mapped state fills and shows the external field, and the copy button then copies that
    // address instead.
    emit router.statoCambiato(stato(Esito::Mappato, QStringLiteral("11.0.77.1")));
    QCOMPARE(esterno(&f)->text(), QStringLiteral("11.0.77.1"));
    QVERIFY(testoRouter(&f).contains(QStringLiteral("NAT-PMP")));
    copia->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("11.0.77.1"));

    // Going back to Spento hides the external field, and copying returns to the local address.
    emit router.statoCambiato(stato(Esito::Spento));
    QVERIFY(!esterno(&f)->isVisible());
    copia->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("192.168.77.2"));
}

QTEST_MAIN(TestIndirizzoRouter)
#include "tst_indirizzo_router.moc"
