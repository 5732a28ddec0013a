#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""Two copies of the real program that find each other on a local network and play, with no
address typed.

Usage: due_mondi.py ZELTO4_BINARY

Everything runs in a private world (network, mount and PID namespaces; its network has only
loopback) holding a private X display. Each copy runs in a network and mount namespace of its
own, with its own system bus and Avahi daemon (mondo_privato.sh --lato), joined to the other by
a virtual Ethernet link - the only interface Avahi may use. Aldo waits for calls and answers by
himself; Bice waits too. Bice opens the call dialog, opens the list of players with the Down
key, chooses the first with Enter and starts the call; Aldo answers, and they play a round that
Bice wins.

Exit status: 0 passed, 1 failed, 77 skipped (namespaces cannot be made here, or a tool is
missing; under CI=true that is a failure, 1). On a failure a picture of the screen and the
programs' output (with their Avahi daemons' logs) go to $ZELTO4_E2E_ARTEFATTI.
"""

import os
import subprocess
import sys
import time
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree
QUI = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(QUI, "..", "e2e"), os.path.join(QUI, "..", "common")]

from partita_xvfb import CASELLA_IP, OK_IP, Giocatore, Partita, Passi  # noqa: E402
from programma import Programma  # noqa: E402
from schermo import STRUMENTI, Schermo, cartella_artefatti  # noqa: E402
from zelto4_prove import PORTA, mancanti, non_eseguibile  # noqa: E402

ATTESA = 60
MONDO = os.path.join(QUI, "mondo_privato.sh")
# (interface, address, Avahi host name) of each end of the link.
LATO_ALDO = ("zelto-a", "10.91.0.1/24", "zelto4-aldo")
LATO_BICE = ("zelto-b", "10.91.0.2/24", "zelto4-bice")
TIPO = "_zelto4._tcp"


def rete_di(pid):
    return os.readlink("/proc/%d/ns/net" % pid)


def sfoglia(prog):
    """The services of our type seen from this copy's world, resolved: {name: (address, port)}."""
    r = subprocess.run(["nsenter", "-t", str(prog.pid), "-n", "-m", "avahi-browse", "-rpt", TIPO],
                       capture_output=True, text=True, timeout=ATTESA)
    visti = {}
    for riga in r.stdout.splitlines():
        c = riga.split(";")
        if len(c) >= 9 and c[0] == "=" and c[2] == "IPv4":
            visti[c[3]] = (c[7], int(c[8]))
    return visti


def nomi(prog):
    """The names of our type seen from this copy's world, not resolved."""
    r = subprocess.run(["nsenter", "-t", str(prog.pid), "-n", "-m", "avahi-browse", "-pt", TIPO],
                       capture_output=True, text=True, timeout=ATTESA)
    return {c[3] for c in (riga.split(";") for riga in r.stdout.splitlines()) if len(c) >= 4 and c[0] == "+"}


