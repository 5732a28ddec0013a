// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "game/Avversario.h"

#include <QString>
#include <QTimer>
#include <memory>

class Ricevitore;
class SalaAttesa;
class Winsock;
struct StatoCondiviso;

// The opponent's card as it came in answer to a request.
struct SchedaAvversario {
    QString nome;
    QString eta;
    QString email;
    QString descrizione;
};

// The link with the other copy, and the only door to the network: listening on element 0,
// incoming requests, the greeting exchange on both sides, the game messages both ways, chat
// lines and cards, the peer's close and the ends the user asks for. It owns Stato, Chiamante,
// IndiceSock and NomeAvv; the windows ask it to act and react to its signals.
class Collegamento : public Avversario {
    Q_OBJECT
public:
    Collegamento(StatoCondiviso &stato, Winsock &winsock, quint16 portaAscolto, quint16 portaRemota,
                 QObject *parent = nullptr);
    ~Collegamento() override;

    // ---- Waiting for calls on element 0 ----
    // Every arming below that fails says why (ascoltoFallito), then tries again by itself every
    // RiprovaAscoltoMs while "Wait calls" is on.
    // Start-up arming: element 0 listens on the listening port.
    void armaAllAvvio();
    // The "Wait calls" entry, after the setting changed: on is its new state.
    void attendiChiamate(bool on);
    // Re-arming after the link-closed notice: only when element 0 is closed.
    void riarmaSeChiuso();
    // Re-arming after an end the user chose, a cancelled or an unanswered call: unless element 0
    // already listens.
    void riarmaSeNonInAscolto();
    // Why element 0 could not listen.
    enum class MotivoAscolto { PortaOccupata, Negato, Altro };
    Q_ENUM(MotivoAscolto)

    // ---- Calls ----
    // Outgoing call to an address; the dialog has checked it. False when it cannot be placed.
    bool chiama(const QString &indirizzo);
    // The call dialog gives up (cancel or timeout): withdrawal when connected, else abort.
    void abbandonaChiamata();
    // The call dialog has closed: unless a game began, this side no longer calls.
    void chiamataConclusa();
    // The incoming-call dialog: accept returns false when the caller has already gone.
    bool accetta();
    void rifiuta();
    // Ends the current link without a message (end-game or new-game "Sì").
    void termina();
    // The link-closed notice was dismissed.
    void notiziaChiusa();
    bool correnteConnesso() const;

    // ---- A game on this machine ----
    // The player starts a game against the computer: the current link ends and waiting for calls
    // stops, so no call takes the player away; the windows re-arm it when that game ends, as
    // after any game.
    void occupa();

    // ---- Besides the game ----
    // A chat line typed here, sent with the own nickname.
    void inviaChat(const QString &testo);
    // Asks the opponent for its card; only while playing and connected. False when not asked.
    bool chiediScheda();
    // This machine's own address, as the address window shows it.
    QString indirizzoProprio() const;
    // Whether an address names this very machine (127.0.0.1, localhost, one of its network
    // addresses, its host name): a call there would only ring here.
    static bool eQuestaMacchina(const QString &indirizzo);

    // ---- The game, as the opponent ----
    void mossa(int cella) override;
    void vittoria(int cella, const std::array<qint16, 4> &linea, int secondi) override;
    void pareggio(int secondi) override;
    void continua() override;

    // Bytes from the peer of the current link, as the socket hands them over.
    void ricevi(const QByteArray &dati);

    // A caller that connects and never greets (or withdraws and stays) is dropped after this
    // long from its own arrival; a real caller greets as soon as it is connected. Connections
    // that have not greeted are read side by side (SalaAttesa).
    static constexpr int AttesaSalutoMs = 5000;
    // A ring nobody answers ends by itself; an honest caller gives up long before (22.5 s).
    static constexpr int LimiteSquilloMs = 60000;
    // While "Wait calls" is on and element 0 cannot listen, it tries again this often.
    static constexpr int RiprovaAscoltoMs = 10000;
    // An "inf" is answered only while less than this waits to leave: a peer that asks and
    // never reads would otherwise make us hold its answers without end.
    static constexpr qint64 LimiteRisposte = 64 * 1024;
    // Element numbers are 16-bit.
    static constexpr int UltimoElemento = 32767;

signals:
    void partitaIniziata();    // board on, player labels
    void chiamataInArrivo();   // ask the user (no automatic answer)
    void chiamataRitirata();   // close the incoming-call dialog if open
    void rifiutato();          // the callee refused
    void collegamentoChiuso(); // link-closed notice; notiziaChiusa() when dismissed
    // Waiting for calls on porta failed after something the user did (or at start-up).
    void ascoltoFallito(Collegamento::MotivoAscolto motivo, quint16 porta);
    // Element 0 started or stopped listening (on that port).
    void ascoltoCambiato(bool inAscolto, quint16 porta);
    void chat(const QString &riga); // a chat line, or a later piece of one cut by TCP
    void infoAvversario(const SchedaAvversario &scheda);
    // A message from the peer has been acted on (the next of the same read comes after).
    void messaggioFinito();

public slots:
    // The time of the connection that has waited longest without greeting is up (and of a
    // caller that withdrew and stayed).
    void scadenzaSaluto();
    // Nobody answered the ring in time.
    void scadenzaSquillo();
    // Element 0 tries to listen again, if it still should.
    void riprovaAscolto();

private:
    // The link's life (Collegamento.cpp).
    void connesso(int indice);
    void chiuso(int indice);
    void chiudiCorrente();
    int numeroLibero() const; // -1 when every number is taken
    void inattivo();
    void invia(const QByteArray &messaggio);
    // Listening and the calls that come in (ChiamateInArrivo.cpp).
    void ascolta(bool avvisa);
    void chiudiAscolto();
    void annunciaAscolto();
    void richiesta(int indice, quint64 id);
    void attesaCambiata();
    void dallaSala(int indice, const QByteArray &dati);
    void svuotaSala();

    // What arrives (ElaboraMessaggio.cpp).
    void arrivo(int indice);
    void ElaboraMessaggio();
    void handshakeChiamato(const QByteArray &testo);
    void handshakeChiamante(const QByteArray &testo);
    void messaggio(const QByteArray &testa, const QByteArray &payload);

    StatoCondiviso &m_stato;
    Winsock &m_winsock;
    quint16 m_portaAscolto;
    quint16 m_portaRemota;
    // By pointer, so that this header, which the windows include, needs nothing else of net.
    std::unique_ptr<Ricevitore> m_ricevitore;
    // How far the handshake of the current link has gone.
    enum class Handshake { AttesaSaluto, Salutato, Ritirato, Risposto };
    Handshake m_handshake = Handshake::AttesaSaluto;
    std::unique_ptr<SalaAttesa> m_sala;
    // Children, so that a test can find them by name and see them armed.
    QTimer m_attesaSaluto{this}; // the room's longest waiting seat, or a caller that withdrew
    QTimer m_limiteSquillo{this};
    QTimer m_riprovaAscolto{this};
    bool m_vuoleAscolto = false; // element 0 should listen (armed and not closed since)
    bool m_inAscolto = false;
    bool m_notiziaInAttesa = false; // the link-closed notice holds the link until dismissed
};
