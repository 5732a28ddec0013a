// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/StartWin.h"

#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "game/Partita.h"
#include "media/Pezzi.h"
#include "media/Suoni.h"
#include "net/Collegamento.h"
#include "ui/Aspetto.h"
#include "ui/Assistente.h"
#include "ui/Centralino.h"
#include "ui/Chat.h"
#include "ui/Cronaca.h"
#include "ui/Posti.h"
#include "ui/Proporzioni.h"
#include "ui/RigaStato.h"
#include "ui/Twips.h"
#include "ui/VistaTavola.h"
#include "ui/frmChat.h"
#include "ui/frmChiudiPartita.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>

namespace {
// Outer heights count the classic title bar and border; the client area is this much less.
constexpr int Cornice = 660;
} // namespace

StartWin::StartWin(StatoCondiviso &stato, Impostazioni &impostazioni, Partita &partita, Sessione &sessione,
                   Collegamento &collegamento, Pezzi &pezzi, Suoni &suoni, Scoperta *scoperta, Router *router,
                   Statistiche *statistiche, QWidget *parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_stato(stato)
    , m_impostazioni(impostazioni)
    , m_partita(partita)
    , m_collegamento(collegamento)
    , m_pezzi(pezzi)
    , m_suoni(suoni)
    , m_router(router)
    , m_statistiche(statistiche)
{
    setObjectName(QStringLiteral("StartWin"));
    setWindowTitle(QStringLiteral("Zelto 4"));
    auto *centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centro"));
    // A black fill shows around the centred layout when the area is larger than the scaled layout.
    centro->setAutoFillBackground(true);
    QPalette nero = centro->palette();
    nero.setColor(QPalette::Window, Qt::black);
    centro->setPalette(nero);
    setCentralWidget(centro);
    // Proporzioni lays out the central widget's children. The event filter makes each resize of
    // that widget go through ridisponi.
    m_proporzioni = std::make_unique<Proporzioni>(centro);
    centro->installEventFilter(this);

    m_vista = new VistaTavola(m_stato, m_partita, m_pezzi, centro);
    m_riga = new RigaStato(m_stato, this);
    setStatusBar(m_riga);
    m_vista->setRiposo(m_riga->etichetta());
    m_cronaca = new Cronaca(m_stato, m_partita, sessione, m_collegamento, *m_riga, this);
    connect(m_vista, &VistaTavola::pezzoPosato, m_cronaca, &Cronaca::pezzoPosato);
    connect(m_riga, &RigaStato::testoCambiato, m_vista, &VistaTavola::descrivi);
    connect(m_riga, &RigaStato::schedaChiesta, this, &StartWin::apriScheda);
    connect(this, &StartWin::impostazioniCambiate, m_cronaca, &Cronaca::aggiorna);
    m_cronaca->avviaDopoIlDisegno(centro);
    m_assistente = new Assistente(m_partita, sessione, this);
    connect(m_assistente, &Assistente::suggerimentoCambiato, m_vista, &VistaTavola::evidenzia);
    connect(m_assistente, &Assistente::suggerimentoCambiato, m_cronaca, &Cronaca::setSuggerimento);
    creaMenu();
    m_chat = new Chat(m_stato, m_collegamento, mnuVisualizzaChat, this);
    connect(m_chat, &Chat::strisciaVisibile, this,
            [this](bool visibile) { impostaAltezza(visibile ? AltezzaConChat : AltezzaTavola); });
    m_centralino = new Centralino(
        {m_stato, m_collegamento, m_partita, sessione, m_suoni, *this, *m_vista, *m_chat, m_registro, scoperta});
    connect(&m_partita, &Partita::vistaCambiata, this,
            [this](const VistaPartita &v) { mnuVisualizzaUltima->setEnabled(v.ultimaAbilitata); });
    connect(&m_partita, &Partita::suona, this, [this](int id) { m_suoni.SuonaRisorsa(id); });
    collegaMenu();
    // The first call finds m_dimensionata false and sizes the window to its minimum, the natural
    // layout at factor 1.
    impostaAltezza(AltezzaTavola);
}

StartWin::~StartWin() = default;

frmChat *StartWin::chat() const { return m_chat->finestraChat(); }

void StartWin::Load()
{
    m_vista->caricaTitolo();
    m_stato.TavolaAttiva = false;
    ApplicaLingua();

    // Remembered for showEvent: a restored window is only pulled onto a screen, not centred.
    m_ripristinata = Posti::ripristina(this, m_impostazioni.geometria(Impostazioni::Finestra::Principale));

    if (!m_pezzi.scrivi())
        Aspetto::avviso(this, QStringLiteral("avvisoPezzi"),
                        Testi::proprio(Testi::Proprio::PezziNonScritti, m_stato.Linguaggio).arg(m_pezzi.cartella()));

    if (m_stato.Ascolta) {
        mnuFileAttendiChiamate->setChecked(true);
        m_collegamento.armaAllAvvio();
    }
}

void StartWin::chiamaIndirizzo(const QString &indirizzo) { m_centralino->chiama(indirizzo); }

void StartWin::giocaControComputer(int livello) { m_centralino->giocaSubitoControComputer(livello); }

void StartWin::ApplicaLingua()
{
    ApplicaLinguaMenu();
    m_vista->ApplicaLingua();
    m_chat->ApplicaLingua();
    m_riga->ApplicaLingua();
    m_cronaca->aggiorna();
}

// The width is the board's natural width. The height is the outer height less Cornice, the title
// bar and border, all in twips before tw converts them.
QSize StartWin::areaNaturale() const { return QSize(tw(VistaTavola::Larghezza), tw(m_altezza - Cornice)); }

qreal StartWin::scala() const { return m_proporzioni->fattore(); }

void StartWin::impostaAltezza(int twips)
{
    // The natural height before the change, needed below to grow or shrink the window by the
    // scaled difference.
    const int prima = areaNaturale().height();
    m_altezza = twips;
    const QSize area = areaNaturale();
    // The minimum counts the menu bar and the status line under the area.
    const int barre = menuBar()->sizeHint().height() + tw(RigaStato::Altezza);
    const QSize minima(area.width(), area.height() + barre);
    // Read before the new minimum can stretch the window.
    const int altezzaPrima = height();
    // setMinimumSize and resize fire resize events on the central widget. m_sospesa turns those
    // ridisponi calls into no-ops, leaving one layout pass at the end.
    m_sospesa = true;
    setMinimumSize(minima);
    if (!m_dimensionata) {
        m_dimensionata = true;
        resize(minima);
    } else if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // The strip comes or goes at the scale the window is drawn at, within the screen.
        const qreal s = m_proporzioni->fattore();
        // Only the strip's height changes, scaled. For example, at s=1.5 a natural height that
        // grows by 100 pixels grows the window by 150.
        int altezza = altezzaPrima + qRound(area.height() * s) - qRound(prima * s);
        if (const QScreen *schermo = screen(); schermo && s > 1)
            altezza = std::min(altezza, schermo->availableGeometry().height() - (frameGeometry().height() - height()));
        resize(width(), std::max(altezza, minima.height()));
    }
    if (!isVisible())
        centralWidget()->resize(width(), height() - barre);
    m_sospesa = false;
    m_chat->setStrisciaRaggiungibile(twips == AltezzaConChat);
    ridisponi();
}

