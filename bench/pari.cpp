// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The scripted peer of the benchmarks, over loopback, and a plain echo to set beside it.
//
//   zelto4_pari tieni SECONDI [--porta N] [--cella C]
//       Greets the program on 127.0.0.1:N, plays one move to cell C (wire value) so its round
//       clock runs, prints "pronto", then stays connected and silent; prints the bytes it got.
//   zelto4_pari andata VOLTE [--porta N] [--eco E]
//       Greets, then asks "inf" and waits for the whole "ina", VOLTE times; prints the round
//       trip times in microseconds. With --eco, 6 bytes are sent as often to the echo on port E
//       and awaited back, in blocks of 250 taken in turns with the requests; those times are
//       printed too.
//   zelto4_pari eco [--porta N]
//       Listens on 127.0.0.1:N and echoes one connection back until it closes.
//   zelto4_pari forme [--porta N] [--kib K]
//       Greets, then for each hostile shape sends K KiB (default 8192) of it and asks "inf";
//       prints when it began and ended (monotonic clock, ms), how long sending took and how
//       long the whole "ina" took to come after the request.
//
// Every wait has a deadline, so nothing here can hang a benchmark run.

#include "Comune.h"
#include "FormeOstili.h"

#include <algorithm>
#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int connetti(int porta)
{
    const auto limite = Orologio::now() + std::chrono::seconds(10);
    while (Orologio::now() < limite) {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(porta));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
            const int uno = 1;
            setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
            return s;
        }
        close(s);
        usleep(20000);
    }
    muori("cannot connect to 127.0.0.1:" + std::to_string(porta));
}

void scrivi(int s, const std::string &dati)
{
    size_t fatto = 0;
    while (fatto < dati.size()) {
        const ssize_t n = send(s, dati.data() + fatto, dati.size() - fatto, MSG_NOSIGNAL);
        if (n <= 0)
            muori("send failed");
        fatto += static_cast<size_t>(n);
    }
}

// Reads until the buffer ends in CR LF (what both a handshake answer and an "ina" do).
std::string leggiFinoCrLf(int s, int limiteMs = 5000)
{
    std::string buf;
    char pezzo[4096];
    while (buf.size() < 2 || buf.compare(buf.size() - 2, 2, "\r\n") != 0) {
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, limiteMs) <= 0)
            muori("no answer within " + std::to_string(limiteMs) + " ms");
        const ssize_t n = recv(s, pezzo, sizeof pezzo, 0);
        if (n <= 0)
            muori("the program closed the connection");
        buf.append(pezzo, static_cast<size_t>(n));
    }
    return buf;
}

int saluta(int porta)
{
    const int s = connetti(porta);
    scrivi(s, std::string("z4\x0B") + "Banco\r\n");
    const std::string risposta = leggiFinoCrLf(s);
    if (risposta == " \r\n")
        muori("the call was refused");
    return s;
}

void stampaTempi(const char *nome, std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    const auto q = [&](double f) { return us[static_cast<size_t>(f * static_cast<double>(us.size() - 1))]; };
    std::printf("%s volte=%zu min_us=%.1f p10_us=%.1f mediana_us=%.1f p90_us=%.1f max_us=%.1f\n", nome, us.size(),
                us.front(), q(0.1), q(0.5), q(0.9), us.back());
}

int tieni(int porta, int secondi, int cella)
{
    const int s = saluta(porta);
    scrivi(s, std::string("\0bal ", 5) + std::to_string(cella) + "\r\n");
    std::printf("pronto\n");
    std::fflush(stdout);
    const auto limite = Orologio::now() + std::chrono::seconds(secondi);
    size_t ricevuti = 0;
    char pezzo[4096];
    for (;;) {
        const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Orologio::now()).count();
        if (resto <= 0)
            break;
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(resto)) <= 0)
            continue;
        const ssize_t n = recv(s, pezzo, sizeof pezzo, 0);
        if (n <= 0)
            break;
        ricevuti += static_cast<size_t>(n);
    }
    std::printf("ricevuti=%zu\n", ricevuti);
    close(s);
    return 0;
}

// One request and its whole answer, in microseconds.
double richiesta(int s, const std::string &domanda, const std::function<bool(const std::string &)> &completa,
                 int limiteMs = 5000)
{
    const auto t0 = Orologio::now();
    scrivi(s, domanda);
    std::string risposta;
    char pezzo[4096];
    while (!completa(risposta)) {
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, limiteMs) <= 0)
            muori("no answer within " + std::to_string(limiteMs) + " ms");
        const ssize_t n = recv(s, pezzo, sizeof pezzo, 0);
        if (n <= 0)
            muori("the connection was closed");
        risposta.append(pezzo, static_cast<size_t>(n));
    }
    return msDa(t0, Orologio::now()) * 1e3;
}

