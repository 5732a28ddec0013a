#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""Whole copies of the real program at home behind a real home router (miniupnpd), called from
the internet namespace on the router's outside address.

Usage: mondo_router.sh python3 copie_router.py ZELTO4_BINARY

- Router=1: the copy that waits for calls has port 911 forwarded to it; a caller in the internet
  namespace dials the router's outside address on 911 and the copy answers. In the game (not
  listening) the mapping is gone; when the caller hangs up the copy waits again and the router
  forwards the port again. SIGTERM ends the copy and leaves no mapping.
- Router=0: nothing is forwarded, the router libraries are never loaded, and the call from the
  internet does not arrive.

Exit status: 0 passed, 1 failed; run outside mondo_router.sh it fails (ctest runs it inside).
"""

import os
import signal
import subprocess
import sys
import time
import traceback

sys.dont_write_bytecode = True
QUI = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(QUI, "..", "e2e"), os.path.join(QUI, "..", "common")]

from programma import Programma  # noqa: E402
from zelto4_prove import attendi, mappati  # noqa: E402

ATTESA = 60
ROUTER = os.environ.get("ZELTO4_ROUTER", "")
ESTERNO = "11.0.77.1"
MAPPATA = ["911 192.168.77.2:911"]


def mondo(*argomenti):
    return subprocess.run([ROUTER, *argomenti], capture_output=True, text=True, check=True,
                          timeout=ATTESA).stdout.strip()


def mappature():
    t = mondo("mappature")
    return t.split("\n") if t else []


def chiama_da_internet(nick, tiene=False):
    """Calls the router's outside address from the internet namespace: the answer's nickname,
    or None when nothing answered. With tiene the caller stays in the game until its input
    closes (returns the process)."""
    codice = ("import sys; sys.path.insert(0, %r); from peer import Peer\n"
              "try:\n"
              "    p, a = Peer.chiama(%r, %r, attesa=10)\n"
              "except OSError as e:\n"
              "    print('NONE', e, flush=True); sys.exit(0)\n"
              "print('ANSWER', a, flush=True)\n"
              "sys.stdin.read()\n"
              "p.chiudi()\n") % (os.path.join(QUI, "..", "e2e"), nick, ESTERNO)
    p = subprocess.Popen([ROUTER, "internet", sys.executable, "-c", codice], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, text=True)
    riga = p.stdout.readline().split()
    if not tiene:
        p.communicate("", timeout=ATTESA)
    risposta = riga[1] if riga and riga[0] == "ANSWER" else None
    return (risposta, p) if tiene else risposta


def librerie_router(prog):
    return any("libminiupnpc" in f or "libnatpmp" in f for f in mappati(prog.pid))


def con_router(binario):
    prog = Programma(binario, nome="casa", nick="Aldo", impostazioni={"Router": "1"})
    try:
        prog.avvia()
        prog.attendi_ascolto()
        attendi(lambda: mappature() == MAPPATA, ATTESA, "port 911 forwarded to the copy")
        assert librerie_router(prog)

        risposta, chiamante = chiama_da_internet("Gino", tiene=True)
        assert risposta == "Aldo", "the copy did not answer from the internet: %r" % risposta
        # In the game the copy waits for nobody: nothing is forwarded.
        attendi(lambda: mappature() == [], ATTESA, "the mapping to go while in a game")
        chiamante.communicate("", timeout=ATTESA)
        # The caller hung up: waiting again, forwarded again.
        attendi(lambda: mappature() == MAPPATA, ATTESA, "port 911 forwarded again after the game")

        prog.ferma(signal.SIGTERM, scadenza=ATTESA)
        assert not prog.vivo()
        assert prog.processo.returncode == 0, "SIGTERM: exit status %r" % prog.processo.returncode
        assert mappature() == [], "SIGTERM left %r" % mappature()
    finally:
        prog.ferma(signal.SIGKILL)
        print(prog.output()[-4000:])


def senza_router(binario):
    prog = Programma(binario, nome="casa0", nick="Bice", impostazioni={"Router": "0"})
    try:
        prog.avvia()
        prog.attendi_ascolto()
        # The caller from the internet finds no way in; at home, the copy is reachable as ever.
        assert chiama_da_internet("Gino") is None
        assert mappature() == []
        assert not librerie_router(prog)
        prog.ferma(signal.SIGTERM, scadenza=ATTESA)
    finally:
        prog.ferma(signal.SIGKILL)


def main(argv):
    if len(argv) != 2 or not ROUTER:
        print(__doc__)
        return 1
    binario = os.path.abspath(argv[1])
    inizio = time.monotonic()
    try:
        mondo("avvia", "igd2")
        senza_router(binario)
        con_router(binario)
        print("all passed (%.1fs)" % (time.monotonic() - inizio))
        return 0
    except Exception:
        traceback.print_exc()
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