void StartWin::ridisponi()
{
    // applica returns false when nothing moved, so the board view's scale is set only after a real
    // relayout.
    if (!m_sospesa && m_proporzioni->applica(areaNaturale()))
        m_vista->setScala(m_proporzioni->fattore());
}

bool StartWin::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == centralWidget() && evento->type() == QEvent::Resize)
        ridisponi();
    return QMainWindow::eventFilter(oggetto, evento);
}

void StartWin::salvaPosti()
{
    // Kept as the next run opens: without the chat strip, at the same scale.
    if (m_altezza != AltezzaTavola)
        impostaAltezza(AltezzaTavola);
    // m_centrata is set only at the first show, so a window never shown leaves the stored place as
    // it was.
    if (m_centrata)
        m_impostazioni.setGeometria(Impostazioni::Finestra::Principale, saveGeometry());
    if (const frmChat *c = chat(); c && c->mostrata())
        m_impostazioni.setGeometria(Impostazioni::Finestra::Chat, c->saveGeometry());
}

void StartWin::MostraTavola(bool on)
{
    if (on == m_stato.TavolaAttiva)
        return;
    if (on && !m_chat->finestraChat()) {
        // The chat is made the first time a board shows. Registering it lets chiudiTutte close it.
        // The relayout picks up the controls the chat adds to the central widget.
        m_chat->prepara(centralWidget());
        m_chat->finestraChat()->ripristina(m_impostazioni.geometria(Impostazioni::Finestra::Chat));
        m_registro.registra(m_chat->finestraChat());
        ridisponi();
    }

    m_vista->mostra(on);
    // The chat needs both a board and a game over the network.
    mnuVisualizzaChat->setEnabled(on && !m_senzaRete);
    mnuVisualizzaInfoAvv->setEnabled(on);
    mnuVisualizzaTempo->setEnabled(on);
    mnuVisualizzaStat->setEnabled(on);
    mnuVisualizzaUltima->setEnabled(false);
    // Listening for calls is offered only while no board is shown.
    mnuFileAttendiChiamate->setEnabled(!on);
    mnuFileConcludiPartita->setEnabled(on);

    m_chat->svuota();
    m_stato.TavolaAttiva = on;

    if (on) {
        if (mnuVisualizzaTempo->isChecked())
            m_vista->mostraOrologio(true);
        if (!m_senzaRete)
            m_chat->mostraSeSpuntata();
    } else {
        m_vista->mostraOrologio(false);
        // Leaving the board drops the chat strip's height and closes the end-game dialog if it is
        // open.
        impostaAltezza(AltezzaTavola);
        m_registro.chiudiSeAperta<frmChiudiPartita>();
        m_chat->nascondi();
    }

    // Set after the clock is shown or hidden above, so the game sees the clock's final state.
    m_partita.setOrologioVisibile(m_vista->orologioMostrato());
    // Counters, scores, the continue count, the cells, the timers and the columns offered: the
    // board view follows what the game hands over.
    m_partita.azzeraPerTavola(on);
    m_cronaca->aggiorna();
}

