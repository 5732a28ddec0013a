// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmChiudiPartita.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

// Fixed tool-style dialog, 4200 by 1500 units, titled with the localized close-game text; the
// language is read once here.
frmChiudiPartita::frmChiudiPartita(const StatoCondiviso &stato, QWidget *parent)
    : DialogoFisso(parent, "frmChiudiPartita", TestoRisorsa(Testi::ChiudiGioco, stato.Linguaggio), 4200, 1500,
                   Bordo::Strumento)
{
    const int lingua = stato.Linguaggio;

    auto *lblDomanda = new QLabel(TestoRisorsa(Testi::DomandaFinePartita, lingua), this);
    lblDomanda->setObjectName(QStringLiteral("lblDomanda"));
    lblDomanda->setTextFormat(Qt::PlainText);
    lblDomanda->setWordWrap(true);
    lblDomanda->setAlignment(Qt::AlignCenter);
    lblDomanda->setGeometry(twRect(120, 120, 3960, 600));

    // The Yes caption is used as the resource gives it, with no '&' added here.
    auto *cmdChiudi = new QPushButton(TestoRisorsa(Testi::Si, lingua), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdChiudi->setGeometry(twRect(600, 855, 1200, 420));
    auto *cmdNo = new QPushButton(QStringLiteral("&No"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdNo->setGeometry(twRect(2400, 855, 1200, 420));
    // A question that ends the game: Enter keeps it going.
    cmdNo->setDefault(true);
    cmdNo->setFocus();

    // clicked is forwarded straight to si() without accept(): the dialog stays open until the
    // receiver has done its steps and closes it.
    connect(cmdChiudi, &QPushButton::clicked, this, &frmChiudiPartita::si);
    connect(cmdNo, &QPushButton::clicked, this, &QDialog::reject);
    // Esc acts as No and reaches reject(), so si() is not emitted.
    setPulsanteEsc(cmdNo);
}
