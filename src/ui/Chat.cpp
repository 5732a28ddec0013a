#include "ui/Chat.h"

#include "core/StatoCondiviso.h"
#include "net/Collegamento.h"
#include "ui/StartWin.h"
#include "ui/frmChat.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

Chat::Chat(StatoCondiviso &stato, Collegamento &collegamento, StartWin &finestra)
    : QObject(&finestra)
    , m_stato(stato)
    , m_collegamento(collegamento)
    , m_finestra(finestra)
{
}

QString Chat::riga(const QString &nomignolo, const QString &testo)
{
    return QStringLiteral("\r\n<") + nomignolo + QStringLiteral("> ") + testo;
}

void Chat::riempi(QPlainTextEdit *box, qsizetype lunghezza)
{
    // The whole transcript goes into the box; hold the redraw so it does not flicker.
    box->setUpdatesEnabled(false);
    QString testo = m_stato.TestoChat;
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.remove(QLatin1Char('\r'));
    box->setPlainText(testo);
    if (lunghezza > 0) {
        QTextCursor cursore = box->textCursor();
        const int fine = box->document()->characterCount() - 1;
        cursore.setPosition(static_cast<int>(qMin<qsizetype>(lunghezza - 1, fine)));
        box->setTextCursor(cursore);
        box->ensureCursorVisible();
    }
    box->setUpdatesEnabled(true);
}

void Chat::AccodaChat(const QString &pezzo, QPlainTextEdit *box)
{
    m_stato.TestoChat += pezzo;
    const qsizetype lunghezza = m_stato.TestoChat.size();
    if (lunghezza > Tetto)
        m_stato.TestoChat = m_stato.TestoChat.right(Resto);
    if (box)
        riempi(box, lunghezza);
}

QPlainTextEdit *Chat::boxMostrato() const
{
    if (!m_finestra.mnuVisualizzaChat->isChecked())
        return nullptr;
    return m_stato.chatSeparata() ? m_finestra.chat()->txtChat : m_finestra.txtChat;
}

void Chat::ricevi(const QString &pezzo)
{
    AccodaChat(pezzo, nullptr);
    // A flood of lines in one read refreshes the box once, when the read is done.
    if (m_aggiornamentoInSospeso)
        return;
    m_aggiornamentoInSospeso = true;
    QTimer::singleShot(0, this, [this] {
        m_aggiornamentoInSospeso = false;
        if (QPlainTextEdit *box = boxMostrato())
            riempi(box, m_stato.TestoChat.size());
    });
}

void Chat::invio(QLineEdit *input, QPlainTextEdit *box)
{
    QString pezzo;
    if (m_stato.Stato == StatoGioco) {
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

void Chat::mostra(bool on)
{
    frmChat *separata = m_finestra.chat();
    if (!on) {
        if (m_stato.chatSeparata())
            separata->hide();
        else
            m_finestra.impostaAltezza(StartWin::AltezzaTavola);
        return;
    }
    if (m_stato.chatSeparata()) {
        if (!m_stato.TestoChat.isEmpty())
            riempi(separata->txtChat, m_stato.TestoChat.size());
        separata->show();
    } else {
        if (!m_stato.TestoChat.isEmpty())
            riempi(m_finestra.txtChat, m_stato.TestoChat.size());
        m_finestra.impostaAltezza(StartWin::AltezzaConChat);
    }
}

void Chat::DisponiChat()
{
    if (!m_finestra.mnuVisualizzaChat->isChecked())
        return;
    frmChat *separata = m_finestra.chat();
    if (!m_stato.chatSeparata()) {
        if (separata->isVisible())
            separata->hide();
        if (!m_stato.TestoChat.isEmpty())
            riempi(m_finestra.txtChat, m_stato.TestoChat.size());
        m_finestra.impostaAltezza(StartWin::AltezzaConChat);
    } else {
        m_finestra.impostaAltezza(StartWin::AltezzaTavola);
        if (!m_stato.TestoChat.isEmpty())
            riempi(separata->txtChat, m_stato.TestoChat.size());
        if (!separata->isVisible())
            separata->show();
    }
}
