// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/Chat.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "net/Collegamento.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"
#include "ui/VistaTavola.h"
#include "ui/frmChat.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

// Parented to the main window, so it is deleted with it. Lines from the peer are taken from the
// start, even before prepara has built any box; until then ricevi only grows the transcript in the
// shared state.
Chat::Chat(StatoCondiviso &stato, Collegamento &collegamento, QAction *voce, QWidget *finestra)
    : QObject(finestra)
    , m_stato(stato)
    , m_collegamento(collegamento)
    , m_voce(voce)
    , m_finestra(finestra)
{
    // triggered carries the entry's check state after the click, which mostra reads as on.
    connect(m_voce, &QAction::triggered, this, &Chat::mostra);
    connect(&m_collegamento, &Collegamento::chat, this, &Chat::ricevi);
}

// Each line starts with a CRLF, so the transcript is a run of line breaks, each followed by a
// line: riga("abc", "ciao") gives "\r\n<abc> ciao".
QString Chat::riga(const QString &nomignolo, const QString &testo)
{
    return QStringLiteral("\r\n<") + nomignolo + QStringLiteral("> ") + testo;
}

// Runs once: a second call returns because m_frmChat is already set. The strip comes first, then
// the window. ApplicaLingua must come last, since it returns early without the strip and then
// names the window's widgets too.
void Chat::prepara(QWidget *centro)
{
    if (m_frmChat)
        return;
    creaStriscia(centro);
    m_frmChat = new frmChat(m_stato, m_finestra);
    // Closing the separate window by itself unticks the menu entry, so the check mark keeps
    // matching what is on screen.
    connect(m_frmChat, &frmChat::nascosta, this, [this] { m_voce->setChecked(false); });
    connect(m_frmChat->txtChatInput, &QLineEdit::returnPressed, this,
            [this] { invio(m_frmChat->txtChatInput, m_frmChat->txtChat); });
    ApplicaLingua();
}

// The main window may already be shown: what is made now is shown one by one.
void Chat::creaStriscia(QWidget *centro)
{
    const int larghezza = VistaTavola::Larghezza;
    // Two grey one-pixel lines, at AltoStriscia and 15 twips lower, frame the top of the strip
    // across the board's width.
    for (int alto : {AltoStriscia, AltoStriscia + 15}) {
        auto *linea = new QFrame(centro);
        linea->setGeometry(0, tw(alto), tw(larghezza), 1);
        linea->setFrameStyle(QFrame::HLine | QFrame::Plain);
        QPalette grigio = linea->palette();
        grigio.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        linea->setPalette(grigio);
        linea->show();
    }
    m_txtChat = new QPlainTextEdit(centro);
    m_txtChat->setObjectName(QStringLiteral("txtChat"));
    // Transcript from 5070 to 6170 twips, input line from 6165 to 6455; tw and twRect turn twips
    // into pixels.
    m_txtChat->setGeometry(twRect(0, 5070, larghezza, 1100));
    Aspetto::trascrizione(m_txtChat);
    m_txtChat->show();
    m_txtChatInput = new QLineEdit(centro);
    m_txtChatInput->setObjectName(QStringLiteral("txtChatInput"));
    m_txtChatInput->setGeometry(twRect(0, 6165, larghezza, 290));
    Aspetto::rigaChat(m_txtChatInput);
    m_txtChatInput->show();
    // The strip's input line appends to the strip's own box, as frmChat's does to its own.
    connect(m_txtChatInput, &QLineEdit::returnPressed, this, [this] { invio(m_txtChatInput, m_txtChat); });
    // The strip starts out of Tab's reach: it lies below the window's edge until the window grows.
    setStrisciaRaggiungibile(false);
}

// Does nothing before prepara. Focus is also cleared, so that a strip taken out of reach does not
// keep the keyboard.
void Chat::setStrisciaRaggiungibile(bool on)
{
    if (!m_txtChat)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{m_txtChat, m_txtChatInput}) {
        w->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
        if (!on && w->hasFocus())
            w->clearFocus();
    }
}

// lunghezza is the transcript's raw length, counting CRs that are dropped here, so it is clamped
// to the box's end.
void Chat::riempi(QPlainTextEdit *box, qsizetype lunghezza)
{
    // The whole transcript goes into the box; hold the redraw so it does not flicker.
    box->setUpdatesEnabled(false);
    QString testo = m_stato.TestoChat;
    // The transcript keeps CRLF pairs; the box gets one "\n" per break, and any lone CR is
    // dropped.
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.remove(QLatin1Char('\r'));
    box->setPlainText(testo);
    if (lunghezza > 0) {
        QTextCursor cursore = box->textCursor();
        // characterCount counts one more than the text. Example: "\r\n<a> hi" has 8 characters;
        // shown as "\n<a> hi" it has 7, fine is 7, and min(7, 7) puts the cursor at the end, so
        // ensureCursorVisible scrolls to the last line.
        const int fine = box->document()->characterCount() - 1;
        cursore.setPosition(static_cast<int>(qMin<qsizetype>(lunghezza - 1, fine)));
        box->setTextCursor(cursore);
        box->ensureCursorVisible();
    }
    box->setUpdatesEnabled(true);
}

