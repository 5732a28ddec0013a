// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmLink.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPushButton>

frmLink::frmLink(const StatoCondiviso &stato, QWidget *parent)
    : DialogoFisso(parent, "frmLink", TestoRisorsa(Testi::CollegamentoTerminato, stato.Linguaggio), 4800, 1800,
                   Bordo::Dialogo, Esc::Chiude)
{

    // The message wraps inside a fixed 4320 by 840 box, so a longer translation grows in lines,
    // not in width.
    lblMessaggio = new QLabel(TestoRisorsa(Testi::CollegamentoChiuso, stato.Linguaggio), this);
    lblMessaggio->setObjectName(QStringLiteral("lblMessaggio"));
    lblMessaggio->setGeometry(twRect(240, 180, 4320, 840));
    lblMessaggio->setWordWrap(true);
    lblMessaggio->setAlignment(Qt::AlignCenter);
    lblMessaggio->setFont(Aspetto::sansSerif(9.75));

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twRect(1800, 1200, 1200, 400));
    // OK is the default button, so Enter closes the notice; Esc closes it through the base dialog.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}