// "inf" to the program; with an echo port, the requests go in blocks of 250 taken in turns with
// as many echoes, so both meet the same load on the machine and each runs warm.
int andata(int porta, int portaEco, int volte)
{
    const int s = saluta(porta);
    const int e = portaEco > 0 ? connetti(portaEco) : -1;
    const std::string inf("\0inf\r\n", 6);
    const std::string sei(6, 'z');
    const auto ina = [](const std::string &r) {
        return r.size() >= 6 && r.compare(r.size() - 2, 2, "\r\n") == 0
            && r.compare(0, 4, std::string("\0ina", 4)) == 0;
    };
    const auto eco = [](const std::string &r) { return r.size() >= 6; };
    constexpr int Blocco = 250;
    std::vector<double> tempi, tempiEco;
    for (int fatti = 0; fatti < volte; fatti += Blocco) {
        const int n = std::min(Blocco, volte - fatti);
        for (int i = 0; i < n; ++i)
            tempi.push_back(richiesta(s, inf, ina));
        for (int i = 0; e >= 0 && i < n; ++i)
            tempiEco.push_back(richiesta(e, sei, eco));
    }
    close(s);
    stampaTempi("ina", tempi);
    if (e >= 0) {
        close(e);
        stampaTempi("eco", tempiEco);
    }
    return 0;
}

// A plain echo, as the program would be if it did nothing but answer: blocking reads and writes,
// no options changed from the socket defaults.
int eco(int porta)
{
    const int ascolto = socket(AF_INET, SOCK_STREAM, 0);
    const int uno = 1;
    setsockopt(ascolto, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(ascolto, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(ascolto, 1) != 0)
        muori("cannot listen on 127.0.0.1:" + std::to_string(porta));
    std::printf("pronto\n");
    std::fflush(stdout);
    pollfd p{ascolto, POLLIN, 0};
    if (poll(&p, 1, 30000) <= 0)
        muori("nobody came to the echo within 30 s");
    const int s = accept(ascolto, nullptr, nullptr);
    close(ascolto);
    char pezzo[4096];
    for (;;) {
        pollfd q{s, POLLIN, 0};
        if (poll(&q, 1, 30000) <= 0)
            break;
        const ssize_t n = recv(s, pezzo, sizeof pezzo, 0);
        if (n <= 0)
            break;
        scrivi(s, std::string(pezzo, static_cast<size_t>(n)));
    }
    close(s);
    return 0;
}

// Every hostile shape in turn over one call, each followed by a request: its answer shows when
// the program has dealt with the shape. Times are on the monotonic clock, to set beside the pings.
int forme(int porta, int kib)
{
    const int s = saluta(porta);
    const std::string inf("\0inf\r\n", 6);
    const auto ina = [](const std::string &r) {
        const size_t i = r.find(std::string("\0ina", 4));
        return i != std::string::npos && r.size() >= i + 6 && r.compare(r.size() - 2, 2, "\r\n") == 0;
    };
    const auto ms = [](Orologio::time_point t) {
        return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
    };
    for (const auto &f : FormeOstili::tutte()) {
        const std::string dati = f.fai(static_cast<size_t>(kib) * 1024) + FormeOstili::chiusura();
        const auto t0 = Orologio::now();
        scrivi(s, dati);
        const auto t1 = Orologio::now();
        const double us = richiesta(s, inf, ina, 60000);
        std::printf("forma=%s byte=%zu inizio_ms=%.1f fine_ms=%.1f invio_ms=%.1f risposta_ms=%.1f\n", f.nome,
                    dati.size(), ms(t0), ms(Orologio::now()), msDa(t0, t1), us / 1e3);
        std::fflush(stdout);
    }
    close(s);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const Argomenti a(argc, argv);
    const int porta = a.intero("porta", 911);
    if (a.comando == "eco" && a.parole.empty())
        return eco(porta);
    if (a.comando == "tieni" && a.parole.size() == 1)
        return tieni(porta, numero(a.parole[0]), a.intero("cella", 46));
    if (a.comando == "andata" && a.parole.size() == 1)
        return andata(porta, a.intero("eco", 0), std::max(1, numero(a.parole[0])));
    if (a.comando == "forme" && a.parole.empty())
        return forme(porta, std::max(1, a.intero("kib", 8192)));
    muori("usage: zelto4_pari tieni|andata|eco|forme ... (see pari.cpp)");
}
