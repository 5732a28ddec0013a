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

AvversarioComputer::~AvversarioComputer()
{
    m_giocatore.ferma();
    if (m_consigliere)
        m_consigliere->ferma();
}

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
    // A hint for the position before it is of no use any more.
    if (m_consigliere)
        m_consigliere->ferma();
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
        this,
        [this, generazione = m_generazione] {
            if (generazione == m_generazione)
                m_giocatore.pensa(m_stato.Mosse == 0 ? std::vector<int>{} : m_mosse, m_livello);
        },
        Qt::QueuedConnection);
}

void AvversarioComputer::annulla(int mosseRimaste)
{
    m_giocatore.ferma();
    if (m_consigliere)
        m_consigliere->ferma();
    consegna([this, mosseRimaste] {
        m_giocatore.ferma();
        ++m_generazione;
        if (m_pensando) {
            m_pensando = false;
            emit pensiero(false);
        }
        if (mosseRimaste < 0 || mosseRimaste >= m_stato.Mosse)
            return;
        m_partita.togliMosse(m_stato.Mosse - mosseRimaste);
        m_mosse.resize(static_cast<size_t>(m_stato.Mosse));
    });
}

void AvversarioComputer::suggerisci(const std::vector<int> &mosse)
{
    if (!m_consigliere) {
        m_consigliere = std::make_unique<GiocatoreComputer>();
        connect(m_consigliere.get(), &GiocatoreComputer::mossaScelta, this,
                [this](int colonna) { emit suggerimento(m_chiesto, colonna); });
    }
    m_chiesto = mosse;
    m_consigliere->pensa(mosse, GiocatoreComputer::NumeroLivelli - 1);
}

void AvversarioComputer::scelta(int colonna)
{
    // Asked for before a move was taken back: its position is gone.
    if (m_partita.turno() != Partita::Turno::Nostro)
        return;
    m_pensando = false;
    emit pensiero(false);
    const int prima = m_stato.Mosse;
    m_partita.mossaPropria(colonna);
    registra(colonna, prima);
}
