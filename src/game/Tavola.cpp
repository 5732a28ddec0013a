// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "game/Tavola.h"

#include <algorithm>
#include <cstdlib>

void Tavola::posa(int cella, bool propria)
{
    if (!cellaValida(cella))
        return;
    m_occupata.set(static_cast<size_t>(cella));
    m_propria.set(static_cast<size_t>(cella), propria);
}

void Tavola::togli(int cella)
{
    if (!cellaValida(cella))
        return;
    m_occupata.reset(static_cast<size_t>(cella));
    m_propria.reset(static_cast<size_t>(cella));
}

void Tavola::svuota()
{
    m_occupata.reset();
    m_propria.reset();
}

qint16 Tavola::CellaLibera(int colonna) const
{
    if (colonna < 0 || colonna >= Colonne)
        return NessunaCella;
    for (int riga = Righe - 1; riga >= 0; --riga) {
        const int cella = riga * Colonne + colonna;
        if (!occupata(cella))
            return static_cast<qint16>(cella);
    }
    return NessunaCella;
}

bool Tavola::CercaQuattro(qint16 mosse, std::array<qint16, 4> &vincenti) const
{
    if (mosse < 7)
        return false;

    const auto tutte = [this](int c0, int c1, int c2, int c3) {
        return propria(c0) && propria(c1) && propria(c2) && propria(c3);
    };
    bool trovata = false;
    const auto segna = [&](int c0, int c1, int c2, int c3) {
        trovata = true;
        vincenti = {static_cast<qint16>(c0), static_cast<qint16>(c1), static_cast<qint16>(c2), static_cast<qint16>(c3)};
    };

    // Steps between the cells of a line.
    constexpr int Orizzontale = 1;
    constexpr int Verticale = Colonne;
    constexpr int Diagonale = Colonne + 1;     // down and right
    constexpr int Antidiagonale = Colonne - 1; // down and left
    const auto linea = [&](int inizio, int passo) {
        if (tutte(inizio, inizio + passo, inizio + 2 * passo, inizio + 3 * passo))
            segna(inizio, inizio + passo, inizio + 2 * passo, inizio + 3 * passo);
    };

    // 4 x 4 windows, column offset outside, row offset inside; a later hit overwrites an
    // earlier one and the scan stops only after a whole column offset. In each window, from its
    // top-left corner a: the top row, the left column, the diagonal; from its bottom-left corner:
    // the bottom row; from its top-right corner: the anti-diagonal and the right column.
    for (int i = 0; i <= Colonne - 4; ++i) {
        for (int j = 0; j <= Righe - 4; ++j) {
            const int a = i + j * Colonne;
            const int bassoSinistra = a + 3 * Verticale;
            const int altoDestra = a + 3 * Orizzontale;
            if (propria(a)) {
                linea(a, Orizzontale);
                linea(a, Verticale);
                linea(a, Diagonale);
            }
            if (propria(bassoSinistra)) {
                linea(bassoSinistra, Orizzontale);
                linea(altoDestra, Antidiagonale); // ends at bassoSinistra
            }
            linea(altoDestra, Verticale);
        }
        if (trovata)
            return true;
    }
    return false;
}

bool Tavola::lineaVincente(int cella, const std::array<int, 4> &linea, bool propria) const
{
    if (!cellaValida(cella) || occupata(cella))
        return false;
    std::array<int, 4> l = linea;
    std::sort(l.begin(), l.end());
    if (!cellaValida(l.front()) || !cellaValida(l.back()))
        return false;
    // Sorted, the cells of a line go right along a row, or down a column or a diagonal, by the
    // same step each time; comparing rows and columns keeps a run of indices from wrapping a row.
    const int passoRiga = l[1] / Colonne - l[0] / Colonne;
    const int passoColonna = l[1] % Colonne - l[0] % Colonne;
    const bool direzione = (passoRiga == 0 && passoColonna == 1) || (passoRiga == 1 && std::abs(passoColonna) <= 1);
    if (!direzione)
        return false;
    for (size_t i = 2; i < l.size(); ++i)
        if (l[i] / Colonne - l[i - 1] / Colonne != passoRiga || l[i] % Colonne - l[i - 1] % Colonne != passoColonna)
            return false;
    if (std::find(l.begin(), l.end(), cella) == l.end())
        return false;
    return std::all_of(l.begin(), l.end(),
                       [&](int c) { return c == cella || (occupata(c) && this->propria(c) == propria); });
}

std::bitset<Tavola::Colonne> Tavola::colonneLibere() const
{
    std::bitset<Colonne> libere;
    for (int k = 0; k < Colonne; ++k)
        libere.set(static_cast<size_t>(k), !occupata(k));
    return libere;
}
