// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"
#include <QPointer>

class QLabel;
class QPushButton;
class QTimer;
class Collegamento;
class Suoni;
struct StatoCondiviso;

// The incoming-call dialog: names the caller, rings while it waits, accepts or refuses.
class frmRequest : public DialogoFisso {
    Q_OBJECT
public:
    static constexpr int IntervalloRing = 5000; // ms between rings

    frmRequest(StatoCondiviso &stato, Collegamento &collegamento, Suoni &suoni, QWidget *finestraPrincipale);

    void done(int risultato) override;

    QLabel *imgTelefono = nullptr;
    QLabel *lblTopic = nullptr;
    QLabel *lblReqName = nullptr;
    QPushButton *cmdAccetto = nullptr;
    QPushButton *cmdRifiuto = nullptr;
    QTimer *ring = nullptr;

public slots:
    void tickRing();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void accetto();
    void rifiuto();
    void chiusura();

    StatoCondiviso &m_stato;
    Collegamento &m_collegamento;
    Suoni &m_suoni;
    QPointer<QWidget> m_principale;
    bool m_chiuso = false;
};
