// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"
#include <QPointer>

class Impostazioni;
class QLineEdit;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
struct StatoCondiviso;

// The own card: real name, nickname, age, e-mail and a free text. The nickname is
// mandatory; neither OK nor Cancel lets the window go while its box is blank.
class frmInfoPersonali : public DialogoFisso {
    Q_OBJECT
public:
    frmInfoPersonali(StatoCondiviso &stato, Impostazioni &impostazioni, QWidget *parent);

    // Refuses only the empty text, one space and two spaces; all else is kept as typed.
    static bool NomignoloValido(const QString &nomignolo);

    // The first-run face: no Cancel, OK reads "Fine", centred on the screen. Call before showing.
    void primaEsecuzione();

    // The nickname warning while it is on screen, else null.
    QMessageBox *avviso() const;

    void done(int risultato) override;

signals:
    // The window has closed, stored or not.
    void chiuso();

private:
    void ok();
    void annulla();
    void avvisaNomignolo();
    void limitaDescrizione();

    StatoCondiviso &m_stato;
    Impostazioni &m_impostazioni;
    QLineEdit *m_txtNome = nullptr;
    QLineEdit *m_txtNomignolo = nullptr;
    QLineEdit *m_txtEta = nullptr;
    QLineEdit *m_txtEmail = nullptr;
    QPlainTextEdit *m_txtDescrizione = nullptr;
    QPushButton *m_cmdOk = nullptr;
    QPushButton *m_cmdAnnulla = nullptr;
    QPointer<QMessageBox> m_avviso;
    bool m_chiuso = false;
};
