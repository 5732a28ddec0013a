// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Aiuti.h"

#include "game/Tavola.h"
#include "motore/Posizione.h"

#include <QTest>

using motore::Posizione;

// Checks the bitboard position type against independent references. Random games compare its win
// test with the game's board rules and with a brute-force scan of every line of four, on the 9×6
// board. Its winning-cell masks are checked against adding each empty cell in turn, on both 9×6
// and 7×6 boards. Non-losing moves are checked one move ahead, move sequences against fixed cases,
// and keys for collisions and mirror symmetry.
class TestRegole : public QObject {
    Q_OBJECT
private slots:
    void comeCercaQuattro();
    void celleVincenti();
    void nonPerdenti();
    void sequenze_data();
    void sequenze();
    void chiavi();
};

namespace {
// Tavola holds the board with row 0 at the top; the bitboard has row 0 at the bottom.
Tavola tavolaDi(uint64_t pietre)
{
    Tavola t;
    // Bit c*7+r has one spare bit per column; column 2, row 0 is bit 14, which becomes Tavola cell
    // (5-0)*9+2 = 47.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 6; ++r)
            if (pietre & (uint64_t{1} << (c * 7 + r)))
                t.posa((5 - r) * 9 + c, true);
    return t;
}

template<int W, int H> bool quattroAMano(uint64_t pietre)
{
    // Cells off the board read as empty, so a line running past an edge never counts.
    const auto c = [&](int x, int y) {
        return x >= 0 && x < W && y >= 0 && y < H && (pietre & (uint64_t{1} << (x * (H + 1) + y)));
    };
    // Each line is found from one end, so these four directions reach every line once.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            for (const auto &[dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}})
                if (c(x, y) && c(x + dx, y + dy) && c(x + 2 * dx, y + 2 * dy) && c(x + 3 * dx, y + 3 * dy))
                    return true;
    return false;
}

template<int W, int H> void controllaCelleVincenti(std::mt19937 &caso)
{
    for (int partita = 0; partita < 300; ++partita) {
        Posizione<W, H> p;
        while (p.mosse() < W * H && !p.vinta()) {
            for (int lato = 0; lato < 2; ++lato) {
                // Side 0 is the side to move; side 1 is the other, found by XOR-ing its stones out
                // of the filled mask.
                const uint64_t mie = lato ? p.corrente() ^ p.piene() : p.corrente();
                uint64_t attese = 0;
                // A cell counts even if it is not yet playable, as long as it is on the board and
                // empty.
                for (int cella = 0; cella < 64; ++cella) {
                    const uint64_t b = uint64_t{1} << cella;
                    if ((b & Posizione<W, H>::tavola()) && !(b & p.piene()) && quattroAMano<W, H>(mie | b))
                        attese |= b;
                }
                QCOMPARE((Posizione<W, H>::celleVincenti(mie, p.piene())), attese);
            }
            int c;
            // Cannot loop forever: the outer loop only runs while some cell, and so some column,
            // is free.
            do
                c = static_cast<int>(caso() % W);
            while (!p.puoGiocare(c));
            p.gioca(c);
        }
    }
}
} // namespace

// Random games on the game's board: the engine sees a win exactly when the board rules do.
void TestRegole::comeCercaQuattro()
{
    std::mt19937 caso(7);
    int vinte = 0;
    for (int partita = 0; partita < 2000; ++partita) {
        Posizione<9, 6> p;
        for (;;) {
            int c;
            do
                c = static_cast<int>(caso() % 9);
            while (!p.puoGiocare(c));
            p.gioca(c);
            const uint64_t ultime = p.corrente() ^ p.piene(); // the side that just moved
            std::array<qint16, 4> linea{};
            // The rules see only the last mover's stones, so a win can only be theirs.
            const bool regole = tavolaDi(ultime).CercaQuattro(static_cast<qint16>(p.mosse()), linea);
            QCOMPARE(p.vinta(), regole);
            QCOMPARE((Posizione<9, 6>::quattro(ultime)), (quattroAMano<9, 6>(ultime)));
            if (regole) {
                ++vinte;
                break;
            }
            // 54 moves fill the 9×6 board; the game is then a draw.
            if (p.mosse() == 54)
                break;
        }
    }
    // Requiring over half the games to end in a win makes sure the win comparison is actually
    // exercised.
    QVERIFY(vinte > 1000);
}

