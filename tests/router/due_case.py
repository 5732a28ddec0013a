#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""Two copies of the real program in two homes behind two home routers, with nothing between
them but the internet: the address to call is read from the screen and typed.

Usage: mondo_router.sh --due-case python3 due_case.py ZELTO4_BINARY ZELTO4_ACCESSIBILI

Aldo (in Italian) is at home 1 behind an IGD:2 router, Bice (in English) at home 2 behind one
that describes itself as IGD:1; both have Router=1 and wait for calls, so each router forwards
port 911 to its copy. Each opens View -> Internet address, and the window is read as a screen
reader reads it (AT-SPI, on a bus of the test's own): it says, in its language, that the router
forwards the port, and gives the router's outside address. Bice types the address Aldo's window
gave into File -> New game; Aldo answers by himself, neither router forwards the port during the
game, and they play a round that Bice wins.

Exit status: 0 passed, 1 failed, 77 skipped (a tool missing; under CI=true that is a failure,
1). On a failure a picture of the screen and the programs' output go to $ZELTO4_E2E_ARTEFATTI.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.dont_write_bytecode = True
QUI = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(QUI, "..", "e2e"), os.path.join(QUI, "..", "common")]

from partita_xvfb import CASELLA_IP, OK_IP, Giocatore, Partita, Passi, centro  # noqa: E402
from programma import Programma  # noqa: E402
from schermo import STRUMENTI, Schermo, cartella_artefatti  # noqa: E402
from zelto4_prove import attendi, mancanti, non_eseguibile  # noqa: E402

ATTESA = 60
ROUTER = os.environ.get("ZELTO4_ROUTER", "")

# What the own-address window says while the router forwards the port, by language: its title,
# the field with the address to call, and the router's state.
FINESTRA = {
    "it": ("Indirizzo IP", "Indirizzo da chiamare da Internet",
           "Il router (UPnP IGD) apre la porta 911 per te finché attendi chiamate."),
    "en": ("IP Address", "Address to call from the internet",
           "The router (UPnP IGD) opens port 911 for you while you wait for calls."),
}
NUOVO_GIOCO = {"it": "Nuovo gioco", "en": "New game"}
OK_INDIRIZZO = centro(1050, 1005, 1200, 405)


def mondo(*argomenti):
    return subprocess.run([ROUTER, *argomenti], capture_output=True, text=True, check=True,
                          timeout=ATTESA).stdout.strip()


def mappature(router="1"):
    t = mondo("mappature", router)
    return t.split("\n") if t else []


# AT-SPI's bus launcher, started by the session bus when a program asks for it.
LANCIATORE_AT_SPI = "/usr/share/dbus-1/services/org.a11y.Bus.service"


