// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Arbitrary peer bytes through the receive path of one headless copy: reassembly, the
// handshake rules, the dispatch of in-game messages and the game they drive, wired as the
// running program wires them.
//
// Input: byte 0 picks the link state the bytes arrive in, byte 1 seeds how they are cut into
// reads, the rest is what the peer sends. Each input is played three times on fresh copies:
// whole, cut into reads, and cut into reads with the user's own moves and continue presses
// in between. The first two must act alike; every run must keep the game's invariants.
//
// A byte 0 of 128 or more plays the callee's waiting room instead: several connections that
// have not greeted, from a few addresses, each read dealt a piece of the bytes, until one
// greets.

#include "core/StatoCondiviso.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "net/Collegamento.h"
#include "net/Protocollo.h"
#include "net/SalaAttesa.h"
#include "net/Winsock.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// The link states a read can meet.
enum class Modo { ChiamatoAutomatico, ChiamatoChiede, Chiamante, GiocoChiamato, GiocoChiamante, Inattivo, Numero };

constexpr qsizetype TettoChat = 10000; // as the chat window keeps it

[[noreturn]] void fallisci(const char *perche, const QString &dettaglio = {})
{
    std::fprintf(stderr, "INVARIANT BROKEN: %s\n%s\n", perche, qPrintable(dettaglio));
    std::abort();
}

// One copy without sockets or windows: the settings store is never written on this path and
// the socket array never listens or connects, so a send is dropped.
struct Copia {
    StatoCondiviso stato;
    Winsock winsock{0};
    Collegamento collegamento{stato, winsock, 0, 0};
    Sessione sessione{&collegamento};
    Partita partita{stato, sessione};

    // What reached the user, in order, for comparing two runs. Chat pieces are joined, the
    // card is left out (a card cut just after a CR LF of its text ends there).
    QStringList traccia;
    QString chat;
    bool chatAscii = true;

    explicit Copia(Modo modo)
    {
        stato.Nomignolo = QStringLiteral("Anna");
        stato.Nome = QStringLiteral("Anna Bianchi");
        stato.Ascolta = true;
        stato.Suoni = true;
        stato.AutRisp = modo != Modo::ChiamatoChiede;
        stato.IndiceSock = 1;
        collega();
        switch (modo) {
        case Modo::ChiamatoAutomatico:
        case Modo::ChiamatoChiede: stato.Stato = StatoLink::Handshake; break;
        case Modo::Chiamante:
            stato.Stato = StatoLink::Handshake;
            stato.Chiamante = true;
            break;
        case Modo::GiocoChiamato:
        case Modo::GiocoChiamante:
            stato.Chiamante = modo == Modo::GiocoChiamante;
            stato.Stato = StatoLink::Gioco;
            stato.NomeAvv = QStringLiteral("Bea");
            sessione.iniziaConPeer(stato.Chiamante, stato.NomeAvv);
            partita.azzeraPerTavola(true);
            break;
        default: stato.Stato = StatoLink::Inattivo;
        }
    }

    void nota(const QString &evento)
    {
        if (!chat.isEmpty()) {
            traccia << QStringLiteral("chat:") + (chatAscii ? chat : QStringLiteral("(non ASCII)"));
            chat.clear();
            chatAscii = true;
        }
        traccia << evento;
    }

    // As the program and its main window connect them.
    void collega()
    {
        partita.setAvversario(&collegamento);
        Partita *p = &partita;
        Collegamento *c = &collegamento;
        // The board view goes on as the game starts.
        QObject::connect(c, &Collegamento::partitaIniziata, p, [this] {
            sessione.iniziaConPeer(stato.Chiamante, stato.NomeAvv);
            partita.azzeraPerTavola(true);
            nota(QStringLiteral("iniziata:") + stato.NomeAvv);
        });
        QObject::connect(c, &Collegamento::collegamentoChiuso, &sessione, &Sessione::collegamentoFinito);

        QObject::connect(c, &Collegamento::mossaRicevuta, p,
                         [this](int cella) { nota(QStringLiteral("bal:%1").arg(cella)); });
        QObject::connect(
            c, &Collegamento::vittoriaRicevuta, p, [this](int cella, std::array<int, 4> l, const QString &s) {
                nota(QStringLiteral("win:%1:%2,%3,%4,%5:%6").arg(cella).arg(l[0]).arg(l[1]).arg(l[2]).arg(l[3]).arg(s));
            });
        QObject::connect(c, &Collegamento::pareggioRicevuto, p,
                         [this](int s) { nota(QStringLiteral("par:%1").arg(s)); });
        QObject::connect(c, &Collegamento::continuaRicevuto, p, [this] { nota(QStringLiteral("cnt")); });
        QObject::connect(c, &Collegamento::chat, p, [this](const QString &pezzo) {
            chat += pezzo;
            for (QChar ch : pezzo)
                chatAscii = chatAscii && ch.unicode() < 0x80;
            if (chat.size() > TettoChat)
                chat = chat.right(TettoChat);
        });
        QObject::connect(c, &Collegamento::chiamataInArrivo, p,
                         [this] { nota(QStringLiteral("squilla:") + stato.NomeAvv); });
        QObject::connect(c, &Collegamento::chiamataRitirata, p, [this] { nota(QStringLiteral("ritirata")); });
        QObject::connect(c, &Collegamento::rifiutato, p, [this] { nota(QStringLiteral("rifiutato")); });
        QObject::connect(c, &Collegamento::infoAvversario, p, [](const SchedaAvversario &) {});
    }

