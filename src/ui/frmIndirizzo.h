// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

class QLabel;
class QLineEdit;
class Router;
struct StatoCondiviso;
struct StatoRouter;

// Shows the machine's own Internet address, as the listening socket reads it, and below it what
// the home router does for calls from the internet: the address a friend there calls while the
// router forwards port 911, or why it does not. One click copies the address to call.
class frmIndirizzo : public DialogoFisso {
    Q_OBJECT
public:
    // indirizzoLocale: the local address of socket element 0, read not computed. router: the
    // home router's port, followed while the window is open; null: none.
    frmIndirizzo(const StatoCondiviso &stato, const QString &indirizzoLocale, QWidget *parent,
                 const Router *router = nullptr);

    // What the window says of the router, in its language.
    void mostraRouter(const StatoRouter &router);

private:
    const StatoCondiviso &m_stato;
    QLineEdit *m_lblNum = nullptr;
    QLabel *m_lblRouter = nullptr;
    QLabel *m_lblDaInternet = nullptr;
    QLineEdit *m_lblEsterno = nullptr;
    QString m_locale; // the local address, when there is one to call
};
