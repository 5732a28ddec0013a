// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

class Impostazioni;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
struct StatoCondiviso;

// Chat layout, network options, sounds, language, announcing on the local network and the
// router's port, stored together on OK.
class frmImpostazioni : public DialogoFisso {
    Q_OBJECT
public:
    frmImpostazioni(StatoCondiviso &stato, Impostazioni &impostazioni, QWidget *parent);

signals:
    // OK has stored every option and the window has closed; the menus, the wait-calls
    // check mark and the chat layout are now to follow the shared state.
    void confermato();

private:
    void ok();
    void didascaliaSuoni();

    StatoCondiviso &m_stato;
    Impostazioni &m_impostazioni;
    int m_lingua = 0;
    QRadioButton *m_optSingola = nullptr;
    QRadioButton *m_optUnita = nullptr;
    QCheckBox *m_chkAttendi = nullptr;
    QCheckBox *m_chkAccetta = nullptr;
    QCheckBox *m_chkSuoneria = nullptr;
    QCheckBox *m_chkAnnuncia = nullptr;
    QCheckBox *m_chkRouter = nullptr;
    QPushButton *m_chkSuoni = nullptr;
    QComboBox *m_cmbLing = nullptr;
};
