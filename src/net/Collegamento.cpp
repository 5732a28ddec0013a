#include "net/Collegamento.h"

#include "app/Impostazioni.h"
#include "app/StatoCondiviso.h"
#include "net/Winsock.h"

#include <limits>

Collegamento::Collegamento(StatoCondiviso &stato, Impostazioni &impostazioni, Winsock &winsock,
                           quint16 portaAscolto, quint16 portaRemota, QObject *parent)
    : QObject(parent)
    , m_stato(stato)
    , m_impostazioni(impostazioni)
    , m_winsock(winsock)
    , m_portaAscolto(portaAscolto)
    , m_portaRemota(portaRemota)
{
    connect(&m_winsock, &Winsock::ConnectionRequest, this, &Collegamento::richiesta);
    connect(&m_winsock, &Winsock::ConnectEvent, this, &Collegamento::connesso);
    connect(&m_winsock, &Winsock::DataArrival, this, &Collegamento::arrivo);
    connect(&m_winsock, &Winsock::CloseEvent, this, &Collegamento::chiuso);
    m_attesaSaluto.setSingleShot(true);
    m_attesaSaluto.setInterval(AttesaSalutoMs);
    connect(&m_attesaSaluto, &QTimer::timeout, this, &Collegamento::scadenzaSaluto);
}

void Collegamento::setPezzi(const QString &rosso, const QString &oro)
{
    m_rosso = rosso;
    m_oro = oro;
}

void Collegamento::ascolta()
{
    if (m_winsock.Listen(0) || m_avvisato)
        return;
    // Said once per run; the setting stays as the user chose it.
    m_avvisato = true;
    emit ascoltoFallito(m_winsock.erroreAscolto(), m_winsock.ascoltoNegato());
}

void Collegamento::armaAllAvvio()
{
    m_winsock.setLocalPort(0, m_portaAscolto);
    ascolta();
}

void Collegamento::attendiChiamate(bool on)
{
    m_stato.Ascolta = on ? QStringLiteral("1") : QStringLiteral("0");
    if (m_stato.Stato == StatoInattivo && m_winsock.State(0) != Winsock::StatoChiuso)
        m_winsock.Close(0);
    if (on)
        ascolta();
    m_impostazioni.scrivi(Impostazioni::Sezione, QStringLiteral("Ascolta"), m_stato.Ascolta);
}

void Collegamento::riarmaSeChiuso()
{
    if (m_stato.ascolta() && m_winsock.State(0) == Winsock::StatoChiuso)
        ascolta();
}

void Collegamento::riarmaSeNonInAscolto()
{
    if (m_stato.ascolta() && m_winsock.State(0) != Winsock::StatoInAscolto)
        ascolta();
}

int Collegamento::nuovoElemento()
{
    ++m_stato.IndiceSock;
    m_winsock.Load(m_stato.IndiceSock);
    m_winsock.setLocalPort(m_stato.IndiceSock, 0);
    m_ricevitore.svuota();
    return m_stato.IndiceSock;
}

void Collegamento::chiudiCorrente()
{
    if (m_winsock.State(m_stato.IndiceSock) != Winsock::StatoChiuso)
        m_winsock.Close(m_stato.IndiceSock);
}

bool Collegamento::correnteConnesso() const
{
    return m_stato.IndiceSock > 0 && m_winsock.State(m_stato.IndiceSock) == Winsock::StatoConnesso;
}

void Collegamento::invia(const QByteArray &messaggio)
{
    m_winsock.SendData(m_stato.IndiceSock, messaggio);
}

void Collegamento::richiesta(int indice, quint64 id)
{
    if (indice != 0)
        return;
    // A call or a game is already on: a further caller would take the link over from the
    // player, so it is turned away.
    if (m_stato.Stato != StatoInattivo || m_stato.IndiceSock == std::numeric_limits<qint16>::max()) {
        m_winsock.RifiutaRichiesta(id);
        return;
    }
    const int nuovo = nuovoElemento();
    m_winsock.Accept(nuovo, id);
    m_stato.Chiamante = false;
    m_stato.Stato = StatoHandshake;
    m_stato.PezzoMio = m_oro;
    m_stato.PezzoAvv = m_rosso;
    m_attesaSaluto.start();
}

void Collegamento::scadenzaSaluto()
{
    if (m_stato.Stato != StatoHandshake || m_stato.Chiamante)
        return;
    m_stato.Stato = StatoInattivo;
    chiudiCorrente();
}

void Collegamento::connesso(int indice)
{
    // Only the attempt the call dialog is waiting for may start a handshake.
    if (indice != m_stato.IndiceSock || !m_stato.Chiamante) {
        m_winsock.Abort(indice);
        return;
    }
    m_winsock.SendData(indice, Protocollo::saluto(m_stato.Nomignolo));
    m_stato.Stato = StatoHandshake;
    m_stato.Mosse = 0;
    m_stato.PezzoMio = m_rosso;
    m_stato.PezzoAvv = m_oro;
}

void Collegamento::arrivo(int indice)
{
    const QByteArray dati = m_winsock.GetData(indice);
    // Only the current link speaks to the game.
    if (indice != m_stato.IndiceSock)
        return;
    ricevi(dati);
}

void Collegamento::ricevi(const QByteArray &dati)
{
    m_ricevitore.accoda(dati);
    elabora();
}

