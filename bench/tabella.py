#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""Prints the Markdown table of one bench run from the raw figures in its results folder."""
import json
import re
import statistics
import sys
from pathlib import Path

ris = Path(sys.argv[1])


def campi(riga):
    return {k: float(v) for k, v in re.findall(r"(\w+)=(-?[\d.]+)", riga)}


def righe(nome):
    f = ris / nome
    return [campi(r) for r in f.read_text().splitlines() if "=" in r] if f.exists() else []


def mediana(valori):
    valori = [v for v in valori if v >= 0]
    return statistics.median(valori) if valori else float("nan")


macchina = dict(r.split("=", 1) for r in (ris / "macchina").read_text().splitlines() if "=" in r)
print(f"Machine: {macchina.get('cpu', '?')}, {macchina.get('nproc', '?')} cores (nproc), "
      f"Linux {macchina.get('kernel', '?')}, Qt {macchina.get('qt', '?')}; "
      f"load average at the start {macchina.get('carico', '?')}.\n")

# ---- Start-up ----
z, p, pm = righe("avvio_zelto4"), righe("avvio_pavimento"), righe("avvio_pavimento_menu")
if z and p:
    print(f"### Start-up (median of {len(z)} runs each, taken in turns, Xvfb)\n")
    print("The floor shows a 530 x 337 window with the title picture; the second floor adds a menu bar "
          "of four menus (what any window with text pays for fonts).\n")
    print("| | Zelto 4 | floor | ratio | target | floor + menu bar | ratio to it |")
    print("|---|---:|---:|---:|---:|---:|---:|")

    def riga(titolo, chiave, scala=1.0, formato="{:.1f}", obiettivo=""):
        a = mediana([r[chiave] for r in z]) * scala
        celle = []
        for altro in (p, pm):
            b = mediana([r[chiave] for r in altro]) * scala if altro else float("nan")
            celle.append((formato.format(b), f"{a / b:.2f}x" if b == b and b > 0 else "-"))
        print(f"| {titolo} | {formato.format(a)} | {celle[0][0]} | {celle[0][1]} | {obiettivo} "
              f"| {celle[1][0]} | {celle[1][1]} |")

    riga("start to window drawn (ms)", "disegno_ms", obiettivo="≤ 1.25x")
    riga("start to window mapped (ms)", "mappa_ms")
    print(f"| start to port 911 listening (ms) | {mediana([r['porta_ms'] for r in z]):.1f} | - | - | | - | - |")
    riga("peak resident memory, VmHWM (MiB)", "picco_kib", 1 / 1024, "{:.1f}", "≤ 1.25x")
    riga("CPU time, start + 1 s (ms)", "cpu_ms", formato="{:.0f}")
    print()

# ---- Idle ----
def quiete(f):
    """One idle window: (seconds, CPU ms, CPU ticks ms, context switches, repaints, what the
    copy had at the end: threads and resident KiB)."""
    testo = f.read_text()
    prima = campi(testo.split("prima:")[1].split("dopo:")[0])
    dopo = campi(testo.split("dopo:")[1])
    return (campi(testo)["secondi"], (dopo["cpu_ns"] - prima["cpu_ns"]) / 1e6, dopo["tick_ms"] - prima["tick_ms"],
            dopo["cambi"] - prima["cambi"], dopo.get("ridisegni", float("nan")), dopo.get("thread", float("nan")),
            dopo.get("rss_kib", float("nan")))


stati = [("attesa", "waiting for calls"), ("partita", "in a game, clock counting, hidden"),
         ("orologio", "in a game, clock shown")]
misure = []
for chiave, titolo in stati:
    f = ris / f"quiete_{chiave}"
    if f.exists():
        misure.append((titolo, *quiete(f)[:5]))
