// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "game/Partita.h"

#include "core/Risorse.h"
#include "core/StatoCondiviso.h"
#include "game/Avversario.h"
#include "game/Sessione.h"
#include "game/Storico.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {
// The link's category: what the peer claims is checked here, against our board.
Q_LOGGING_CATEGORY(lcCollegamento, "zelto4.collegamento")
} // namespace

// Each clock text change re-sends the whole view, and each blink toggle re-sends just the cell it
// flipped.
Partita::Partita(StatoCondiviso &stato, const Sessione &sessione, QObject *parent)
    : QObject(parent)
    , m_stato(stato)
    , m_sessione(sessione)
    , m_cronometro(stato, this)
    , m_lampeggio(stato, m_tavola, this)
{
    connect(&m_cronometro, &Cronometro::testoCambiato, this, &Partita::annunciaVista);
    connect(&m_lampeggio, &Lampeggio::cellaInvertita, this, &Partita::annunciaCella);
}

// Drops all eight connections to the previous opponent before wiring the new one, so a replaced
// opponent neither hears our moves nor feeds us its own. A null opponent leaves the game
// unconnected.
void Partita::setAvversario(Avversario *a)
{
    for (const auto &c : std::as_const(m_avversario))
        disconnect(c);
    m_avversario.clear();
    if (!a)
        return;
    // Four of our signals go out to the opponent's slots, and its four received signals come back
    // to the matching receive slots.
    m_avversario = {
        connect(this, &Partita::inviaMossa, a, &Avversario::mossa),
        connect(this, &Partita::inviaVittoria, a, &Avversario::vittoria),
        connect(this, &Partita::inviaPareggio, a, &Avversario::pareggio),
        connect(this, &Partita::inviaContinua, a, &Avversario::continua),
        connect(a, &Avversario::mossaRicevuta, this, &Partita::riceviMossa),
        connect(a, &Avversario::vittoriaRicevuta, this, &Partita::riceviVittoria),
        connect(a, &Avversario::pareggioRicevuto, this, &Partita::riceviPareggio),
        connect(a, &Avversario::continuaRicevuto, this, &Partita::riceviContinua),
    };
}

VistaPartita Partita::vista() const
{
    const QString tempo = m_cronometro.testo();
    return {m_punti1, m_punti2, m_stato.NumRound, tempo, m_continuaVisibile, m_pariVisibile, m_ultimaAbilitata};
}

void Partita::annunciaVista() { emit vistaCambiata(vista()); }

void Partita::annunciaCella(int cella)
{
    const auto i = static_cast<size_t>(cella);
    emit cellaCambiata(
        {cella, m_tavola.occupata(cella), m_tavola.propria(cella), m_rossa[i], m_lampeggio.mostrata(cella)});
}

// With on true a game starts: scores and the round go back to zero and one, the clock text resets,
// and the session's opener gets the first turn. With on false the blink and clock stop and no one
// has the turn.
void Partita::azzeraPerTavola(bool on)
{
    m_stato.Mosse = 0;
    m_stato.Vincenti = {0, 0, 0, 0};
    m_continuaVisibile = false;
    m_contaContinua = 0;
    m_finito = false;
    m_continuaAvv = false;
    m_stato.Storico.clear();
    m_turno = on ? (m_sessione.apre() ? Turno::Nostro : Turno::Avversario) : Turno::Nessuno;
    m_apreRound = on && m_sessione.apre();
    if (on) {
        m_pretesaRegistrata = false;
        m_punti1 = 0;
        m_punti2 = 0;
        m_stato.NumRound = 1;
        m_stato.Secondi = 0;
        m_cronometro.azzeraTesto();
    } else {
        m_lampeggio.ferma();
        m_cronometro.ferma();
        m_pariVisibile = false;
    }
    svuotaTavola();
    m_ultimaAbilitata = false;
    // Columns are offered only when the session is running and we open.
    AbilitaColonne(on && m_sessione.inCorso() && m_sessione.apre());
    annunciaVista();
}