    QString fine()
    {
        nota(QString());
        QString celle;
        for (int k = 0; k < Tavola::Celle; ++k)
            celle += partita.tavola().occupata(k) ? (partita.tavola().propria(k) ? u'M' : u'A') : u'.';
        return traccia.join(u'|')
            + QStringLiteral(
                  "\nstato=%1 chiamante=%2 avv=%3 celle=%4 mosse=%5 punti=%6/%7 round=%8 cnt=%9 finito=%10\n")
                  .arg(static_cast<int>(stato.Stato))
                  .arg(int(stato.Chiamante))
                  .arg(stato.NomeAvv, celle)
                  .arg(stato.Mosse)
                  .arg(partita.punti1())
                  .arg(partita.punti2())
                  .arg(stato.NumRound)
                  .arg(partita.contaContinua())
                  .arg(int(partita.roundFinito()))
            + stato.Storico;
    }

    // What must hold after every read, whatever the peer sent.
    void verifica() const
    {
        const Tavola &t = partita.tavola();
        int occupate = 0;
        for (int k = 0; k < Tavola::Celle; ++k) {
            if (!t.occupata(k))
                continue;
            ++occupate;
            // Pieces lie on the bottom row or on another piece.
            if (k + Tavola::Colonne < Tavola::Celle && !t.occupata(k + Tavola::Colonne))
                fallisci("a piece floats", QString::number(k));
        }
        if (stato.Mosse != occupate)
            fallisci("move count differs from the pieces", QStringLiteral("%1 %2").arg(stato.Mosse).arg(occupate));
        if (partita.contaContinua() < 0 || partita.contaContinua() > 1)
            fallisci("continue count", QString::number(partita.contaContinua()));
        if (stato.Stato != StatoLink::Handshake && stato.Stato != StatoLink::Gioco
            && stato.Stato != StatoLink::Inattivo)
            fallisci("link state", QString::number(static_cast<int>(stato.Stato)));
        const int righe = static_cast<int>(stato.Storico.count(QStringLiteral("\r\n")));
        if (stato.Stato == StatoLink::Gioco && righe > stato.NumRound)
            fallisci("more score lines than rounds", stato.Storico);
        if (partita.punti1() + partita.punti2() > 2 * righe)
            fallisci("more points than ended rounds");
        for (qint16 c : stato.Vincenti)
            if (!Tavola::cellaValida(c))
                fallisci("winning cell", QString::number(c));
        for (size_t k = 0; k < Tavola::Colonne; ++k)
            if (partita.colonneOfferte()[k] && !t.colonneLibere()[k])
                fallisci("a full column offered");
    }
};

// Read sizes from a seed: mostly short, sometimes long.
struct Tagli {
    uint32_t x;
    explicit Tagli(uint8_t seme)
        : x(seme * 2654435761u + 1)
    {
    }
    qsizetype prossimo()
    {
        x = x * 1103515245u + 12345u;
        const uint32_t r = x >> 16;
        return (r & 7) == 0 ? 1 + (r >> 3) % 4096 : 1 + (r >> 3) % 16;
    }
};

