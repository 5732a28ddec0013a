// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "net/Ricevitore.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <vector>

class Winsock;

// Connections that have not greeted yet, read side by side: each has its own time limit from
// its own arrival, and the first to greet becomes the call. A stranger who connects and stays
// silent, or trickles bytes, holds a seat and nothing else: a real caller is read at once.
// When the seats are taken, the one that has waited longest makes room (from the newcomer's own
// address first, once that address holds its share), so a flood cannot keep anyone out.
class SalaAttesa {
public:
    static constexpr int Posti = 64;
    static constexpr int PostiPerIndirizzo = 8;

    enum class Esito {
        Attende, // nothing whole yet
        Uscito,  // not a call: it was closed
        Saluta,  // a greeting: take it out with prendi()
    };
    struct Lettura {
        Esito esito = Esito::Attende;
        QByteArray saluto; // the greeting's whole text, for Esito::Saluta
    };

    SalaAttesa(Winsock &winsock, int attesaMs);

    // Element indice has just been accepted from indirizzo. Makes room first when needed.
    void entra(int indice, const QString &indirizzo);
    bool presente(int indice) const;
    bool vuota() const { return m_posti.empty(); }
    int occupati() const { return static_cast<int>(m_posti.size()); }

    // What arrived on element indice.
    Lettura leggi(int indice, const QByteArray &dati);
    // Takes a seat out without closing its connection; its reassembly goes with it (what came
    // after the greeting is still there).
    Ricevitore prendi(int indice);
    // The connection closed by itself (the element is already gone).
    void dimentica(int indice);
    // The one that has waited longest leaves, and so does everyone whose time is up.
    void congedaScaduti();
    // Milliseconds until the next seat's time is up; -1 when the room is empty.
    qint64 prossimaScadenza() const;
    // Everyone leaves.
    void svuota();

private:
    struct Posto {
        int indice;
        QString indirizzo;
        QDeadlineTimer limite;
        Ricevitore ricevitore;
    };
    std::vector<Posto>::iterator trova(int indice);
    std::vector<Posto>::const_iterator trova(int indice) const;
    void congeda(std::vector<Posto>::iterator posto);

    Winsock &m_winsock;
    int m_attesaMs;
    std::vector<Posto> m_posti; // by arrival, the longest waiting first
};
