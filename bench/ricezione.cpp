// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The receive path, headless: bytes from the peer through Collegamento::ricevi (Ricevitore, the
// dispatch by head, Partita), for a game as it arrives and for floods; the same through a real
// loopback socket into Winsock; and CercaQuattro per call.
//
// Each stream is made once, before any timing, and every family runs at 1 000 and 1 000 000
// messages. Items are peer messages, so items_per_second is messages per second. heap_kib is the
// heap still in use after the run beyond what was in use before it (what the path keeps);
// storico_kib the part of it that is the score table; buffer_max_byte the most bytes Ricevitore
// ever held; da_scrivere_kib what the program still had queued for the peer at the end.

#include "FormeOstili.h"
#include "Lato.h"

#include "core/StatoCondiviso.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "game/Tavola.h"
#include "net/Collegamento.h"
#include "net/Protocollo.h"
#include "net/Ricevitore.h"
#include "net/Winsock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr qsizetype Lettura = 64 * 1024; // one socket read of a fast sender

size_t heapInUso() { return mallinfo2().uordblks; }

// The program's link without windows: Winsock, Collegamento and Partita wired as Applicazione
// wires them; the window's share (board view, transcript) and an instant user are stood in for.
struct Collegato {
    StatoCondiviso stato;
    Winsock winsock{0};
    Collegamento collegamento{stato, winsock, 0, 0};
    Sessione sessione{&collegamento};
    Partita partita{stato, sessione};
    bool finito = false; // the stream's closing card has been dealt with
    std::function<int()> scegli;

    Collegato()
    {
        preparaStato(stato, false);
        stato.Stato = StatoLink::Inattivo;
        stato.Ascolta = true;
        stato.AutRisp = true;
        partita.setAvversario(&collegamento);
        Partita *p = &partita;
        Collegamento *c = &collegamento;
        QObject::connect(c, &Collegamento::partitaIniziata, p, [this, p] {
            sessione.iniziaConPeer(stato.Chiamante, stato.NomeAvv);
            p->azzeraPerTavola(true);
        });
        QObject::connect(c, &Collegamento::chat, p, [this](const QString &riga) {
            stato.TestoChat += riga;
            if (stato.TestoChat.size() > TettoChat)
                stato.TestoChat = stato.TestoChat.right(RestoChat);
        });
        QObject::connect(c, &Collegamento::messaggioFinito, p, [this] {
            if (scegli)
                reazioneUtente(partita, scegli);
        });
        QObject::connect(c, &Collegamento::infoAvversario, p,
                         [this](const SchedaAvversario &scheda) { finito = finito || scheda.nome == NomeFine; });
    }

    // Waits for a call on an ephemeral port and answers it by itself.
    void ascolta() { collegamento.armaAllAvvio(); }

    // A game already on, with no socket under it: bytes come in through Collegamento::ricevi and
    // what it sends goes nowhere.
    void inGioco()
    {
        stato.Stato = StatoLink::Gioco;
        stato.IndiceSock = 1;
        sessione.iniziaConPeer(stato.Chiamante, stato.NomeAvv);
        partita.azzeraPerTavola(true);
    }

    // Plays the user's side from the recorded columns.
    void giocaDa(const Flusso &f, size_t &prossima)
    {
        if (!f.mosseProprie.empty())
            scegli = [&f, &prossima] { return prossima < f.mosseProprie.size() ? f.mosseProprie[prossima++] : 0; };
    }

    // Whether the game went as when the stream was recorded.
    bool comeRegistrata(const Flusso &f, size_t prossima) const
    {
        return finito
            && (f.mosseProprie.empty()
                || (prossima == f.mosseProprie.size() && partita.punti1() == f.punti1 && partita.punti2() == f.punti2));
    }
};

// The reads the stream arrives in: each message alone, or 64 KiB at a time.
template<class Funzione> void perLetture(const Flusso &f, bool perMessaggio, Funzione &&leggi)
{
    if (perMessaggio) {
        qsizetype da = 0;
        for (qsizetype fine : f.fini) {
            leggi(f.byte.mid(da, fine - da));
            da = fine;
        }
    } else {
        for (qsizetype da = 0; da < f.byte.size(); da += Lettura)
            leggi(f.byte.mid(da, Lettura));
    }
}

// The most bytes Ricevitore holds for the stream in those reads.
qsizetype bufferMassimo(const Flusso &f, bool perMessaggio)
{
    Ricevitore r;
    qsizetype massimo = 0;
    perLetture(f, perMessaggio, [&](const QByteArray &dati) {
        r.accoda(dati);
        massimo = std::max(massimo, r.inAttesa());
        while (r.prossimo(StatoLink::Gioco)) {}
    });
    return massimo;
}