QString gioca(Modo modo, const QByteArray &dati, int taglio, bool conMosse)
{
    Copia c(modo);
    if (taglio < 0) {
        c.collegamento.ricevi(dati);
        c.verifica();
        return c.fine();
    }
    Tagli tagli(static_cast<uint8_t>(taglio));
    qsizetype i = 0;
    int azione = 0;
    while (i < dati.size()) {
        const qsizetype n = std::min(tagli.prossimo(), dati.size() - i);
        c.collegamento.ricevi(dati.mid(i, n));
        i += n;
        c.verifica();
        if (conMosse) {
            // The user's side: a click on a column button (shown only when offered), the
            // continue button.
            const auto k = static_cast<size_t>(tagli.prossimo() % Tavola::Colonne);
            if (++azione % 2 && c.partita.colonneOfferte()[k])
                c.partita.mossaPropria(static_cast<int>(k));
            else
                c.partita.premiContinua();
            c.verifica();
        }
    }
    return c.fine();
}

// The waiting room under many connections at once: seats never exceed the room or an
// address's share, a connection leaves on anything but a greeting, and the first whole
// greeting is the call.
void sala(const QByteArray &dati, uint8_t seme)
{
    Winsock winsock(0);
    SalaAttesa sala(winsock, 5000);
    Tagli tagli(seme);
    std::map<int, QString> indirizzi; // every connection seated, by element
    const auto siede = [&](int indice) {
        const QString da = QStringLiteral("127.0.0.%1").arg(tagli.prossimo() % 4);
        indirizzi[indice] = da;
        sala.entra(indice, da);
    };
    const auto verifica = [&] {
        std::map<QString, int> perIndirizzo;
        int seduti = 0;
        for (const auto &[indice, da] : indirizzi)
            if (sala.presente(indice)) {
                ++seduti;
                if (++perIndirizzo[da] > SalaAttesa::PostiPerIndirizzo)
                    fallisci("an address holds more than its share", da);
            }
        if (seduti != sala.occupati() || seduti > SalaAttesa::Posti)
            fallisci("seats", QString::number(seduti));
    };
    int prossimo = 1;
    const int primi = 1 + static_cast<int>(tagli.prossimo() % 16);
    while (prossimo <= primi)
        siede(prossimo++);
    qsizetype i = 0;
    while (i < dati.size()) {
        // Now and then one more connection comes.
        if (tagli.prossimo() % 4 == 0 && prossimo < 200)
            siede(prossimo++);
        const int a = 1 + static_cast<int>(tagli.prossimo() % static_cast<uint32_t>(prossimo - 1));
        const qsizetype n = std::min(tagli.prossimo(), dati.size() - i);
        const QByteArray pezzo = dati.mid(i, n);
        i += n;
        if (!sala.presente(a))
            continue;
        const SalaAttesa::Lettura l = sala.leggi(a, pezzo);
        if (l.esito == SalaAttesa::Esito::Uscito && sala.presente(a))
            fallisci("a connection that did not greet is still seated");
        if (l.esito == SalaAttesa::Esito::Saluta) {
            if (!l.saluto.endsWith("\r\n")
                || Protocollo::leggiChiamato(l.saluto).esito != Protocollo::EsitoChiamato::Saluto)
                fallisci("a call without a whole greeting", QString::fromLatin1(l.saluto.toHex()));
            sala.prendi(a);
            if (sala.presente(a))
                fallisci("the call is still seated");
            sala.svuota();
            if (!sala.vuota())
                fallisci("the room is not empty after the call");
            return;
        }
        verifica();
    }
    while (!sala.vuota())
        sala.congedaScaduti();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *byte, size_t n)
{
    if (n < 2)
        return 0;
    if (byte[0] >= 128) {
        sala(QByteArray(reinterpret_cast<const char *>(byte + 2), static_cast<qsizetype>(n - 2)), byte[1]);
        return 0;
    }
    const auto modo = static_cast<Modo>(byte[0] % static_cast<int>(Modo::Numero));
    const QByteArray dati(reinterpret_cast<const char *>(byte + 2), static_cast<qsizetype>(n - 2));

    const QString intero = gioca(modo, dati, -1, false);
    const QString tagliato = gioca(modo, dati, byte[1], false);
    // Past the reassembly limit a cut read may drop what a whole one keeps; the invariants
    // still hold, and the time limit still applies.
    if (intero != tagliato && n <= 60000)
        fallisci("cut into reads, the peer's bytes act otherwise",
                 QStringLiteral("whole:\n%1\ncut:\n%2").arg(intero, tagliato));
    gioca(modo, dati, byte[1], true);
    return 0;
}
