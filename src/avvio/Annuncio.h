// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QObject>

class Collegamento;
class Scoperta;
class QWidget;
struct StatoCondiviso;

// This copy on the local network: announced while element 0 waits for calls and the user lets
// it (setting Annuncia), under the nickname and in the language of the moment; gone as soon as
// either stops. Discovery connects to the system's daemon only once the main window has been
// drawn, so start-up pays nothing for it.
class Annuncio : public QObject {
    Q_OBJECT
public:
    Annuncio(const StatoCondiviso &stato, Collegamento &collegamento, Scoperta &scoperta, QObject *parent = nullptr);

    // The nickname, the language or the setting may have changed.
    void aggiorna();
    // Connects discovery after the window's first drawing.
    void avviaDopoIlDisegno(QWidget *finestra);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    const StatoCondiviso &m_stato;
    Scoperta &m_scoperta;
    bool m_inAscolto = false;
    quint16 m_porta = 0;
};
