// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The parts of the discovery room that need no daemon: Avahi's poll interface on Qt's event loop,
// the cleaning of network text, and an object that is never started.
#include "scoperta/Scoperta.h"
#include "scoperta/avahi/CicloAvahi.h"
#include "scoperta/avahi/Ricerca.h"

#include <QTest>
#include <avahi-common/timeval.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// A pipe whose readiness the test controls: fd[0] turns readable after scrivi writes one byte into
// fd[1], while fd[1] is writable from the start; the destructor closes both ends.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { QVERIFY(::pipe(fd) == 0); }
    ~Pipe()
    {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    void scrivi() { QCOMPARE(::write(fd[1], "x", 1), ssize_t(1)); }
};

// What a callback saw, and what it does to its own watch or timeout.
struct Registro {
    // The poll table a callback uses to query, update or free its own watch or timeout, since the
    // callback only receives this record through its void pointer.
    const AvahiPoll *api = nullptr;
    int chiamate = 0;
    // eventi holds the events handed to the callback, and riferiti what watch_get_events reports
    // for the same watch during that call, so the two can be checked against each other.
    AvahiWatchEvent eventi = AvahiWatchEvent(0);
    AvahiWatchEvent riferiti = AvahiWatchEvent(0);
    int liberaAllaChiamata = 1; // frees itself at this call (0: never)
};

// Returns the current wall-clock time shifted by ms milliseconds, for use as an absolute Avahi
// deadline; avahi_timeval_add takes microseconds, hence the factor 1000, and a negative ms gives a
// past time, so fra(-1000) is one second ago and fra(0) is now.
timeval fra(int ms)
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    if (ms >= 0)
        avahi_timeval_add(&tv, AvahiUsec(ms) * 1000);
    else
        avahi_timeval_add(&tv, -AvahiUsec(-ms) * 1000);
    return tv;
}

} // namespace

class ProvaScoperta : public QObject {
    Q_OBJECT
private slots:
    void guardiaLiberataNellaSuaChiamata();
    void guardiaInScrittura();
    void scadenzaRiarmataELiberataNellaSuaChiamata();
    void scadenzaSpenta();
    void unaGuardiaLiberataDaUnaScadenza();
    void testoSicuro_data();
    void testoSicuro();
    void senzaAvvio();
};

// A read watch that frees itself from inside its own callback must be called once, with the events
// it asked for, and must leave no live object in the loop.
void ProvaScoperta::guardiaLiberataNellaSuaChiamata()
{
    CicloAvahi ciclo;
    Pipe p;
    Registro r{ciclo.poll()};
    AvahiWatch *w = ciclo.poll()->watch_new(
        ciclo.poll(), p.fd[0], AVAHI_WATCH_IN,
        [](AvahiWatch *guardia, int, AvahiWatchEvent e, void *d) {
            auto *reg = static_cast<Registro *>(d);
            ++reg->chiamate;
            reg->eventi = e;
            reg->riferiti = reg->api->watch_get_events(guardia);
            reg->api->watch_free(guardia);
        },
        &r);
    QVERIFY(w);
    QCOMPARE(ciclo.vivi(), 1);
    p.scrivi();
    // QTRY_COMPARE spins the event loop until the byte written above wakes the watch.
    QTRY_COMPARE(r.chiamate, 1);
    QCOMPARE(r.eventi, AVAHI_WATCH_IN);
    QCOMPARE(r.riferiti, AVAHI_WATCH_IN);
    QCOMPARE(ciclo.vivi(), 0);
    // The byte is still unread: a watch left behind would fire again and again.
    p.scrivi();
    QCoreApplication::processEvents();
    // Deferred deletions are flushed too, so anything queued for deletion while the watch freed
    // itself is gone before the call count is checked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(r.chiamate, 1);
}