// Replays a stream into a fresh link in a game, through Collegamento::ricevi: Ricevitore, the
// dispatch by head, Partita and the user's answers, as the program does on each socket read.
void riproduci(benchmark::State &state, const Flusso &f, bool perMessaggio)
{
    qsizetype storico = 0;
    size_t heap = 0;
    bool coerente = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<Collegato>();
        c->inGioco();
        size_t prossima = 0;
        c->giocaDa(f, prossima);
        const size_t prima = heapInUso();
        state.ResumeTiming();

        perLetture(f, perMessaggio, [&c](const QByteArray &dati) { c->collegamento.ricevi(dati); });

        state.PauseTiming();
        heap = std::max(heap, heapInUso() - std::min(prima, heapInUso()));
        storico = std::max(storico, c->stato.Storico.size());
        coerente = coerente && c->comeRegistrata(f, prossima);
        c.reset();
        state.ResumeTiming();
    }
    if (!coerente)
        state.SkipWithError("the replay did not play the recorded game");
    state.SetItemsProcessed(state.iterations() * f.messaggi());
    state.SetBytesProcessed(state.iterations() * f.byte.size());
    state.SetComplexityN(f.messaggi());
    state.counters["heap_kib"] = benchmark::Counter(static_cast<double>(heap) / 1024.0);
    state.counters["buffer_max_byte"] = benchmark::Counter(static_cast<double>(bufferMassimo(f, perMessaggio)));
    state.counters["storico_kib"] = benchmark::Counter(static_cast<double>(storico) * 2 / 1024.0);
}

// ---- Hostile shapes, by size -----------------------------------------------------------------------

// One shape of hostile input through Collegamento::ricevi into a game, in reads of 64 KiB (or
// cut after every CR); bytes_per_second gives the time per MiB, which must not grow with the size.
void forma(benchmark::State &state, const FormeOstili::Forma &f)
{
    const std::string s = f.fai(static_cast<std::size_t>(state.range(0))) + FormeOstili::chiusura();
    const QByteArray dati(s.data(), static_cast<qsizetype>(s.size()));
    std::vector<QByteArray> letture;
    if (f.tagliaDopoCr) {
        qsizetype da = 0;
        for (qsizetype cr = dati.indexOf('\r'); cr >= 0; cr = dati.indexOf('\r', cr + 1)) {
            letture.push_back(dati.mid(da, cr + 1 - da));
            da = cr + 1;
        }
        letture.push_back(dati.mid(da));
    } else {
        for (qsizetype da = 0; da < dati.size(); da += Lettura)
            letture.push_back(dati.mid(da, Lettura));
    }
    bool inGioco = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<Collegato>();
        c->inGioco();
        state.ResumeTiming();
        for (const QByteArray &l : letture)
            c->collegamento.ricevi(l);
        state.PauseTiming();
        inGioco = inGioco && c->stato.Stato == StatoLink::Gioco;
        c.reset();
        state.ResumeTiming();
    }
    if (!inGioco)
        state.SkipWithError("the shape ended the game");
    state.SetBytesProcessed(state.iterations() * dati.size());
    state.counters["letture"] = benchmark::Counter(static_cast<double>(letture.size()));
}

// ---- Through a loopback socket, Winsock and Collegamento ----------------------------------------

int connettiA(quint16 porta)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(porta);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// The peer: writes the stream as fast as the socket takes it and, if legge, reads whatever comes
// back, until told to stop or 120 s have passed.
void pariVeloce(int s, const QByteArray &dati, bool legge, const std::atomic<bool> &via, const std::atomic<bool> &basta)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!via && !basta && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    qsizetype scritti = 0;
    char pezzo[65536];
    while (!basta && std::chrono::steady_clock::now() < limite) {
        pollfd p{s, static_cast<short>((legge ? POLLIN : 0) | (scritti < dati.size() ? POLLOUT : 0)), 0};
        if (poll(&p, 1, 10) <= 0)
            continue;
        if (p.revents & POLLIN) {
            if (recv(s, pezzo, sizeof pezzo, MSG_DONTWAIT) <= 0)
                break;
        }
        if ((p.revents & POLLOUT) && scritti < dati.size()) {
            const ssize_t n = send(s, dati.constData() + scritti,
                                   static_cast<size_t>(std::min<qsizetype>(Lettura, dati.size() - scritti)),
                                   MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0)
                scritti += n;
        }
    }
}

