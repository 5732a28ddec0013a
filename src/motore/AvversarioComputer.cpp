// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "motore/AvversarioComputer.h"

#include "game/Storico.h"

AvversarioComputer::AvversarioComputer(int livello, bool chiamante, const QString &nomignolo, const QString &avversario,
                                       QObject *parent)
    : Avversario(parent)
    , m_livello(livello)
{
    m_sessione.iniziaConPeer(chiamante, avversario);
    m_stato.Nomignolo = nomignolo;
    m_stato.Suoni = false;

    connect(&m_partita, &Partita::colonneCambiate, this, &AvversarioComputer::colonne);
    connect(&m_giocatore, &GiocatoreComputer::mossaScelta, this, &AvversarioComputer::scelta);
    connect(&m_partita, &Partita::vistaCambiata, this, [this](const VistaPartita &v) {
        // The computer never keeps anyone waiting for the next round. Pressed one event later,
        // out of the step of its game that showed the button.
        if (v.continuaVisibile)
            QMetaObject::invokeMethod(
                this, [this] { m_partita.premiContinua(); }, Qt::QueuedConnection);
    });

    // Its game's messages reach ours as the link's would.
    connect(&m_partita, &Partita::inviaMossa, this, &AvversarioComputer::mossaRicevuta);
    connect(&m_partita, &Partita::inviaVittoria, this, [this](int cella, std::array<qint16, 4> l, int secondi) {
        emit vittoriaRicevuta(cella, {l[0], l[1], l[2], l[3]}, Storico::numero(secondi));
    });
    connect(&m_partita, &Partita::inviaPareggio, this, &AvversarioComputer::pareggioRicevuto);
    connect(&m_partita, &Partita::inviaContinua, this, &AvversarioComputer::continuaRicevuto);
}

AvversarioComputer::~AvversarioComputer() { m_giocatore.ferma(); }

void AvversarioComputer::inizia() { m_partita.azzeraPerTavola(true); }

void AvversarioComputer::consegna(std::function<void()> azione)
{
    QMetaObject::invokeMethod(this, std::move(azione), Qt::QueuedConnection);
}

void AvversarioComputer::registra(int colonna, int mossePrima)
{
    if (m_stato.Mosse == mossePrima)
        return; // its game did not take the move
    if (m_stato.Mosse == 1)
        m_mosse.clear();
    m_mosse.push_back(colonna);
}

void AvversarioComputer::mossa(int cella)
{
    consegna([this, cella] {
        const int prima = m_stato.Mosse;
        m_partita.riceviMossa(cella);
        registra(cella % Tavola::Colonne, prima);
    });
}

void AvversarioComputer::vittoria(int cella, const std::array<qint16, 4> &linea, int secondi)
{
    const std::array<int, 4> l{linea[0], linea[1], linea[2], linea[3]};
    consegna([this, cella, l, secondi] { m_partita.riceviVittoria(cella, l, Storico::numero(secondi)); });
}

void AvversarioComputer::pareggio(int secondi)
{
    consegna([this, secondi] { m_partita.riceviPareggio(secondi); });
}

void AvversarioComputer::continua()
{
    consegna([this] { m_partita.riceviContinua(); });
}

void AvversarioComputer::colonne(std::bitset<Tavola::Colonne> offerte)
{
    if (!offerte.any())
        return;
    m_pensando = true;
    emit pensiero(true);
    // Offered from inside the step that took our move: that move is recorded once it is over.
    QMetaObject::invokeMethod(
        this, [this] { m_giocatore.pensa(m_stato.Mosse == 0 ? std::vector<int>{} : m_mosse, m_livello); },
        Qt::QueuedConnection);
}

void AvversarioComputer::scelta(int colonna)
{
    m_pensando = false;
    emit pensiero(false);
    const int prima = m_stato.Mosse;
    m_partita.mossaPropria(colonna);
    registra(colonna, prima);
}
