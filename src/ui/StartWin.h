// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "ui/RegistroFinestre.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QMenu;
class Assistente;
class Centralino;
class Chat;
class Cronaca;
class RigaStato;
class Collegamento;
class Impostazioni;
class Partita;
class Pezzi;
class Proporzioni;
class Router;
class Scoperta;
class Sessione;
class Statistiche;
class Suoni;
class VistaTavola;
class frmChat;
struct StatoCondiviso;

// The main window: its menus, its two heights, the load sequence, the board view switch and the
// close-down. The board area (VistaTavola), the chat (Chat), the link's windows (Centralino) and
// the list of open windows (RegistroFinestre) are rooms of their own inside it.
class StartWin : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int AltezzaTavola = 5715; // outer heights, twips
    static constexpr int AltezzaConChat = 7110;

    // scoperta: finding players on the local network for the call dialog; router: the home
    // router's port, for the address window; statistiche: the record against the computer; null: none.
    StartWin(StatoCondiviso &stato, Impostazioni &impostazioni, Partita &partita, Sessione &sessione,
             Collegamento &collegamento, Pezzi &pezzi, Suoni &suoni, Scoperta *scoperta = nullptr,
             Router *router = nullptr, Statistiche *statistiche = nullptr, QWidget *parent = nullptr);
    ~StartWin() override;

    // The load sequence; runs once, before the window is first shown.
    void Load();

    void MostraTavola(bool on);
    // A game with no link (against the computer): the chat and the network's entries are off
    // while it lasts.
    void partitaSenzaRete(bool on);
    void ApplicaLingua();
    // Outer height in twips: only AltezzaTavola or AltezzaConChat; the status line comes below.
    // That is the natural size, also the smallest; a larger window draws the same layout larger
    // (at natural size a window not maximised grows or shrinks by the chat strip at its scale).
    void impostaAltezza(int twips);
    int altezzaTwips() const { return m_altezza; }
    // The client area's natural size, and the factor the layout is drawn at.
    QSize areaNaturale() const;
    qreal scala() const;
    // Keeps the place and size of this window and of the chat window for the next run; this one
    // first loses the chat strip, as the next run opens without it.
    void salvaPosti();

    // File menu's games asked from outside the menus (the command line), each after the question
    // the menu asks when a game or a call is on: the call dialog with this address typed in, not
    // yet called; a game against the computer at this level (0 the weakest), the player opening.
    void chiamaIndirizzo(const QString &indirizzo);
    void giocaControComputer(int livello);

    RegistroFinestre &registro() { return m_registro; }
    // Windows opened from here are recorded so close-down can close them newest first.
    void registra(QWidget *finestra) { m_registro.registra(finestra); }
    template<class T> T *aperta() const { return m_registro.aperta<T>(); }
    Chat *conversazione() const { return m_chat; }
    frmChat *chat() const;

signals:
    // The personal card or the settings were stored from their dialogs.
    void impostazioniCambiate();
    // Exit: the program ends at once, without the close-down.
    void esci();
    // The close-down is over: the program ends.
    void chiusa();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // The menus (MenuPrincipale.cpp).
    void creaMenu();
    void collegaMenu();
    void ApplicaLinguaMenu();
    void abilitaAiuti();
    void mostraOrologio();
    void apriScheda();
    void ridisponi();

    StatoCondiviso &m_stato;
    Impostazioni &m_impostazioni;
    Partita &m_partita;
    Collegamento &m_collegamento;
    Pezzi &m_pezzi;
    Suoni &m_suoni;
    Router *m_router = nullptr;
    Statistiche *m_statistiche = nullptr;
    // Destroyed before the windows it lists, which die with this one after its members.
    RegistroFinestre m_registro;
    VistaTavola *m_vista = nullptr;
    Chat *m_chat = nullptr;
    Centralino *m_centralino = nullptr;
    RigaStato *m_riga = nullptr;
    Cronaca *m_cronaca = nullptr;
    Assistente *m_assistente = nullptr;
    std::unique_ptr<Proporzioni> m_proporzioni;
    int m_altezza = AltezzaTavola;
    bool m_dimensionata = false; // given its size once
    bool m_sospesa = false;      // its size is being set: laid out once, after
    bool m_ripristinata = false; // where the last run left it
    bool m_centrata = false;
    bool m_senzaRete = false;

    QMenu *mnuFile = nullptr;
    QAction *mnuFileNuovaPartita = nullptr;
    QAction *mnuFileConcludiPartita = nullptr;
    QAction *mnuFileEsci = nullptr;
    QAction *mnuFileComputer = nullptr;
    QAction *mnuFileSuggerimento = nullptr;
    QAction *mnuFileAnnullaMossa = nullptr;
    QMenu *mnuImposta = nullptr;
    QAction *mnuInfoPersonali = nullptr;
    QAction *mnuVisualizzaImpostazioni = nullptr;
    QAction *mnuFileAttendiChiamate = nullptr;
    QMenu *mnuVisualizza = nullptr;
    QAction *mnuVisualizzaChat = nullptr;
    QAction *mnuVisualizzaTempo = nullptr;
    QAction *mnuVisualizzaStat = nullptr;
    QAction *mnuVisualizzaUltima = nullptr;
    QAction *mnuVisualizzaInfoAvv = nullptr;
    QAction *mnuVisualizzaIP = nullptr;
    QAction *mnuVisualizzaStatistiche = nullptr;
    QMenu *mnuGuida = nullptr;
    QAction *mnuGuidaGuida = nullptr;
    QAction *mnuGuidaInfo = nullptr;
};