// da_scrivere_kib: what the program had queued for the peer and not yet handed to the system
// when the last message had been dealt with.
void perSocket(benchmark::State &state, const Flusso &f, bool pariLegge)
{
    size_t heap = 0;
    qint64 daScrivere = 0;
    qsizetype storico = 0;
    bool coerente = true;
    for (auto _ : state) {
        auto c = std::make_unique<Collegato>();
        c->ascolta();
        size_t prossima = 0;
        c->giocaDa(f, prossima);
        const int s = connettiA(c->winsock.LocalPort(0));
        if (s < 0) {
            state.SkipWithError("cannot connect over loopback");
            break;
        }
        const QByteArray saluto = Protocollo::saluto(QStringLiteral("Mario"));
        send(s, saluto.constData(), static_cast<size_t>(saluto.size()), MSG_NOSIGNAL);
        QEventLoop attesa;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &attesa, &QEventLoop::quit);
        limite.start(30000);
        while (c->stato.Stato != StatoLink::Gioco && limite.isActive())
            attesa.processEvents(QEventLoop::WaitForMoreEvents, 10);
        std::atomic<bool> via = false, basta = false;
        std::thread pari(pariVeloce, s, std::cref(f.byte), pariLegge, std::cref(via), std::cref(basta));
        const size_t prima = heapInUso();

        // From the first bytes the socket has for the program: waking the peer's thread is not
        // the program's cost.
        std::optional<std::chrono::steady_clock::time_point> t0;
        QList<QMetaObject::Connection> primi;
        for (QTcpSocket *t : c->winsock.findChildren<QTcpSocket *>())
            primi.append(QObject::connect(t, &QIODevice::readyRead, &attesa, [&t0] {
                if (!t0)
                    t0 = std::chrono::steady_clock::now();
            }));
        via = true;
        limite.start(120000);
        while (!c->finito && limite.isActive())
            attesa.processEvents(QEventLoop::WaitForMoreEvents, 10);
        const auto t1 = std::chrono::steady_clock::now();
        for (const auto &primo : primi)
            QObject::disconnect(primo);
        for (const QTcpSocket *t : c->winsock.findChildren<QTcpSocket *>())
            daScrivere = std::max(daScrivere, t->bytesToWrite());
        storico = std::max(storico, c->stato.Storico.size());

        basta = true;
        pari.join();
        close(s);
        heap = std::max(heap, heapInUso() - std::min(prima, heapInUso()));
        if (!c->finito)
            state.SkipWithError("the messages did not all arrive within 120 s");
        coerente = coerente && c->comeRegistrata(f, prossima);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0.value_or(t1)).count());
        c.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!coerente)
        state.SkipWithError("the socket run did not play the recorded game");
    state.SetItemsProcessed(state.iterations() * f.messaggi());
    state.SetBytesProcessed(state.iterations() * f.byte.size());
    state.SetComplexityN(f.messaggi());
    state.counters["heap_kib"] = benchmark::Counter(static_cast<double>(heap) / 1024.0);
    state.counters["da_scrivere_kib"] = benchmark::Counter(static_cast<double>(daScrivere) / 1024.0);
    state.counters["storico_kib"] = benchmark::Counter(static_cast<double>(storico) * 2 / 1024.0);
}

// ---- CercaQuattro ------------------------------------------------------------------------------

struct Posizione {
    const char *nome;
    Tavola tavola;
    qint16 mosse;
    bool vinta;
};

std::vector<Posizione> posizioni()
{
    std::vector<Posizione> v;
    const auto con = [](std::initializer_list<std::pair<int, bool>> pezzi) {
        Tavola t;
        for (auto [cella, propria] : pezzi)
            t.posa(cella, propria);
        return t;
    };
    // Six pieces: below the seven it takes, no look.
    v.push_back(
        {"sei_pezzi", con({{45, true}, {46, false}, {47, true}, {36, false}, {48, true}, {37, false}}), 6, false});
    // Mid-game, no line.
    v.push_back({"meta_partita",
                 con({{45, true}, {46, false}, {47, true}, {48, false}, {49, true}, {50, false}, {36, false},
                      {37, true}, {38, false}, {39, true}, {40, false}, {27, true}, {28, true},  {29, false},
                      {18, true}, {19, false}, {51, true}, {52, false}, {53, true}, {41, true}}),
                 20, false});
    // Full board, no line: the most work there is.
    Tavola piena;
    for (int c = 0; c < Tavola::Celle; ++c) {
        const int riga = c / Tavola::Colonne, colonna = c % Tavola::Colonne;
        piena.posa(c, ((colonna / 2) + riga) % 2 == 0);
    }
    v.push_back({"piena_senza_linea", piena, 54, false});
    // A line in the first windows scanned, and one only in the last.
    v.push_back({"linea_subito",
                 con({{45, true}, {46, true}, {47, true}, {48, true}, {36, false}, {37, false}, {38, false}}), 7,
                 true});
    v.push_back({"linea_in_fondo",
                 con({{53, true}, {44, true}, {35, true}, {26, true}, {52, false}, {43, false}, {34, false}}), 7,
                 true});
    return v;
}

