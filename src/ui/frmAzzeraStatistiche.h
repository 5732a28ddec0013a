// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

struct StatoCondiviso;

// Asks before the record against the computer is cleared; Esc answers No.
class frmAzzeraStatistiche : public DialogoFisso {
    Q_OBJECT
public:
    frmAzzeraStatistiche(const StatoCondiviso &stato, QWidget *parent);

signals:
    // "Yes" was pressed; the window has already closed when this is emitted.
    void si();
};
