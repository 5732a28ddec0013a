// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Positions with their exact scores, for weighing the evaluation: games of a noisy quick
// search from a few random moves, one position taken from each where 28-34 cells are still
// empty, solved to the end. Prints "<columns from 1> <score>" a line.
//
//   zelto4_taratura [--quante 2000] [--seme 1] [--nodi 20000000] [--vuote 28-34] [--partita]
//   zelto4_taratura --adatta FILE [--senza TERM,TERM...]
//
// A position the solver cannot end within --nodi is left out. --vuote takes the positions at
// other stages. Where solving is out of reach, --partita scores a position by how Forte's game
// against itself goes on from it instead (1, 0 or -1 for the side to move), and the games the
// positions come from are the tournament's kind: two random moves, then Forte, one move in
// eight or so at random. --adatta fits the weights of the
// evaluation's terms to the results of such a file (logistic regression on the first player's
// result, draws counting half) and prints them with how well they and the evaluation in use
// predict the results of the positions kept aside.

#include "motore/Motore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using P = motore::Posizione<9, 6>;

using V = motore::Valutazione<9, 6>;
constexpr size_t N = motore::NumeroTermini;
const char *nomi[N] = {"DispariPrimo",    "PariPrimo",     "PariSecondo",     "DispariSecondo",   "ImpilatePrimo",
                       "ImpilateSecondo", "ZugzwangPrimo", "ZugzwangSecondo", "ZugzwangEntrambi", "EntrambiTocca",
                       "Posizionale",     "DuePrimo",      "DueSecondo",      "ToccaPrimo",       "Costante"};

std::array<double, N> termini(const P &p)
{
    const auto t = V::termini(p);
    std::array<double, N> f{};
    for (size_t k = 0; k < N; ++k)
        f[k] = t[k];
    return f;
}

struct Campione {
    std::array<double, N> f;
    double y;     // the first player's result: 1 win, 0.5 draw, 0 loss
    double stima; // the evaluation in use, for the first player
};

double sigma(double x) { return 1 / (1 + std::exp(-x)); }

// Newton's method on the log-likelihood, with a light ridge.
template<size_t K>
std::array<double, K> regressione(const std::vector<std::array<double, K>> &x, const std::vector<double> &y)
{
    std::array<double, K> w{};
    for (int it = 0; it < 30; ++it) {
        std::array<double, K> g{};
        std::array<std::array<double, K>, K> h{};
        for (size_t i = 0; i < x.size(); ++i) {
            double z = 0;
            for (size_t k = 0; k < K; ++k)
                z += w[k] * x[i][k];
            const double s = sigma(z);
            for (size_t k = 0; k < K; ++k) {
                g[k] += (s - y[i]) * x[i][k];
                for (size_t j = 0; j < K; ++j)
                    h[k][j] += s * (1 - s) * x[i][k] * x[i][j];
            }
        }
        for (size_t k = 0; k < K; ++k) {
            g[k] += 2.0 * w[k];
            h[k][k] += 2.0;
        }
        // Solve h d = g by Gaussian elimination.
        for (size_t k = 0; k < K; ++k) {
            size_t m = k;
            for (size_t j = k + 1; j < K; ++j)
                if (std::fabs(h[j][k]) > std::fabs(h[m][k]))
                    m = j;
            std::swap(h[k], h[m]);
            std::swap(g[k], g[m]);
            for (size_t j = k + 1; j < K; ++j) {
                const double q = h[j][k] / h[k][k];
                for (size_t l = k; l < K; ++l)
                    h[j][l] -= q * h[k][l];
                g[j] -= q * g[k];
            }
        }
        std::array<double, K> d{};
        for (size_t k = K; k-- > 0;) {
            double s = g[k];
            for (size_t l = k + 1; l < K; ++l)
                s -= h[k][l] * d[l];
            d[k] = s / h[k][k];
        }
        for (size_t k = 0; k < K; ++k)
            w[k] -= d[k];
    }
    return w;
}

template<size_t K>
void misura(const char *nome, const std::vector<std::array<double, K>> &x, const std::vector<double> &y,
            const std::array<double, K> &w)
{
    double perdita = 0;
    int giuste = 0, decise = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        double z = 0;
        for (size_t k = 0; k < K; ++k)
            z += w[k] * x[i][k];
        const double s = std::clamp(sigma(z), 1e-9, 1 - 1e-9);
        perdita -= y[i] * std::log(s) + (1 - y[i]) * std::log(1 - s);
        if (y[i] != 0.5) {
            ++decise;
            giuste += (s > 0.5) == (y[i] > 0.5);
        }
    }
    std::printf("%s: log-loss %.4f, winner right in %.1f%% of %d decided\n", nome, perdita / double(x.size()),
                100.0 * giuste / std::max(1, decise), decise);
}