void cercaQuattro(benchmark::State &state, const Posizione &p)
{
    std::array<qint16, 4> linea{0, 0, 0, 0};
    if (p.tavola.CercaQuattro(p.mosse, linea) != p.vinta) {
        state.SkipWithError("the position does not give the expected answer");
        return;
    }
    for (auto _ : state) {
        const Tavola *t = &p.tavola;
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(t->CercaQuattro(p.mosse, linea));
        benchmark::DoNotOptimize(linea);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The game's clocks are QTimers: they need an application object, never its loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const QByteArray mossaRifiutata = Protocollo::bal(0); // top-left cell: never the lowest free one
    const QByteArray rigaChat = Protocollo::txt(QStringLiteral("Mario"), QStringLiteral("tocca a te, pensaci bene!"));
    const QByteArray richiesta = Protocollo::inf();
    constexpr qsizetype Piccolo = 1000, Grande = 1000000;

    // Each family runs at both sizes, so the fit of time against messages shows whether it is
    // linear (the _BigO and _RMS rows).
    using PerTaglia = std::map<int64_t, std::shared_ptr<const Flusso>>;
    const auto taglie = [](const std::function<Flusso(qsizetype)> &fai) {
        auto p = std::make_shared<PerTaglia>();
        for (const qsizetype n : {Piccolo, Grande})
            (*p)[n] = std::make_shared<const Flusso>(fai(n));
        for (const auto &[n, f] : *p)
            if (f->messaggi() != n) {
                std::fprintf(stderr, "a stream of %lld messages came out with %lld\n", static_cast<long long>(n),
                             static_cast<long long>(f->messaggi()));
                std::exit(1);
            }
        return std::shared_ptr<const PerTaglia>(std::move(p));
    };
    const auto gioco = taglie([](qsizetype n) { return partitaGiocata(n); });
    const auto mosse = taglie([&](qsizetype n) { return piena(mossaRifiutata, n); });
    const auto chat = taglie([&](qsizetype n) { return piena(rigaChat, n); });
    const auto schede = taglie([&](qsizetype n) { return piena(richiesta, n); });

    const auto registra = [](const char *nome, std::shared_ptr<const PerTaglia> flussi,
                             std::function<void(benchmark::State &, const Flusso &)> corpo) {
        return benchmark::RegisterBenchmark(nome,
                                            [flussi, corpo](benchmark::State &s) { corpo(s, *flussi->at(s.range(0))); })
            ->Arg(Piccolo)
            ->Arg(Grande)
            ->Unit(benchmark::kMillisecond)
            ->Complexity(benchmark::oN);
    };
    const auto perMessaggio = [](benchmark::State &s, const Flusso &f) { riproduci(s, f, true); };
    const auto aLetture = [](benchmark::State &s, const Flusso &f) { riproduci(s, f, false); };
    registra("Ricezione/partita/un_messaggio_per_lettura", gioco, perMessaggio);
    registra("Ricezione/partita/letture_64KiB", gioco, aLetture);
    registra("Ricezione/flood_bal_rifiutate/letture_64KiB", mosse, aLetture);
    registra("Ricezione/flood_txt/letture_64KiB", chat, aLetture);
    registra("Ricezione/flood_inf/letture_64KiB", schede, aLetture);
    const auto pariCheLegge = [](benchmark::State &s, const Flusso &f) { perSocket(s, f, true); };
    const auto pariSordo = [](benchmark::State &s, const Flusso &f) { perSocket(s, f, false); };
    registra("Socket/partita", gioco, pariCheLegge)->UseManualTime();
    registra("Socket/flood_bal_rifiutate", mosse, pariCheLegge)->UseManualTime();
    // A peer that asks for the card over and over and never reads the answers.
    registra("Socket/flood_inf_senza_leggere", schede, pariSordo)->UseManualTime();
    for (const FormeOstili::Forma &f : FormeOstili::tutte())
        benchmark::RegisterBenchmark((std::string("Forme/") + f.nome).c_str(),
                                     [&f](benchmark::State &s) { forma(s, f); })
            ->Arg(64 * 1024)
            ->Arg(1024 * 1024)
            ->Arg(8 * 1024 * 1024)
            ->Unit(benchmark::kMillisecond);
    for (const Posizione &p : posizioni()) {
        const auto copia = std::make_shared<const Posizione>(p);
        benchmark::RegisterBenchmark((std::string("CercaQuattro/") + p.nome).c_str(),
                                     [copia](benchmark::State &s) { cercaQuattro(s, *copia); });
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
