// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

struct StatoCondiviso;

// The score table: one line per finished round, as it stood when the window opened.
class frmRisultati : public DialogoFisso {
    Q_OBJECT
public:
    frmRisultati(const StatoCondiviso &stato, QWidget *parent);
};
