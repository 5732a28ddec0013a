// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "net/Collegamento.h"

#include <QObject>
#include <QString>

class QWidget;

class Partita;
class RigaStato;
class Sessione;
struct StatoCondiviso;

// What the status line says: between games, whether this copy can be called; in a game, the last
// piece and whose turn it is; at the end of a round, who won and the score. It writes the
// sentence whenever something it tells of may have changed; the line ignores a sentence it
// already shows.
class Cronaca : public QObject {
    Q_OBJECT
public:
    Cronaca(const StatoCondiviso &stato, const Partita &partita, const Sessione &sessione, Collegamento &collegamento,
            RigaStato &riga, QObject *parent);

    // The first sentence waits for the window's first drawing: start-up draws nothing new.
    void avviaDopoIlDisegno(QWidget *finestra);
    void aggiorna();
    // A piece landed: the cell as a screen reader names it.
    void pezzoPosato(const QString &descrizione);
    // The column hinted for the position on the board, 0-based; -1: none.
    void setSuggerimento(int colonna);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QString traPartite() const;
    QString inPartita();
    QString esito() const;

    const StatoCondiviso &m_stato;
    const Partita &m_partita;
    const Sessione &m_sessione;
    RigaStato &m_riga;
    bool m_avviata = false;
    // Waiting for calls, as the link last told it.
    bool m_inAscolto = false;
    quint16 m_porta = 0;
    bool m_fallito = false;
    Collegamento::MotivoAscolto m_motivo = Collegamento::MotivoAscolto::Altro;
    QString m_mossa;
    // The round as last seen: over or not, and the scores before its end.
    bool m_finito = false;
    int m_punti1 = 0;
    int m_punti2 = 0;
    QString m_esito;
    int m_suggerimento = -1;
    int m_mosseViste = 0; // fewer now: the piece named was taken back
};
