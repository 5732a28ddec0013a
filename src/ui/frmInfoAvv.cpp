// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmInfoAvv.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Builds one read-only line box at a fixed place; the arrow cursor keeps the box from looking
// editable, while its text can still be selected and copied.
QLineEdit *casella(QWidget *padre, const char *nome, const QRect &r)
{
    auto *t = new QLineEdit(padre);
    t->setObjectName(QString::fromLatin1(nome));
    t->setReadOnly(true);
    t->setCursor(Qt::ArrowCursor);
    t->setGeometry(r);
    return t;
}
} // namespace

frmInfoAvv::frmInfoAvv(const StatoCondiviso &stato, const QString &nomignolo, const QStringList &campi, QWidget *parent)
    : DialogoFisso(parent, "frmInfoAvv", TestoRisorsa(Testi::DatiAvversario, stato.Linguaggio), 4800, 3900)
{
    const int lingua = stato.Linguaggio;

    auto *lblTopic = new QLabel(TestoRisorsa(Testi::ChiEAvversario, lingua), this);
    lblTopic->setObjectName(QStringLiteral("lblTopic"));
    // Plain text format keeps any angle brackets in the heading from being read as markup.
    lblTopic->setTextFormat(Qt::PlainText);
    lblTopic->setFont(Aspetto::sansSerif(12, true));
    lblTopic->setGeometry(twRect(120, 120, 4560, 375));

    auto *lblNome =
        Aspetto::etichetta(this, "lblNome", TestoRisorsa(Testi::NomeReale, lingua), twRect(120, 630, 1380, 255));
    m_txtNome = casella(this, "txtNome", twRect(1560, 600, 3120, 300));
    auto *lblNomignolo =
        Aspetto::etichetta(this, "lblNomignolo", QStringLiteral("Nickname:"), twRect(120, 990, 1380, 255));
    auto *txtNomignolo = casella(this, "txtNomignolo", twRect(1560, 960, 1500, 300));
    auto *lblEta = Aspetto::etichetta(this, "lblEta", TestoRisorsa(Testi::Eta, lingua), twRect(120, 1350, 1380, 255));
    m_txtEta = casella(this, "txtEta", twRect(1560, 1320, 600, 300));
    auto *lblEmail = Aspetto::etichetta(this, "lblEmail", TestoRisorsa(Testi::PostaElettronica, lingua),
                                        twRect(120, 1710, 1380, 255));
    m_txtEmail = casella(this, "txtEmail", twRect(1560, 1680, 3120, 300));
    auto *lblDescrizione =
        Aspetto::etichetta(this, "lblDescrizione", TestoRisorsa(Testi::Altro, lingua), twRect(120, 2070, 1380, 255));
    // The column of field names keeps one face.
    Aspetto::adatta({lblNome, lblNomignolo, lblEta, lblEmail, lblDescrizione});
    // The free text gets a multi-line read-only box; the viewport, not the widget, takes the arrow
    // cursor because the viewport is what lies under the mouse.
    m_txtDescrizione = new QPlainTextEdit(this);
    m_txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    m_txtDescrizione->setReadOnly(true);
    m_txtDescrizione->viewport()->setCursor(Qt::ArrowCursor);
    // Tab moves focus on to the next control instead of being taken by the text box, as in the
    // line boxes above it.
    m_txtDescrizione->setTabChangesFocus(true);
    m_txtDescrizione->setGeometry(twRect(1560, 2040, 3120, 1050));
    // Each field is named, for screen readers, by the label beside it.
    lblNome->setBuddy(m_txtNome);
    lblNomignolo->setBuddy(txtNomignolo);
    lblEta->setBuddy(m_txtEta);
    lblEmail->setBuddy(m_txtEmail);
    lblDescrizione->setBuddy(m_txtDescrizione);

    auto *cmdOk = new QPushButton(TestoRisorsa(Testi::OraPuoiChiudere, lingua), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(twRect(600, 3300, 3600, 420));
    cmdOk->setDefault(true);
    // Focus goes to the button, not the first box, so Enter or Space closes the window at once.
    cmdOk->setFocus();
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    setPulsanteEsc(cmdOk);

    // QLineEdit never reads markup; the free text goes in as plain text too.
    txtNomignolo->setText(nomignolo);
    // The first fill takes the same path as later replies, so opening the window and refreshing it
    // fill the boxes alike.
    aggiorna(campi);
}

void frmInfoAvv::aggiorna(const QStringList &campi)
{
    // QStringList::value gives an empty string for a missing index, so a reply with fewer than
    // four fields leaves the missing boxes empty instead of failing; entries past the fourth are
    // ignored.
    m_txtNome->setText(campi.value(0));
    m_txtEta->setText(campi.value(1));
    m_txtEmail->setText(campi.value(2));
    m_txtDescrizione->setPlainText(campi.value(3));
}
