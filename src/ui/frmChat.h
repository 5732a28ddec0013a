// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
struct StatoCondiviso;

// The separate chat window. It lives as long as the main window; asked to close at any
// other time it only hides. It first opens beside the main window, never over the board, and
// then where the user left it.
class frmChat : public QDialog {
    Q_OBJECT
public:
    frmChat(const StatoCondiviso &stato, QWidget *parent);

    // Where a window of this size goes beside `principale` (both frames) on `schermo`: right,
    // left, below or above, the first with room; else where it covers `principale` least.
    static QPoint accanto(const QRect &principale, const QSize &dimensione, const QRect &schermo);

    void setVisible(bool visibile) override;
    // Where the user left it in an earlier run (what saveGeometry gave): it opens there. False,
    // and it opens beside the main window, for a value that is no place of this window.
    bool ripristina(const QByteArray &geometria);
    // Shown in this run: its place is worth keeping.
    bool mostrata() const { return isVisible() || m_mostrata; }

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
    std::optional<QPoint> m_posizione; // where it was when last hidden
    bool m_mostrata = false;
    bool m_ripristinata = false; // where an earlier run left it
};