void TestRegole::celleVincenti()
{
    std::mt19937 caso(11);
    controllaCelleVincenti<9, 6>(caso);
    controllaCelleVincenti<7, 6>(caso);
}

// Every move kept lets the opponent no win at once; every move left out does (or there was a
// forced block and the move is not it).
void TestRegole::nonPerdenti()
{
    std::mt19937 caso(3);
    int vuote = 0;
    for (int i = 0; i < 3000; ++i) {
        // Positions with 4 to 43 empty cells; those where the side to move wins at once are
        // skipped.
        const auto p = casuale<9, 6>(static_cast<int>(caso() % 40) + 4, caso);
        if (p.vinceSubito())
            continue;
        const uint64_t tenute = p.nonPerdenti();
        // Counts positions with no safe move, so the test proves that case is reached.
        vuote += tenute == 0;
        for (int c = 0; c < 9; ++c) {
            if (!p.puoGiocare(c))
                continue;
            auto q = p;
            q.gioca(c);
            QCOMPARE(bool(tenute & Posizione<9, 6>::colonna(c)), !q.vinceSubito());
        }
    }
    QVERIFY(vuote > 0);
}

void TestRegole::sequenze_data()
{
    QTest::addColumn<QList<int>>("mosse");
    QTest::addColumn<bool>("valida");

    QTest::newRow("vuota") << QList<int>{} << true;
    // Six stones fill a column of height 6; a seventh is illegal.
    QTest::newRow("colonna piena") << QList<int>{0, 0, 0, 0, 0, 0} << true;
    QTest::newRow("settima in una colonna") << QList<int>{0, 0, 0, 0, 0, 0, 0} << false;
    QTest::newRow("colonna oltre la tavola") << QList<int>{9} << false;
    QTest::newRow("colonna negativa") << QList<int>{-1} << false;
    // The seventh move completes four in column 0, so an eighth move is refused.
    QTest::newRow("mossa dopo una vittoria") << QList<int>{0, 1, 0, 1, 0, 1, 0, 1} << false;
    QTest::newRow("la mossa che vince") << QList<int>{0, 1, 0, 1, 0, 1, 0} << true;
}

void TestRegole::sequenze()
{
    QFETCH(QList<int>, mosse);
    QFETCH(bool, valida);
    Posizione<9, 6> p;
    QCOMPARE(p.giocaSequenza(mosse), valida);
}

// Keys tell positions apart and a mirrored game has the mirrored key.
void TestRegole::chiavi()
{
    std::mt19937 caso(5);
    std::unordered_map<uint64_t, std::pair<uint64_t, uint64_t>> viste;
    for (int i = 0; i < 20000; ++i) {
        Posizione<9, 6> p, specchio;
        // Up to 19 tries; full columns are skipped, so the mirrored game plays column 8-c on
        // exactly the same turns.
        const int n = static_cast<int>(caso() % 20);
        for (int k = 0; k < n; ++k) {
            const int c = static_cast<int>(caso() % 9);
            if (!p.puoGiocare(c))
                continue;
            p.gioca(c);
            specchio.gioca(8 - c);
        }
        QCOMPARE(p.chiaveSpecchio(), specchio.chiave());
        // A key seen again must come with the same stones, or two positions share a key.
        const auto [it, nuova] = viste.emplace(p.chiave(), std::pair{p.corrente(), p.piene()});
        if (!nuova)
            QCOMPARE(it->second, (std::pair{p.corrente(), p.piene()}));
    }
}

QTEST_APPLESS_MAIN(TestRegole)
#include "tst_regole.moc"
