// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "PartiPartita.h"

#include "core/StatoCondiviso.h"
#include "game/Avversario.h"
#include "game/Partita.h"
#include "game/Sessione.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {
class Muto : public Avversario {
public:
    using Avversario::Avversario;
    void mossa(int) override {}
    void vittoria(int, const std::array<qint16, 4> &, int) override {}
    void pareggio(int) override {}
    void continua() override {}
};

// A game against a computer that never thinks: the test plays its moves.
struct Banco {
    explicit Banco(bool controComputer, bool apre)
    {
        if (controComputer)
            sessione.iniziaConComputer(0, !apre, QStringLiteral("Computer"), QStringLiteral("Anna"));
        else
            sessione.iniziaConPeer(apre, QStringLiteral("Bea"));
        partita.setAvversario(sessione.avversario());
        partita.setOrologioVisibile(true);
        partita.azzeraPerTavola(true);
    }
    // A move of ours (+1..+9) or of the other side (-1..-9), a second of clock before each but the
    // first. Theirs that makes four down a column is claimed as a win.
    void gioca(const QList<int> &mosse)
    {
        for (int m : mosse) {
            if (stato.Mosse > 0)
                cronometro(partita).tick();
            if (m > 0) {
                partita.mossaPropria(m - 1);
                continue;
            }
            const int cella = partita.tavola().CellaLibera(-m - 1);
            const std::array<int, 4> linea{cella, cella + 9, cella + 18, cella + 27};
            if (partita.tavola().lineaVincente(cella, linea, false))
                partita.riceviVittoria(cella, linea, QStringLiteral("5"));
            else
                partita.riceviMossa(cella);
        }
    }

    StatoCondiviso stato;
    Muto peer;
    Sessione sessione{&peer, [](int, bool, const QString &, const QString &) {
                          return std::unique_ptr<Avversario>(std::make_unique<Muto>());
                      }};
    Partita partita{stato, sessione};
};

QString tempo(int s)
{
    const QChar sep = Cronometro::separatoreOra(QLocale().timeFormat(QLocale::ShortFormat));
    return QStringLiteral("00%1%2%1%3")
        .arg(sep)
        .arg(s / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

// Taking moves back: ours with the reply that followed, or ours alone while the reply is still to
// come; the board, the move count, the clock and the turn as they stood; never in a game over the
// network or after the round was decided.
class TestAnnulla : public QObject {
    Q_OBJECT
private slots:
    void annulla_data();
    void annulla();
    void nonAnnullabile_data();
    void nonAnnullabile();
};

void TestAnnulla::annulla_data()
{
    QTest::addColumn<bool>("apre");
    QTest::addColumn<QList<int>>("mosse");
    QTest::addColumn<QList<int>>("restano"); // the columns left on the board, in order
    QTest::addColumn<int>("secondi");        // the clock after
    // Seconds: one tick before each move; the clock starts with the first move.
    QTest::newRow("ours and its reply") << true << QList<int>{5, -5} << QList<int>{} << 0;
    QTest::newRow("ours while it thinks") << true << QList<int>{5, -4, 3} << QList<int>{5, 4} << 2;
    QTest::newRow("two pairs back, one undo") << true << QList<int>{5, -4, 3, -2} << QList<int>{5, 4} << 2;
    QTest::newRow("it opened") << false << QList<int>{-5, 4, -3} << QList<int>{5} << 1;
    QTest::newRow("it opened, it thinks") << false << QList<int>{-5, 4} << QList<int>{5} << 1;
}

void TestAnnulla::annulla()
{
    QFETCH(bool, apre);
    QFETCH(QList<int>, mosse);
    QFETCH(QList<int>, restano);
    QFETCH(int, secondi);
    Banco b(true, apre);
    b.gioca(mosse);
    const std::vector<int> prima = b.partita.colonneGiocate();
    QVERIFY(b.partita.annullabile());

    QSignalSpy celle(&b.partita, &Partita::cellaCambiata);
    const int tolte = b.partita.annullaMossa();
    QCOMPARE(tolte, mosse.last() > 0 ? 1 : 2);
    std::vector<int> attese;
    for (int c : restano)
        attese.push_back(c - 1);
    QCOMPARE(b.partita.colonneGiocate(), attese);
    QCOMPARE(int(b.stato.Mosse), restano.size());
    // The pieces taken back are off the board and the window hears so.
    for (size_t i = attese.size(); i < prima.size(); ++i) {
        const int colonna = prima[i];
        QVERIFY(!b.partita.tavola().occupata(b.partita.tavola().CellaLibera(colonna)));
    }
    QCOMPARE(celle.count(), tolte);
    for (const auto &argomenti : celle)
        QVERIFY(!argomenti.at(0).value<VistaCella>().occupata);

    QCOMPARE(b.partita.turno(), Partita::Turno::Nostro);
    QCOMPARE(b.partita.colonneOfferte(), b.partita.tavola().colonneLibere());
    QCOMPARE(int(b.stato.Secondi), secondi);
    QCOMPARE(cronometro(b.partita).attivo(), !restano.isEmpty());
    QCOMPARE(b.partita.vista().testoTempo, restano.isEmpty() ? Cronometro::TestoAzzerato : tempo(secondi));
    QCOMPARE(b.partita.vista().ultimaAbilitata, !restano.isEmpty());

    // The game goes on from there: our move lands where the piece taken back was.
    const int colonna = b.partita.tavola().CellaLibera(4);
    b.partita.mossaPropria(4);
    QVERIFY(b.partita.tavola().propria(colonna));
    QCOMPARE(int(b.stato.Mosse), restano.size() + 1);
}

void TestAnnulla::nonAnnullabile_data()
{
    QTest::addColumn<bool>("computer");
    QTest::addColumn<bool>("apre");
    QTest::addColumn<QList<int>>("mosse");
    QTest::addColumn<bool>("finito");
    QTest::newRow("nothing played") << true << true << QList<int>{} << false;
    QTest::newRow("only its first move") << true << false << QList<int>{-5} << false;
    QTest::newRow("we won") << true << true << QList<int>{1, -2, 1, -2, 1, -2, 1} << true;
    QTest::newRow("it won") << true << false << QList<int>{-1, 2, -1, 2, -1, 2, -1} << true;
    QTest::newRow("over the network") << false << true << QList<int>{5, -5} << false;
    QTest::newRow("over the network, its turn") << false << true << QList<int>{5} << false;
}

void TestAnnulla::nonAnnullabile()
{
    QFETCH(bool, computer);
    QFETCH(bool, apre);
    QFETCH(QList<int>, mosse);
    QFETCH(bool, finito);
    Banco b(computer, apre);
    b.gioca(mosse);
    QCOMPARE(b.partita.roundFinito(), finito);
    const std::vector<int> prima = b.partita.colonneGiocate();
    const qint16 secondi = b.stato.Secondi;
    QVERIFY(!b.partita.annullabile());
    QCOMPARE(b.partita.annullaMossa(), 0);
    QCOMPARE(b.partita.colonneGiocate(), prima);
    QCOMPARE(b.stato.Secondi, secondi);
    QCOMPARE(int(b.stato.Mosse), mosse.size());
}

QTEST_GUILESS_MAIN(TestAnnulla)
#include "tst_annulla.moc"