if misure:
    print(f"### Idle cost ({misure[0][1]:.0f} s per state, no input)\n")
    print("| state | CPU (ms) | share of one core | wake-ups per s | repaints per s |")
    print("|---|---:|---:|---:|---:|")
    for titolo, secondi, cpu_ms, tick_ms, cambi, ridisegni in misure:
        print(f"| {titolo} | {cpu_ms:.1f} (ticks: {tick_ms:.0f}) | {100 * cpu_ms / (secondi * 1000):.4f}% "
              f"| {cambi / secondi:.2f} | {ridisegni / secondi:.2f} |")
    tieni = ris / "pari_tieni"
    if tieni.exists() and "ricevuti" in tieni.read_text():
        print(f"\nBytes the program sent to the silent peer during the game windows: "
              f"{campi(tieni.read_text())['ricevuti']:.0f}.")
    print("\nTarget: under 0.1% of one core while waiting; in a game only the 1-second clock.\n")

# ---- Behind a home router ----
avvii = {k: righe(f"avvio_router_{k}") for k in ("0", "1", "nessuno")}
if avvii["0"] and avvii["1"]:
    print(f"### Behind a home router: start-up (median of {len(avvii['0'])} runs each, taken in turns, Xvfb)\n")
    print("| | Router=0 | Router=1, the router answers | ratio | Router=1, no router | ratio |")
    print("|---|---:|---:|---:|---:|---:|")
    for titolo, chiave, scala, formato in (("start to window drawn (ms)", "disegno_ms", 1, "{:.1f}"),
                                           ("start to window mapped (ms)", "mappa_ms", 1, "{:.1f}"),
                                           ("start to port 911 listening (ms)", "porta_ms", 1, "{:.1f}"),
                                           ("peak resident memory, VmHWM (MiB)", "picco_kib", 1 / 1024, "{:.1f}"),
                                           ("CPU time, start + 1 s (ms)", "cpu_ms", 1, "{:.0f}")):
        m = {k: mediana([r[chiave] for r in v]) * scala if v else float("nan") for k, v in avvii.items()}
        celle = [formato.format(m["0"])]
        for k in ("1", "nessuno"):
            celle += [formato.format(m[k]), f"{m[k] / m['0']:.2f}x" if m["0"] > 0 and m[k] == m[k] else "-"]
        print(f"| {titolo} | {' | '.join(celle)} |")
    print()
f = ris / "inoltro_router"
if f.exists():
    esiti = {}
    for riga in f.read_text().splitlines():
        tipo, esito = re.search(r"tipo=(\S+)", riga).group(1), re.search(r"esito=(\S+)", riga).group(1)
        esiti.setdefault((tipo, esito.replace("_", " ")), []).append(campi(riga)["dopo_disegno_ms"])
    print("### Behind a home router: the forwarding (Router=1; from the window's first drawing to the "
          "copy's log line of the outcome, ms)\n")
    print("| router | outcome | starts | median | min | max |")
    print("|---|---|---:|---:|---:|---:|")
    nomi = {"igd2": "UPnP IGD:2 (and NAT-PMP)", "natpmp": "NAT-PMP only", "nessuno": "none"}
    for (tipo, esito), valori in esiti.items():
        print(f"| {nomi.get(tipo, tipo)} | {esito} | {len(valori)} | {mediana(valori):.0f} | {min(valori):.0f} "
              f"| {max(valori):.0f} |")
    print()
stati = [("0", "Router=0"), ("1", "Router=1, port forwarded"), ("nessuno", "Router=1, no router answered")]
misure = [(titolo, *quiete(ris / f"quiete_router_{k}")) for k, titolo in stati if (ris / f"quiete_router_{k}").exists()]
if misure:
    print(f"### Behind a home router: idle, waiting for calls ({misure[0][1]:.0f} s per state, no input)\n")
    print("| state | CPU (ms) | wake-ups per s | repaints per s | threads | resident memory (MiB) |")
    print("|---|---:|---:|---:|---:|---:|")
    for titolo, secondi, cpu_ms, tick_ms, cambi, ridisegni, thread, rss in misure:
        print(f"| {titolo} | {cpu_ms:.1f} (ticks: {tick_ms:.0f}) | {cambi / secondi:.2f} | {ridisegni / secondi:.2f} "
              f"| {thread:.0f} | {rss / 1024:.1f} |")
    print()

