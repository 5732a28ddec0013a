// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QDialog>
#include <QKeyEvent>

// The start every dialog shares, and the dialog without a control box: deleted when closed,
// named for tests and screen readers, its caption, a fixed size in twips and the windows' usual
// font; it closes only through its own buttons. Esc does nothing, unless it is told that Esc may
// close it or which of its buttons (Cancel, No, Close) Esc presses.
class QAbstractButton;

class DialogoFisso : public QDialog {
public:
    enum class Bordo {
        Dialogo,   // a caption, no control box
        Strumento, // the same as a tool window (no task-bar entry)
        Nessuno,   // no frame at all
    };
    enum class Esc { Ignorato, Chiude };

    DialogoFisso(QWidget *parent, const char *nome, const QString &titolo, int larghezza, int altezza,
                 Bordo bordo = Bordo::Dialogo, Esc esc = Esc::Ignorato);

    // Esc presses this button as a click would, while it is shown and enabled.
    void setPulsanteEsc(QAbstractButton *pulsante) { m_pulsanteEsc = pulsante; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    Esc m_esc;
    QAbstractButton *m_pulsanteEsc = nullptr;
};
