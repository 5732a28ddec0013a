// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

struct StatoCondiviso;

// Asks before the running game is ended.
class frmChiudiPartita : public DialogoFisso {
    Q_OBJECT
public:
    frmChiudiPartita(const StatoCondiviso &stato, QWidget *parent);

signals:
    // "Sì" was pressed. The window stays open: the receiver ends the link, switches the
    // board off and only then closes it, as part of the same steps.
    void si();
};