void Collegamento::elabora()
{
    const int indice = m_stato.IndiceSock;
    // One message at a time: a handshake answer may change the state for what follows it.
    while (indice == m_stato.IndiceSock) {
        const auto m = m_ricevitore.prossimo(m_stato.Stato);
        if (!m)
            break;
        if (m->handshake) {
            if (m_stato.Chiamante)
                handshakeChiamante(m->payload);
            else
                handshakeChiamato(m->payload);
        } else {
            messaggio(*m);
            emit dopoMessaggio();
        }
    }
}

void Collegamento::handshakeChiamato(const QByteArray &testo)
{
    const Protocollo::LetturaChiamato lettura = Protocollo::leggiChiamato(testo);
    switch (lettura.esito) {
    case Protocollo::EsitoChiamato::NessunSaluto:
        m_attesaSaluto.stop();
        m_stato.Stato = StatoInattivo;
        chiudiCorrente();
        return;
    case Protocollo::EsitoChiamato::Ritiro:
        m_stato.NomeAvv = lettura.nome;
        emit chiamataRitirata();
        return;
    case Protocollo::EsitoChiamato::Saluto:
        m_attesaSaluto.stop();
        m_stato.NomeAvv = lettura.nome;
        emit chiamataRitirata();
        if (m_stato.rispostaAutomatica()) {
            accetta();
        } else {
            emit chiamataInArrivo();
        }
        return;
    }
}

void Collegamento::handshakeChiamante(const QByteArray &testo)
{
    const Protocollo::LetturaChiamante lettura = Protocollo::leggiChiamante(testo);
    if (lettura.esito == Protocollo::EsitoChiamante::Rifiuto) {
        emit rifiutato();
        return;
    }
    m_stato.NomeAvv = lettura.nome;
    m_stato.Stato = StatoGioco;
    emit partitaIniziata();
}

void Collegamento::messaggio(const Ricevitore::Messaggio &m)
{
    const QByteArray &t = m.testa;
    if (t == "bal") {
        emit mossa(Protocollo::leggiBal(m.payload));
    } else if (t == "win") {
        const Protocollo::LetturaWin w = Protocollo::leggiWin(m.payload);
        if (w.completo)
            emit vittoria(w.cella, w.linea, w.secondi);
    } else if (t == "par") {
        emit pareggio(Protocollo::leggiPar(m.payload));
    } else if (t == "cnt") {
        emit continua();
    } else if (t == "txt") {
        emit chat(Protocollo::testo(m.payload));
    } else if (t == "inf") {
        if (m_stato.Stato == StatoGioco && m_winsock.InUscita(m_stato.IndiceSock) < LimiteRisposte)
            invia(Protocollo::ina(m_stato.Nome, m_stato.Eta, m_stato.Email, m_stato.Descrizione));
    } else if (t == "ina") {
        emit infoAvversario(Protocollo::leggiIna(m.payload));
    }
}

void Collegamento::chiuso(int indice)
{
    // An old link that is no longer current ends quietly; the current game is not touched.
    if (indice != m_stato.IndiceSock) {
        m_winsock.Close(indice);
        return;
    }
    m_stato.Chiamante = false;
    if (m_stato.Stato == StatoInattivo)
        return;
    chiudiCorrente();
    if (m_stato.Stato == StatoGioco) {
        // The state stays "playing" until the notice is dismissed.
        emit collegamentoChiuso();
        return;
    }
    m_stato.Stato = StatoInattivo;
}

void Collegamento::notiziaChiusa()
{
    riarmaSeChiuso();
    m_stato.Stato = StatoInattivo;
}

void Collegamento::termina()
{
    m_stato.Stato = StatoInattivo;
    chiudiCorrente();
}

void Collegamento::chiama(const QString &indirizzo)
{
    // Element numbers are 16-bit; past the last one no further call can be placed.
    if (m_stato.IndiceSock == std::numeric_limits<qint16>::max())
        return;
    if (m_winsock.State(0) != Winsock::StatoChiuso)
        m_winsock.Close(0);
    m_stato.Stato = StatoInattivo;
    m_stato.Chiamante = true;
    const int nuovo = nuovoElemento();
    m_winsock.setRemotePort(nuovo, m_portaRemota);
    m_winsock.setRemoteHost(nuovo, indirizzo);
    m_winsock.Connect(nuovo);
}

void Collegamento::abbandonaChiamata()
{
    if (correnteConnesso()) {
        invia(Protocollo::ritiro());
        m_winsock.Close(m_stato.IndiceSock);
    } else if (m_stato.IndiceSock > 0) {
        // Still connecting: stop it, so it cannot start a handshake behind the user's back.
        m_winsock.Abort(m_stato.IndiceSock);
    }
    m_stato.Stato = StatoInattivo;
}

bool Collegamento::accetta()
{
    if (!correnteConnesso()) {
        m_stato.Stato = StatoInattivo;
        return false;
    }
    m_stato.Stato = StatoGioco;
    if (m_winsock.State(0) != Winsock::StatoChiuso)
        m_winsock.Close(0);
    invia(Protocollo::accetta(m_stato.Nomignolo));
    m_stato.Mosse = 0;
    emit partitaIniziata();
    // The caller may already have sent its first move while the user was deciding.
    QTimer::singleShot(0, this, &Collegamento::elabora);
    return true;
}

void Collegamento::rifiuta()
{
    m_stato.Stato = StatoInattivo;
    if (correnteConnesso()) {
        invia(Protocollo::rifiuta());
        m_winsock.Close(m_stato.IndiceSock);
    }
}
