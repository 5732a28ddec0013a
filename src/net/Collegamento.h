#pragma once

#include "net/Protocollo.h"
#include "net/Ricevitore.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <deque>

class Impostazioni;
class Winsock;
struct StatoCondiviso;

// The life of the link: listening on element 0, incoming requests, the greeting exchange on
// both sides, the game messages, the peer's close and the ends the user asks for. It owns
// Stato, Chiamante, IndiceSock, NomeAvv and the piece paths; the windows react to its signals.
class Collegamento : public QObject {
    Q_OBJECT
public:
    Collegamento(StatoCondiviso &stato, Impostazioni &impostazioni, Winsock &winsock,
                 quint16 portaAscolto, quint16 portaRemota, QObject *parent = nullptr);

    // Full paths of the red and the gold piece files.
    void setPezzi(const QString &rosso, const QString &oro);

    // Start-up arming: element 0 listens on the listening port.
    void armaAllAvvio();
    // The "Wait calls" entry: on is the state of its check mark after the click.
    void attendiChiamate(bool on);
    // Re-arming after the link-closed notice: only when element 0 is closed.
    void riarmaSeChiuso();
    // Re-arming after an end the user chose: unless element 0 already listens.
    void riarmaSeNonInAscolto();

    // Ends the current link without a message (end-game or new-game "Sì").
    void termina();
    // The link-closed notice was dismissed.
    void notiziaChiusa();

    // Outgoing call to an address; the dialog has checked it. False when it cannot be placed.
    bool chiama(const QString &indirizzo);
    // The call dialog gives up (cancel or timeout): withdrawal when connected, else abort.
    void abbandonaChiamata();
    // The incoming-call dialog: accept returns false when the caller has already gone.
    bool accetta();
    void rifiuta();

    // A caller that connects and never greets (or withdraws and stays) is dropped after this
    // long; a real caller greets as soon as it is connected. Callers that come meanwhile wait.
    static constexpr int AttesaSalutoMs = 5000;
    // Element numbers are 16-bit.
    static constexpr int UltimoElemento = 32767;
    // An "inf" is answered only while less than this waits to leave: a peer that asks and
    // never reads would otherwise make us hold its answers without end.
    static constexpr qint64 LimiteRisposte = 64 * 1024;

    bool correnteConnesso() const;
    void invia(const QByteArray &messaggio);
    // Bytes from the peer of the current link, as the socket hands them over.
    void ricevi(const QByteArray &dati);
    Winsock &winsock() { return m_winsock; }

signals:
    void partitaIniziata();               // board on, player labels
    void chiamataInArrivo();              // ask the user (no automatic answer)
    void chiamataRitirata();              // close the incoming-call dialog if open
    void rifiutato();                     // the callee refused
    void collegamentoChiuso();            // link-closed notice; notiziaChiusa() when dismissed
    // Waiting for calls failed: the system's reason, and whether the port needs privileges.
    void ascoltoFallito(const QString &motivo, bool negato);

    // Game messages from the peer, read; dopoMessaggio follows every one.
    void mossa(int cella);
    void vittoria(int cella, std::array<int, 4> linea, const QString &secondi);
    void pareggio(int secondi);
    void continua();
    void chat(const QString &riga);
    void infoAvversario(const Protocollo::LetturaIna &scheda);
    void dopoMessaggio();

public slots:
    // No greeting came in time on an incoming connection.
    void scadenzaSaluto();

private:
    void richiesta(int indice, quint64 id);
    void elabora();
    void connesso(int indice);
    void arrivo(int indice);
    void chiuso(int indice);
    void handshakeChiamato(const QByteArray &testo);
    void handshakeChiamante(const QByteArray &testo);
    void messaggio(const Ricevitore::Messaggio &m);
    void ascolta();
    void chiudiCorrente();
    int nuovoElemento(); // -1 when every number is taken
    void inattivo();
    void accogliInAttesa();

    StatoCondiviso &m_stato;
    Impostazioni &m_impostazioni;
    Winsock &m_winsock;
    quint16 m_portaAscolto;
    quint16 m_portaRemota;
    QString m_rosso;
    QString m_oro;
    Ricevitore m_ricevitore;
    // How far the handshake of the current link has gone.
    enum class Handshake { AttesaSaluto, Salutato, Ritirato, Risposto };
    Handshake m_handshake = Handshake::AttesaSaluto;
    QTimer m_attesaSaluto;
    std::deque<quint64> m_richiesteInAttesa; // callers waiting for a silent one to be dropped
    QTimer m_accogli;
    bool m_avvisato = false;
};
