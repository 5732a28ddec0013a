// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmIndirizzo.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmIndirizzo::frmIndirizzo(const StatoCondiviso &stato, const QString &indirizzoLocale, QWidget *parent)
    : DialogoFisso(parent, "frmIndirizzo", TestoRisorsa(Testi::IndirizzoIp, stato.Linguaggio), 3300, 1650,
                   Bordo::Strumento)
{
    const int lingua = stato.Linguaggio;

    auto *label1 = new QLabel(TestoRisorsa(Testi::IlTuoIndirizzo, lingua), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setTextFormat(Qt::PlainText);
    label1->setAlignment(Qt::AlignCenter);
    label1->setGeometry(twRect(120, 120, 3060, 255));

    auto *lblNum = new QLineEdit(this);
    lblNum->setObjectName(QStringLiteral("lblNum"));
    lblNum->setReadOnly(true);
    lblNum->setAlignment(Qt::AlignCenter);
    lblNum->setFont(Aspetto::sansSerif(9.75, true));
    lblNum->setGeometry(twRect(120, 450, 3060, 375));
    label1->setBuddy(lblNum);
    // A loopback address means no network; no address at all means it cannot be known.
    if (indirizzoLocale == QLatin1String("127.0.0.1"))
        lblNum->setText(TestoRisorsa(Testi::NonCollegato, lingua));
    else if (!indirizzoLocale.isEmpty())
        lblNum->setText(indirizzoLocale);
    else
        lblNum->setText(TestoRisorsa(Testi::NonSiSa, lingua));

    auto *command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(twRect(1050, 1005, 1200, 405));
    command1->setDefault(true);
    command1->setFocus();
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);
}