// A watch on the write end: asking for AVAHI_WATCH_IN it never fires, and once switched to
// AVAHI_WATCH_OUT it fires at once because a pipe's write end is writable.
void ProvaScoperta::guardiaInScrittura()
{
    CicloAvahi ciclo;
    Pipe p;
    Registro r{ciclo.poll()};
    AvahiWatch *w = ciclo.poll()->watch_new(
        ciclo.poll(), p.fd[1], AVAHI_WATCH_IN,
        [](AvahiWatch *guardia, int, AvahiWatchEvent e, void *d) {
            auto *reg = static_cast<Registro *>(d);
            ++reg->chiamate;
            reg->eventi = e;
            reg->api->watch_update(guardia, AvahiWatchEvent(0)); // enough: nothing more is wanted
        },
        &r);
    QCoreApplication::processEvents();
    QCOMPARE(r.chiamate, 0); // a write end is never readable
    ciclo.poll()->watch_update(w, AVAHI_WATCH_OUT);
    QTRY_COMPARE(r.chiamate, 1);
    QCOMPARE(r.eventi, AVAHI_WATCH_OUT);
    // The pipe stays writable, so any call after the callback cleared its event mask would show up
    // here.
    QCoreApplication::processEvents();
    QCOMPARE(r.chiamate, 1);
    // Freed from outside any callback this time, which must also bring the live count back to
    // zero.
    ciclo.poll()->watch_free(w);
    QCOMPARE(ciclo.vivi(), 0);
}

// A deadline one second in the past fires straight away; the first call rearms it for now and the
// second, matching liberaAllaChiamata = 2, frees it.
void ProvaScoperta::scadenzaRiarmataELiberataNellaSuaChiamata()
{
    CicloAvahi ciclo;
    Registro r{ciclo.poll()};
    r.liberaAllaChiamata = 2;
    const timeval passato = fra(-1000);
    ciclo.poll()->timeout_new(
        ciclo.poll(), &passato,
        [](AvahiTimeout *t, void *d) {
            auto *reg = static_cast<Registro *>(d);
            if (++reg->chiamate == reg->liberaAllaChiamata) {
                reg->api->timeout_free(t);
            } else {
                const timeval subito = fra(0);
                reg->api->timeout_update(t, &subito);
            }
        },
        &r);
    QTRY_COMPARE(r.chiamate, 2);
    QCOMPARE(ciclo.vivi(), 0);
    // One more pass of the loop shows that the freed timeout is not called a third time.
    QCoreApplication::processEvents();
    QCOMPARE(r.chiamate, 2);
}

// A timeout created with a null time and one disarmed by timeout_update with null must both stay
// silent, while a third armed for now proves that the loop did run.
void ProvaScoperta::scadenzaSpenta()
{
    CicloAvahi ciclo;
    Registro r{ciclo.poll()};
    const auto conta = [](AvahiTimeout *, void *d) { ++static_cast<Registro *>(d)->chiamate; };
    AvahiTimeout *mai = ciclo.poll()->timeout_new(ciclo.poll(), nullptr, conta, &r);
    const timeval subito = fra(0);
    AvahiTimeout *spenta = ciclo.poll()->timeout_new(ciclo.poll(), &subito, conta, &r);
    ciclo.poll()->timeout_update(spenta, nullptr);
    AvahiTimeout *testimone = ciclo.poll()->timeout_new(ciclo.poll(), &subito, conta, &r);
    QTRY_COMPARE(r.chiamate, 1); // the witness only
    QCoreApplication::processEvents();
    QCOMPARE(r.chiamate, 1);
    // All three are freed by hand, including the two that never fired, since none of them freed
    // itself.
    for (AvahiTimeout *t : {mai, spenta, testimone})
        ciclo.poll()->timeout_free(t);
    QCOMPARE(ciclo.vivi(), 0);
}