# ---- Round trip ----
andata = {r.split()[0]: campi(r) for r in (ris / "andata").read_text().splitlines()
          if r.strip()} if (ris / "andata").exists() else {}
if "ina" in andata and "eco" in andata:
    a, b = andata["ina"], andata["eco"]
    print(f"### Round trip over loopback ({a['volte']:.0f} requests each, in blocks of 250 taken in turns, all on one core, µs)\n")
    print("| | min | p10 | median | p90 |")
    print("|---|---:|---:|---:|---:|")
    for titolo, r in (('"inf" → whole "ina" from Zelto 4', a), ("plain TCP echo, 6 bytes", b)):
        print(f"| {titolo} | {r['min_us']:.1f} | {r['p10_us']:.1f} | {r['mediana_us']:.1f} | {r['p90_us']:.1f} |")
    print(f"\nZelto 4 adds {a['mediana_us'] - b['mediana_us']:.1f} µs to the echo's median "
          f"({a['mediana_us'] / b['mediana_us']:.2f}x).\n")

# ---- Receive path ----
f = ris / "ricezione.json"
if f.exists():
    dati = json.loads(f.read_text())
    # Of the repetitions, the fastest.
    famiglie = {}
    quattro = {}
    forme = {}
    for b in dati["benchmarks"]:
        nome = b["name"]
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        if nome.startswith("CercaQuattro/"):
            chiave = nome.split("/", 1)[1]
            if chiave not in quattro or b["cpu_time"] < quattro[chiave][0]:
                quattro[chiave] = (b["cpu_time"], b["time_unit"])
            continue
        m = re.match(r"(.*)/(\d+)(/manual_time)?$", nome)
        if m and nome.startswith("Forme/"):
            per = forme.setdefault(m.group(1).split("/", 1)[1], {})
            n = int(m.group(2))
            if n not in per or b["bytes_per_second"] > per[n]:
                per[n] = b["bytes_per_second"]
            continue
        if m:
            per = famiglie.setdefault(m.group(1), {})
            n = int(m.group(2))
            if n not in per or b["items_per_second"] > per[n]["items_per_second"]:
                per[n] = b
    if famiglie:
        print("### Receive path (messages from the peer per second; 1 000 and 1 000 000 messages; "
              "fastest of 3 repetitions)\n")
        print("| stream | msg/s at 1k | msg/s at 1M | time per message 1M / 1k | heap kept at 1M (KiB) "
              "| of which score table (KiB) | most bytes buffered |")
        print("|---|---:|---:|---:|---:|---:|---:|")
        for nome, per in famiglie.items():
            if len(per) < 2:
                continue
            piccolo, grande = per[min(per)], per[max(per)]
            crescita = piccolo["items_per_second"] / grande["items_per_second"]
            buffer = grande.get("buffer_max_byte")
            print(f"| {nome} | {piccolo['items_per_second'] / 1e6:.2f} M | {grande['items_per_second'] / 1e6:.2f} M "
                  f"| {crescita:.2f} | {grande.get('heap_kib', float('nan')):.0f} "
                  f"| {grande.get('storico_kib', 0):.0f} | {'-' if buffer is None else f'{buffer:.0f}'} |")
        print()
    if forme:
        print("### Hostile shapes of input, headless (ms per MiB through the receive path into a game; "
              "reads of 64 KiB; fastest of 3 repetitions)\n")
        print("| shape | 64 KiB | 1 MiB | 8 MiB | 8 MiB / 64 KiB |")
        print("|---|---:|---:|---:|---:|")
        for nome, per in forme.items():
            ms = {n: 1000 * 1048576 / v for n, v in per.items()}
            taglie = sorted(ms)
            celle = " | ".join(f"{ms[n]:.2f}" for n in taglie)
            print(f"| {nome} | {celle} | {ms[taglie[-1]] / ms[taglie[0]]:.2f} |")
        print()
    if quattro:
        print("### CercaQuattro per call\n")
        print("| position | time |")
        print("|---|---:|")
        for nome, (t, unita) in quattro.items():
            print(f"| {nome} | {t:.1f} {unita} |")
        print()

