// The main window's menus that open windows, and the chat's inputs.
#include "ui/StartWin.h"

#include "core/StatoCondiviso.h"
#include "net/Collegamento.h"
#include "ui/Chat.h"
#include "ui/frmChat.h"
#include "ui/frmChiudiPartita.h"
#include "ui/frmGuida.h"
#include "ui/frmImpostazioni.h"
#include "ui/frmIndirizzo.h"
#include "ui/frmInfo.h"
#include "ui/frmIP.h"
#include "ui/frmInfoAvv.h"
#include "ui/frmInfoPersonali.h"
#include "ui/frmLink.h"
#include "ui/frmNuova.h"
#include "ui/frmRisultati.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>

#include <utility>

void StartWin::collegaMenu()
{
    // Each dialog is built only when its item is chosen, parented to this window, and opened
    // through apriModale, which records it in the window list before opening it.
    connect(mnuInfoPersonali, &QAction::triggered, this,
            [this] { apriModale(new frmInfoPersonali(m_stato, m_impostazioni, this)); });
    connect(mnuVisualizzaImpostazioni, &QAction::triggered, this, [this] {
        auto *impostazioni = new frmImpostazioni(m_stato, m_impostazioni, this);
        // Only a confirmed settings dialog refreshes the listening check mark, every text's
        // language and the chat layout; a cancelled one leaves them as they were.
        connect(impostazioni, &frmImpostazioni::confermato, this, [this] {
            mnuFileAttendiChiamate->setChecked(m_stato.ascolta());
            ApplicaLingua();
            m_chat->DisponiChat();
        });
        apriModale(impostazioni);
    });
    connect(mnuVisualizzaStat, &QAction::triggered, this,
            [this] { apriModale(new frmRisultati(m_stato, this)); });
    connect(mnuVisualizzaInfoAvv, &QAction::triggered, this, [this] { m_collegamento.chiediScheda(); });
    connect(&m_collegamento, &Collegamento::infoAvversario, this, [this](const SchedaAvversario &scheda) {
        // Many cards in one read are shown once, the last one, when the read is done.
        const bool inAttesa = !m_schedaInArrivo.isEmpty();
        // Each card overwrites the pending one, so the last card of the read wins.
        m_schedaInArrivo = {scheda.nome, scheda.eta, scheda.email, scheda.descrizione};
        // The zero timer fires once the current read has returned. std::exchange hands over the
        // fields and empties m_schedaInArrivo, so the next card queues a new delivery. Example:
        // three cards in one read give one timer and show only the third.
        if (!inAttesa)
            QTimer::singleShot(0, this, [this] { infoAvversario(std::exchange(m_schedaInArrivo, {})); });
    });
    connect(mnuVisualizzaIP, &QAction::triggered, this, [this] {
        apriModale(new frmIndirizzo(m_stato, m_collegamento.indirizzoProprio(), this));
    });
    connect(mnuGuidaGuida, &QAction::triggered, this, [this] {
        // The help window is not modal: a second request raises and activates the open one instead
        // of making another.
        if (auto *guida = aperta<frmGuida>()) {
            guida->raise();
            guida->activateWindow();
            return;
        }
        auto *guida = new frmGuida(m_stato, this);
        registra(guida);
        guida->show();
    });
    connect(mnuGuidaInfo, &QAction::triggered, this, [this] { apriModale(new frmInfo(m_stato, this)); });
}

void StartWin::infoAvversario(const QStringList &campi)
{
    // A second reply while the card is open refreshes it.
    if (auto *aperto = aperta<frmInfoAvv>()) {
        aperto->aggiorna(campi);
        return;
    }
    // These dialog types are closed first, and then the card opens modally on top of whatever
    // remains.
    chiudiElenco({&frmChiudiPartita::staticMetaObject, &frmImpostazioni::staticMetaObject,
                  &frmInfo::staticMetaObject, &frmInfoPersonali::staticMetaObject,
                  &frmIP::staticMetaObject, &frmIndirizzo::staticMetaObject, &frmLink::staticMetaObject,
                  &frmNuova::staticMetaObject, &frmRisultati::staticMetaObject});
    apriModale(new frmInfoAvv(m_stato, campi, this));
}

void StartWin::collegaChat()
{
    // m_chat is created here, so this must run before anything dereferences it, such as the
    // settings confirmation or collegaInputChat.
    m_chat = new Chat(m_stato, m_collegamento, *this);
    connect(mnuVisualizzaChat, &QAction::triggered, this, [this](bool on) { m_chat->mostra(on); });
    // Chat text from the link goes straight to Chat::ricevi, with no step through this window.
    connect(&m_collegamento, &Collegamento::chat, m_chat, &Chat::ricevi);
}

void StartWin::collegaInputChat()
{
    // The strip's input and the separate chat window's input send through the same Chat::invio,
    // each with its own input and transcript pair; m_frmChat must already exist when this runs.
    connect(txtChatInput, &QLineEdit::returnPressed, this, [this] { m_chat->invio(txtChatInput, txtChat); });
    connect(m_frmChat->txtChatInput, &QLineEdit::returnPressed, this,
            [this] { m_chat->invio(m_frmChat->txtChatInput, m_frmChat->txtChat); });
}
