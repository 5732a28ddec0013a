// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmInfo.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

frmInfo::frmInfo(const StatoCondiviso &stato, QWidget *parent)
    : DialogoFisso(parent, "frmInfo", TestoRisorsa(Testi::InformazioniZelto, stato.Linguaggio), 5400, 2700,
                   Bordo::Dialogo, Esc::Chiude)
{

    // The picture is taken from the application's window icon at run time; when none is set the
    // label is left empty rather than given a null pixmap.
    auto *picIcon = Aspetto::etichetta(this, "picIcon", QString(), twRect(240, 240, 540, 540));
    const QIcon icona = QApplication::windowIcon();
    if (!icona.isNull())
        picIcon->setPixmap(icona.pixmap(tw(540), tw(540)));

    auto *lblTitle = Aspetto::etichetta(this, "lblTitle", QStringLiteral("Zelto 4"), twRect(1050, 240, 3000, 480));
    // Only the title gets the large bold face; the version line below keeps the default font.
    lblTitle->setFont(Aspetto::sansSerif(18, true));
    Aspetto::etichetta(this, "lblVersion", QStringLiteral("Ver. 1.0"), twRect(1050, 720, 3000, 255));

    auto *lblDescription = Aspetto::etichetta(
        this, "lblDescription", QStringLiteral("Il gruppo Zelto 4 - The Zelto 4 team"), twRect(120, 1140, 5160, 255));
    // The description and the line beneath it span 120 to 5280 of the 5400-wide dialog, so
    // centring the text in them centres it in the window.
    lblDescription->setAlignment(Qt::AlignCenter);
    auto *label1 =
        Aspetto::etichetta(this, "Label1", QStringLiteral("team@zelto4.invalid"), twRect(120, 1440, 5160, 255));
    label1->setAlignment(Qt::AlignCenter);

    // Default and cancel at once: the dialog's own Esc handling rejects, Enter presses it.
    auto *cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twRect(2040, 2040, 1320, 420));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}
