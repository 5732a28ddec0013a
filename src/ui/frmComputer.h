// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

class QComboBox;
class QRadioButton;
struct StatoCondiviso;

// Before a game against the computer: its level and who opens the first round.
class frmComputer : public DialogoFisso {
    Q_OBJECT
public:
    // livello, iniziaComputer: what the dialog shows chosen at first.
    frmComputer(const StatoCondiviso &stato, int livello, bool iniziaComputer, QWidget *parent);

signals:
    // OK was pressed; the window has already closed when this is emitted.
    void scelto(int livello, bool iniziaComputer);

private:
    QComboBox *m_cmbLivello = nullptr;
    QRadioButton *m_optIo = nullptr;
    QRadioButton *m_optComputer = nullptr;
};
