// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Watches a program from outside, for the benchmarks: the X server tells when its window is
// mapped and drawn into, sock_diag when it listens, /proc what it uses.
//
//   zelto4_osserva avvio [--porta N] [--attesa-ms M] -- PROGRAMMA ARG...
//       Starts the program, prints the milliseconds from the start to its first top-level
//       window mapped (mappa_ms) and first drawn into (disegno_ms), to port N listening
//       (porta_ms), then M ms later prints its peak and current resident memory (picco_kib,
//       rss_kib), ends it and prints the CPU time it used (cpu_ms). With BANCO_TRACCIA set,
//       every map and drawing is told on stderr as it comes.
//   zelto4_osserva danni FINESTRA SECONDI
//       Counts the separate repaints of an X window over that many seconds.
//   zelto4_osserva conta PID
//       Prints the CPU time and the context switches the process has used so far.
//   zelto4_osserva ping FINESTRA
//       Until SIGTERM, asks the window's program every 10 ms whether it is alive (the window
//       manager's _NET_WM_PING, which Qt answers from its event loop), printing for each ping
//       when it went out (monotonic clock, ms) and how long its answer took (-1: none came):
//       how long the program could not have repainted.
//
// Every wait has a deadline, so nothing here can hang a benchmark run.

#include "Comune.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether a TCP socket listens on the port. Asks sock_diag for listening sockets only:
// reading /proc/net/tcp walks every connection of the machine and would take the CPU the
// watched program needs.
bool inAscolto(int porta)
{
    const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        muori("no sock_diag netlink socket");
    bool trovato = false;
    for (const uint8_t famiglia : {uint8_t(AF_INET), uint8_t(AF_INET6)}) {
        struct {
            nlmsghdr nlh;
            inet_diag_req_v2 r;
        } richiesta{};
        richiesta.nlh.nlmsg_len = sizeof richiesta;
        richiesta.nlh.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        richiesta.nlh.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
        richiesta.r.sdiag_family = famiglia;
        richiesta.r.sdiag_protocol = IPPROTO_TCP;
        richiesta.r.idiag_states = 1u << 10; // TCP_LISTEN
        if (send(fd, &richiesta, sizeof richiesta, 0) < 0)
            muori("sock_diag request failed");
        alignas(nlmsghdr) char buf[16384];
        for (bool fatto = false; !fatto;) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            for (auto *h = reinterpret_cast<nlmsghdr *>(buf); NLMSG_OK(h, static_cast<unsigned>(n));
                 h = NLMSG_NEXT(h, n)) {
                if (h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR) {
                    fatto = true;
                    break;
                }
                const auto *m = static_cast<const inet_diag_msg *>(NLMSG_DATA(h));
                if (ntohs(m->id.idiag_sport) == porta)
                    trovato = true;
            }
        }
    }
    close(fd);
    return trovato;
}

// A "Vm...:" line of /proc/PID/status, in KiB.
long statusKib(pid_t pid, const std::string &chiave)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string riga;
    while (std::getline(in, riga))
        if (riga.rfind(chiave, 0) == 0)
            return std::strtol(riga.c_str() + chiave.size(), nullptr, 10);
    return -1;
}

