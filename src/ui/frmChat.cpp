// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmChat.h"

#include "core/StatoCondiviso.h"
#include "ui/Aspetto.h"
#include "ui/Posti.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include <array>

// Tool window whose customized hints ask for a title bar only, without the usual minimise,
// maximise and close buttons.
frmChat::frmChat(const StatoCondiviso &stato, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_stato(stato)
{
    setObjectName(QStringLiteral("frmChat"));
    setWindowTitle(QStringLiteral("CHAT"));
    // Fixed size: the transcript takes everything above the bottom 290-unit row, and the input
    // line fills that row, so the two together cover the whole client area.
    setFixedSize(tw(4560), tw(1965));

    txtChatInput = new QLineEdit(this);
    txtChatInput->setObjectName(QStringLiteral("txtChatInput"));
    // The input line accepts at most 400 characters.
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

// The candidates are tried in the order right, left, below, above, with a 4-pixel gap. QRect's
// right() and bottom() are one less than left+width and top+height, hence the +1: a main frame at
// x 100 with width 800 has right() 899, so the first candidate starts at 899+1+4 = 904.
QPoint frmChat::accanto(const QRect &principale, const QSize &dimensione, const QRect &schermo)
{
    constexpr int Spazio = 4;
    const std::array<QPoint, 4> posti{
        QPoint(principale.right() + 1 + Spazio, principale.top()),
        QPoint(principale.left() - Spazio - dimensione.width(), principale.top()),
        QPoint(principale.left(), principale.bottom() + 1 + Spazio),
        QPoint(principale.left(), principale.top() - Spazio - dimensione.height()),
    };
    // The first candidate whose whole rectangle lies inside the screen wins, so the right side is
    // preferred whenever it fits.
    for (const QPoint &p : posti)
        if (schermo.contains(QRect(p, dimensione)))
            return p;
    // No side has room: within the screen, over as little of the main window as can be.
    QPoint scelto;
    qint64 coperto = -1;
    for (const QPoint &p : posti) {
        QRect r(p, dimensione);
        // Each candidate is clamped into the screen, and its overlap with the main frame is
        // measured in 64 bits so width times height cannot overflow. coperto -1 means nothing has
        // been chosen yet. The strict < keeps the earlier side when two overlaps tie.
        r.moveLeft(qBound(schermo.left(), r.left(), schermo.right() + 1 - r.width()));
        r.moveTop(qBound(schermo.top(), r.top(), schermo.bottom() + 1 - r.height()));
        const QRect sopra = r.intersected(principale);
        const qint64 area = qint64(sopra.width()) * sopra.height();
        if (coperto < 0 || area < coperto) {
            coperto = area;
            scelto = r.topLeft();
        }
    }
    return scelto;
}

bool frmChat::ripristina(const QByteArray &geometria)
{
    // The current geometry is kept so that a rejected restore can put the window back where it
    // was.
    const QRect prima = geometry();
    if (!Posti::ripristina(this, geometria))
        return false;
    // A maximised window was never this one.
    if (windowState() != Qt::WindowNoState) {
        setWindowState(Qt::WindowNoState);
        setGeometry(prima);
        return false;
    }
    m_ripristinata = true;
    return true;
}

void frmChat::setVisible(bool visibile)
{
    // primaVolta is true only for the first showing in this run; m_mostrata, once set, is never
    // cleared again.
    const bool primaVolta = visibile && !m_mostrata;
    m_mostrata = m_mostrata || visibile;
    if (visibile && !isVisible()) {
        // After the first hide, the remembered position takes precedence over both the restored
        // place and the beside-the-main-window rule.
        if (m_posizione) {
            move(*m_posizione);
        } else if (QWidget *principale = parentWidget(); principale && !m_ripristinata) {
            // The frame is not known before the first showing: its room is reckoned as a border.
            const QRect finestra = principale->window()->frameGeometry();
            // The chat's client size plus the main window's frame thickness (its frame size minus
            // its client size) stands in for the chat's own frame size, which is unknown until it
            // has been shown.
            const QSize conCornice = size() + (finestra.size() - principale->window()->size());
            if (const QScreen *schermo = principale->screen())
                move(accanto(finestra, conCornice, schermo->availableGeometry()));
        }
    } else if (!visibile && isVisible()) {
        // The position is read before QDialog::setVisible hides the window.
        m_posizione = pos();
    }
    QDialog::setVisible(visibile);
    // The base class has shown the window by now; a place restored from an earlier run is then
    // pulled fully onto a screen, and this happens only on the first showing.
    if (primaVolta && m_ripristinata)
        Posti::tuttaVisibile(this);
}

void frmChat::closeEvent(QCloseEvent *evento)
{
    // While the application is shutting down the close goes through. At any other time it is
    // ignored and turned into hide() followed by nascosta().
    if (m_stato.InChiusura) {
        evento->accept();
        return;
    }
    evento->ignore();
    hide();
    emit nascosta();
}

// Esc and other dialog dismissals land in reject(); sending them to close() makes them hide the
// window through closeEvent instead of finishing the dialog.
void frmChat::reject() { close(); }

bool frmChat::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Focus arriving on the transcript, from a click or Tab, is passed on to the input line; the
    // event still goes to the base class, and its result is returned.
    if (oggetto == txtChat && evento->type() == QEvent::FocusIn)
        txtChatInput->setFocus();
    return QDialog::eventFilter(oggetto, evento);
}