// The watch's pipe is made readable and the timeout is due at the same moment, so which callback
// the loop runs first is not fixed.
void ProvaScoperta::unaGuardiaLiberataDaUnaScadenza()
{
    // The D-Bus glue frees watches from inside timeout callbacks, and the other way round.
    CicloAvahi ciclo;
    Pipe p;
    struct Coppia {
        const AvahiPoll *api;
        AvahiWatch *guardia;
        int guardiaChiamata = 0;
    } c{ciclo.poll(), nullptr};
    c.guardia = ciclo.poll()->watch_new(
        ciclo.poll(), p.fd[0], AVAHI_WATCH_IN,
        [](AvahiWatch *, int, AvahiWatchEvent, void *d) { ++static_cast<Coppia *>(d)->guardiaChiamata; }, &c);
    const timeval subito = fra(0);
    ciclo.poll()->timeout_new(
        ciclo.poll(), &subito,
        [](AvahiTimeout *t, void *d) {
            auto *coppia = static_cast<Coppia *>(d);
            coppia->api->watch_free(coppia->guardia);
            coppia->api->timeout_free(t);
        },
        &c);
    p.scrivi();
    QTRY_COMPARE(ciclo.vivi(), 0);
    QCoreApplication::processEvents();
    // At most one watch call: it may run before the timeout frees it, but never after.
    QVERIFY(c.guardiaChiamata <= 1);
}

// Each row pairs raw network bytes with the cleaned text: control characters, NUL, format and
// direction marks and line separators each become a space, as "a\x01b" gives "a b"; runs of spaces
// collapse and ends are trimmed, so CRLF yields one space; markup stays literal, invalid UTF-8
// becomes U+FFFD, and long input is cut to 63 characters.
void ProvaScoperta::testoSicuro_data()
{
    QTest::addColumn<QByteArray>("rete");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("semplice") << QByteArray("Casa") << QStringLiteral("Casa");
    QTest::newRow("controlli") << QByteArray("a\x01"
                                             "b\x7f"
                                             "c\x1b[1m")
                               << QStringLiteral("a b c [1m");
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << QStringLiteral("a b");
    QTest::newRow("formato e direzione") << QStringLiteral("ab\u202Ecd\u200Be").toUtf8() << QStringLiteral("ab cd e");
    QTest::newRow("separatori di riga") << QStringLiteral("a\u2028b\u2029c\r\nd").toUtf8() << QStringLiteral("a b c d");
    QTest::newRow("spazi") << QByteArray("  a \t  b  ") << QStringLiteral("a b");
    QTest::newRow("markup resta testo") << QByteArray("<b>x</b>&amp;") << QStringLiteral("<b>x</b>&amp;");
    QTest::newRow("utf-8 guasto") << QByteArray("a\xff"
                                                "b")
                                  << QStringLiteral("a\uFFFDb");
    QTest::newRow("lungo") << QByteArray(100, 'x') << QString(63, u'x');
    QTest::newRow("enorme") << QByteArray(1 << 20, 'y') << QString(63, u'y');
    // 62 letters and two emoji: the cut keeps exactly one whole emoji and never half of its
    // surrogate pair.
    QTest::newRow("coppia surrogata al taglio")
        << (QByteArray(62, 'a') + QByteArray("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"))
        << (QString(62, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80"));
    // 62 letters, a space and "b" are cut right after the space, which trimming then drops,
    // leaving 62 letters.
    QTest::newRow("spazio al taglio") << (QByteArray(62, 'a') + " b") << QString(62, u'a');
    QTest::newRow("vuoto") << QByteArray() << QString();
}

void ProvaScoperta::testoSicuro()
{
    QFETCH(QByteArray, rete);
    QFETCH(QString, atteso);
    QCOMPARE(Ricerca::testoSicuro(rete, Ricerca::MassimaLunghezzaTesto), atteso);
}

// Every public call is made on an object that was never started; none may fail, and every query
// reports nothing.
void ProvaScoperta::senzaAvvio()
{
    // Never started: touches no bus, holds nothing, answers everything.
    Scoperta s;
    s.annuncia(QStringLiteral("Casa"), 911, QStringLiteral("it"));
    s.cerca(true);
    QCOMPARE(s.oggettiCiclo(), 0);
    QVERIFY(!s.collegata());
    QCOMPARE(s.nomeAnnunciato(), QString());
    QVERIFY(s.giocatori().isEmpty());
    s.ritira();
    s.cerca(false);
}

QTEST_GUILESS_MAIN(ProvaScoperta)
#include "tst_scoperta.moc"
