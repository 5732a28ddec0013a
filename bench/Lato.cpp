// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Lato.h"

#include "game/Tavola.h"
#include "net/Protocollo.h"

#include <QList>
#include <algorithm>
#include <random>

namespace {
// Appends a card named NomeFine and records where it ends, so the last entry of fini is always the
// closing card, which is what messaggi() leaves out.
void chiudi(Flusso &f)
{
    f.byte += Protocollo::ina(NomeFine, QString(), QString(), QString());
    f.fini.push_back(f.byte.size());
}
} // namespace

void reazioneUtente(Partita &p, const std::function<int()> &scegli)
{
    // Continue is checked before the columns, so when pressing it leaves columns offered, the move
    // follows in the same call.
    if (p.vista().continuaVisibile)
        p.premiContinua();
    if (p.colonneOfferte().any())
        p.mossaPropria(scegli());
}

void preparaStato(StatoCondiviso &s, bool chiamante)
{
    // The state is set to Gioco because it is what ricevi hands to the Ricevitore. Both sides get
    // the same card, which is sent back whenever an "inf" arrives.
    s.Stato = StatoLink::Gioco;
    s.Chiamante = chiamante;
    s.Nomignolo = chiamante ? QStringLiteral("Mario") : QStringLiteral("Luigi");
    s.NomeAvv = chiamante ? QStringLiteral("Luigi") : QStringLiteral("Mario");
    s.Nome = QStringLiteral("Luigi Rossi");
    s.Eta = QStringLiteral("34");
    s.Email = QStringLiteral("luigi@example.org");
    s.Descrizione = QStringLiteral("Gioco la sera, dopo cena.");
    s.Suoni = true;
}

Lato::Lato(bool chiamante)
{
    preparaStato(stato, chiamante);
    sessione.iniziaConPeer(chiamante, stato.NomeAvv);
    // Each lambda calls this->invia when the signal fires, so a sender assigned after
    // construction, as partitaGiocata does, still receives every message.
    QObject::connect(&partita, &Partita::inviaMossa, [this](int c) { invia(Protocollo::bal(c)); });
    QObject::connect(&partita, &Partita::inviaVittoria,
                     [this](int c, std::array<qint16, 4> l, int s) { invia(Protocollo::win(c, l, s)); });
    QObject::connect(&partita, &Partita::inviaPareggio, [this](int s) { invia(Protocollo::par(s)); });
    QObject::connect(&partita, &Partita::inviaContinua, [this] { invia(Protocollo::cnt()); });
    partita.azzeraPerTavola(true);
}

void Lato::ricevi(const QByteArray &dati)
{
    ricevitore.accoda(dati);
    // The backlog is sampled right after a read is queued, before any message is taken out, so
    // bufferMax is the largest unparsed amount seen.
    bufferMax = std::max(bufferMax, ricevitore.inAttesa());
    while (auto m = ricevitore.prossimo(stato.Stato)) {
        messaggio(*m);
        // A side without scegli only answers messages and never presses continue or moves.
        if (scegli)
            reazioneUtente(partita, scegli);
    }
}

void Lato::messaggio(const Ricevitore::Messaggio &m)
{
    const QByteArray &t = m.testa;
    if (t == "bal") {
        partita.riceviMossa(Protocollo::leggiBal(m.payload));
    } else if (t == "win") {
        const Protocollo::LetturaWin w = Protocollo::leggiWin(m.payload);
        if (w.completo)
            partita.riceviVittoria(w.cella, w.linea, w.secondi);
    } else if (t == "par") {
        partita.riceviPareggio(Protocollo::leggiPar(m.payload));
    } else if (t == "cnt") {
        partita.riceviContinua();
    } else if (t == "txt") {
        stato.TestoChat += Protocollo::testo(m.payload);
        // At 10001 characters or more, only the last 9900 are kept, so the next cut comes at least
        // 101 characters later.
        if (stato.TestoChat.size() > TettoChat)
            stato.TestoChat = stato.TestoChat.right(RestoChat);
    } else if (t == "inf") {
        invia(Protocollo::ina(stato.Nome, stato.Eta, stato.Email, stato.Descrizione));
    } else if (t == "ina") {
        // Unknown heads, and win messages that are not complete, are dropped without effect.
        schede += Protocollo::leggiIna(m.payload).separatori;
    }
}

Flusso partitaGiocata(qsizetype n, unsigned seme)
{
    Flusso f;
    std::mt19937 caso(seme);
    Lato a(true), b(false);
    // The caller's queue is always drained before the callee's. Only the caller's messages are
    // recorded, each with its end offset.
    QList<QByteArray> daA, daB; // in flight
    a.invia = [&daA](const QByteArray &m) { daA.append(m); };
    b.invia = [&daB](const QByteArray &m) { daB.append(m); };
    const auto colonnaLibera = [&caso](const Partita &p) {
        std::vector<int> libere;
        for (int k = 0; k < Tavola::Colonne; ++k)
            if (p.colonneOfferte()[static_cast<size_t>(k)])
                libere.push_back(k);
        // reazioneUtente calls scegli only when some column is offered, so libere is not empty
        // here.
        return libere[caso() % libere.size()];
    };
    a.scegli = [&] {
        const int k = colonnaLibera(a.partita);
        // The chat line is queued before the move, which mossaPropria sends after scegli returns,
        // so the chat line arrives first.
        if (caso() % 6 == 0)
            daA.append(Protocollo::txt(QStringLiteral("Mario"), QStringLiteral("tocca a te, pensaci bene!")));
        return k;
    };
    b.scegli = [&] {
        const int k = colonnaLibera(b.partita);
        f.mosseProprie.push_back(static_cast<qint8>(k));
        return k;
    };
    int roundVisto = 0;
    // Whenever the caller's NumRound differs from the last value seen, an "inf" request and a card
    // are queued once.
    const auto extra = [&] {
        if (a.stato.NumRound == roundVisto)
            return;
        roundVisto = a.stato.NumRound;
        daA.append(Protocollo::inf());
        daA.append(Protocollo::ina(QStringLiteral("Mario Bianchi"), QStringLiteral("41"),
                                   QStringLiteral("mario@example.org"), QStringLiteral("Ciao a tutti!")));
    };
    // The caller acts first because nothing has arrived yet to trigger it.
    reazioneUtente(a.partita, a.scegli);
    while (static_cast<qsizetype>(f.fini.size()) < n) {
        extra();
        if (!daA.isEmpty()) {
            const QByteArray m = daA.takeFirst();
            f.byte += m;
            f.fini.push_back(f.byte.size());
            b.ricevi(m);
        } else if (!daB.isEmpty()) {
            a.ricevi(daB.takeFirst());
        } else {
            break; // nobody has anything to say: cannot happen in a game that goes on
        }
    }
    f.punti1 = b.partita.punti1();
    f.punti2 = b.partita.punti2();
    // The scores are taken from the callee, the side whose moves are recorded. With n messages
    // reached, fini ends with n + 1 entries.
    chiudi(f);
    return f;
}

Flusso piena(const QByteArray &messaggio, qsizetype n)
{
    Flusso f;
    f.byte = messaggio.repeated(n);
    f.fini.reserve(static_cast<size_t>(n) + 1);
    // For a 5-byte message and n = 3, fini gets 5, 10 and 15, and then the card's end is added.
    // The reserve leaves room for that card.
    for (qsizetype i = 1; i <= n; ++i)
        f.fini.push_back(i * messaggio.size());
    chiudi(f);
    return f;
}
