// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
struct StatoCondiviso;

// The opponent's card as received: read-only, filled only as plain text.
class frmInfoAvv : public DialogoFisso {
    Q_OBJECT
public:
    // campi: real name, age, e-mail and free text, in that order; missing ones show empty.
    // nomignolo: the opponent's nickname, as the game knows it (the one of the greeting).
    frmInfoAvv(const StatoCondiviso &stato, const QString &nomignolo, const QStringList &campi, QWidget *parent);

    // A further reply while the window is open replaces the four fields.
    void aggiorna(const QStringList &campi);

private:
    QLineEdit *m_txtNome = nullptr;
    QLineEdit *m_txtEta = nullptr;
    QLineEdit *m_txtEmail = nullptr;
    QPlainTextEdit *m_txtDescrizione = nullptr;
};
