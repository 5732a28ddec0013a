// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmChat.h"

#include "core/StatoCondiviso.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

frmChat::frmChat(const StatoCondiviso &stato, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_stato(stato)
{
    setObjectName(QStringLiteral("frmChat"));
    setWindowTitle(QStringLiteral("CHAT"));
    setFixedSize(tw(4560), tw(1965));

    txtChatInput = new QLineEdit(this);
    txtChatInput->setObjectName(QStringLiteral("txtChatInput"));
    txtChatInput->setMaxLength(400);
    txtChat = new QPlainTextEdit(this);
    txtChat->setObjectName(QStringLiteral("txtChat"));
    Aspetto::trascrizione(txtChat);
    Aspetto::rigaChat(txtChatInput);
    const int altezzaRiga = tw(290);
    txtChat->setGeometry(0, 0, width(), height() - altezzaRiga);
    txtChatInput->setGeometry(0, height() - altezzaRiga, width(), altezzaRiga);
    // The transcript never keeps the focus: typing always goes to the input line.
    txtChat->installEventFilter(this);
}

void frmChat::closeEvent(QCloseEvent *evento)
{
    if (m_stato.InChiusura) {
        evento->accept();
        return;
    }
    evento->ignore();
    hide();
    emit nascosta();
}

void frmChat::reject() { close(); }

bool frmChat::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == txtChat && evento->type() == QEvent::FocusIn)
        txtChatInput->setFocus();
    return QDialog::eventFilter(oggetto, evento);
}
