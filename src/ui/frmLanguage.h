// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

#include <QLocale>

class Impostazioni;
class QRadioButton;
struct StatoCondiviso;

// The first-run language chooser. Its texts are bilingual at once. It offers the desktop's
// language: Italian for an Italian desktop, English for any other.
class frmLanguage : public DialogoFisso {
    Q_OBJECT
public:
    frmLanguage(StatoCondiviso &stato, Impostazioni &impostazioni, QWidget *parent,
                const QLocale &desktop = linguaDesktop());

    // The language the desktop shows its own windows in (LANGUAGE, LC_MESSAGES, LANG).
    static QLocale linguaDesktop();

    void done(int risultato) override;

signals:
    // The window has closed, however that happened: the first run goes on.
    void chiuso();

private:
    void conferma();

    StatoCondiviso &m_stato;
    Impostazioni &m_impostazioni;
    QRadioButton *m_optItaliano = nullptr;
    bool m_chiuso = false;
};
