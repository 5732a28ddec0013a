// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "game/Tavola.h"

#include <QTest>

using Celle = QList<int>;

// Covers the cell numbering (row times Colonne plus column, row 0 on top, so 45 is the bottom-left
// cell), the search for four in a line, the check of a line the peer claims, and which columns are
// still open.
class TestTavola : public QObject {
    Q_OBJECT
private slots:
    void cellaLibera_data();
    void cellaLibera();
    void cercaQuattro_data();
    void cercaQuattro();
    void ogniLineaTrovata_data();
    void ogniLineaTrovata();
    void lineaVincente_data();
    void lineaVincente();
    void colonneLibere();
};

namespace {
// Stacks n pieces into a column from the bottom up.
void impila(Tavola &t, int colonna, int n)
{
    // Each piece goes on the column's current free cell, so n pieces fill it from the bottom up.
    for (int k = 0; k < n; ++k)
        t.posa(t.CellaLibera(colonna), false);
}
} // namespace

void TestTavola::cellaLibera_data()
{
    QTest::addColumn<int>("colonna");
    QTest::addColumn<int>("pezzi");
    QTest::addColumn<int>("attesa");

    QTest::newRow("vuota a sinistra") << 0 << 0 << 45;
    QTest::newRow("vuota a destra") << 8 << 0 << 53;
    // Two pieces take 47 and 38 in column 2, so 29 is next.
    QTest::newRow("due pezzi") << 2 << 2 << 29;
    // Five pieces fill rows 5 to 1 of column 3, leaving its top cell 3.
    QTest::newRow("cinque pezzi: la cella in cima") << 3 << 5 << 3;
    // 100 marks no free cell: a full column or one out of range.
    QTest::newRow("piena") << 4 << 6 << 100;
    QTest::newRow("colonna negativa") << -1 << 0 << 100;
    QTest::newRow("colonna oltre l'ultima") << 9 << 0 << 100;
}

void TestTavola::cellaLibera()
{
    QFETCH(int, colonna);
    QFETCH(int, pezzi);
    QFETCH(int, attesa);

    Tavola t;
    // Only a valid column is stacked; the out-of-range rows test the lookup alone.
    if (colonna >= 0 && colonna < Tavola::Colonne)
        impila(t, colonna, pezzi);
    // A neighbouring column must not matter.
    impila(t, (colonna + 1 + Tavola::Colonne) % Tavola::Colonne, 4);
    // The neighbour wraps around: column 8 and column -1 get column 0 stacked, column 9 gets
    // column 1.
    QCOMPARE(t.CellaLibera(colonna), qint16(attesa));
}

void TestTavola::cercaQuattro_data()
{
    QTest::addColumn<Celle>("proprie");
    QTest::addColumn<Celle>("avversarie");
    QTest::addColumn<int>("mosse");
    QTest::addColumn<bool>("attesa");
    QTest::addColumn<Celle>("vincenti");

    const Celle nessuna{0, 0, 0, 0};
    // Below seven moves the search is skipped, so even a full line gives false and the output
    // stays all zeros.
    QTest::newRow("sei mosse: non guarda") << Celle{45, 46, 47, 48} << Celle{} << 6 << false << nessuna;
    QTest::newRow("sette mosse: guarda") << Celle{45, 46, 47, 48} << Celle{} << 7 << true << Celle{45, 46, 47, 48};
    QTest::newRow("linea dell'avversario") << Celle{0, 2} << Celle{45, 46, 47, 48} << 7 << false << nessuna;
    QTest::newRow("linea mista") << Celle{45, 46, 47} << Celle{48} << 7 << false << nessuna;
    // Two rows of three and two, with no four anywhere.
    QTest::newRow("tre in fila") << Celle{45, 46, 47, 36, 37} << Celle{} << 9 << false << nessuna;
    // 48 completes both row 45-48 and column 21-48; the column comes back, and the next two rows
    // show the same elsewhere on the board.
    QTest::newRow("riga e colonna in 48: vale la colonna")
        << Celle{45, 46, 47, 48, 21, 30, 39} << Celle{} << 13 << true << Celle{21, 30, 39, 48};
    QTest::newRow("colonna 3 prima della riga 46-49")
        << Celle{21, 30, 39, 48, 46, 47, 49} << Celle{} << 13 << true << Celle{21, 30, 39, 48};
    QTest::newRow("colonna 5 prima della riga 39-42")
        << Celle{14, 23, 32, 41, 39, 40, 42} << Celle{} << 13 << true << Celle{14, 23, 32, 41};
    // Five in column 0 hold two fours; the lower one, 18-45, comes back rather than 9-36.
    QTest::newRow("cinque in colonna: l'ultima trovata")
        << Celle{9, 18, 27, 36, 45} << Celle{} << 9 << true << Celle{18, 27, 36, 45};
    // Of two complete rows, the top one, 0-3, comes back rather than 50-53.
    QTest::newRow("riga in alto prima di quella a destra")
        << Celle{0, 1, 2, 3, 50, 51, 52, 53} << Celle{} << 15 << true << Celle{0, 1, 2, 3};
    QTest::newRow("diagonale") << Celle{0, 10, 20, 30} << Celle{} << 7 << true << Celle{0, 10, 20, 30};
    // Placed bottom-up but returned from its top cell, 3 first.
    QTest::newRow("antidiagonale da destra in alto")
        << Celle{27, 19, 11, 3} << Celle{} << 7 << true << Celle{3, 11, 19, 27};
    QTest::newRow("antidiagonale nell'ultima finestra")
        << Celle{50, 42, 34, 26} << Celle{} << 7 << true << Celle{26, 34, 42, 50};
    QTest::newRow("riga in basso a destra") << Celle{50, 51, 52, 53} << Celle{} << 7 << true << Celle{50, 51, 52, 53};
}

