// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/StatoCondiviso.h"
#include "game/Cronometro.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

// The round clock on its own: the seconds it counts into the shared state, and the text it
// writes for a shown label with the locale's hour separator.
class TestCronometro : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void separatoreOra_data();
    void separatoreOra();
    void orologio_data();
    void orologio();
    void orologioNascosto();

private:
    // Default locale captured when the test object is built; cleanup puts it back, because
    // orologio and orologioNascosto change the process-wide default.
    const QLocale m_locale;
};

// Runs after each test function, so a locale set by one row or test never carries into the next.
void TestCronometro::cleanup() { QLocale::setDefault(m_locale); }

void TestCronometro::separatoreOra_data()
{
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QChar>("separatore");
    QTest::newRow("24 ore") << "HH:mm:ss" << QChar(u':');
    QTest::newRow("12 ore") << "h:mm AP" << QChar(u':');
    QTest::newRow("AP davanti") << "AP h:mm" << QChar(u':');
    QTest::newRow("punto") << "H.mm" << QChar(u'.');
    // A quoted letter between hours and minutes is not taken as the separator; as with the empty
    // format, the result falls back to ':'.
    QTest::newRow("lettera tra virgolette") << "HH 'h' mm" << QChar(u':');
    QTest::newRow("vuoto") << "" << QChar(u':');
}

void TestCronometro::separatoreOra()
{
    QFETCH(QString, formato);
    QFETCH(QChar, separatore);
    QCOMPARE(Cronometro::separatoreOra(formato), separatore);
}

void TestCronometro::orologio_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("secondi");
    QTest::addColumn<int>("dopo");
    QTest::addColumn<QString>("testo");

    // secondi is the count before one tick and dopo the count after it; 65 seconds reads as
    // 00:01:05.
    QTest::newRow("primo secondo") << "it_IT" << 0 << 1 << "00:00:01";
    QTest::newRow("65 secondi") << "it_IT" << 64 << 65 << "00:01:05";
    QTest::newRow("un'ora") << "en_US" << 3660 << 3661 << "01:01:01";
    // The Finnish locale writes '.' between hours, minutes and seconds.
    QTest::newRow("separatore punto") << "fi_FI" << 64 << 65 << "00.01.05";
    // 32767 is the qint16 maximum, so the tick leaves the count there; 32767 = 9·3600 + 6·60 + 7,
    // which reads as 09:06:07.
    QTest::newRow("fermo al massimo") << "it_IT" << 32767 << 32767 << "09:06:07";
}

void TestCronometro::orologio()
{
    QFETCH(QString, locale);
    QFETCH(int, secondi);
    QFETCH(int, dopo);
    QFETCH(QString, testo);

    QLocale::setDefault(QLocale(locale));
    StatoCondiviso s;
    Cronometro c(s);
    // A visible clock is needed: as orologioNascosto shows, a hidden clock still counts but
    // neither rewrites its text nor signals.
    c.setVisibile(true);
    s.Secondi = qint16(secondi);
    QSignalSpy cambi(&c, &Cronometro::testoCambiato);
    c.tick();
    QCOMPARE(s.Secondi, qint16(dopo));
    QCOMPARE(c.testo(), testo);
    QCOMPARE(cambi.size(), 1);
}

void TestCronometro::orologioNascosto()
{
    QLocale::setDefault(QLocale(QStringLiteral("it_IT")));
    StatoCondiviso s;
    Cronometro c(s);
    QSignalSpy cambi(&c, &Cronometro::testoCambiato);
    for (int k = 0; k < 3; ++k)
        c.tick();
    QCOMPARE(s.Secondi, qint16(3));
    // The starting text uses '.' even under it_IT, whose written text uses ':' once the clock is
    // shown.
    QCOMPARE(c.testo(), QStringLiteral("00.00.00"));
    QCOMPARE(cambi.size(), 0);
    c.setVisibile(true);
    c.tick();
    // The text covers all four seconds, including the three counted while the clock was hidden.
    QCOMPARE(c.testo(), QStringLiteral("00:00:04"));
}

QTEST_GUILESS_MAIN(TestCronometro)
#include "tst_cronometro.moc"
