#include "net/Collegamento.h"

#include "core/StatoCondiviso.h"
#include "net/Protocollo.h"
#include "net/Winsock.h"

Collegamento::Collegamento(StatoCondiviso &stato, Winsock &winsock, quint16 portaAscolto, quint16 portaRemota,
                           QObject *parent)
    : Avversario(parent)
    , m_stato(stato)
    , m_winsock(winsock)
    , m_portaAscolto(portaAscolto)
    , m_portaRemota(portaRemota)
{
    // No socket exists before: the link is idle.
    m_stato.Stato = StatoInattivo;
    m_stato.IndiceSock = 0;
    connect(&m_winsock, &Winsock::ConnectionRequest, this, &Collegamento::richiesta);
    connect(&m_winsock, &Winsock::ConnectEvent, this, &Collegamento::connesso);
    connect(&m_winsock, &Winsock::DataArrival, this, &Collegamento::arrivo);
    connect(&m_winsock, &Winsock::CloseEvent, this, &Collegamento::chiuso);
    m_attesaSaluto.setSingleShot(true);
    m_attesaSaluto.setInterval(AttesaSalutoMs);
    connect(&m_attesaSaluto, &QTimer::timeout, this, &Collegamento::scadenzaSaluto);
    m_accogli.setSingleShot(true);
    m_accogli.setInterval(0);
    connect(&m_accogli, &QTimer::timeout, this, &Collegamento::accogliInAttesa);
}

void Collegamento::setPezzi(const QString &rosso, const QString &oro)
{
    m_rosso = rosso;
    m_oro = oro;
}

// ---- Waiting for calls ------------------------------------------------------------------------

void Collegamento::ascolta()
{
    const bool riuscito = m_winsock.Listen(0);
    annunciaAscolto();
    if (riuscito || m_avvisato)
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
    if (m_stato.Stato == StatoInattivo && m_winsock.State(0) != Winsock::StatoChiuso)
        chiudiAscolto();
    if (on)
        ascolta();
}

void Collegamento::chiudiAscolto()
{
    m_winsock.Close(0);
    annunciaAscolto();
}

