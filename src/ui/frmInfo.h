// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

struct StatoCondiviso;

// The about window. Enter and Esc both close it.
class frmInfo : public DialogoFisso {
    Q_OBJECT
public:
    frmInfo(const StatoCondiviso &stato, QWidget *parent);
};
