// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

class Impostazioni;
class QRadioButton;
struct StatoCondiviso;

// The first-run language chooser. Its texts are bilingual at once.
class frmLanguage : public DialogoFisso {
    Q_OBJECT
public:
    frmLanguage(StatoCondiviso &stato, Impostazioni &impostazioni, QWidget *parent);

    void done(int risultato) override;

signals:
    // The window has closed, however that happened: the first run goes on.
    void chiuso();

private:
    void conferma();

    StatoCondiviso &m_stato;
    Impostazioni &m_impostazioni;
    QRadioButton *m_optItaliano = nullptr;
    bool m_chiuso = false;
};
