// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/Cronaca.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "ui/RigaStato.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

using Testi::Proprio;

// The link is only connected, not stored. Turning listening on stores the port and forgets an
// earlier failure. Turning it off keeps the last port and failure as they were.
Cronaca::Cronaca(const StatoCondiviso &stato, const Partita &partita, const Sessione &sessione,
                 Collegamento &collegamento, RigaStato &riga, QObject *parent)
    : QObject(parent)
    , m_stato(stato)
    , m_partita(partita)
    , m_sessione(sessione)
    , m_riga(riga)
{
    connect(&collegamento, &Collegamento::ascoltoCambiato, this, [this](bool inAscolto, quint16 porta) {
        m_inAscolto = inAscolto;
        if (inAscolto) {
            m_porta = porta;
            m_fallito = false;
        }
        aggiorna();
    });
    // A failure also means not listening, and records why and on which port.
    connect(&collegamento, &Collegamento::ascoltoFallito, this,
            [this](Collegamento::MotivoAscolto motivo, quint16 porta) {
                m_fallito = true;
                m_inAscolto = false;
                m_motivo = motivo;
                m_porta = porta;
                aggiorna();
            });
    connect(&m_partita, &Partita::vistaCambiata, this, &Cronaca::aggiorna);
}

// Only stored: the sentence names it at the next aggiorna, such as the one brought by
// vistaCambiata.
void Cronaca::pezzoPosato(const QString &descrizione) { m_mossa = descrizione; }

// Told at once; -1 drops the hint from the sentence.
void Cronaca::setSuggerimento(int colonna)
{
    m_suggerimento = colonna;
    aggiorna();
}

void Cronaca::avviaDopoIlDisegno(QWidget *finestra) { finestra->installEventFilter(this); }

// On the first paint while not yet started, the filter removes itself and defers the start by
// singleShot(0), so the first sentence comes after that paint is done. The base call returns
// false, so the paint itself goes through.
bool Cronaca::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::Paint && !m_avviata) {
        oggetto->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            m_avviata = true;
            aggiorna();
        });
    }
    return QObject::eventFilter(oggetto, evento);
}

// Before the first paint this does nothing. Out of a game the round flag is reset, so that the
// next round's end is caught as new.
void Cronaca::aggiorna()
{
    if (!m_avviata)
        return;
    m_riga.offriScheda(m_stato.Nomignolo.isEmpty() && !m_stato.TavolaAttiva);
    if (!m_stato.TavolaAttiva)
        m_finito = false;
    m_riga.mostra(m_stato.TavolaAttiva ? inPartita() : traPartite());
}

// Checked in order: no nickname, listening off by setting, listening on its port, then failed.
// Listening asked for but neither started nor failed yet gives an empty sentence.
QString Cronaca::traPartite() const
{
    const int l = m_stato.Linguaggio;
    if (m_stato.Nomignolo.isEmpty())
        return Testi::proprio(Proprio::SenzaNomignolo, l);
    if (!m_stato.Ascolta)
        return Testi::proprio(Proprio::NonInAttesa, l);
    if (m_inAscolto)
        return Testi::proprio(Proprio::InAttesaChiamate, l).arg(m_porta);
    if (!m_fallito)
        return {};
    Proprio perche = Proprio::PercheAltro;
    if (m_motivo == Collegamento::MotivoAscolto::PortaOccupata)
        perche = Proprio::PerchePortaOccupata;
    else if (m_motivo == Collegamento::MotivoAscolto::Negato)
        perche = Proprio::PercheNegato;
    // The port and then the reason's text fill the sentence's markers in order.
    return Testi::proprio(Proprio::AscoltoImpossibile, l).arg(m_porta).arg(Testi::proprio(perche, l));
}

QString Cronaca::inPartita()
{
    const int l = m_stato.Linguaggio;
    const bool finito = m_partita.roundFinito();
    // The outcome is worked out once, as the round turns over. m_punti1 and m_punti2 then still
    // hold the scores from before the end, because they are only refreshed while the round runs.
    if (finito && !m_finito)
        m_esito = esito();
    m_finito = finito;
    if (finito) {
        // Our continue is pressed; the peer's is still to come.
        if (!m_partita.vista().continuaVisibile)
            return Testi::proprio(Proprio::AttesaContinua, l).arg(m_sessione.nomeAvversario());
        return m_esito;
    }
    m_punti1 = m_partita.punti1();
    m_punti2 = m_partita.punti2();
    // A move count back at zero, or below the last one seen (7 seen, now 5 after a take-back),
    // drops the piece named.
    if (m_stato.Mosse == 0 || m_stato.Mosse < m_mosseViste)
        m_mossa.clear();
    m_mosseViste = m_stato.Mosse;

    QString turno;
    // Four cases: our turn with a hint (the column shown 1-based, so hint 0 reads as column 1),
    // our turn, the computer thinking, or the peer's turn by name.
    if (m_partita.turno() == Partita::Turno::Nostro && m_suggerimento >= 0)
        turno = Testi::proprio(Proprio::ToccaATe, l) + QStringLiteral(". ")
            + Testi::proprio(Proprio::SuggerimentoColonna, l).arg(m_suggerimento + 1);
    else if (m_partita.turno() == Partita::Turno::Nostro)
        turno = Testi::proprio(Proprio::ToccaATe, l);
    else if (m_sessione.contro() == Sessione::Contro::Computer)
        turno = Testi::proprio(Proprio::ComputerPensa, l);
    else
        turno = Testi::proprio(Proprio::ToccaA, l).arg(m_sessione.nomeAvversario());
    return m_mossa.isEmpty() ? turno : m_mossa + QStringLiteral(". ") + turno;
}

QString Cronaca::esito() const
{
    const int l = m_stato.Linguaggio;
    // The side that opens plays red and is shown first.
    const QString &rosso = m_sessione.apre() ? m_stato.Nomignolo : m_sessione.nomeAvversario();
    const QString &giallo = m_sessione.apre() ? m_sessione.nomeAvversario() : m_stato.Nomignolo;
    QString frase;
    // The winner is the side whose score grew since the round was last seen running: a first score
    // up from m_punti1 means red won, otherwise yellow. The first score is paired with red.
    if (m_partita.vista().pariVisibile)
        frase = Testi::proprio(Proprio::PareggioRound, l);
    else
        frase = Testi::proprio(Proprio::VinceRound, l).arg(m_partita.punti1() > m_punti1 ? rosso : giallo);
    // In one pass: a nickname may hold "%2".
    return frase + QLatin1Char(' ')
        + Testi::proprio(Proprio::PuntiRound, l)
              .arg(rosso, QString::number(m_partita.punti1()), giallo, QString::number(m_partita.punti2()));
}