void Collegamento::annunciaAscolto()
{
    const bool ora = m_winsock.State(0) == Winsock::StatoInAscolto;
    if (ora == m_inAscolto)
        return;
    m_inAscolto = ora;
    emit ascoltoCambiato(ora, ora ? m_winsock.LocalPort(0) : quint16(0));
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

// ---- Elements and the state of the link ---------------------------------------------------------

int Collegamento::nuovoElemento()
{
    // A new element for each link. Element numbers are 16-bit: past the last one the numbers
    // of elements that are gone come round again, so calls never run out of them.
    int n = m_stato.IndiceSock;
    for (int giri = 0; giri < UltimoElemento; ++giri) {
        n = n >= UltimoElemento ? 1 : n + 1;
        if (m_winsock.esiste(n))
            continue;
        m_stato.IndiceSock = static_cast<qint16>(n);
        m_winsock.Load(n);
        m_winsock.setLocalPort(n, 0);
        m_ricevitore.svuota();
        m_handshake = Handshake::AttesaSaluto;
        return n;
    }
    return -1;
}

void Collegamento::inattivo()
{
    m_stato.Stato = StatoInattivo;
    // A caller that waited while a silent one held the line comes in now.
    if (!m_richiesteInAttesa.empty())
        m_accogli.start();
}

void Collegamento::accogliInAttesa()
{
    while (!m_richiesteInAttesa.empty() && m_stato.Stato == StatoInattivo && !m_stato.Chiamante) {
        const quint64 id = m_richiesteInAttesa.front();
        m_richiesteInAttesa.pop_front();
        if (m_winsock.richiestaPendente(id)) {
            richiesta(0, id);
            return;
        }
    }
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

void Collegamento::invia(const QByteArray &messaggio) { m_winsock.SendData(m_stato.IndiceSock, messaggio); }

// ---- Incoming calls ------------------------------------------------------------------------------

void Collegamento::richiesta(int indice, quint64 id)
{
    if (indice != 0)
        return;
    // Someone connected and has not greeted yet: the next caller waits its turn, so a caller
    // that never greets cannot keep the real ones out.
    if (m_stato.Stato == StatoHandshake && !m_stato.Chiamante && m_handshake == Handshake::AttesaSaluto) {
        m_richiesteInAttesa.push_back(id);
        while (m_richiesteInAttesa.size() > static_cast<size_t>(Winsock::MaxRichiestePendenti))
            m_richiesteInAttesa.pop_front();
        return;
    }
    // A call or a game is already on: a further caller would take the link over from the
    // player, so it is turned away.
    const int nuovo = m_stato.Stato == StatoInattivo ? nuovoElemento() : -1;
    if (nuovo < 0) {
        m_winsock.RifiutaRichiesta(id);
        return;
    }
    m_winsock.Accept(nuovo, id);
    if (!m_winsock.esiste(nuovo)) {
        // The caller had already gone: there is nothing to wait for.
        inattivo();
        return;
    }
    m_stato.Chiamante = false;
    m_stato.Stato = StatoHandshake;
    m_stato.PezzoMio = m_oro;
    m_stato.PezzoAvv = m_rosso;
    m_attesaSaluto.start();
}

void Collegamento::scadenzaSaluto()
{
    if (m_stato.Stato != StatoHandshake || m_stato.Chiamante || m_handshake == Handshake::Salutato)
        return;
    chiudiCorrente();
    inattivo();
}

bool Collegamento::accetta()
{
    if (!correnteConnesso()) {
        inattivo();
        return false;
    }
    m_stato.Stato = StatoGioco;
    m_richiesteInAttesa.clear();
    if (m_winsock.State(0) != Winsock::StatoChiuso)
        chiudiAscolto();
    invia(Protocollo::accetta(m_stato.Nomignolo));
    emit partitaIniziata();
    // The caller may already have sent its first move while the user was deciding.
    QTimer::singleShot(0, this, &Collegamento::ElaboraMessaggio);
    return true;
}

void Collegamento::rifiuta()
{
    if (correnteConnesso()) {
        invia(Protocollo::rifiuta());
        m_winsock.Close(m_stato.IndiceSock);
    }
    inattivo();
}

// ---- Outgoing calls ------------------------------------------------------------------------------

bool Collegamento::chiama(const QString &indirizzo)
{
    if (m_winsock.State(0) != Winsock::StatoChiuso)
        chiudiAscolto();
    m_richiesteInAttesa.clear();
    m_stato.Stato = StatoInattivo;
    m_stato.Chiamante = true;
    const int nuovo = nuovoElemento();
    if (nuovo < 0)
        return false;
    m_winsock.setRemotePort(nuovo, m_portaRemota);
    m_winsock.setRemoteHost(nuovo, indirizzo);
    m_winsock.Connect(nuovo);
    return true;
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
    m_stato.PezzoMio = m_rosso;
    m_stato.PezzoAvv = m_oro;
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

void Collegamento::chiamataConclusa()
{
    // Still true after an accept answer: this side placed the call that is now being played.
    if (m_stato.Stato == StatoInattivo)
        m_stato.Chiamante = false;
}

// ---- Ends ------------------------------------------------------------------------------------------

void Collegamento::chiuso(int indice)
{
    // An old link that is no longer current ends quietly; the current game is not touched.
    if (indice != m_stato.IndiceSock || m_locale) {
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
    inattivo();
}

void Collegamento::notiziaChiusa()
{
    riarmaSeChiuso();
    m_stato.Stato = StatoInattivo;
}

void Collegamento::termina()
{
    m_stato.Stato = StatoInattivo;
    if (m_locale) {
        // No element is this game's; element 0 may be the listening one.
        m_locale = false;
        m_stato.Chiamante = false;
        return;
    }
    chiudiCorrente();
}

void Collegamento::partitaLocale(bool chiamante, const QString &nomeAvversario)
{
    // Whatever link was current has ended; nothing of it may reach this game.
    if (m_stato.IndiceSock > 0)
        chiudiCorrente();
    m_richiesteInAttesa.clear();
    if (m_winsock.State(0) != Winsock::StatoChiuso)
        chiudiAscolto();
    m_locale = true;
    m_stato.Stato = StatoGioco;
    m_stato.Chiamante = chiamante;
    m_stato.NomeAvv = nomeAvversario;
    m_stato.PezzoMio = chiamante ? m_rosso : m_oro;
    m_stato.PezzoAvv = chiamante ? m_oro : m_rosso;
    emit partitaIniziata();
}

// ---- What goes to the peer ---------------------------------------------------------------------

void Collegamento::mossa(int cella) { invia(Protocollo::bal(cella)); }

void Collegamento::vittoria(int cella, const std::array<qint16, 4> &linea, int secondi)
{
    invia(Protocollo::win(cella, linea, secondi));
}

void Collegamento::pareggio(int secondi) { invia(Protocollo::par(secondi)); }

void Collegamento::continua() { invia(Protocollo::cnt()); }

void Collegamento::inviaChat(const QString &testo) { invia(Protocollo::txt(m_stato.Nomignolo, testo)); }

bool Collegamento::chiediScheda()
{
    if (m_stato.Stato != StatoGioco || !correnteConnesso())
        return false;
    invia(Protocollo::inf());
    return true;
}

QString Collegamento::indirizzoProprio() const { return m_winsock.LocalIP(); }
