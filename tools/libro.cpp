// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Makes the lines of the opening book of the 9 x 6 board (res/libro-9x6.txt) with the engine's
// own analysis: each position is solved if it can be within the time, else searched by the
// playing search for the rest of it. Prints "<moves> <column> <score>" a line.
//
//   zelto4_libro --mosse N [--secondi S] [--parte K/M]    every position after N moves
//   zelto4_libro --dopo LIBRO [--mosse N] [--secondi S] [--parte K/M]
//                                                       every reply to the book's moves (that
//                                                       makes N moves) the book lacks
//
// --dopo deepens the book only where its own moves lead: the replies are any legal ones. A
// position and its mirror count once. --parte takes every M-th position from the K-th, so M
// copies can share the work. Built with the benchmarks (bench/run); tools/genera_libro has the commands.

#include "motore/analisi/Analista.h"

#include "motore/Libro.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using P = motore::Posizione<9, 6>;

// Every position after n moves that nobody has won, one of each mirror pair.
void tutte(const P &p, const std::string &mosse, int n, std::map<uint64_t, std::string> &fuori)
{
    if (p.vinta())
        return;
    if (static_cast<int>(mosse.size()) == n) {
        fuori.emplace(std::min(p.chiave(), p.chiaveSpecchio()), mosse);
        return;
    }
    for (int c = 0; c < 9; ++c)
        if (p.puoGiocare(c)) {
            P q = p;
            q.gioca(c);
            tutte(q, mosse + char('1' + c), n, fuori);
        }
}

// Every reply to the move the book plays in each of its positions, after n moves if n >= 0,
// that the book has no line for.
void dopo(const std::string &file, int n, std::map<uint64_t, std::string> &fuori)
{
    std::ifstream in(file);
    std::stringstream tutto;
    tutto << in.rdbuf();
    const std::string testo = tutto.str();
    const motore::Libro<9, 6> libro(testo);
    std::istringstream righe(testo);
    for (std::string riga; std::getline(righe, riga);) {
        const auto r = motore::Libro<9, 6>::leggiRiga(riga);
        if (!r)
            continue;
        P p = r->posizione;
        p.gioca(r->colonna);
        const std::string mosse = riga.substr(0, riga.find(' ')) + char('1' + r->colonna);
        if (p.vinta())
            continue;
        for (int c = 0; c < 9; ++c)
            if (p.puoGiocare(c)) {
                P q = p;
                q.gioca(c);
                if (!q.vinta() && !libro.cerca(q) && (n < 0 || q.mosse() == n))
                    fuori.emplace(std::min(q.chiave(), q.chiaveSpecchio()), mosse + char('1' + c));
            }
    }
}

int uso()
{
    std::fputs("usage: zelto4_libro --mosse N | --dopo LIBRO [--mosse N] [--secondi S] [--parte K/M]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int mosse = -1, parte = 0, parti = 1;
    double secondi = 5;
    std::string libro;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string o = argv[i], v = argv[i + 1];
        if (o == "--mosse")
            mosse = std::atoi(v.c_str());
        else if (o == "--dopo")
            libro = v;
        else if (o == "--secondi")
            secondi = std::atof(v.c_str());
        else if (o == "--parte" && std::sscanf(v.c_str(), "%d/%d", &parte, &parti) == 2 && parti > 0)
            continue;
        else
            return uso();
    }
    if ((mosse < 0 && libro.empty()) || argc % 2 == 0 || secondi <= 0)
        return uso();
    std::map<uint64_t, std::string> posizioni;
    if (libro.empty())
        tutte(P{}, {}, mosse, posizioni);
    else
        dopo(libro, mosse, posizioni);

    // Mostly the playing search: this far from the end a proof comes only by luck.
    analisi::Opzioni o;
    o.secondi = secondi;
    o.quotaEsatta = 20;
    o.debole = true;
    analisi::Analista<9, 6> analista(o);
    int i = 0;
    for (const auto &[chiave, testo] : posizioni) {
        if (i++ % parti != parte)
            continue;
        std::istringstream campi(analista.riga(testo));
        std::string posizione, punteggio, colonna;
        campi >> posizione >> punteggio >> colonna;
        std::printf("%s %s %s\n", posizione.c_str(), colonna.c_str(), punteggio.c_str());
        std::fflush(stdout);
    }
    return 0;
}
