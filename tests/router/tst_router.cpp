// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The router's port without a router: which outside addresses calls cannot reach, and a module
// that cannot be opened.
#include "router/Router.h"

#include <QSignalSpy>
#include <QTest>

class TestRouter : public QObject {
    Q_OBJECT
private slots:
    void indirizziNonPubblici_data();
    void indirizziNonPubblici();
    void senzaModulo();
};

void TestRouter::indirizziNonPubblici_data()
{
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<bool>("nonPubblico");
    const std::pair<const char *, bool> casi[] = {
        {"10.0.0.1", true},        {"10.255.255.255", true}, {"9.255.255.255", false},
        {"11.0.0.0", false},       {"172.16.0.1", true},     {"172.31.255.255", true},
        {"172.15.255.255", false}, {"172.32.0.0", false},    {"192.168.1.1", true},
        {"192.169.0.1", false},    {"100.64.0.1", true},     {"100.127.255.255", true},
        {"100.63.255.255", false}, {"100.128.0.0", false},   {"127.0.0.1", true},
        {"169.254.3.4", true},     {"0.0.0.0", true},        {"", true},
        {"not an address", true},  {"2001:db8::1", true},    {"11.0.77.1", false},
        {"203.0.114.9", false},
    };
    // A row cannot be named by an empty string, so the empty case gets the label "(empty)" while
    // its data stays "".
    for (const auto &[indirizzo, nonPubblico] : casi)
        QTest::addRow("%s", *indirizzo ? indirizzo : "(empty)") << QString::fromLatin1(indirizzo) << nonPubblico;
}

void TestRouter::indirizziNonPubblici()
{
    QFETCH(QString, indirizzo);
    QFETCH(bool, nonPubblico);
    QCOMPARE(StatoRouter::indirizzoNonPubblico(indirizzo), nonPubblico);
}

void TestRouter::senzaModulo()
{
    // This path does not exist, so the module is not loaded; the calls below must then all pass
    // without effect.
    Router r(QStringLiteral("/nonexistent/libzelto4_router.so"));
    QSignalSpy stati(&r, &Router::statoCambiato);
    r.avvia();
    r.inoltra(true, 911);
    r.rinnova();
    r.inoltra(false, 911);
    // Checked only after start, forward on, renew and forward off have all run, so none of them
    // may load the module, leave the router busy or move it off Spento.
    QVERIFY(!r.moduloCaricato());
    QVERIFY(!r.occupato());
    QCOMPARE(r.stato().esito, StatoRouter::Esito::Spento);
}

QTEST_MAIN(TestRouter)
#include "tst_router.moc"
