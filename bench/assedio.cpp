// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Callers under siege: the link listens on loopback and answers by itself, while strangers
// connect and stay silent, or trickle one byte a second, and a real caller calls every few
// seconds. Prints, for each siege, how many real calls were answered and how long each waited
// from its greeting to the answer, and the listening thread's CPU time per stranger.
//
//   zelto4_assedio misura [--secondi S] [--ogni MS] [siege names...]
//
// The strangers and the real caller run on threads of their own with plain sockets, so their
// pace does not depend on the program's event loop. Every wait has a deadline.

#include "Comune.h"

#include "core/StatoCondiviso.h"
#include "net/Collegamento.h"
#include "net/Protocollo.h"
#include "net/Winsock.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

struct Assedio {
    const char *nome;
    double alSecondo; // new silent strangers per second (0: none)
    int indirizzi;    // from how many loopback addresses, 127.0.0.2 on
    int gocce;        // strangers kept connected, each sending one byte a second
};

const Assedio Assedi[] = {
    {"nessuno", 0, 0, 0},
    {"muti_2s_50_indirizzi", 2, 50, 0},
    {"muti_100s_un_indirizzo", 100, 1, 0},
    {"gocce_50", 0, 50, 50},
};

int connettiDa(int porta, int ultimoOttetto)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return -1;
    const timeval t{1, 0};
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
    sockaddr_in da{};
    da.sin_family = AF_INET;
    da.sin_addr.s_addr = htonl((127u << 24) | static_cast<uint32_t>(ultimoOttetto));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(s, reinterpret_cast<sockaddr *>(&da), sizeof da) != 0
        || connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

bool chiusoDalProgramma(int s)
{
    pollfd p{s, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0)
        return false;
    char c[256];
    return recv(s, c, sizeof c, MSG_DONTWAIT) == 0 || (p.revents & (POLLHUP | POLLERR));
}

