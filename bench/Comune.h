// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once
// What the two outside tools of the benchmarks share: failing loudly, the clock, the options.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using Orologio = std::chrono::steady_clock;

[[noreturn]] inline void muori(const std::string &perche)
{
    std::fprintf(stderr, "bench: %s\n", perche.c_str());
    std::exit(2);
}

inline double msDa(Orologio::time_point t0, Orologio::time_point t)
{
    return std::chrono::duration<double, std::milli>(t - t0).count();
}

inline int numero(const std::string &testo)
{
    char *fine = nullptr;
    const long v = std::strtol(testo.c_str(), &fine, 10);
    if (testo.empty() || *fine || v < 0 || v > 1000000000)
        muori("not a number: \"" + testo + "\"");
    return static_cast<int>(v);
}

// The command line: the command word, "--name value" options, the other words, and whatever
// follows "--" untouched.
struct Argomenti {
    std::string comando;
    std::map<std::string, std::string> opzioni;
    std::vector<std::string> parole;
    char **dopo = nullptr;

    Argomenti(int argc, char **argv)
    {
        int i = 1;
        if (i < argc)
            comando = argv[i++];
        for (; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--") {
                dopo = argv + i + 1;
                break;
            }
            if (a.rfind("--", 0) == 0 && i + 1 < argc)
                opzioni[a.substr(2)] = argv[++i];
            else
                parole.push_back(a);
        }
    }
    int intero(const std::string &nome, int predefinito) const
    {
        const auto it = opzioni.find(nome);
        return it == opzioni.end() ? predefinito : numero(it->second);
    }
};
