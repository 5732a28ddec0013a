#pragma once

#include <QObject>
#include <QString>

class Collegamento;
class QLineEdit;
class QPlainTextEdit;
class StartWin;
struct StatoCondiviso;

// The chat: the transcript with its cap, the lines typed in either input line, the lines
// from the peer, and the two layouts (a separate window or a strip under the board).
class Chat : public QObject {
    Q_OBJECT
public:
    static constexpr int Tetto = 10000;   // past this length the transcript is cut...
    static constexpr int Resto = 9900;    // ...to its last characters
    static inline const QString NonCollegato = QStringLiteral("\r\n* Non sei collegato a nessuno");

    Chat(StatoCondiviso &stato, Collegamento &collegamento, StartWin &finestra);

    static QString riga(const QString &nomignolo, const QString &testo);

    // Appends a piece to the transcript and, when a box is given, shows the transcript there.
    void AccodaChat(const QString &pezzo, QPlainTextEdit *box);
    // A line from the peer.
    void ricevi(const QString &pezzo);
    // The layout setting changed: move a shown chat to it.
    void DisponiChat();
    // The "Chat" menu entry; on is its check mark after the click.
    void mostra(bool on);
    // Enter in one of the two input lines.
    void invio(QLineEdit *input, QPlainTextEdit *box);

private:
    void riempi(QPlainTextEdit *box, qsizetype lunghezza);
    QPlainTextEdit *boxMostrato() const;

    StatoCondiviso &m_stato;
    Collegamento &m_collegamento;
    StartWin &m_finestra;
    bool m_aggiornamentoInSospeso = false;
};
