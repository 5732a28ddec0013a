// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "game/Partita.h"

#include <QString>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class Pezzi;
class PulsanteGrafico;
struct StatoCondiviso;

// The main window's board area: the title picture, or the board with its cells, column buttons
// and draw banner, and beside it the round, the clock, the two players' panels and the continue
// button. It draws what the game hands over with its signals and turns clicks into calls on it.
class VistaTavola : public QWidget {
    Q_OBJECT
public:
    static constexpr int Larghezza = 7950; // twips, the client width of the main window
    static constexpr int Altezza = 5055;   // twips, the board area above the chat strip

    // pezzi: the two piece files the cells are drawn from.
    VistaTavola(const StatoCondiviso &stato, Partita &partita, const Pezzi &pezzi, QWidget *parent);

    // The load sequence's picture.
    void caricaTitolo();
    // The board view on or off: the board's and the panels' share of MostraTavola.
    void mostra(bool on);
    // The round clock's label, shown or hidden; whether it is shown now.
    void mostraOrologio(bool on);
    bool orologioMostrato() const;
    // The player labels: the caller's above, the callee's below.
    void setGiocatori(const QString &chiamante, const QString &chiamato);
    // Texts and screen-reader names in the current language.
    void ApplicaLingua();
    // A digit key: presses that column's button as a click would, when it is offered.
    void premiColonna(int colonna);
    // Enter or Space anywhere in the window: presses "Continua" when it is shown.
    bool premiContinua();
    // Where the keyboard's focus waits while the board offers nothing to press (the status line):
    // from there it comes back to a column or to "Continua" as soon as one is offered.
    void setRiposo(QWidget *riposo) { m_riposo = riposo; }
    // What the board's buttons tell a screen reader beside their names: the status line's sentence.
    void descrivi(const QString &testo);
    // The hinted column's button outlined; -1: none.
    void evidenzia(int colonna);
    // The window has laid the area out `s` times its natural size: pictures drawn anew for it,
    // from the sharp copies, and the texts that were fitted to their controls fitted again.
    void setScala(qreal s);

signals:
    // A piece landed: its cell as a screen reader names it.
    void pezzoPosato(const QString &descrizione);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void creaTavola();
    void creaColonnaDestra();
    void preparaGioco();
    void figureDelGioco();
    void cella(const VistaCella &c);
    void colonne(std::bitset<Tavola::Colonne> offerte);
    void vista(const VistaPartita &v);
    QString nominaCella(int cella);
    bool fuocoNellaTavola() const; // the focus is on a board button or waiting for one
    void fuocoAColonna();

    const StatoCondiviso &m_stato;
    Partita &m_partita;
    const Pezzi &m_pezzi;
    bool m_pronta = false; // the board's pictures are made with the first game
    qreal m_scala = 1;

    QLabel *m_zelto = nullptr;
    QLabel *m_tabellone = nullptr;
    std::array<QLabel *, Tavola::Celle> m_img{};
    std::array<VistaCella, Tavola::Celle> m_celle{}; // as the game last handed them over
    std::array<PulsanteGrafico *, Tavola::Colonne> m_cmdBall{};
    QLabel *m_lblPari = nullptr;
    QLabel *m_lblRound = nullptr;
    QLabel *m_lblNumPartita = nullptr;
    QLabel *m_lblTempo = nullptr;
    QFrame *m_picture1 = nullptr;
    QFrame *m_picture2 = nullptr;
    QLabel *m_lblPlayer1 = nullptr;
    QLabel *m_lblPlayer2 = nullptr;
    QLabel *m_lblPnt1 = nullptr;
    QLabel *m_lblPnt2 = nullptr;
    PulsanteGrafico *m_cmdContinua = nullptr;
    QWidget *m_riposo = nullptr;
    int m_colonnaFuoco = Tavola::Colonne / 2; // the column the keyboard last stood on
};
