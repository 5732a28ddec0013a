// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

class QLabel;
class QPushButton;

// The notice that the caller had gone by the time the call was accepted.
class frmTardi : public DialogoFisso {
    Q_OBJECT
public:
    // daChiudere: the incoming-call dialog, closed as this notice loads.
    frmTardi(QWidget *parent, QDialog *daChiudere = nullptr);

    QLabel *imgErrore = nullptr;
    QLabel *lblErrore = nullptr;
    QLabel *lblMessaggio = nullptr;
    QPushButton *cmdOk = nullptr;

protected:
    void paintEvent(QPaintEvent *evento) override;
};