class BusAccessibilita:
    """A session bus of the test's own, where the copies find AT-SPI's accessibility bus and
    offer their windows on it, and what a screen reader reads there."""

    def __init__(self, lettore):
        self.lettore = lettore
        self.cartella = tempfile.mkdtemp(prefix="zelto4-a11y-")
        # A socket with a path: an abstract one would stay in this network namespace, out of
        # the second home's reach.
        self.indirizzo = "unix:path=" + os.path.join(self.cartella, "bus")
        # What the bus starts (the launcher, its own bus) keeps its sockets in this folder.
        ambiente = dict(os.environ, HOME=self.cartella, XDG_RUNTIME_DIR=self.cartella)
        self.demone = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                        "--address=" + self.indirizzo, "--print-address=1"], env=ambiente,
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if not self.demone.stdout.readline().strip():
            raise RuntimeError("dbus-daemon did not start")

    def ambiente(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.indirizzo, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def leggi(self, pid):
        return subprocess.run([self.lettore, self.indirizzo, str(pid)], capture_output=True, text=True,
                              timeout=ATTESA)

    def finestre(self, pid):
        """The program's windows as a screen reader has them: for each, the controls it shows
        as (role, name, text)."""
        r = self.leggi(pid)
        finestre = []
        for riga in r.stdout.splitlines() if r.returncode == 0 else []:
            profondita, ruolo, mostrato, nome, testo = (riga.split("\t") + [""] * 4)[:5]
            if profondita == "1":
                finestre.append([])
            if finestre and mostrato == "1":
                finestre[-1].append((ruolo, nome, testo))
        return finestre

    def chiudi(self):
        self.demone.terminate()
        self.demone.wait(10)
        shutil.rmtree(self.cartella, ignore_errors=True)


def indirizzo_da_chiamare(s, bus, g, lingua):
    """Opens View -> Internet address, reads the window as a screen reader does, checks what it
    says of the router in its language, closes it; the address it gives to call."""
    titolo, campo, stato = FINESTRA[lingua]
    # The address is the last entry of the menu, whatever is enabled above it.
    g.menu("alt+v", "End", "Return")
    finestra = s.attendi_finestra(titolo, g.prog.pid)

    def letto():
        for nodi in bus.finestre(g.prog.pid):
            testi = {nome: testo for ruolo, nome, testo in nodi if ruolo == "text"}
            etichette = {nome for ruolo, nome, _ in nodi if ruolo == "label"}
            if testi.get(campo) and stato in etichette:
                return testi[campo]
        return None

    try:
        indirizzo = attendi(letto, ATTESA, "%s's window to read %r and give an address in %r" % (g.nome, stato, campo),
                            passo=0.5)
    except AssertionError:
        r = bus.leggi(g.prog.pid)
        print("what a screen reader reads from %s:\n%s%s" % (g.nome, r.stdout, r.stderr))
        raise
    s.clic(finestra, *OK_INDIRIZZO)
    s.attendi_scomparsa(titolo, g.prog.pid)
    return indirizzo


def esegui(binario, bus, passi):
    s = Schermo()
    passi.schermo = s
    aldo_prog = Programma(binario, nome="aldo", nick="Aldo", piattaforma="xcb", display=s.display,
                          impostazioni={"Router": "1", "Linguaggio": "0"})
    bice_prog = Programma(binario, nome="bice", nick="Bice", piattaforma="xcb", display=s.display,
                          impostazioni={"Router": "1", "Linguaggio": "1", "AutRisp": "0"})
    passi.programmi = [aldo_prog, bice_prog]

    with passi("Two homes behind two routers, a copy in each, on one screen"):
        mondo("avvia", "igd2", "1")
        mondo("avvia", "igd1", "2")
        aldo_prog.avvia(**bus.ambiente())
        bice_prog.avvia([ROUTER, "casa2"], **bus.ambiente())
        for prog in (aldo_prog, bice_prog):
            prog.attendi_ascolto()
        aldo = Giocatore(s, aldo_prog, "Aldo")
        bice = Giocatore(s, bice_prog, "Bice")
        s.sposta(bice.id, 0, 300)
        s.sposta(aldo.id, 640, 300)

    with passi("Each router forwards port 911 to the copy behind it"):
        attendi(lambda: mappature("1") == ["911 192.168.77.2:911"], ATTESA, "router 1 to forward 911 to Aldo")
        attendi(lambda: mappature("2") == ["911 192.168.78.2:911"], ATTESA, "router 2 to forward 911 to Bice")

    with passi("Each window gives its router's outside address, Aldo's in Italian, Bice's in English"):
        indirizzo_aldo = indirizzo_da_chiamare(s, bus, aldo, "it")
        assert indirizzo_aldo == mondo("esterno", "1"), indirizzo_aldo
        indirizzo_bice = indirizzo_da_chiamare(s, bus, bice, "en")
        assert indirizzo_bice == mondo("esterno", "2"), indirizzo_bice

    with passi("Bice types the address Aldo's window gave into the call dialog"):
        bice.menu("alt+f", "Return")
        chiamata = s.attendi_finestra(NUOVO_GIOCO["en"], bice_prog.pid)
        s.clic(chiamata, *CASELLA_IP)
        s.scrivi(chiamata, indirizzo_aldo)
        s.clic(chiamata, *OK_IP)

    with passi("Aldo answers by himself; in the game neither router forwards the port"):
        s.attendi_scomparsa(NUOVO_GIOCO["en"], bice_prog.pid)
        for g in (aldo, bice):
            Schermo.attendi(g.tavola_attiva, ATTESA, "the board for " + g.nome)
        attendi(lambda: mappature("1") == [] and mappature("2") == [], ATTESA, "both forwardings to go")

    with passi("A round: Bice (red, first) wins in column 0"):
        Partita(bice, aldo).round([(bice, 0), (aldo, 1), (bice, 0), (aldo, 1), (bice, 0), (aldo, 1), (bice, 0)], 1)


def main(argv):
    if len(argv) != 3 or not ROUTER:
        print(__doc__)
        return 1
    assenti = mancanti(STRUMENTI + ("dbus-daemon",))
    if not os.path.exists(LANCIATORE_AT_SPI):
        assenti.append("at-spi2-core")
    if assenti:
        return non_eseguibile("missing " + " ".join(assenti))
    passi = Passi(cartella_artefatti(), "due_case")
    bus = BusAccessibilita(os.path.abspath(argv[2]))
    inizio = time.monotonic()
    try:
        esegui(os.path.abspath(argv[1]), bus, passi)
        print("all passed (%.1fs)" % (time.monotonic() - inizio))
        return 0
    except Exception:
        traceback.print_exc()
        with open(os.environ.get("ZELTO4_ROUTER_LOG", os.devnull), errors="replace") as f:
            print("--- the routers' log ---\n" + f.read()[-4000:])
        return 1
    finally:
        passi.pulisci()
        bus.chiudi()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