// Terms left out of the fit (their weight stays 0) are given by number.
int adatta(const char *file, const std::vector<int> &senza)
{
    std::ifstream in(file);
    std::vector<Campione> tutti;
    for (std::string riga; std::getline(in, riga);) {
        std::istringstream s(riga);
        std::string mosse;
        int v;
        if (!(s >> mosse >> v))
            continue;
        P p;
        for (char c : mosse)
            p.gioca(c - '1');
        const bool primoMuove = p.mosse() % 2 == 0;
        const double esito = v > 0 ? 1 : (v < 0 ? 0 : 0.5);
        const int stima = V().valuta(p);
        auto f = termini(p);
        for (int k : senza)
            f[static_cast<size_t>(k)] = 0;
        tutti.push_back({f, primoMuove ? esito : 1 - esito, double(primoMuove ? stima : -stima)});
    }
    // Every fifth position is kept aside to judge the fit.
    std::vector<std::array<double, N>> xa, xp;
    std::vector<std::array<double, 2>> ba, bp;
    std::vector<double> ya, yp;
    for (size_t i = 0; i < tutti.size(); ++i) {
        const bool prova = i % 5 == 4;
        (prova ? xp : xa).push_back(tutti[i].f);
        (prova ? bp : ba).push_back({tutti[i].stima / 100, 1});
        (prova ? yp : ya).push_back(tutti[i].y);
    }
    const auto w = regressione(xa, ya);
    const auto wb = regressione(ba, ya);
    std::printf("%zu positions, %zu to fit\n", tutti.size(), xa.size());
    for (size_t k = 0; k < N; ++k)
        std::printf("  %-18s %8.3f\n", nomi[k], w[k]);
    // 350 to a unit of the logit: the scale of the earlier hand-set weights, so that the noise of
    // the weaker levels keeps its size.
    std::printf("  as weights:");
    for (size_t k = 0; k < N; ++k)
        std::printf(" %d,", static_cast<int>(std::lround(350 * w[k])));
    std::printf("\n");
    misura("fit, kept aside", xp, yp, w);
    misura("evaluation in use, kept aside", bp, yp, wb);
    std::printf("  (evaluation in use: scale %.4f per 100, constant %.3f)\n", wb[0], wb[1]);
    return 0;
}

// The result of Forte's game against itself from p, for the side to move in p.
int giocaFino(motore::Motore<9, 6> &m, P p)
{
    const motore::Regola forte = motore::regola(motore::Livello::Forte);
    std::mt19937_64 caso(0);
    const int lato = p.mosse() % 2;
    while (p.mosse() < P::Celle) {
        const auto s = m.scegli(p, forte, caso);
        p.gioca(s.colonna);
        if (p.vinta())
            return (p.mosse() - 1) % 2 == lato ? 1 : -1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--adatta") {
        std::vector<int> senza;
        if (argc == 5 && std::string(argv[3]) == "--senza") {
            std::stringstream ss(argv[4]);
            for (std::string x; std::getline(ss, x, ',');)
                senza.push_back(std::atoi(x.c_str()));
        }
        return adatta(argv[2], senza);
    }
    int quante = 2000;
    uint64_t seme = 1, nodiMax = 20'000'000;
    int vuoteMin = 28, vuoteMax = 34;
    bool partita = false;
    for (int i = 1; i < argc; i += 2) {
        const std::string o = argv[i];
        if (o == "--partita") {
            partita = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s wants a value\n", o.c_str());
            return 2;
        }
        const std::string v = argv[i + 1];
        if (o == "--vuote") {
            if (std::sscanf(v.c_str(), "%d-%d", &vuoteMin, &vuoteMax) != 2 || vuoteMin < 0 || vuoteMax < vuoteMin) {
                std::fprintf(stderr, "--vuote wants A-B\n");
                return 2;
            }
        } else if (o == "--quante")
            quante = std::atoi(v.c_str());
        else if (o == "--seme")
            seme = std::strtoull(v.c_str(), nullptr, 10);
        else if (o == "--nodi")
            nodiMax = std::strtoull(v.c_str(), nullptr, 10);
        else {
            std::fprintf(stderr, "unknown option %s\n", o.c_str());
            return 2;
        }
    }
    motore::Motore<9, 6> m(21, 18);
    motore::Risolutore<9, 6> r(24);
    std::mt19937_64 caso(seme);
    motore::Regola gioco;
    gioco.nodi = 20'000;
    gioco.rumore = 40;
    if (partita) {
        // Games like the tournament's: Forte, now and then a move at random.
        gioco = motore::regola(motore::Livello::Forte);
        gioco.sbaglioPerMille = 120;
    }
    for (int fatte = 0; fatte < quante;) {
        P p;
        std::string mosse;
        const int aCaso = partita ? 2 : 1 + static_cast<int>(caso() % 4);
        const int vuote = vuoteMin + static_cast<int>(caso() % static_cast<uint64_t>(vuoteMax - vuoteMin + 1));
        bool finita = false;
        while (P::Celle - p.mosse() > vuote && !finita) {
            int c;
            if (p.mosse() < aCaso) {
                do
                    c = static_cast<int>(caso() % 9);
                while (!p.puoGiocare(c));
            } else {
                c = m.scegli(p, gioco, caso).colonna;
            }
            p.gioca(c);
            mosse += char('1' + c);
            finita = p.vinta();
        }
        if (finita || p.vinceSubito())
            continue;
        if (partita) {
            std::printf("%s %d\n", mosse.c_str(), giocaFino(m, p));
            std::fflush(stdout);
            ++fatte;
            continue;
        }
        motore::Limiti l;
        l.nodi = r.nodi() + nodiMax;
        const auto v = r.risolvi(p, l);
        if (!v)
            continue;
        std::printf("%s %d\n", mosse.c_str(), *v);
        std::fflush(stdout);
        ++fatte;
    }
    return 0;
}