void TestTavola::cercaQuattro()
{
    QFETCH(Celle, proprie);
    QFETCH(Celle, avversarie);
    QFETCH(int, mosse);
    QFETCH(bool, attesa);
    QFETCH(Celle, vincenti);

    Tavola t;
    for (int c : proprie)
        t.posa(c, true);
    for (int c : avversarie)
        t.posa(c, false);
    // Zeroed, so a false search shows as all zeros.
    std::array<qint16, 4> trovati{0, 0, 0, 0};
    QCOMPARE(t.CercaQuattro(qint16(mosse), trovati), attesa);
    // The extra parentheses keep the braced list, with its commas, as one macro argument.
    QCOMPARE((Celle{trovati[0], trovati[1], trovati[2], trovati[3]}), vincenti);
}

void TestTavola::ogniLineaTrovata_data()
{
    QTest::addColumn<Celle>("linea");

    // Each line written as it must come back: rows left to right, columns top to bottom,
    // diagonals from their top cell.
    const int passi[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (const auto &p : passi) {
        for (int r = 0; r < Tavola::Righe; ++r) {
            for (int c = 0; c < Tavola::Colonne; ++c) {
                // The line's last cell; lines that leave the board are skipped, e.g. r 0, c 2 with
                // step 1,-1 gives cf -1, while c 3 gives 3, 11, 19, 27.
                const int rf = r + 3 * p[0], cf = c + 3 * p[1];
                if (rf >= Tavola::Righe || cf < 0 || cf >= Tavola::Colonne)
                    continue;
                Celle l;
                for (int k = 0; k < 4; ++k)
                    l << (r + k * p[0]) * Tavola::Colonne + c + k * p[1];
                QTest::addRow("%d..%d", l.first(), l.last()) << l;
            }
        }
    }
}

void TestTavola::ogniLineaTrovata()
{
    QFETCH(Celle, linea);

    Tavola t;
    for (int c : linea)
        t.posa(c, true);
    std::array<qint16, 4> trovati{0, 0, 0, 0};
    // Seven moves so the search runs; with only these four pieces on the board the line must come
    // back exactly.
    QVERIFY(t.CercaQuattro(7, trovati));
    QCOMPARE((Celle{trovati[0], trovati[1], trovati[2], trovati[3]}), linea);

    // The line found, as it reaches the other side: there the three other pieces are the
    // sender's, and the last one comes with the win, whichever of the four it is.
    const std::array<int, 4> inviata{trovati[0], trovati[1], trovati[2], trovati[3]};
    // The same cells in reverse order, which must be accepted too.
    const std::array<int, 4> rovesciata{trovati[3], trovati[2], trovati[1], trovati[0]};
    // Each of the four cells takes its turn as the one that arrives with the win.
    for (int ultima : linea) {
        Tavola ricevente;
        for (int c : linea)
            if (c != ultima)
                ricevente.posa(c, false);
        // False checks the line as the peer's, matching the three pieces placed with false.
        QVERIFY(ricevente.lineaVincente(ultima, inviata, false));
        QVERIFY(ricevente.lineaVincente(ultima, rovesciata, false));
        // Asked as our own line, the same cells fail, since the pieces belong to the other side.
        QVERIFY(!ricevente.lineaVincente(ultima, inviata, true));
    }
}

void TestTavola::lineaVincente_data()
{
    QTest::addColumn<Celle>("sue");
    QTest::addColumn<Celle>("nostre");
    QTest::addColumn<int>("cella");
    QTest::addColumn<Celle>("linea");
    QTest::addColumn<bool>("attesa");

    // The peer holds 45-47 plus 53, 44, 35 and we hold 50-52 plus 36, so 48 completes the row
    // 45-48 and 26 completes the column 26-53.
    const Celle sue{45, 46, 47, 53, 44, 35}, nostre{50, 51, 52, 36};
    QTest::newRow("riga") << sue << nostre << 48 << Celle{45, 46, 47, 48} << true;
    QTest::newRow("riga in disordine") << sue << nostre << 48 << Celle{47, 48, 45, 46} << true;
    QTest::newRow("colonna") << sue << nostre << 26 << Celle{26, 35, 44, 53} << true;
    QTest::newRow("diagonale") << Celle{21, 31, 41} << Celle{} << 11 << Celle{41, 31, 21, 11} << true;
    QTest::newRow("antidiagonale") << Celle{26, 34, 42} << Celle{} << 50 << Celle{26, 34, 42, 50} << true;
    QTest::newRow("quattro celle vuote") << sue << nostre << 48 << Celle{0, 1, 2, 3} << false;
    QTest::newRow("celle vuote con la cella") << sue << nostre << 48 << Celle{21, 30, 39, 48} << false;
    QTest::newRow("sue ma non in linea") << sue << nostre << 48 << Celle{45, 46, 48, 53} << false;
    // Evenly spaced cells, but not neighbours.
    QTest::newRow("un passo di due") << Celle{45, 47, 49} << Celle{} << 51 << Celle{45, 47, 49, 51} << false;
    // 43 and 44 end one row and 45, 46 start the next: consecutive numbers, not a line.
    QTest::newRow("riga che va a capo") << sue << nostre << 43 << Celle{43, 44, 45, 46} << false;
    // Step 10 from cell 6 reaches column 8 at 26, then 36 is back in column 0.
    QTest::newRow("diagonale che va a capo") << Celle{16, 26, 36} << Celle{} << 6 << Celle{6, 16, 26, 36} << false;
    // Step 8 from cell 0 lands on 8, still row 0, so it is no antidiagonal.
    QTest::newRow("antidiagonale che va a capo") << Celle{8, 16, 24} << Celle{} << 0 << Celle{0, 8, 16, 24} << false;
    QTest::newRow("pezzi nostri") << sue << nostre << 49 << Celle{49, 50, 51, 52} << false;
    QTest::newRow("una nostra") << Celle{45, 46} << Celle{47} << 48 << Celle{45, 46, 47, 48} << false;
    // The line is complete, but the claimed cell 49 is not part of it.
    QTest::newRow("senza la cella") << Celle{45, 46, 47, 48} << Celle{} << 49 << Celle{45, 46, 47, 48} << false;
    QTest::newRow("celle ripetute") << sue << nostre << 48 << Celle{48, 47, 48, 46} << false;
    QTest::newRow("quattro volte la cella") << sue << nostre << 48 << Celle{48, 48, 48, 48} << false;
    // 48 is already the peer's, so it cannot be the piece that just came.
    QTest::newRow("cella occupata") << Celle{45, 46, 47, 48} << Celle{} << 48 << Celle{45, 46, 47, 48} << false;
    // 54 is past the last cell, 53.
    QTest::newRow("cella fuori") << Celle{51, 52, 53} << Celle{} << 54 << Celle{51, 52, 53, 54} << false;
    QTest::newRow("linea negativa") << sue << nostre << 48 << Celle{-1, 46, 47, 48} << false;
    QTest::newRow("linea oltre") << sue << nostre << 48 << Celle{45, 46, 47, 100} << false;
}

void TestTavola::lineaVincente()
{
    QFETCH(Celle, sue);
    QFETCH(Celle, nostre);
    QFETCH(int, cella);
    QFETCH(Celle, linea);
    QFETCH(bool, attesa);

    Tavola t;
    for (int c : sue)
        t.posa(c, false);
    for (int c : nostre)
        t.posa(c, true);
    // False checks the line as the peer's.
    QCOMPARE(t.lineaVincente(cella, {linea[0], linea[1], linea[2], linea[3]}, false), attesa);
}

void TestTavola::colonneLibere()
{
    Tavola t;
    QVERIFY(t.colonneLibere().all());
    impila(t, 2, 6);
    // Column 7 holds five of its six pieces and stays open.
    impila(t, 7, 5);
    const auto libere = t.colonneLibere();
    QVERIFY(!libere[2]);
    QVERIFY(libere[7]);
    // Eight of the nine columns are still free.
    QCOMPARE(libere.count(), size_t(8));
    t.svuota();
    QVERIFY(t.colonneLibere().all());
    // Emptied, column 2 offers its bottom cell again: 45 plus 2.
    QCOMPARE(t.CellaLibera(2), qint16(47));
}

QTEST_APPLESS_MAIN(TestTavola)
#include "tst_tavola.moc"
