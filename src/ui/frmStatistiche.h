// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

#include <array>

class QLabel;
class Statistiche;
struct StatoCondiviso;

// The player's record against the computer: rounds won, drawn and lost at each level, kept up to
// date while it is open, with a button that clears it after asking.
class frmStatistiche : public DialogoFisso {
    Q_OBJECT
public:
    static constexpr int Livelli = 5;

    frmStatistiche(const StatoCondiviso &stato, Statistiche &statistiche, QWidget *parent);

private:
    void mostra();

    const StatoCondiviso &m_stato;
    Statistiche &m_statistiche;
    std::array<std::array<QLabel *, 3>, Livelli> m_valori{};
};
