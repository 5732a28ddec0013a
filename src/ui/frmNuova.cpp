// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmNuova.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmNuova::frmNuova(const StatoCondiviso &stato, QWidget *parent)
    : DialogoFisso(parent, "frmNuova", TestoRisorsa(Testi::NuovoGioco, stato.Linguaggio), 4200, 1950)
{
    const int lingua = stato.Linguaggio;

    auto *lblTopic = new QLabel(TestoRisorsa(Testi::SeiSicuro, lingua), this);
    lblTopic->setObjectName(QStringLiteral("lblTopic"));
    lblTopic->setTextFormat(Qt::PlainText);
    lblTopic->setFont(Aspetto::sansSerif(9.75, true));
    lblTopic->setAlignment(Qt::AlignCenter);
    lblTopic->setGeometry(twRect(120, 120, 3960, 300));

    auto *label1 = new QLabel(TestoRisorsa(Testi::NuovoGiocoConclude, lingua), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setTextFormat(Qt::PlainText);
    label1->setWordWrap(true);
    label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label1->setGeometry(twRect(120, 480, 3960, 600));

    // The two answers are fixed Italian words with & shortcuts, so Alt+S and Alt+N press them in
    // either language.
    auto *command1 = new QPushButton(QStringLiteral("&Sì"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(twRect(600, 1260, 1200, 420));
    auto *command2 = new QPushButton(QStringLiteral("&No"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    command2->setGeometry(twRect(2400, 1260, 1200, 420));
    // No is both default and focused, so Enter or a careless keypress refuses and the running game
    // stays.
    command2->setDefault(true);
    command2->setFocus();

    // The window goes first, then the game is given up.
    connect(command1, &QPushButton::clicked, this, [this] {
        accept();
        emit si();
    });
    // Refusing only rejects and sends no signal; the caller learns of it from the dialog's result
    // alone.
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);
    // Esc is tied to No, giving the same result as pressing it.
    setPulsanteEsc(command2);
}
