// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

// Shapes of hostile input a peer can send in a game, each made to a given size, for the tests
// and the benchmarks of the receive path. Plain C++: the scripted peer of the benchmarks links
// no Qt.

#include <cstddef>
#include <string>
#include <vector>

namespace FormeOstili {

constexpr std::size_t Limite = 64 * 1024; // what the program holds of one unfinished message

struct Forma {
    const char *nome;
    std::string (*fai)(std::size_t byte);
    // Cut the reads right after every CR, so a CR LF is always split between two reads.
    bool tagliaDopoCr = false;
};

inline std::string ripeti(const std::string &pezzo, std::size_t byte)
{
    std::string d;
    d.reserve(byte + pezzo.size());
    while (d.size() < byte)
        d += pezzo;
    return d;
}

inline std::string nul(const char *s, std::size_t n) { return std::string(s, n); }

inline const std::vector<Forma> &tutte()
{
    static const std::vector<Forma> forme{
        {"messaggi_vuoti", [](std::size_t n) { return std::string(n, '\0'); }},
        {"teste_senza_fine", [](std::size_t n) { return ripeti(nul("\0bal", 4), n); }},
        {"teste_ignote", [](std::size_t n) { return ripeti(nul("\0zz\r\n", 5), n); }},
        {"mosse_rifiutate", [](std::size_t n) { return ripeti(nul("\0bal 1\r\n", 8), n); }},
        {"numero_senza_crlf", [](std::size_t n) { return nul("\0bal ", 5) + std::string(n, '7'); }},
        {"senza_nul", [](std::size_t n) { return ripeti("no NUL here\r\n", n); }},
        {"cr_a_fine_lettura", [](std::size_t n) { return nul("\0ina", 4) + ripeti("dd\r", n); }, true},
        {"al_limite", [](std::size_t n) { return ripeti(nul("\0zzz", 4) + std::string(Limite - 8, 'x') + "\r\n", n); }},
        {"righe_di_chat", [](std::size_t n) { return ripeti(nul("\0txt\r\n<Bea> ciao, come va?", 26), n); }},
        {"chat_minime", [](std::size_t n) { return ripeti(nul("\0txtx", 5), n); }},
        {"schede_minime", [](std::size_t n) { return ripeti(nul("\0ina\r\n", 6), n); }},
    };
    return forme;
}

// What a peer sends after a shape so that the next message stands on its own: a CR LF ends a
// chat line or a card left open, a NUL starts a fresh message.
inline std::string chiusura() { return "\r\n"; }

} // namespace FormeOstili