std::optional<uint32_t> pidFinestra(xcb_connection_t *c, xcb_window_t w, xcb_atom_t atomoPid)
{
    auto cookie = xcb_get_property(c, 0, w, atomoPid, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(xcb_get_property_reply(c, cookie, nullptr),
                                                                      &std::free);
    if (!r || xcb_get_property_value_length(r.get()) != 4)
        return std::nullopt;
    return *static_cast<uint32_t *>(xcb_get_property_value(r.get()));
}

int avvio(int porta, int attesaMs, char **programma)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        muori("no X display");
    const xcb_screen_t *schermo = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_query_extension_reply_t *danni = xcb_get_extension_data(c, &xcb_damage_id);
    if (!danni || !danni->present)
        muori("the X server has no DAMAGE extension");
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const uint32_t maschera = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, schermo->root, XCB_CW_EVENT_MASK, &maschera);
    const char nomePid[] = "_NET_WM_PID";
    auto *atomo = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nomePid - 1, nomePid), nullptr);
    const xcb_atom_t atomoPid = atomo ? atomo->atom : XCB_NONE;
    free(atomo);
    xcb_flush(c);

    const bool traccia = std::getenv("BANCO_TRACCIA") != nullptr;
    const auto t0 = Orologio::now();
    if (traccia)
        std::fprintf(stderr, "%.3f partenza\n",
                     std::chrono::duration<double, std::milli>(t0.time_since_epoch()).count());
    const pid_t figlio = fork();
    if (figlio < 0)
        muori("fork failed");
    if (figlio == 0) {
        execvp(programma[0], programma);
        std::_Exit(127);
    }

    // Every new top-level window is watched for drawing from its creation, so its first frame
    // cannot slip in before the watch starts.
    std::map<xcb_window_t, bool> finestre; // window -> mapped and ours
    std::optional<double> mappa, disegno, ascolto;
    const auto limite = t0 + std::chrono::seconds(30);
    std::optional<Orologio::time_point> fine;
    const int fd = xcb_get_file_descriptor(c);
    while (Orologio::now() < limite && (!fine || Orologio::now() < *fine)) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 2);
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const auto adesso = Orologio::now();
            const uint8_t tipo = e->response_type & 0x7f;
            if (tipo == XCB_CREATE_NOTIFY) {
                auto *cn = reinterpret_cast<xcb_create_notify_event_t *>(e);
                if (cn->parent == schermo->root && !cn->override_redirect) {
                    xcb_damage_create(c, xcb_generate_id(c), cn->window,
                                      traccia ? XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES
                                              : XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    finestre[cn->window] = false;
                }
            } else if (tipo == XCB_MAP_NOTIFY) {
                auto *mn = reinterpret_cast<xcb_map_notify_event_t *>(e);
                if (finestre.count(mn->window) && pidFinestra(c, mn->window, atomoPid) == uint32_t(figlio)) {
                    finestre[mn->window] = true;
                    if (traccia)
                        std::fprintf(stderr, "%.1f mappa 0x%x\n", msDa(t0, adesso), mn->window);
                    if (!mappa)
                        mappa = msDa(t0, adesso);
                }
            } else if (tipo == danni->first_event + XCB_DAMAGE_NOTIFY) {
                auto *dn = reinterpret_cast<xcb_damage_notify_event_t *>(e);
                if (traccia)
                    std::fprintf(stderr, "%.1f danno 0x%x %dx%d+%d+%d livello %d\n", msDa(t0, adesso), dn->drawable,
                                 dn->area.width, dn->area.height, dn->area.x, dn->area.y, dn->level);
                if (finestre[dn->drawable] && !disegno)
                    disegno = msDa(t0, adesso);
            }
            free(e);
        }
        xcb_flush(c);
        if (porta > 0 && !ascolto && inAscolto(porta))
            ascolto = msDa(t0, Orologio::now());
        if (!fine && disegno && (porta == 0 || ascolto))
            fine = Orologio::now() + std::chrono::milliseconds(attesaMs);
        int stato = 0;
        if (waitpid(figlio, &stato, WNOHANG) == figlio)
            muori("the program ended before it was shown");
    }
    // The kernel's high-water mark while the process still lives (ru_maxrss after the end
    // misses the file pages it had mapped).
    const long picco = statusKib(figlio, "VmHWM:");
    const long rss = statusKib(figlio, "VmRSS:");
    kill(figlio, SIGKILL);
    int stato = 0;
    rusage uso{};
    wait4(figlio, &stato, 0, &uso);
    xcb_disconnect(c);
    if (!disegno)
        muori("no window was drawn within 30 s");
    const double cpu =
        (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
    std::printf("mappa_ms=%.1f disegno_ms=%.1f porta_ms=%.1f picco_kib=%ld rss_kib=%ld cpu_ms=%.0f\n",
                mappa.value_or(-1), *disegno, ascolto.value_or(-1), picco, rss, cpu);
    return 0;
}

// Counts the separate repaints of a window over some seconds: each damage report is taken
// back at once, so every later drawing is reported again.
int danni(uint32_t finestra, int secondi)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        muori("no X display");
    const xcb_query_extension_reply_t *estensione = xcb_get_extension_data(c, &xcb_damage_id);
    if (!estensione || !estensione->present)
        muori("the X server has no DAMAGE extension");
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_damage_damage_t danno = xcb_generate_id(c);
    xcb_damage_create(c, danno, finestra, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_damage_subtract(c, danno, XCB_NONE, XCB_NONE);
    // A new damage object starts with the whole window damaged: that report is no repaint.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
        if (e->response_type == 0)
            muori("no such window");
        free(e);
    }
    const auto limite = Orologio::now() + std::chrono::seconds(secondi);
    long ridisegni = 0;
    const int fd = xcb_get_file_descriptor(c);
    for (;;) {
        const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Orologio::now()).count();
        if (resto <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(resto));
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == estensione->first_event + XCB_DAMAGE_NOTIFY) {
                ++ridisegni;
                xcb_damage_subtract(c, danno, XCB_NONE, XCB_NONE);
            } else if (e->response_type == 0) {
                muori("no such window");
            }
            free(e);
        }
        xcb_flush(c);
    }
    xcb_disconnect(c);
    std::printf("ridisegni=%ld\n", ridisegni);
    return 0;
}

