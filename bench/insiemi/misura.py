#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""Runs analysis commands over the position sets of this folder and prints a Markdown table.

    misura.py [--ripeti 3] [--insiemi 7x6-fine-facile,...] NAME=COMMAND [NAME=COMMAND...]

Each COMMAND (split on spaces; "--colonne W" is added) reads a whole set on standard input, the
table kept from line to line, as a user would run it. The runs go in turns (every command once,
then again), so a change in the machine's load touches all of them alike. Per position: the
process's CPU time (user + system, from the kernel's accounting of the child), and the nodes the
command prints; per run: peak resident memory. Every score is checked against the set's.
"""
import os
import resource
import statistics
import subprocess
import sys
import time
from pathlib import Path

QUI = Path(__file__).resolve().parent


def esegui(comando, colonne, testo):
    prima = resource.getrusage(resource.RUSAGE_CHILDREN)
    muro = time.monotonic()
    p = subprocess.Popen(comando + ["--colonne", str(colonne)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         text=True)
    uscita, _ = p.communicate(testo)
    muro = time.monotonic() - muro
    dopo = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (dopo.ru_utime - prima.ru_utime) + (dopo.ru_stime - prima.ru_stime)
    return uscita, cpu, dopo.ru_maxrss, muro


def main():
    argomenti = sys.argv[1:]
    ripeti, scelti = 3, None
    comandi = []
    while argomenti:
        a = argomenti.pop(0)
        if a == "--ripeti":
            ripeti = int(argomenti.pop(0))
        elif a == "--insiemi":
            scelti = argomenti.pop(0).split(",")
        else:
            nome, _, comando = a.partition("=")
            comandi.append((nome, comando.split()))
    insiemi = sorted(QUI.glob("*.txt")) if scelti is None else [QUI / f"{s}.txt" for s in scelti]
    print("| set | positions | " + " | ".join(f"{n}: CPU per position (min / median)" for n, _ in comandi)
          + " | " + " | ".join(f"{n}: nodes" for n, _ in comandi) + " | "
          + " | ".join(f"{n}: peak MiB" for n, _ in comandi) + " |")
    print("|---|---:|" + "---:|" * (3 * len(comandi)))
    for f in insiemi:
        righe = [r.split() for r in f.read_text().splitlines() if r.strip()]
        colonne = int(f.name[0])
        testo = "".join(r[0] + "\n" for r in righe)
        tempi = {n: [] for n, _ in comandi}
        nodi, picco = {}, {}
        for _ in range(ripeti):
            for nome, comando in comandi:
                # ru_maxrss of the children is the largest so far: each run measured in a child of its own.
                lettore, scrittore = os.pipe()
                figlio = os.fork()
                if figlio == 0:
                    os.close(lettore)
                    uscita, cpu, rss, muro = esegui(comando, colonne, testo)
                    righeUscita = uscita.splitlines()
                    totale = 0
                    for attesa, riga in zip(righe, righeUscita):
                        campi = riga.split()
                        if campi[0] != attesa[0] or campi[1] != attesa[1]:
                            print(f"{nome}: {f.name}: {riga} expected {attesa[1]}", file=sys.stderr)
                            os._exit(1)
                        totale += int(campi[3])
                    if len(righeUscita) != len(righe):
                        print(f"{nome}: {f.name}: {len(righeUscita)} lines of {len(righe)}", file=sys.stderr)
                        os._exit(1)
                    os.write(scrittore, f"{cpu} {totale} {rss}".encode())
                    os._exit(0)
                os.close(scrittore)
                dati = os.read(lettore, 200).decode().split()
                os.close(lettore)
                _, stato = os.waitpid(figlio, 0)
                if stato:
                    sys.exit(1)
                tempi[nome].append(float(dati[0]) / len(righe))
                nodi[nome] = int(dati[1]) / len(righe)
                picco[nome] = int(dati[2]) / 1024
        def t(x):
            return f"{x * 1e6:.0f} µs" if x < 0.01 else f"{x * 1e3:.1f} ms"
        print(f"| {f.stem} | {len(righe)} | "
              + " | ".join(f"{t(min(tempi[n]))} / {t(statistics.median(tempi[n]))}" for n, _ in comandi) + " | "
              + " | ".join(f"{nodi[n]:.0f}" for n, _ in comandi) + " | "
              + " | ".join(f"{picco[n]:.0f}" for n, _ in comandi) + " |", flush=True)


if __name__ == "__main__":
    main()