void StartWin::partitaSenzaRete(bool on)
{
    m_senzaRete = on;
    mnuVisualizzaChat->setEnabled(m_stato.TavolaAttiva && !on);
    mnuVisualizzaIP->setEnabled(!on);
    // The tick stays: the chat shows again with the next game over the network.
    if (on)
        m_chat->mostra(false);
}

void StartWin::mostraOrologio()
{
    // The action has already flipped its own check mark.
    const bool mostra = mnuVisualizzaTempo->isChecked();
    m_vista->mostraOrologio(mostra);
    m_partita.setOrologioVisibile(mostra);
}

void StartWin::keyPressEvent(QKeyEvent *evento)
{
    // Digits 1 to 9 press the button of that column, as a click would, when it is offered.
    const int tasto = evento->key();
    if (m_stato.TavolaAttiva && tasto >= Qt::Key_1 && tasto <= Qt::Key_9
        && !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Key_1 to Key_9 have consecutive codes, so the column is 0 to 8; for example, Key_3 gives
        // 2. With Ctrl or Alt held the key falls through to shortcuts.
        m_vista->premiColonna(tasto - Qt::Key_1);
        evento->accept();
        return;
    }
    // Enter and Space press "Continua" wherever the focus is, except where they are typed.
    const bool invio = tasto == Qt::Key_Return || tasto == Qt::Key_Enter || tasto == Qt::Key_Space;
    const QWidget *fuoco = focusWidget();
    // An auto-repeated key is ignored, so a held key presses once. When premiContinua returns
    // false, the key goes on to QMainWindow.
    if (invio && m_stato.TavolaAttiva && !evento->isAutoRepeat() && !qobject_cast<const QLineEdit *>(fuoco)
        && !qobject_cast<const QPlainTextEdit *>(fuoco) && m_vista->premiContinua()) {
        evento->accept();
        return;
    }
    QMainWindow::keyPressEvent(evento);
}

void StartWin::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    // The first run may have closed its card without a nickname.
    m_cronaca->aggiorna();
    // m_centrata makes the placing below happen at the first show only.
    if (m_centrata)
        return;
    m_centrata = true;
    if (m_ripristinata) {
        Posti::tuttaVisibile(this);
        return;
    }
    if (QScreen *schermo = screen())
        move(schermo->availableGeometry().center() - frameGeometry().center() + pos());
}

void StartWin::closeEvent(QCloseEvent *evento)
{
    m_stato.InChiusura = true;
    // Places are saved before chiudiTutte closes the registered windows, including the chat window
    // whose geometry salvaPosti reads.
    salvaPosti();
    m_pezzi.elimina();
    m_registro.chiudiTutte();
    m_suoni.FermaSuono();
    evento->accept();
    // Emitted only after every step above has run and the close is accepted.
    emit chiusa();
}
