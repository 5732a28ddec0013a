// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/DialogoFisso.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class Collegamento;
class Scoperta;
struct StatoCondiviso;

// The outgoing-call dialog: the peer's address, the start button, and a status area that
// shows either a text or the progress of the wait for the callee's answer.
class frmIP : public DialogoFisso {
    Q_OBJECT
public:
    static constexpr int IntervalloPrg = 1250; // ms per progress step
    static constexpr int MassimoPrg = 17;      // the tick after the bar is full gives up

    // scoperta: the players found on the local network are offered in the address box; null: none.
    frmIP(StatoCondiviso &stato, Collegamento &collegamento, QWidget *parent, Scoperta *scoperta = nullptr);

    // Shows the status text in place of the progress bar.
    void SetStatus(const QString &testo);
    // Shows the progress bar, running, in place of the status text.
    void mostraAvanzamento();

    void done(int risultato) override;

    QLabel *imgCollegamento = nullptr;
    QLabel *lblTopic = nullptr;
    QLabel *lblInd = nullptr;
    QLineEdit *txtIP = nullptr;
    QLabel *lblStatus = nullptr;
    QTextEdit *txtStatus = nullptr;
    QProgressBar *prgStatus = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdAnnulla = nullptr;
    QTimer *TimerPrg = nullptr;

public slots:
    void tickPrg();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void parti();
    void nessunaRisposta();
    void annulla();
    void statoCambiato();
    void chiusura();
    QString testo(int id) const;
    void mostraTesto(const QString &testo);

    StatoCondiviso &m_stato;
    Collegamento &m_collegamento;
};
