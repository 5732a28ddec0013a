// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

struct StatoCondiviso;

// Shows the machine's own Internet address, as the listening socket reads it.
class frmIndirizzo : public DialogoFisso {
    Q_OBJECT
public:
    // indirizzoLocale: the local address of socket element 0, read not computed.
    frmIndirizzo(const StatoCondiviso &stato, const QString &indirizzoLocale, QWidget *parent);
};
