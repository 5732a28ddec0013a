// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "PartiPartita.h"
#include "Specchio.h"
#include "core/StatoCondiviso.h"
#include "game/Partita.h"
#include "game/Sessione.h"

#include <QSignalSpy>
#include <QTest>

// One side's game on its own: column offers, the draw it detects, the clocks and the blink.
class TestPartita : public QObject {
    Q_OBJECT
private slots:
    void abilitaColonne_data();
    void abilitaColonne();
    void pareggioRilevato();
    void azzeraPerTavola_data();
    void azzeraPerTavola();
    void mossaPropriaIgnorata();
    void senzaSuoni();
    void orologioNuovaPartita();
    void lampeggioUltima();
    void ultimaRipetutaMentreNascosta();
};

namespace {
// A callee at play, its board filled by honest turns.
struct Lato {
    StatoCondiviso s;
    Sessione sessione;
    Partita p{s, sessione};
    Specchio v{p};

    explicit Lato(bool chiamante = false)
    {
        sessione.iniziaConPeer(chiamante, QStringLiteral("Bea"));
        s.Suoni = true;
        p.azzeraPerTavola(true);
    }

    // Fills the columns to the given heights in turn, the peer's pieces each after one of ours
    // (or first, when the peer opens), in a pattern with no line for either side: up a column
    // the owners alternate, along a row they change every two columns. Of the pattern's two
    // colourings the first that can be played so; false if neither.
    bool impila(const QList<int> &altezze)
    {
        for (int colore = 0; colore < 2; ++colore) {
            QList<int> piano; // our columns as k, the peer's as -1 - k
            if (!pianifica(altezze, colore, piano))
                continue;
            for (int k : piano) {
                if (k >= 0)
                    p.mossaPropria(k);
                else
                    p.riceviMossa(p.tavola().CellaLibera(-1 - k));
            }
            return true;
        }
        return false;
    }

private:
    bool pianifica(const QList<int> &altezze, int colore, QList<int> &piano) const
    {
        QList<int> posati(altezze.size(), 0);
        bool suoTurno = !sessione.apre();
        for (;;) {
            int sua = -1, nostra = -1;
            for (int k = 0; k < altezze.size(); ++k) {
                if (posati[k] >= altezze[k])
                    continue;
                const int riga = Tavola::Righe - 1 - posati[k];
                if ((riga + k / 2) % 2 == colore) {
                    if (sua < 0)
                        sua = k;
                } else if (nostra < 0 || altezze[k] - posati[k] > altezze[nostra] - posati[nostra]) {
                    nostra = k; // the tallest left: each of ours opens the way to one of the peer's
                }
            }
            if (sua < 0 && nostra < 0)
                return true;
            if (suoTurno && sua >= 0) {
                piano << -1 - sua;
                ++posati[sua];
            } else if (nostra >= 0) {
                piano << nostra;
                ++posati[nostra];
            } else {
                return false;
            }
            suoTurno = piano.last() >= 0;
        }
    }
};

QString offerte(const Partita &p)
{
    QString t;
    for (int k = 0; k < Tavola::Colonne; ++k)
        t += p.colonneOfferte()[static_cast<size_t>(k)] ? u'1' : u'0';
    return t;
}
} // namespace

void TestPartita::abilitaColonne_data()
{
    QTest::addColumn<QList<int>>("altezze");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("attese");

    const QList<int> vuota(9, 0), piena(9, 6);
    QTest::newRow("spento su tavola vuota") << vuota << false << "000000000";
    QTest::newRow("spento su tavola piena") << piena << false << "000000000";
    QTest::newRow("acceso su tavola vuota") << vuota << true << "111111111";
    QTest::newRow("acceso, colonne piene sparse") << QList<int>{6, 0, 6, 3, 0, 6, 5, 6, 1} << true << "010110101";
    QTest::newRow("acceso, una sola cima libera") << QList<int>{6, 6, 6, 6, 5, 6, 6, 6, 6} << true << "000010000";
}

