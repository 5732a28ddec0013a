// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmComputer.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "motore/GiocatoreComputer.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// The title is the menu text with every '&' removed, since a window title shows no mnemonic.
frmComputer::frmComputer(const StatoCondiviso &stato, int livello, bool iniziaComputer, QWidget *parent)
    : DialogoFisso(parent, "frmComputer",
                   Testi::proprio(Testi::Proprio::GiocaControComputer, stato.Linguaggio).remove(QLatin1Char('&')), 4200,
                   2460)
{
    using Testi::Proprio;
    const int lingua = stato.Linguaggio;

    m_cmbLivello = new QComboBox(this);
    m_cmbLivello->setObjectName(QStringLiteral("cmbLivello"));
    m_cmbLivello->setGeometry(twRect(1380, 120, 2700, 345));
    // One entry per level, added in order, so a combo index is the level number that scelto()
    // reports.
    for (int l = 0; l < GiocatoreComputer::NumeroLivelli; ++l)
        m_cmbLivello->addItem(GiocatoreComputer::nomeLivello(l, lingua));
    // The initial level is clamped to the valid range: -1 selects the first entry and any value
    // past the end selects the last.
    m_cmbLivello->setCurrentIndex(qBound(0, livello, GiocatoreComputer::NumeroLivelli - 1));
    auto *lblLivello = new QLabel(Testi::proprio(Proprio::Livello, lingua), this);
    lblLivello->setObjectName(QStringLiteral("lblLivello"));
    lblLivello->setGeometry(twRect(120, 165, 1200, 255));
    // The label's mnemonic moves the focus to the combo box.
    lblLivello->setBuddy(m_cmbLivello);

    auto *fraInizio = new QGroupBox(Testi::proprio(Proprio::ChiInizia, lingua), this);
    fraInizio->setObjectName(QStringLiteral("fraInizio"));
    fraInizio->setGeometry(twRect(120, 600, 3960, 1080));
    // Both radio buttons share the group box as parent, so Qt's auto-exclusivity turns them into a
    // single choice.
    m_optIo = new QRadioButton(Testi::proprio(Proprio::InizioIo, lingua), fraInizio);
    m_optIo->setObjectName(QStringLiteral("optIo"));
    m_optIo->setGeometry(twRect(120, 330, 3720, 285));
    m_optComputer = new QRadioButton(Testi::proprio(Proprio::IniziaComputer, lingua), fraInizio);
    m_optComputer->setObjectName(QStringLiteral("optComputer"));
    m_optComputer->setGeometry(twRect(120, 690, 3720, 285));
    (iniziaComputer ? m_optComputer : m_optIo)->setChecked(true);

    auto *cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(twRect(600, 1860, 1200, 420));
    cmdOk->setDefault(true);
    auto *cmdAnnulla = new QPushButton(TestoRisorsa(Testi::Annulla, lingua), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setGeometry(twRect(2400, 1860, 1200, 420));
    m_cmbLivello->setFocus();

    // Both values are read before accept(), and scelto() is emitted only after the dialog has
    // closed.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        const int scelta = m_cmbLivello->currentIndex();
        const bool computer = m_optComputer->isChecked();
        accept();
        emit scelto(scelta, computer);
    });
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel and Esc both end in reject(), with no signal emitted.
    setPulsanteEsc(cmdAnnulla);
}