// The strangers, until fine: silent ones live until the program closes them (at most 10 s),
// trickling ones are replaced as soon as they are closed.
void assedia(const Assedio &a, int porta, const std::atomic<bool> &fine, std::atomic<long> &contati)
{
    struct Estraneo {
        int s;
        Orologio::time_point nato;
        Orologio::time_point goccia;
    };
    std::vector<Estraneo> muti, gocce;
    const auto t0 = Orologio::now();
    long fatti = 0;
    int prossimo = 0;
    const auto nuovo = [&] { return connettiDa(porta, 2 + (prossimo++ % std::max(1, a.indirizzi))); };
    while (!fine) {
        const auto ora = Orologio::now();
        const double trascorsi = std::chrono::duration<double>(ora - t0).count();
        while (a.alSecondo > 0 && fatti < static_cast<long>(trascorsi * a.alSecondo)) {
            ++fatti;
            if (const int s = nuovo(); s >= 0) {
                muti.push_back({s, ora, ora});
                ++contati;
            }
        }
        std::erase_if(muti, [&](const Estraneo &e) {
            if (!chiusoDalProgramma(e.s) && ora - e.nato < std::chrono::seconds(10))
                return false;
            close(e.s);
            return true;
        });
        std::erase_if(gocce, [](const Estraneo &e) {
            if (!chiusoDalProgramma(e.s))
                return false;
            close(e.s);
            return true;
        });
        while (static_cast<int>(gocce.size()) < a.gocce) {
            const int s = nuovo();
            if (s < 0)
                break;
            gocce.push_back({s, ora, ora - std::chrono::seconds(1)});
            ++contati;
        }
        for (Estraneo &e : gocce)
            if (ora - e.goccia >= std::chrono::seconds(1)) {
                e.goccia = ora;
                send(e.s, "z", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        usleep(5000);
    }
    for (const Estraneo &e : muti)
        close(e.s);
    for (const Estraneo &e : gocce)
        close(e.s);
}

// One real call: the time from the greeting to the whole answer, in ms; negative when none came
// (-1 closed, -2 given up after the caller's 22.5 s).
double chiamata(int porta)
{
    const int s = connettiDa(porta, 1);
    if (s < 0)
        return -1;
    const QByteArray saluto = Protocollo::saluto(QStringLiteral("Vero"));
    const auto t0 = Orologio::now();
    send(s, saluto.constData(), static_cast<size_t>(saluto.size()), MSG_NOSIGNAL);
    std::string buf;
    double esito = -2;
    while (Orologio::now() - t0 < std::chrono::milliseconds(22500)) {
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        char pezzo[512];
        const ssize_t n = recv(s, pezzo, sizeof pezzo, 0);
        if (n <= 0) {
            esito = -1;
            break;
        }
        buf.append(pezzo, static_cast<size_t>(n));
        if (buf.find("\r\n") != std::string::npos) {
            esito = msDa(t0, Orologio::now());
            break;
        }
    }
    close(s);
    return esito;
}

double cpuFilo()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const Argomenti arg(argc, argv);
    if (arg.comando != "misura")
        muori("usage: zelto4_assedio misura [--secondi S] [--ogni MS] [siege names...]");
    const std::vector<std::string> &scelti = arg.parole;
    const int secondi = arg.intero("secondi", 30);
    const int ogni = arg.intero("ogni", 3000);

    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);

    int argcQt = 1;
    QCoreApplication app(argcQt, argv);
    std::printf("assedio\tchiamate\trisposte\tmediana_ms\tmassimo_ms\testranei\tcpu_us_per_estraneo\n");
    for (const Assedio &a : Assedi) {
        if (!scelti.empty() && std::find(scelti.begin(), scelti.end(), a.nome) == scelti.end())
            continue;
        StatoCondiviso stato;
        stato.Nomignolo = QStringLiteral("Assediato");
        stato.Ascolta = true;
        stato.AutRisp = true;
        // A fixed port, as 911 is: listening again after a game comes back to it.
        quint16 porta = 0;
        {
            QTcpServer libera;
            libera.listen(QHostAddress::AnyIPv4, 0);
            porta = libera.serverPort();
        }
        Winsock winsock(porta);
        Collegamento collegamento(stato, winsock, porta, 0);
        // The user dismisses the link-closed notice at once.
        QObject::connect(&collegamento, &Collegamento::collegamentoChiuso, &collegamento,
                         [&] { QTimer::singleShot(0, &collegamento, [&] { collegamento.notiziaChiusa(); }); });
        collegamento.armaAllAvvio();
        if (winsock.State(0) != Winsock::Stato::InAscolto)
            muori("cannot listen on port " + std::to_string(porta));

        std::atomic<bool> fine{false};
        std::atomic<long> estranei{0};
        std::vector<double> attese;
        std::thread assedio([&] { assedia(a, porta, fine, estranei); });
        std::thread vero([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ogni));
            const auto t0 = Orologio::now();
            while (Orologio::now() - t0 < std::chrono::seconds(secondi)) {
                const auto inizio = Orologio::now();
                attese.push_back(chiamata(porta));
                std::this_thread::sleep_until(inizio + std::chrono::milliseconds(ogni));
            }
            fine = true;
        });
        QTimer finito;
        QObject::connect(&finito, &QTimer::timeout, &app, [&] {
            if (fine)
                app.quit();
        });
        finito.start(50);
        const double cpu0 = cpuFilo();
        app.exec();
        const double cpu = cpuFilo() - cpu0;
        vero.join();
        assedio.join();

        std::vector<double> risposte;
        for (double t : attese)
            if (t >= 0)
                risposte.push_back(t);
        std::sort(risposte.begin(), risposte.end());
        const double mediana = risposte.empty() ? -1 : risposte[risposte.size() / 2];
        const double massimo = risposte.empty() ? -1 : risposte.back();
        const long n = estranei.load();
        std::printf("%s\t%zu\t%zu\t%.1f\t%.1f\t%ld\t%.1f\n", a.nome, attese.size(), risposte.size(), mediana, massimo,
                    n, n > 0 ? cpu * 1000.0 / static_cast<double>(n) : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
