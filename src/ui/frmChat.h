// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
struct StatoCondiviso;

// The separate chat window. It lives as long as the main window; asked to close at any
// other time it only hides.
class frmChat : public QDialog {
    Q_OBJECT
public:
    frmChat(const StatoCondiviso &stato, QWidget *parent);

    QPlainTextEdit *txtChat = nullptr;
    QLineEdit *txtChatInput = nullptr;

signals:
    // A close request was turned into hiding: the chat is no longer shown.
    void nascosta();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    const StatoCondiviso &m_stato;
};