// m_colonne is rebuilt from the free columns. piene only counts columns refused while on is true.
// When we are asked to play and no column is free, the board is full, and this side declares the
// draw. With on false the draw check never fires.
void Partita::AbilitaColonne(bool on)
{
    int piene = 0;
    const auto libere = m_tavola.colonneLibere();
    for (size_t k = 0; k < Tavola::Colonne; ++k) {
        const bool mostra = on && libere[k];
        m_colonne[k] = mostra;
        if (!mostra && on)
            ++piene;
    }
    emit colonneCambiate(m_colonne);
    if (piene != Tavola::Colonne)
        return;

    // Full board: this side received the 54th piece and declares the draw.
    m_ultimaAbilitata = false;
    m_cronometro.ferma();
    emit inviaPareggio(m_stato.Secondi);
    scriviStorico(Storico::SegnoPareggio, Storico::numero(m_stato.Secondi));
    m_pariVisibile = true;
    // A draw gives a point to each side.
    ++m_punti1;
    ++m_punti2;
    fineRound(Esito::Pareggio);
    annunciaVista();
}

// Ignored outside a running session or on a full column. The columns are withdrawn first, so a
// second click cannot place another piece before the reply.
void Partita::mossaPropria(int colonna)
{
    if (!m_sessione.inCorso())
        return;
    const qint16 cella = m_tavola.CellaLibera(colonna);
    if (cella == Tavola::NessunaCella)
        return;
    AbilitaColonne(false);
    // The seconds before the move are stored so that an undo can set the clock back.
    m_mosse.push_back({cella, true, m_stato.Secondi});
    ++m_stato.Mosse;
    posaPezzo(cella, true);
    if (m_stato.Suoni)
        emit suona(Risorse::SuonoPezzo);
    m_lampeggio.setUltima(cella);
    m_ultimaAbilitata = true;

    if (m_tavola.CercaQuattro(m_stato.Mosse, m_stato.Vincenti)) {
        m_turno = Turno::Nessuno;
        m_ultimaAbilitata = false;
        emit inviaVittoria(cella, m_stato.Vincenti, m_stato.Secondi);
        // m_punti1 counts the caller's wins and m_punti2 the callee's, from either side's view.
        if (m_sessione.apre())
            ++m_punti1;
        else
            ++m_punti2;
        m_cronometro.ferma();
        m_lampeggio.linea();
        if (m_stato.Suoni)
            emit suona(Risorse::SuonoVittoria);
        scriviStorico(m_stato.Nomignolo, Storico::numero(m_stato.Secondi));
        fineRound(Esito::Vinto);
    } else {
        m_turno = Turno::Avversario;
        emit inviaMossa(cella);
    }
    // The clock starts with the round's first move. Since a win is impossible on move 1, it never
    // starts after a round has ended.
    if (m_stato.Mosse == 1)
        m_cronometro.avvia();
    annunciaVista();
}

// cellaValida is tested first, so the modulo and the free-cell search only ever see a cell inside
// the board.
bool Partita::cellaRicevibile(int cella) const
{
    // The peer must name the cell its own free-cell search gave; after the end of a round a
    // move would land on the board of the next one.
    return !m_finito && Tavola::cellaValida(cella) && m_tavola.CellaLibera(cella % Tavola::Colonne) == cella;
}

// The checks run in order and the first one that fails gives the reason. True means an unfinished
// round, the peer's turn and the lowest free cell of that column.
bool Partita::mossaAccettabile(int cella, const char *pretesa)
{
    const char *perche = m_finito      ? "after the end of the round"
        : m_turno != Turno::Avversario ? "out of turn"
        : !cellaRicevibile(cella)      ? "naming a cell that is not the lowest free one of its column"
                                       : nullptr;
    if (!perche)
        return true;
    pretesaIgnorata(QStringLiteral("%1 %2").arg(QLatin1String(pretesa), QLatin1String(perche)));
    return false;
}

// m_pretesaRegistrata is cleared only when a game starts, not each round.
void Partita::pretesaIgnorata(const QString &pretesa)
{
    // Once a game: a peer that floods false claims must not flood the log.
    if (m_pretesaRegistrata)
        return;
    m_pretesaRegistrata = true;
    qCWarning(lcCollegamento).noquote() << "Ignored a false claim from the peer, the first of this game:" << pretesa;
}