volatile std::sig_atomic_t basta = 0;

int ping(uint32_t finestra)
{
    std::signal(SIGTERM, [](int) { basta = 1; });
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        muori("no X display");
    const xcb_screen_t *schermo = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The answer goes to the root window, to whoever watches it (Qt sends it for structure
    // events of the root).
    const uint32_t maschera = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, schermo->root, XCB_CW_EVENT_MASK, &maschera);
    const auto atomo = [c](const char *nome) {
        auto *r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nome)), nome), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        free(r);
        return a;
    };
    const xcb_atom_t protocolli = atomo("WM_PROTOCOLS");
    const xcb_atom_t pingAtomo = atomo("_NET_WM_PING");
    std::map<uint32_t, Orologio::time_point> inViaggio;
    const auto stampa = [](Orologio::time_point t, double attesa) {
        std::printf("t_ms=%.1f attesa_ms=%.2f\n",
                    std::chrono::duration<double, std::milli>(t.time_since_epoch()).count(), attesa);
    };
    uint32_t numero = 1;
    auto prossimo = Orologio::now();
    const int fd = xcb_get_file_descriptor(c);
    while (!basta) {
        if (Orologio::now() >= prossimo) {
            xcb_client_message_event_t m{};
            m.response_type = XCB_CLIENT_MESSAGE;
            m.format = 32;
            m.window = finestra;
            m.type = protocolli;
            m.data.data32[0] = pingAtomo;
            m.data.data32[1] = numero;
            m.data.data32[2] = finestra;
            xcb_send_event(c, 0, finestra, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&m));
            xcb_flush(c);
            inViaggio[numero++] = Orologio::now();
            prossimo += std::chrono::milliseconds(10);
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 2);
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                auto *r = reinterpret_cast<xcb_client_message_event_t *>(e);
                const auto it = inViaggio.find(r->data.data32[1]);
                if (r->data.data32[0] == pingAtomo && it != inViaggio.end()) {
                    stampa(it->second, msDa(it->second, Orologio::now()));
                    inViaggio.erase(it);
                }
            }
            free(e);
        }
    }
    for (const auto &[n, t] : inViaggio)
        stampa(t, -1);
    xcb_disconnect(c);
    return 0;
}

// ---- CPU and wake-ups of a running process --------------------------------------------------

// CPU time of the whole process in clock ticks (utime + stime, threads that ended included),
// in nanoseconds over its live threads (schedstat), and its threads' context switches (each one
// a wake-up or a preemption).
int conta(pid_t pid)
{
    const std::string radice = "/proc/" + std::to_string(pid);
    std::ifstream stat(radice + "/stat");
    std::string tutto((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t chiusa = tutto.rfind(')');
    if (chiusa == std::string::npos)
        muori("no such process: " + std::to_string(pid));
    std::istringstream campi(tutto.substr(chiusa + 2));
    std::vector<std::string> c((std::istream_iterator<std::string>(campi)), std::istream_iterator<std::string>());
    // Fields 14 and 15 of the whole line; c[0] is field 3.
    const long tick = std::stol(c.at(11)) + std::stol(c.at(12));
    long long ns = 0, cambi = 0;
    int thread = 0;
    for (const auto &voce : std::filesystem::directory_iterator(radice + "/task")) {
        std::ifstream sched(voce.path() / "schedstat");
        long long corsa = 0;
        if (sched >> corsa)
            ns += corsa;
        std::ifstream status(voce.path() / "status");
        std::string riga;
        while (std::getline(status, riga))
            if (riga.find("ctxt_switches:") != std::string::npos)
                cambi += std::stoll(riga.substr(riga.find(':') + 1));
        ++thread;
    }
    std::printf("tick_ms=%ld cpu_ns=%lld cambi=%lld thread=%d\n", tick * 1000 / sysconf(_SC_CLK_TCK), ns, cambi,
                thread);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const Argomenti a(argc, argv);
    if (a.comando == "avvio" && a.dopo && *a.dopo)
        return avvio(a.intero("porta", 0), a.intero("attesa-ms", 1000), a.dopo);
    if (a.comando == "danni" && a.parole.size() == 2)
        return danni(static_cast<uint32_t>(std::stoul(a.parole[0], nullptr, 0)), numero(a.parole[1]));
    if (a.comando == "conta" && a.parole.size() == 1)
        return conta(numero(a.parole[0]));
    if (a.comando == "ping" && a.parole.size() == 1)
        return ping(static_cast<uint32_t>(std::stoul(a.parole[0], nullptr, 0)));
    muori("usage: zelto4_osserva avvio|danni|conta|ping ... (see osserva.cpp)");
}
