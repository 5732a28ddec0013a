#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""The main window in a game against the computer, on a private X display, as a picture.

Usage: schermata.py ZELTO4_BINARY [--salva FILE]

A copy that does not wait for calls, in English, opens File -> "Play against the computer",
starts first and plays three moves; each time the board must show as many red pieces as moves
and as many gold ones as the computer's answers. The last picture of the window goes to FILE
(default: $ZELTO4_E2E_ARTEFATTI/schermata.png), the picture the package ships beside its
listing; it must still have the size of the one in packaging/. To make that one again:

    python3 tests/e2e/schermata.py build/src/zelto4 --salva packaging/schermata.png

Exit status: 0 passed, 1 failed, 77 skipped (a tool missing; under CI=true that is a failure, 1).
"""

import argparse
import os
import subprocess
import sys
import time
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree
QUI = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [QUI, os.path.join(QUI, "..", "common")]

from partita_xvfb import Giocatore, centro, colore  # noqa: E402
from programma import Programma  # noqa: E402
from schermo import STRUMENTI, Schermo, cartella_artefatti  # noqa: E402
from zelto4_prove import mancanti, non_eseguibile  # noqa: E402

ATTESA = 60
RADICE = os.path.dirname(os.path.dirname(QUI))
IN_ARCHIVIO = os.path.join(RADICE, "packaging", "schermata.png")
TITOLO_DIALOGO = "Play against the computer"
OK_DIALOGO = centro(600, 1860, 1200, 420)
# Central columns, so the picture shows a game under way and nobody can win yet.
MOSSE = (4, 3, 5)


def pixel_foto(foto):
    """(width, height, pixels as a flat list of (r, g, b)) of a picture, read once."""
    dimensioni = subprocess.run(["identify", "-format", "%w %h", foto], check=True, capture_output=True,
                                text=True, timeout=30).stdout.split()
    w, h = int(dimensioni[0]), int(dimensioni[1])
    return w, h, Schermo.regione(foto, 0, 0, w, h)


def pezzi(giocatore, foto):
    """How many red and gold pieces the board of the picture shows."""
    w, _, punti = pixel_foto(foto)
    conta = {"rosso": 0, "oro": 0}
    for c in range(54):
        x, y = giocatore.cella(c)
        tinta = colore(punti[y * w + x])
        if tinta in conta:
            conta[tinta] += 1
    return conta["rosso"], conta["oro"]


def dimensioni_png(percorso):
    with open(percorso, "rb") as f:
        testa = f.read(24)
    return int.from_bytes(testa[16:20], "big"), int.from_bytes(testa[20:24], "big")


def esegui(binario, destinazione):
    s = Schermo()
    prog = Programma(binario, nome="schermata", nick="Alba", piattaforma="xcb", display=s.display,
                     impostazioni={"Ascolta": "0", "Annuncia": "0", "Linguaggio": "1"})
    try:
        prog.avvia()
        alba = Giocatore(s, prog, "Alba")
        s.sposta(alba.id, 0, 0)
        alba.menu("alt+f", "c")
        dialogo = s.attendi_finestra(TITOLO_DIALOGO, prog.pid)
        s.clic(dialogo, *OK_DIALOGO)
        s.attendi_scomparsa(TITOLO_DIALOGO, prog.pid)
        Schermo.attendi(alba.tavola_attiva, ATTESA, "the board")
        print("ok   a game against the computer starts", flush=True)

        foto = None
        for n, colonna in enumerate(MOSSE, 1):
            Schermo.attendi(lambda: alba.di_turno(colonna), ATTESA, "our turn before move %d" % n)
            alba.premi(alba.pulsante(colonna))

            def risposta():
                f = alba.foto()
                return f if pezzi(alba, f) == (n, n) else None

            foto = Schermo.attendi(risposta, ATTESA, "%d red and %d gold pieces" % (n, n), passo=0.2)
            print("ok   move %d in column %d and the computer's answer" % (n, colonna + 1), flush=True)

        os.makedirs(os.path.dirname(os.path.abspath(destinazione)), exist_ok=True)
        # No time chunks: the same picture gives the same bytes.
        subprocess.run(["convert", foto, "-strip", "-define", "png:exclude-chunks=date,time", destinazione],
                       check=True, capture_output=True, timeout=30)
        fatta = dimensioni_png(destinazione)
        print("ok   picture of %dx%d saved to %s" % (fatta + (destinazione,)), flush=True)
        if os.path.abspath(destinazione) != IN_ARCHIVIO:
            assert dimensioni_png(IN_ARCHIVIO) == fatta, \
                "packaging/schermata.png is %dx%d, the window now %dx%d: make it again" \
                % (dimensioni_png(IN_ARCHIVIO) + fatta)
    except Exception:
        s.testimonia("schermata", prog)
        raise
    finally:
        prog.pulisci()
        s.chiudi()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("binario")
    ap.add_argument("--salva", help="where the picture goes")
    arg = ap.parse_args()
    assenti = mancanti(STRUMENTI + ("identify",))
    if assenti:
        return non_eseguibile("missing " + " ".join(assenti))
    destinazione = arg.salva or os.path.join(cartella_artefatti(), "schermata.png")
    inizio = time.monotonic()
    try:
        esegui(os.path.abspath(arg.binario), destinazione)
    except Exception:
        traceback.print_exc()
        return 1
    print("all passed (%.1fs)" % (time.monotonic() - inizio))
    return 0


if __name__ == "__main__":
    sys.exit(main())
