// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

class QLabel;
class QPushButton;
struct StatoCondiviso;

// The notice that the peer closed the link during a game.
class frmLink : public DialogoFisso {
    Q_OBJECT
public:
    frmLink(const StatoCondiviso &stato, QWidget *parent);

    QLabel *lblMessaggio = nullptr;
    QPushButton *Command1 = nullptr;
};