void TestPartita::abilitaColonne()
{
    QFETCH(QList<int>, altezze);
    QFETCH(bool, on);
    QFETCH(QString, attese);

    Lato l;
    QVERIFY(l.impila(altezze));
    QSignalSpy pareggi(&l.p, &Partita::inviaPareggio), colonne(&l.p, &Partita::colonneCambiate);
    const int punti = l.p.punti1();
    l.p.AbilitaColonne(on);
    QCOMPARE(offerte(l.p), attese);
    QCOMPARE(pareggi.size(), 0);
    QCOMPARE(l.p.punti1(), punti);
    QCOMPARE(colonne.size(), 1);
}

void TestPartita::pareggioRilevato()
{
    Lato l;
    QList<int> altezze(9, 6);
    altezze[8] = 5;
    QVERIFY(l.impila(altezze));
    QVERIFY(!l.p.roundFinito());
    cronometro(l.p).tick();
    l.s.Secondi = 301;
    l.s.NumRound = 12;
    QVERIFY(cronometro(l.p).attivo());
    QSignalSpy pareggi(&l.p, &Partita::inviaPareggio), suoni(&l.p, &Partita::suona);

    l.p.riceviMossa(8);
    QCOMPARE(pareggi.size(), 1);
    QCOMPARE(pareggi.at(0).at(0).toInt(), 301);
    QCOMPARE(l.s.Mosse, qint16(54));
    QCOMPARE(l.s.Storico, QStringLiteral("N. 12    ------      54       301\r\n"));
    QVERIFY(l.p.vista().pariVisibile);
    QCOMPARE(l.p.punti1(), 1);
    QCOMPARE(l.p.punti2(), 1);
    QVERIFY(l.p.vista().continuaVisibile);
    QVERIFY(!l.p.vista().ultimaAbilitata);
    QVERIFY(!cronometro(l.p).attivo());
    QVERIFY(l.p.colonneOfferte().none());
    // Only the piece sound: the draw itself makes none.
    QCOMPARE(suoni.size(), 1);
    QCOMPARE(suoni.at(0).at(0).toInt(), 101);
}

void TestPartita::azzeraPerTavola_data()
{
    QTest::addColumn<bool>("chiamante");
    QTest::addColumn<bool>("inCorso");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("attese");

    QTest::newRow("acceso, chiamante in gioco") << true << true << true << "111111111";
    QTest::newRow("acceso, chiamato in gioco") << false << true << true << "000000000";
    QTest::newRow("spento, chiamante a gioco finito") << true << false << false << "000000000";
}

void TestPartita::azzeraPerTavola()
{
    QFETCH(bool, chiamante);
    QFETCH(bool, inCorso);
    QFETCH(bool, on);
    QFETCH(QString, attese);

    // A game left at the end of a drawn round, the last piece still blinking.
    Lato l(chiamante);
    QList<int> altezze(9, 6);
    altezze[8] = 5;
    QVERIFY(l.impila(altezze));
    l.p.UltimaMossa();
    l.p.riceviMossa(8);
    l.s.NumRound = 4;
    QVERIFY(lampeggio(l.p).attivo());
    QVERIFY(l.p.vista().pariVisibile);
    QVERIFY(!l.s.Storico.isEmpty());

    if (!inCorso)
        l.sessione.termina();
    l.p.azzeraPerTavola(on);
    QCOMPARE(l.s.Mosse, qint16(0));
    QVERIFY(l.s.Storico.isEmpty());
    QVERIFY(!l.p.vista().continuaVisibile);
    QCOMPARE(l.p.contaContinua(), 0);
    QVERIFY(!l.p.vista().ultimaAbilitata);
    QVERIFY(!l.p.roundFinito());
    QCOMPARE(offerte(l.p), attese);
    for (int c = 0; c < Tavola::Celle; ++c)
        QVERIFY(!l.v.mostrata(c) && !l.p.tavola().occupata(c) && !l.v.cella(c).occupata);
    if (on) {
        QCOMPARE(l.p.punti1(), 0);
        QCOMPARE(l.p.punti2(), 0);
        QCOMPARE(l.s.NumRound, qint16(1));
        QCOMPARE(l.s.Secondi, qint16(0));
    } else {
        QVERIFY(!lampeggio(l.p).attivo());
        QVERIFY(!cronometro(l.p).attivo());
        QVERIFY(!l.p.vista().pariVisibile);
    }
}

