// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/DialogoFisso.h"

#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QAbstractButton>

namespace {
// CustomizeWindowHint with only WindowTitleHint gives a caption with no close, minimise or
// maximise buttons. The return after the switch covers a value outside the enum.
Qt::WindowFlags bandiere(DialogoFisso::Bordo bordo)
{
    switch (bordo) {
    case DialogoFisso::Bordo::Dialogo: return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    case DialogoFisso::Bordo::Strumento: return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    case DialogoFisso::Bordo::Nessuno: return Qt::Dialog | Qt::FramelessWindowHint;
    }
    return Qt::Dialog;
}
} // namespace

DialogoFisso::DialogoFisso(QWidget *parent, const char *nome, const QString &titolo, int larghezza, int altezza,
                           Bordo bordo, Esc esc)
    : QDialog(parent, bandiere(bordo))
    , m_esc(esc)
{
    // Closing deletes the dialog, so callers never delete it themselves.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QLatin1String(nome));
    setWindowTitle(titolo);
    setFixedSize(tw(larghezza), tw(altezza));
    setFont(Aspetto::sansSerif(8.25));
}

void DialogoFisso::keyPressEvent(QKeyEvent *evento)
{
    // Plain Esc with a button set is always consumed, even while that button is hidden or
    // disabled, so it never reaches QDialog's own Esc handling.
    if (m_pulsanteEsc && evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        if (m_pulsanteEsc->isVisible() && m_pulsanteEsc->isEnabled())
            m_pulsanteEsc->click();
        evento->accept();
        return;
    }
    // Without a button, Ignorato swallows Esc with any modifiers; Chiude passes it to QDialog,
    // which rejects and so closes.
    if (m_esc == Esc::Ignorato && evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}
