// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

struct StatoCondiviso;

// Asks before a running game or call is given up for a new one.
class frmNuova : public DialogoFisso {
    Q_OBJECT
public:
    frmNuova(const StatoCondiviso &stato, QWidget *parent);

signals:
    // "Sì" was pressed; the window has already closed when this is emitted.
    void si();
};
