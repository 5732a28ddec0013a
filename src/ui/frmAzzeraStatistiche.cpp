// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmAzzeraStatistiche.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPushButton>

// The language is read once here, so the question and the Yes caption keep the language of the
// moment the dialog opens, even if it changes while the dialog is up.
frmAzzeraStatistiche::frmAzzeraStatistiche(const StatoCondiviso &stato, QWidget *parent)
    : DialogoFisso(parent, "frmAzzeraStatistiche", Testi::proprio(Testi::Proprio::Statistiche, stato.Linguaggio), 4200,
                   1500)
{
    const int lingua = stato.Linguaggio;
    auto *lblDomanda = new QLabel(Testi::proprio(Testi::Proprio::AzzeraDomanda, lingua), this);
    lblDomanda->setObjectName(QStringLiteral("lblDomanda"));
    lblDomanda->setTextFormat(Qt::PlainText);
    lblDomanda->setWordWrap(true);
    lblDomanda->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblDomanda->setGeometry(twRect(120, 120, 3960, 600));

    // The '&' put in front makes the first letter of the localized yes word its Alt shortcut;
    // "&No" needs no lookup because the word and its shortcut are the same in both languages.
    auto *cmdSi = new QPushButton(QLatin1Char('&') + TestoRisorsa(Testi::Si, lingua), this);
    cmdSi->setObjectName(QStringLiteral("cmdSi"));
    cmdSi->setGeometry(twRect(600, 840, 1200, 420));
    auto *cmdNo = new QPushButton(QStringLiteral("&No"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdNo->setGeometry(twRect(2400, 840, 1200, 420));
    // Clearing cannot be undone: the safe answer is the one Enter gives.
    cmdNo->setDefault(true);
    cmdNo->setFocus();

    // accept() closes the dialog before si() is emitted, so a receiver that opens another window
    // or clears the record never finds this question still on screen.
    connect(cmdSi, &QPushButton::clicked, this, [this] {
        accept();
        emit si();
    });
    connect(cmdNo, &QPushButton::clicked, this, &QDialog::reject);
    // Esc is routed through the No button, so it reaches reject() and never emits si().
    setPulsanteEsc(cmdNo);
}
