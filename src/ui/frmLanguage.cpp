// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmLanguage.h"

#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

frmLanguage::frmLanguage(StatoCondiviso &stato, Impostazioni &impostazioni, QWidget *parent, const QLocale &desktop)
    : DialogoFisso(parent, "frmLanguage", QStringLiteral("Language"), 3300, 2850)
    , m_stato(stato)
    , m_impostazioni(impostazioni)
{

    // Builds one centred plain-text label across the width; both prompts are given in English and
    // Italian since no language has been chosen yet.
    auto etichetta = [this](const char *nome, const char *testo, int alto) {
        auto *l = new QLabel(QString::fromLatin1(testo), this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(twRect(120, alto, 3060, 255));
    };
    etichetta("Label1", "Choose your language", 120);
    etichetta("Label2", "Scegli la lingua", 420);

    auto *optEnglish = new QRadioButton(QStringLiteral("ENGLISH"), this);
    optEnglish->setObjectName(QStringLiteral("optEnglish"));
    optEnglish->setGeometry(twRect(960, 900, 1800, 300));
    // Exactly one button starts checked, so conferma always finds a choice: Italian when the
    // desktop locale's language is Italian, English otherwise.
    m_optItaliano = new QRadioButton(QStringLiteral("ITALIANO"), this);
    m_optItaliano->setObjectName(QStringLiteral("optItaliano"));
    m_optItaliano->setGeometry(twRect(960, 1260, 1800, 300));
    (desktop.language() == QLocale::Italian ? m_optItaliano : optEnglish)->setChecked(true);

    auto *command1 = new QPushButton(QStringLiteral("OK  >>"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(twRect(960, 1935, 1380, 450));
    command1->setDefault(true);
    connect(command1, &QPushButton::clicked, this, &frmLanguage::conferma);
}

// Takes the first of the system's UI languages, the one the desktop prefers, and builds a locale
// from that name.
QLocale frmLanguage::linguaDesktop() { return QLocale(QLocale::system().uiLanguages().value(0)); }

void frmLanguage::conferma()
{
    // Stored at once: an unfinished first run still remembers the language.
    m_impostazioni.setLinguaggio(m_optItaliano->isChecked() ? 0 : 1);
    // The value written above, 0 for Italian and 1 otherwise, is all this window stores; m_stato
    // is not touched here.
    accept();
}

void frmLanguage::done(int risultato)
{
    // Closing by any path, including without OK and so without storing, sends chiuso once; the
    // flag stops repeats when done is reached again.
    QDialog::done(risultato);
    if (!m_chiuso) {
        m_chiuso = true;
        emit chiuso();
    }
}