# ---- Hostile shapes against the running program ----
f = ris / "forme"
if f.exists():
    righe_forme = [(re.search(r"forma=(\S+)", r).group(1), campi(r)) for r in f.read_text().splitlines() if "forma=" in r]
    ping = righe("ping")
    if righe_forme:
        mib = righe_forme[0][1]["byte"] / 1048576
        print(f"### Hostile shapes against the running program ({mib:.0f} MiB each, then \"inf\"; "
              f"the window pinged every 10 ms)\n")
        print("| shape | sending took (ms) | \"inf\" answered after (ms) | longest wait for a ping (ms) |")
        print("|---|---:|---:|---:|")
        for nome, c in righe_forme:
            attese = [p["attesa_ms"] if p["attesa_ms"] >= 0 else c["fine_ms"] - p["t_ms"]
                      for p in ping if c["inizio_ms"] <= p["t_ms"] <= c["fine_ms"]]
            piu_lunga = f"{max(attese):.1f}" if attese else "-"
            print(f"| {nome} | {c['invio_ms']:.0f} | {c['risposta_ms']:.1f} | {piu_lunga} |")
        print()

# ---- Sieges ----
f = ris / "assedio"
if f.exists():
    righe_assedio = [r.split("\t") for r in f.read_text().splitlines()[1:] if r.strip()]
    print("### Real callers under a siege (a call every 3 s; automatic answer; the wait from the greeting "
          "to the answer)\n")
    print("| siege | calls | answered | median wait (ms) | longest wait (ms) | strangers | CPU per stranger (µs) |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for nome, chiamate, risposte, mediana, massimo, estranei, cpu in righe_assedio:
        senza = float(mediana) < 0
        print(f"| {nome} | {chiamate} | {risposte} | {'-' if senza else mediana} | {'-' if senza else massimo} "
              f"| {estranei} | {cpu} |")
    print()

# ---- Engine ----
f = ris / "motore.json"
if f.exists():
    dati = json.loads(f.read_text())
    migliori = {}
    for b in dati["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        if b["name"] not in migliori or b["cpu_time"] < migliori[b["name"]]["cpu_time"]:
            migliori[b["name"]] = b
    risolvi = {k: v for k, v in migliori.items() if k.startswith("Risolvi/")}
    if risolvi:
        print("### Engine: exact solving (40 positions from Medio's games per size, table emptied; CPU time, "
              "fastest of 3 repetitions)\n")
        print("| board / empty cells | µs per position | nodes per position | nodes per second |")
        print("|---|---:|---:|---:|")
        for nome, b in risolvi.items():
            print(f"| {nome.split('/', 1)[1]} | {b['us_per_posizione']:.1f} | {b['nodi_per_posizione']:.0f} "
                  f"| {b['nodi_al_secondo'] / 1e6:.2f} M |")
        print()
    mossa = {k: v for k, v in migliori.items() if k.startswith("Mossa/")}
    if mossa:
        print("### Engine: playing search (one Forte move, 400 000 nodes)\n")
        print("| board / empty cells | ms per move (CPU) | nodes per second | tables (MiB) |")
        print("|---|---:|---:|---:|")
        for nome, b in mossa.items():
            print(f"| {nome.split('/', 1)[1]} | {b['cpu_time']:.1f} | {b['nodi_al_secondo'] / 1e6:.2f} M "
                  f"| {b['tabelle_mib']:.0f} |")
        print()
for nome in ("insiemi.md", "torneo.md"):
    f = ris / nome
    if f.exists():
        if nome == "insiemi.md":
            print("### Engine: the position sets of bench/insiemi (zelto4-analisi, table kept from line to line)\n")
        print(f.read_text())
