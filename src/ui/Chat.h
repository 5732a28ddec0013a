// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Collegamento;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class frmChat;
struct StatoCondiviso;

// The chat: the transcript with its cap, the lines typed in either input line, the lines from
// the peer, and the two layouts, a separate window (frmChat) or a strip under the board in the
// main window, revealed as that window grows. It handles the View menu's "Chat" entry, whose
// check mark says whether the chat is shown.
class Chat : public QObject {
    Q_OBJECT
public:
    static constexpr int Tetto = 10000; // past this length the transcript is cut...
    static constexpr int Resto = 9900;  // ...to its last characters
    static inline const QString NonCollegato = QStringLiteral("\r\n* Non sei collegato a nessuno");
    // Where the strip lies in the main window's client area (twips), below the board area.
    static constexpr int AltoStriscia = 5055;

    // voce: the View menu's "Chat" entry; finestra: the main window, over which frmChat stands.
    Chat(StatoCondiviso &stato, Collegamento &collegamento, QAction *voce, QWidget *finestra);

    static QString riga(const QString &nomignolo, const QString &testo);

    // Makes the strip in the main window's client area and the separate window: at the first
    // game, so that start-up builds neither.
    void prepara(QWidget *centro);
    frmChat *finestraChat() const { return m_frmChat; }

    // Appends a piece to the transcript and, when a box is given, shows the transcript there.
    void AccodaChat(const QString &pezzo, QPlainTextEdit *box);
    // A line from the peer.
    void ricevi(const QString &pezzo);
    // The layout setting changed: move a shown chat to it.
    void DisponiChat();
    // The "Chat" menu entry; on is its check mark after the click.
    void mostra(bool on);

    // The board view: emptied as it switches; shown as it comes on if the entry is ticked;
    // hidden as it goes off or the link closes.
    void svuota();
    void mostraSeSpuntata();
    void nascondi();
    // Screen-reader names of the strip, in the current language.
    void ApplicaLingua();
    // Whether the strip is within the window: out of it, Tab does not lead into it.
    void setStrisciaRaggiungibile(bool on);

signals:
    // The strip comes into view or goes out of it: the main window grows or shrinks.
    void strisciaVisibile(bool visibile);

private:
    void creaStriscia(QWidget *centro);
    void invio(QLineEdit *input, QPlainTextEdit *box);
    void riempi(QPlainTextEdit *box, qsizetype lunghezza);
    QPlainTextEdit *boxMostrato() const;

    StatoCondiviso &m_stato;
    Collegamento &m_collegamento;
    QAction *m_voce;
    QWidget *m_finestra;
    frmChat *m_frmChat = nullptr;        // lives as long as the main window
    QPlainTextEdit *m_txtChat = nullptr; // the strip's transcript
    QLineEdit *m_txtChatInput = nullptr; // the strip's input line
    bool m_aggiornamentoInSospeso = false;
};