void Partita::riceviMossa(int cella)
{
    if (!mossaAccettabile(cella, "a move"))
        return;
    // If the peer opens the round, its first move starts our clock.
    if (m_stato.Mosse == 0)
        m_cronometro.avvia();
    m_mosse.push_back({static_cast<qint16>(cella), false, m_stato.Secondi});
    ++m_stato.Mosse;
    posaPezzo(cella, false);
    if (m_stato.Suoni)
        emit suona(Risorse::SuonoPezzo);
    m_lampeggio.setUltima(static_cast<qint16>(cella));
    m_ultimaAbilitata = true;
    m_turno = Turno::Nostro;
    AbilitaColonne(true);
    annunciaVista();
}

// The line is checked before the winning piece is placed. The peer's own seconds text is recorded
// unchanged in the history.
void Partita::riceviVittoria(int cella, const std::array<int, 4> &linea, const QString &secondiTesto)
{
    if (!mossaAccettabile(cella, "a win"))
        return;
    // The honest sender names the line its own search found through this very piece.
    if (!m_tavola.lineaVincente(cella, linea, false)) {
        pretesaIgnorata(QStringLiteral("a win whose four cells are not a line of its pieces"));
        return;
    }

    m_ultimaAbilitata = false;
    m_cronometro.ferma();
    m_lampeggio.linea();
    // Mosse is counted before scriviStorico, so the history includes the winning piece.
    ++m_stato.Mosse;
    for (size_t i = 0; i < linea.size(); ++i)
        m_stato.Vincenti[i] = static_cast<qint16>(linea[i]);
    posaPezzo(cella, false);
    if (m_stato.Suoni)
        emit suona(Risorse::SuonoVittoria);
    if (m_sessione.apre())
        ++m_punti2;
    else
        ++m_punti1;
    scriviStorico(m_sessione.nomeAvversario(), secondiTesto);
    fineRound(Esito::Perso);
    annunciaVista();
}

// No piece is placed here, because the sender already sent it as an ordinary move. The recorded
// time is the peer's.
void Partita::riceviPareggio(int secondi)
{
    // The side that placed the 54th piece hears the draw from the side that received it.
    if (m_finito || !m_tavola.piena()) {
        pretesaIgnorata(m_finito ? QStringLiteral("a draw after the end of the round")
                                 : QStringLiteral("a draw before the board is full"));
        return;
    }
    m_ultimaAbilitata = false;
    m_cronometro.ferma();
    m_pariVisibile = true;
    ++m_punti1;
    ++m_punti2;
    scriviStorico(Storico::SegnoPareggio, Storico::numero(secondi));
    fineRound(Esito::Pareggio);
    annunciaVista();
}

// A second press of ours is stopped by m_continuaVisibile going false. Zeroing Secondi here makes
// the next round's clock start from nothing.
void Partita::premiContinua()
{
    if (!m_continuaVisibile)
        return;
    m_stato.Secondi = 0;
    m_continuaVisibile = false;
    emit inviaContinua();
    // The round advances once both continues are counted, ours and the peer's, in either order.
    if (++m_contaContinua == 2) {
        m_contaContinua = 0;
        NuovoRound();
    }
    annunciaVista();
}

// m_continuaAvv limits the peer to one counted continue per ended round.
void Partita::riceviContinua()
{
    // Counted once per ended round: a peer's continue must not skip a round or our own press.
    if (!m_finito || m_continuaAvv) {
        pretesaIgnorata(m_finito ? QStringLiteral("a second continue for the same round")
                                 : QStringLiteral("a continue during a round"));
        return;
    }
    m_continuaAvv = true;
    ++m_contaContinua;
    controlloContinua();
}

void Partita::controlloContinua()
{
    if (m_contaContinua != 2)
        return;
    m_contaContinua = 0;
    NuovoRound();
}

// Secondi is not zeroed here, because each continue press already did that.
void Partita::NuovoRound()
{
    m_lampeggio.ferma();
    ++m_stato.NumRound;
    m_stato.Mosse = 0;
    m_stato.Vincenti = {0, 0, 0, 0};
    m_contaContinua = 0;
    m_finito = false;
    m_continuaAvv = false;
    m_pariVisibile = false;
    m_cronometro.azzeraTesto();
    svuotaTavola();
    // The callee opens the odd rounds from the second on, the caller the even ones.
    const bool tocca = (m_stato.NumRound % 2 != 0) ? !m_sessione.apre() : m_sessione.apre();
    m_turno = tocca ? Turno::Nostro : Turno::Avversario;
    m_apreRound = tocca;
    AbilitaColonne(tocca);
    annunciaVista();
}

