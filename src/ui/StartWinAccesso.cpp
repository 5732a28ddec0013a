// Keyboard play and the names a screen reader gives the main window's controls.
#include "ui/StartWin.h"

#include "core/StatoCondiviso.h"
#include "game/Partita.h"
#include "media/Pezzi.h"
#include "ui/PulsanteGrafico.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

void StartWin::keyPressEvent(QKeyEvent *evento)
{
    // Digits 1 to 9 press the button of that column, as a click would, when it is offered.
    const int tasto = evento->key();
    // Digits are taken only while the board is active, and never with Ctrl or Alt held, so those
    // combinations fall through to QMainWindow's own handling; Shift is not excluded.
    if (m_stato.TavolaAttiva && tasto >= Qt::Key_1 && tasto <= Qt::Key_9 &&
        !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Qt::Key_1 to Qt::Key_9 are consecutive key codes, so subtracting Key_1 gives the
        // zero-based column: Key_3 gives index 2, the third button.
        PulsanteGrafico *b = cmdBall[static_cast<size_t>(tasto - Qt::Key_1)];
        if (b->isVisible())
            b->click();
        // The digit is consumed even when that column's button is hidden, so a key for a column
        // not offered does nothing and goes no further.
        evento->accept();
        return;
    }
    QMainWindow::keyPressEvent(evento);
}

void StartWin::nominaCella(int cella)
{
    // A Linguaggio of 0 selects the Italian texts; any other value gives the English ones.
    const bool it = m_stato.Linguaggio == 0;
    // Cells are numbered row by row, nine to a row, and the spoken name counts from one: cell 20
    // gives row 20/9+1 = 3 and column 20%9+1 = 3.
    const int riga = cella / 9 + 1;
    const int colonna = cella % 9 + 1;
    QString contenuto;
    if (!m_partita.tavola().occupata(cella)) {
        contenuto = it ? QStringLiteral("vuota") : QStringLiteral("empty");
    } else {
        // The colour is read from the piece's picture name. The owner is read from the board's
        // own/opponent flag, so the nickname or the opponent's name is chosen apart from the
        // colour.
        const bool rosso = m_partita.pezzoCella(cella).endsWith(Pezzi::NomeRosso);
        const QString &chi = m_partita.tavola().propria(cella) ? m_stato.Nomignolo : m_stato.NomeAvv;
        contenuto = it ? QStringLiteral("pezzo %1 di %2").arg(rosso ? QStringLiteral("rosso") : QStringLiteral("giallo"), chi)
                       : QStringLiteral("%1 piece of %2").arg(rosso ? QStringLiteral("red") : QStringLiteral("gold"), chi);
    }
    // Only the cell picture's accessible name changes; the picture itself is left as it is.
    img[static_cast<size_t>(cella)]->setAccessibleName(
        (it ? QStringLiteral("Riga %1, colonna %2: %3") : QStringLiteral("Row %1, column %2: %3"))
            .arg(riga)
            .arg(colonna)
            .arg(contenuto));
}

void StartWin::nominaControlli()
{
    const bool it = m_stato.Linguaggio == 0;
    for (int k = 0; k < 9; ++k)
        cmdBall[static_cast<size_t>(k)]->setAccessibleName(
            (it ? QStringLiteral("Colonna %1") : QStringLiteral("Column %1")).arg(k + 1));
    // Names all 54 cells, nine columns by six rows, through nominaCella, which reads the board's
    // current contents.
    for (int cella = 0; cella < 54; ++cella)
        nominaCella(cella);
    zelto->setAccessibleName(QStringLiteral("Zelto 4"));
    tabellone->setAccessibleName(it ? QStringLiteral("Tavola di gioco") : QStringLiteral("Game board"));
    lblNumPartita->setAccessibleName(it ? QStringLiteral("Numero del round") : QStringLiteral("Round number"));
    lblTempo->setAccessibleName(it ? QStringLiteral("Durata del round") : QStringLiteral("Round time"));
    lblPlayer1->setAccessibleName(it ? QStringLiteral("Giocatore rosso") : QStringLiteral("Red player"));
    lblPlayer2->setAccessibleName(it ? QStringLiteral("Giocatore giallo") : QStringLiteral("Gold player"));
    lblPnt1->setAccessibleName(it ? QStringLiteral("Punti del giocatore rosso") : QStringLiteral("Red player's points"));
    lblPnt2->setAccessibleName(it ? QStringLiteral("Punti del giocatore giallo") : QStringLiteral("Gold player's points"));
    cmdContinua->setAccessibleName(it ? QStringLiteral("Continua al prossimo round") : QStringLiteral("Continue to the next round"));
    // Named last; nominaChat returns early while txtChat does not exist, so this routine can run
    // before the chat strip is built.
    nominaChat();
}

void StartWin::nominaChat()
{
    if (!txtChat)
        return;
    const bool it = m_stato.Linguaggio == 0;
    txtChat->setAccessibleName(it ? QStringLiteral("Conversazione") : QStringLiteral("Chat transcript"));
    // txtChatInput is not checked on its own: it is used whenever txtChat exists.
    txtChatInput->setAccessibleName(it ? QStringLiteral("Scrivi un messaggio") : QStringLiteral("Type a message"));
}
