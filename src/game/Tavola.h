// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QtGlobal>
#include <array>
#include <bitset>

// The 9 x 6 board of one side. Cell index = row * 9 + column, row 0 at the top.
// Each cell has an occupied mark and an own mark. Occupancy lives here, apart from what
// the window draws, so a piece hidden by the blink still counts as occupied.
class Tavola {
public:
    static constexpr int Colonne = 9;
    static constexpr int Righe = 6;
    static constexpr int Celle = Colonne * Righe;
    static constexpr qint16 NessunaCella = 100;

    static constexpr bool cellaValida(int cella) { return cella >= 0 && cella < Celle; }

    bool occupata(int cella) const { return cellaValida(cella) && m_occupata[static_cast<size_t>(cella)]; }
    bool propria(int cella) const { return cellaValida(cella) && m_propria[static_cast<size_t>(cella)]; }

    // Puts a piece on a cell; the caller has checked the cell.
    void posa(int cella, bool propria);
    // Takes a piece back off its cell.
    void togli(int cella);
    void svuota();

    // Where a piece dropped into the column lands, or NessunaCella for a full column.
    qint16 CellaLibera(int colonna) const;

    // Four own pieces in a line, scanned in the fixed window order. On a hit the line is
    // written into vincenti and true is returned; otherwise vincenti is left alone. With
    // fewer than seven pieces on the board it does not look.
    bool CercaQuattro(qint16 mosse, std::array<qint16, 4> &vincenti) const;

    // Whether the four cells make a line of one side's pieces once that side's piece is on the
    // free cell: distinct valid cells, in any order, one step apart along a row, a column or a
    // diagonal, the cell among them and the other three that side's.
    bool lineaVincente(int cella, const std::array<int, 4> &linea, bool propria) const;

    // The columns whose top cell is free, bit k for column k.
    std::bitset<Colonne> colonneLibere() const;
    bool piena() const { return m_occupata.all(); }

private:
    std::bitset<Celle> m_occupata;
    std::bitset<Celle> m_propria;
};