// Does nothing before the round's first move or after a win, because m_ultimaAbilitata is false
// then.
void Partita::UltimaMossa()
{
    if (m_ultimaAbilitata)
        m_lampeggio.ultimaMossa();
}

// Uses the current round number and move count, so callers update Mosse first.
void Partita::scriviStorico(const QString &vincitore, const QString &secondiTesto)
{
    m_stato.Storico += Storico::riga(m_stato.NumRound, vincitore, m_stato.Mosse, secondiTesto);
}

void Partita::posaPezzo(int cella, bool propria)
{
    const auto i = static_cast<size_t>(cella);
    m_tavola.posa(cella, propria);
    // The caller plays red.
    m_rossa[i] = propria == m_sessione.apre();
    annunciaCella(cella);
}

void Partita::svuotaTavola()
{
    m_tavola.svuota();
    m_mosse.clear();
    m_lampeggio.svuota();
    m_rossa.reset();
    // Every cell is announced, so the window clears the whole board.
    for (int c = 0; c < Tavola::Celle; ++c)
        annunciaCella(c);
}

// State is settled before roundConcluso is emitted, so listeners see the round as finished with no
// one to move.
void Partita::fineRound(Esito esito)
{
    // No column is offered once the round is over, whoever ended it.
    if (m_colonne.any()) {
        m_colonne.reset();
        emit colonneCambiate(m_colonne);
    }
    m_continuaVisibile = true;
    m_finito = true;
    m_turno = Turno::Nessuno;
    emit roundConcluso(esito);
}

// Gives the column of each move in playing order.
std::vector<int> Partita::colonneGiocate() const
{
    std::vector<int> colonne;
    colonne.reserve(m_mosse.size());
    for (const Mossa &m : m_mosse)
        colonne.push_back(m.cella % Tavola::Colonne);
    return colonne;
}

// Allowed only against the computer, during an unfinished round with a turn pending, and once at
// least one of our moves is on the board.
bool Partita::annullabile() const
{
    if (m_sessione.contro() != Sessione::Contro::Computer || m_finito || m_turno == Turno::Nessuno)
        return false;
    return std::any_of(m_mosse.begin(), m_mosse.end(), [](const Mossa &m) { return m.propria; });
}

// Returns how many moves were taken back, or 0 when undo is not allowed. For example, after our
// move and the computer's reply the last move is theirs, so 2 are removed.
int Partita::annullaMossa()
{
    if (!annullabile())
        return 0;
    // While the computer thinks the last move is ours; otherwise its reply goes with ours.
    const int n = m_mosse.back().propria ? 1 : 2;
    togliMosse(n);
    return n;
}

// The clock returns to the seconds stored before the earliest removed move. For example, with
// moves taken at 0, 4 and 9 seconds, removing 2 sets Secondi to 4.
void Partita::togliMosse(int n)
{
    if (m_finito || n <= 0 || static_cast<size_t>(n) > m_mosse.size())
        return;
    // A blinking piece is shown first, so it is not removed while it is still hidden.
    m_lampeggio.interrompi();
    const qint16 secondi = m_mosse[m_mosse.size() - static_cast<size_t>(n)].secondiPrima;
    for (int i = 0; i < n; ++i) {
        const int cella = m_mosse.back().cella;
        m_mosse.pop_back();
        m_tavola.togli(cella);
        m_rossa.reset(static_cast<size_t>(cella));
        annunciaCella(cella);
    }
    m_stato.Mosse = static_cast<qint16>(m_mosse.size());
    m_stato.Secondi = secondi;
    if (m_mosse.empty()) {
        // The clock starts again with the first move.
        m_cronometro.ferma();
        m_stato.Secondi = 0;
        m_cronometro.azzeraTesto();
        m_ultimaAbilitata = false;
        // With no move left, the turn returns to whoever opened this round.
        m_turno = m_apreRound ? Turno::Nostro : Turno::Avversario;
    } else {
        m_cronometro.riscrivi();
        m_lampeggio.setUltima(m_mosse.back().cella);
        m_turno = m_mosse.back().propria ? Turno::Avversario : Turno::Nostro;
    }
    // Columns are offered only on our turn. Because pieces were just removed, this cannot declare
    // a draw.
    AbilitaColonne(m_turno == Turno::Nostro);
    annunciaVista();
}