def esegui(binario, passi):
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    s = Schermo()
    passi.schermo = s
    aldo_prog = Programma(binario, nome="aldo", nick="Aldo", piattaforma="xcb", display=s.display)
    bice_prog = Programma(binario, nome="bice", nick="Bice", piattaforma="xcb", display=s.display,
                          impostazioni={"AutRisp": "0"})
    passi.programmi = [aldo_prog, bice_prog]

    with passi("Two worlds joined by a link, a copy in each"):
        propria = rete_di(os.getpid())
        for prog, lato in ((aldo_prog, LATO_ALDO), (bice_prog, LATO_BICE)):
            prog.avvia(["unshare", "--net", "--mount", "--", "bash", MONDO, "--lato", *lato],
                       ZELTO4_AVAHI_LOG=prog.log)
            Schermo.attendi(lambda prog=prog: not prog.vivo() or rete_di(prog.pid) != propria, ATTESA,
                            "the world of " + prog.nick)
        subprocess.run(["ip", "link", "add", LATO_ALDO[0], "netns", str(aldo_prog.pid), "type", "veth",
                        "peer", "name", LATO_BICE[0], "netns", str(bice_prog.pid)], check=True)
        assert len(subprocess.run(["ip", "-o", "link"], capture_output=True, text=True).stdout.splitlines()) == 1
        for prog in (aldo_prog, bice_prog):
            prog.attendi_ascolto()
        aldo = Giocatore(s, aldo_prog, "Aldo")
        bice = Giocatore(s, bice_prog, "Bice")
        s.sposta(bice.id, 0, 300)
        s.sposta(aldo.id, 640, 300)

    with passi("Each sees the other across the link"):
        indirizzo_aldo = LATO_ALDO[1].split("/")[0]
        indirizzo_bice = LATO_BICE[1].split("/")[0]
        Schermo.attendi(lambda: sfoglia(bice_prog).get("Aldo") == (indirizzo_aldo, PORTA), ATTESA,
                        "Aldo on %s:%d seen from Bice's world" % (indirizzo_aldo, PORTA))
        Schermo.attendi(lambda: sfoglia(aldo_prog).get("Bice") == (indirizzo_bice, PORTA), ATTESA,
                        "Bice on %s:%d seen from Aldo's world" % (indirizzo_bice, PORTA))

    with passi("Bice opens the list in the call dialog and chooses the first player"):
        bice.menu("alt+f", "Return")
        chiamata = s.attendi_finestra("Nuovo gioco", bice_prog.pid)
        s.clic(chiamata, *CASELLA_IP)
        # Down does nothing while the list is empty; it opens once a player is found.
        prima = set(s.finestre(pid=bice_prog.pid))

        def lista():
            nuove = set(s.finestre(pid=bice_prog.pid)) - prima
            if not nuove:
                s.tasti(chiamata, "Down")
            return nuove

        aperta = Schermo.attendi(lista, ATTESA, "the list of players to open", passo=0.5)
        # The list has the keyboard: Ctrl+Home picks the first whatever a late Down did, Enter
        # chooses it.
        s.tasti_senza_fuoco("ctrl+Home", "Return")
        Schermo.attendi(lambda: not aperta & set(s.finestre(pid=bice_prog.pid)), ATTESA, "the list to close")
        s.clic(chiamata, *OK_IP)

    with passi("Aldo answers by himself; neither waits for calls, Aldo is no longer announced"):
        s.attendi_scomparsa("Nuovo gioco", bice_prog.pid)
        for g in (aldo, bice):
            Schermo.attendi(g.tavola_attiva, ATTESA, "the board for " + g.nome)
        assert not aldo_prog.in_ascolto() and not bice_prog.in_ascolto()
        Schermo.attendi(lambda: "Aldo" not in nomi(bice_prog), ATTESA, "Aldo's announcement to go")

    with passi("A round: Bice (red, first) wins in column 0"):
        Partita(bice, aldo).round([(bice, 0), (aldo, 1), (bice, 0), (aldo, 1), (bice, 0), (aldo, 1), (bice, 0)], 1)


def fuori(argv):
    """Outside: make the private world and run this script in it, or say why not."""
    assenti = mancanti(("unshare", "nsenter", "ip", "dbus-daemon", "dbus-send", "avahi-daemon", "avahi-browse")
                       + STRUMENTI)
    if assenti:
        return non_eseguibile("missing " + " ".join(assenti))
    if subprocess.run(["unshare", "--net", "--mount", "--pid", "--fork", "true"],
                      stderr=subprocess.DEVNULL).returncode != 0:
        return non_eseguibile("cannot make namespaces here (needs root)")
    # bash stays PID 1 of the world, reaping the daemons that fork away. The world gets a /tmp of
    # its own: the X server started here is reached by its socket's path there, and an X server in
    # another PID namespace, seeing no live owner of the lock on the machine's /tmp, would take
    # that display over.
    return subprocess.run(["unshare", "--net", "--mount", "--pid", "--fork", "--kill-child", "--mount-proc", "--",
                           "bash", "-c", 'mount --make-rprivate / && mount -t tmpfs -o mode=1777 tmpfs /tmp || exit 1; '
                           '"$@"; exit $?', "bash", sys.executable, os.path.abspath(__file__),
                           "--dentro", os.path.abspath(argv[1])]).returncode


def dentro(binario):
    passi = Passi(cartella_artefatti(), "due_mondi")
    inizio = time.monotonic()
    try:
        esegui(binario, passi)
        print("all passed (%.1fs)" % (time.monotonic() - inizio))
        return 0
    except Exception:
        traceback.print_exc()
        return 1
    finally:
        passi.pulisci()


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--dentro":
        sys.exit(dentro(sys.argv[2]))
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(fuori(sys.argv))