// lunghezza is taken before the cut: with 10005 characters the transcript keeps its last 9900, and
// riempi clamps 10005 to the box's end. An empty piece still refreshes the box.
void Chat::AccodaChat(const QString &pezzo, QPlainTextEdit *box)
{
    m_stato.TestoChat += pezzo;
    const qsizetype lunghezza = m_stato.TestoChat.size();
    if (lunghezza > Tetto)
        m_stato.TestoChat = m_stato.TestoChat.right(Resto);
    if (box)
        riempi(box, lunghezza);
}

// Null when the entry is unticked or nothing is built yet; otherwise the box of the layout now
// chosen.
QPlainTextEdit *Chat::boxMostrato() const
{
    if (!m_voce->isChecked() || !m_frmChat)
        return nullptr;
    return m_stato.chatSeparata() ? m_frmChat->txtChat : m_txtChat;
}

void Chat::ricevi(const QString &pezzo)
{
    AccodaChat(pezzo, nullptr);
    // A flood of lines in one read refreshes the box once, when the read is done.
    if (m_aggiornamentoInSospeso)
        return;
    m_aggiornamentoInSospeso = true;
    // singleShot(0) runs after the current event handling, so every piece of one read is appended
    // before a single refresh. The box is looked up only then, so a layout change in between is
    // followed.
    QTimer::singleShot(0, this, [this] {
        m_aggiornamentoInSospeso = false;
        if (QPlainTextEdit *box = boxMostrato())
            riempi(box, m_stato.TestoChat.size());
    });
}

// Only while the link is in a game is the text sent and echoed under our own nickname. Otherwise
// the text is dropped and the not-connected notice is appended instead. Empty text in a game sends
// nothing but still clears and redraws.
void Chat::invio(QLineEdit *input, QPlainTextEdit *box)
{
    QString pezzo;
    if (m_stato.Stato == StatoLink::Gioco) {
        if (!input->text().isEmpty()) {
            m_collegamento.inviaChat(input->text());
            pezzo = riga(m_stato.Nomignolo, input->text());
        }
    } else {
        pezzo = NonCollegato;
    }
    input->clear();
    AccodaChat(pezzo, box);
}

// Before prepara nothing exists to show. Off hides the separate window, or asks the main window to
// shrink away the strip. On fills the box of the current layout when there is text, then shows it.
void Chat::mostra(bool on)
{
    if (!m_frmChat)
        return;
    if (!on) {
        if (m_stato.chatSeparata())
            m_frmChat->hide();
        else
            emit strisciaVisibile(false);
        return;
    }
    if (m_stato.chatSeparata()) {
        if (!m_stato.TestoChat.isEmpty())
            riempi(m_frmChat->txtChat, m_stato.TestoChat.size());
        m_frmChat->show();
    } else {
        if (!m_stato.TestoChat.isEmpty())
            riempi(m_txtChat, m_stato.TestoChat.size());
        emit strisciaVisibile(true);
    }
}

// Only a chat that is ticked and built is moved: it fills the box of the new layout and shows it,
// and hides the other one.
void Chat::DisponiChat()
{
    if (!m_voce->isChecked() || !m_frmChat)
        return;
    if (!m_stato.chatSeparata()) {
        if (m_frmChat->isVisible())
            m_frmChat->hide();
        if (!m_stato.TestoChat.isEmpty())
            riempi(m_txtChat, m_stato.TestoChat.size());
        emit strisciaVisibile(true);
    } else {
        emit strisciaVisibile(false);
        if (!m_stato.TestoChat.isEmpty())
            riempi(m_frmChat->txtChat, m_stato.TestoChat.size());
        if (!m_frmChat->isVisible())
            m_frmChat->show();
    }
}

// The transcript is always emptied. The boxes are cleared only once built: prepara makes the strip
// before m_frmChat, so m_txtChat exists whenever m_frmChat does.
void Chat::svuota()
{
    m_stato.TestoChat.clear();
    if (m_frmChat) {
        m_txtChat->clear();
        m_frmChat->txtChat->clear();
    }
}

void Chat::mostraSeSpuntata()
{
    if (!m_voce->isChecked() || !m_frmChat)
        return;
    if (m_stato.chatSeparata())
        m_frmChat->show();
    else
        emit strisciaVisibile(true);
}

// Touches only the separate window; the strip is left as it is.
void Chat::nascondi()
{
    if (m_frmChat && m_frmChat->isVisible())
        m_frmChat->hide();
}

// Both the strip's and the window's widgets get the same screen-reader names.
void Chat::ApplicaLingua()
{
    if (!m_txtChat)
        return;
    const int l = m_stato.Linguaggio;
    for (QPlainTextEdit *box : {m_txtChat, m_frmChat->txtChat})
        box->setAccessibleName(Testi::proprio(Testi::Proprio::Conversazione, l));
    for (QLineEdit *riga : {m_txtChatInput, m_frmChat->txtChatInput})
        riga->setAccessibleName(Testi::proprio(Testi::Proprio::ScriviMessaggio, l));
}
