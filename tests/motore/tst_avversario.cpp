// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/StatoCondiviso.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "motore/AvversarioComputer.h"

#include <QSignalSpy>
#include <QTest>

// The computer as the opponent of a game, without windows: rounds after rounds through the
// opponent interface, both games keeping the same count.
class TestAvversario : public QObject {
    Q_OBJECT
private slots:
    void round_data();
    void round();
    void eliminatoMentrePensa();
};

namespace {
constexpr int Attesa = 60000;

void prepara(StatoCondiviso &s, Sessione &sessione, bool chiamante)
{
    sessione.iniziaConPeer(chiamante, QStringLiteral("Computer"));
    s.Nomignolo = QStringLiteral("Anna");
}
} // namespace

void TestAvversario::round_data()
{
    QTest::addColumn<bool>("iniziaComputer");
    QTest::addColumn<int>("livello");
    QTest::newRow("we start, beginner") << false << 0;
    QTest::newRow("it starts, easy") << true << 1;
}

void TestAvversario::round()
{
    QFETCH(bool, iniziaComputer);
    QFETCH(int, livello);
    StatoCondiviso s;
    Sessione sessione;
    prepara(s, sessione, !iniziaComputer);
    Partita nostra(s, sessione);
    AvversarioComputer computer(livello, iniziaComputer, QStringLiteral("Computer"), QStringLiteral("Anna"));
    nostra.setAvversario(&computer);
    nostra.azzeraPerTavola(true);
    computer.inizia();

    for (int round = 1; round <= 4; ++round) {
        // Always the rightmost free column.
        while (!nostra.roundFinito()) {
            QVERIFY(QTest::qWaitFor([&] { return nostra.roundFinito() || nostra.colonneOfferte().any(); }, Attesa));
            if (nostra.roundFinito())
                break;
            QVERIFY(!computer.pensando());
            int k = Tavola::Colonne - 1;
            while (!nostra.colonneOfferte()[static_cast<size_t>(k)])
                --k;
            nostra.mossaPropria(k);
        }
        // Both games saw the same end of the round.
        QTRY_VERIFY_WITH_TIMEOUT(computer.partita().roundFinito() || computer.partita().vista().numRound > round,
                                 Attesa);
        QCOMPARE(computer.partita().punti1(), nostra.punti1());
        QCOMPARE(computer.partita().punti2(), nostra.punti2());
        QTRY_COMPARE_WITH_TIMEOUT(nostra.contaContinua(), 1, Attesa);
        nostra.premiContinua();
        QCOMPARE(s.NumRound, qint16(round + 1));
        QTRY_COMPARE_WITH_TIMEOUT(computer.partita().vista().numRound, round + 1, Attesa);
    }
    QVERIFY(nostra.punti1() + nostra.punti2() >= 4);
}

void TestAvversario::eliminatoMentrePensa()
{
    StatoCondiviso s;
    Sessione sessione;
    prepara(s, sessione, false);
    Partita nostra(s, sessione);
    auto computer = std::make_unique<AvversarioComputer>(4, true, QStringLiteral("Computer"), QStringLiteral("Anna"));
    nostra.setAvversario(computer.get());
    QSignalSpy mosse(computer.get(), &Avversario::mossaRicevuta);
    nostra.azzeraPerTavola(true);
    computer->inizia();
    QVERIFY(computer->pensando());
    QCoreApplication::processEvents(); // the engine's thread starts on the position
    // Deleting it waits for its thread; no answer comes after.
    computer.reset();
    QCoreApplication::processEvents();
    QCOMPARE(mosse.size(), 0);
    QCOMPARE(s.Mosse, qint16(0));
}

QTEST_MAIN(TestAvversario)
#include "tst_avversario.moc"