void TestPartita::mossaPropriaIgnorata()
{
    Lato l(true);
    QSignalSpy mosse(&l.p, &Partita::inviaMossa);
    l.sessione.termina(); // no game on
    l.p.mossaPropria(0);
    QCOMPARE(l.s.Mosse, qint16(0));

    l.sessione.iniziaConPeer(true, QStringLiteral("Bea"));
    QVERIFY(l.impila({6}));
    const qint16 prima = l.s.Mosse;
    mosse.clear();
    l.p.mossaPropria(0); // full column
    QCOMPARE(l.s.Mosse, prima);
    QCOMPARE(mosse.size(), 0);

    l.p.mossaPropria(1);
    QCOMPARE(mosse.size(), 1);
    QCOMPARE(mosse.at(0).at(0).toInt(), 46);
    QVERIFY(l.v.cella(46).occupata && l.v.cella(46).propria);
    QCOMPARE(l.v.cella(46).rossa, l.sessione.apre()); // the caller plays red
    QVERIFY(l.p.tavola().propria(46));
    QVERIFY(l.p.colonneOfferte().none());
}

void TestPartita::senzaSuoni()
{
    Lato l;
    l.s.Suoni = false;
    QSignalSpy suoni(&l.p, &Partita::suona);
    for (int k = 0; k < 3; ++k) {
        l.p.riceviMossa(45 + k);
        l.p.mossaPropria(k);
    }
    l.p.riceviVittoria(48, {45, 46, 47, 48}, QStringLiteral(" 1"));
    QVERIFY(l.p.roundFinito());
    QCOMPARE(suoni.size(), 0);
}

void TestPartita::orologioNuovaPartita()
{
    Lato l;
    l.p.setOrologioVisibile(true);
    l.p.riceviMossa(45);
    // Each tick of a shown clock reaches the window with the view.
    QStringList annunciati;
    connect(&l.p, &Partita::vistaCambiata, this, [&annunciati](const VistaPartita &v) { annunciati << v.testoTempo; });
    cronometro(l.p).tick();
    QCOMPARE(annunciati.size(), 1);
    QVERIFY(annunciati.last() != QStringLiteral("00.00.00"));
    QCOMPARE(l.p.vista().testoTempo, annunciati.last());
    QVERIFY(cronometro(l.p).attivo());
    l.sessione.termina();
    l.p.azzeraPerTavola(false);
    QVERIFY(!cronometro(l.p).attivo());
    l.sessione.iniziaConPeer(false, QStringLiteral("Bea"));
    l.p.azzeraPerTavola(true);
    QCOMPARE(l.p.vista().testoTempo, QStringLiteral("00.00.00"));
}

void TestPartita::lampeggioUltima()
{
    Lato l;
    l.p.riceviMossa(45);
    l.p.mossaPropria(8);
    l.p.riceviMossa(36);
    QVERIFY(l.p.vista().ultimaAbilitata);
    l.p.UltimaMossa();
    QCOMPARE(l.s.Lampeggia, qint16(36));
    // Four toggles from the start, then the blink stops.
    const QList<bool> attesi{false, true, false, true};
    for (bool mostrata : attesi) {
        QVERIFY(lampeggio(l.p).attivo());
        lampeggio(l.p).tick();
        QCOMPARE(l.v.mostrata(36), mostrata);
        // A hidden piece still fills its cell.
        QCOMPARE(l.p.tavola().CellaLibera(0), qint16(27));
        QVERIFY(l.v.mostrata(45));
    }
    QVERIFY(!lampeggio(l.p).attivo());
}

void TestPartita::ultimaRipetutaMentreNascosta()
{
    Lato l;
    l.p.riceviMossa(50);
    l.p.UltimaMossa();
    lampeggio(l.p).tick();
    lampeggio(l.p).tick();
    lampeggio(l.p).tick();
    QVERIFY(!l.v.mostrata(50));
    l.p.UltimaMossa();
    QVERIFY(l.v.mostrata(50));
    // The count starts again: four more toggles.
    for (int k = 0; k < 4; ++k) {
        QVERIFY(lampeggio(l.p).attivo());
        lampeggio(l.p).tick();
    }
    QVERIFY(!lampeggio(l.p).attivo());
    QVERIFY(l.v.mostrata(50));
}

QTEST_GUILESS_MAIN(TestPartita)
#include "tst_partita.moc"
