// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

class QPlainTextEdit;
class QPushButton;
struct StatoCondiviso;

// The modeless help window: four pages chosen by toggle buttons along the top, and below its
// button a fifth on the computer, the local network and the keys. The page texts are its own,
// not the string table's.
class frmGuida : public DialogoFisso {
    Q_OBJECT
public:
    enum Pagina { Intro, Dati, Config, Play, Altro };

    frmGuida(const StatoCondiviso &stato, QWidget *parent);

    // The whole text of a page with its CR LF separators, as the box receives it.
    static QString TestoPagina(Pagina pagina, int linguaggio);

private:
    void mostraPagina(Pagina pagina);

    const StatoCondiviso &m_stato;
    QPlainTextEdit *m_txtGuida = nullptr;
    QPushButton *m_cmdChiudi = nullptr;
};
