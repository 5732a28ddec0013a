#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""A match of two rounds against the computer, played by keys alone and read as a screen reader
reads it: through the accessibility bus (AT-SPI), on a private X display and session bus.

Usage: accesso_atspi.py ZELTO4_BINARY

The test starts itself again inside a session bus of its own (dbus-run-session), which brings up
the accessibility bus and its registry; it switches the screen reader flag on, as Orca does, and
starts the program in English. Then: File -> "Play against the computer" and Enter; Tab to the
columns, the arrows and Enter to play; at each round's end the sentence on the status line, the
points and the focus on "Continue"; Enter for the next round. Players' names, points and the round
are read from the labels' names; the status line's sentences must also arrive as events, as they
reach a screen reader.

Exit status: 0 passed, 1 failed, 77 skipped (a tool missing; under CI=true that is a failure, 1).
"""

import os
import shutil
import sys
import time
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree
QUI = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [QUI, os.path.join(QUI, "..", "common")]

from programma import Programma  # noqa: E402
from schermo import Schermo  # noqa: E402
from zelto4_prove import mancanti, non_eseguibile  # noqa: E402

ATTESA = 60
# Debian's own interpreter carries the bindings even where another python3 comes first on PATH.
INTERPRETI = (sys.executable, "/usr/bin/python3")


def interprete_con_atspi():
    import subprocess
    for p in INTERPRETI:
        if os.path.exists(p) and subprocess.run([p, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            return p
    return None


# ---- Inside the private session bus ----------------------------------------------------------

class Lettore:
    """The program as a screen reader sees it."""

    def __init__(self, pid):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.contesto = GLib.MainContext.default()
        self.pid = pid
        self.eventi = []
        self.app = None
        for tipo in ("object:property-change:accessible-name", "object:state-changed:focused"):
            pyatspi.Registry.registerEventListener(self._evento, tipo)
        self.app = self.attendi(self._applicazione, "the program on the accessibility bus")

    def _evento(self, e):
        try:
            if e.source.get_process_id() == self.pid:
                self.eventi.append((e.type, e.source.path, e.detail1))
        except Exception:
            pass

    def _applicazione(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            try:
                if a is not None and a.get_process_id() == self.pid and a.childCount:
                    return a
            except Exception:
                continue
        return None

    def pompa(self):
        while self.contesto.iteration(False):
            pass

    def attendi(self, condizione, descrizione, scadenza=ATTESA):
        fine = time.monotonic() + scadenza
        while True:
            self.pompa()
            valore = condizione()
            if valore:
                return valore
            if time.monotonic() > fine:
                raise AssertionError("timed out waiting for: " + descrizione)
            time.sleep(0.05)

    def oggetti(self):
        """Every object shown on screen, depth first."""
        S = self.pyatspi
        pila = [self.app]
        while pila:
            o = pila.pop()
            try:
                stati = o.getState()
                if o is not self.app and not stati.contains(S.STATE_SHOWING):
                    continue
                figli = [o.getChildAtIndex(i) for i in range(o.childCount)]
            except Exception:
                continue
            yield o
            pila.extend(reversed([f for f in figli if f is not None]))

    def oggetto(self, condizione):
        for o in self.oggetti():
            if condizione(o):
                return o
        return None

    def per_descrizione(self, descrizione):
        """The name of the label that describes itself so: the value it shows."""
        o = self.oggetto(lambda o: o.description == descrizione)
        return o.name if o is not None else None

    def fuoco(self):
        return self.oggetto(lambda o: o.getState().contains(self.pyatspi.STATE_FOCUSED))

    def nome_fuoco(self):
        f = self.fuoco()
        return f.name if f is not None else None

    def riga_stato(self):
        return self.oggetto(lambda o: o.description == "Game status")

    def stato(self):
        o = self.riga_stato()
        return o.name if o is not None else None

    def nomi_cambiati(self, oggetto, dopo=0):
        """How many changes of name the object has sent since event number dopo. Qt 6.4 sends the
        object with the event, not the new name: the name is read from the object."""
        return sum(1 for tipo, percorso, _ in self.eventi[dopo:]
                   if tipo == "object:property-change:accessible-name" and percorso == oggetto.path)


def gioca_round(s, finestra, lettore, numero):
    """Enter on the focused column until the round ends; the focus must come back to a column
    after each of the computer's answers."""
    for mossa in range(60):
        lettore.attendi(lambda: (lettore.nome_fuoco() or "").startswith("Column")
                        or "the round" in (lettore.stato() or "") or (lettore.stato() or "").startswith("Draw"),
                        "round %d: the focus on a column or the end of the round" % numero)
        if "the round" in lettore.stato() or lettore.stato().startswith("Draw"):
            return mossa
        s.tasti(finestra, "Right" if mossa % 3 == 2 else "Return")
        time.sleep(0.1)
    raise AssertionError("round %d never ended" % numero)


def controlla_fine_round(lettore, numero, inizio):
    frase = lettore.attendi(lettore.stato, "the result")
    assert frase.startswith(("Tester wins the round.", "Computer wins the round.", "Draw.")), frase
    rosso = lettore.per_descrizione("Red player's points")
    oro = lettore.per_descrizione("Gold player's points")
    giro = lettore.per_descrizione("Round number")
    punti = "Score: Tester %s, Computer %s." % (rosso, oro)
    assert frase.endswith(punti), "%r does not end with the labels' %r" % (frase, punti)
    assert giro == str(numero), "round label %r in round %d" % (giro, numero)
    lettore.attendi(lambda: lettore.nomi_cambiati(lettore.riga_stato(), inizio),
                    "the status line's change announced as an event")
    lettore.attendi(lambda: lettore.nome_fuoco() == "Continue to the next round", "the focus on Continue")
    assert lettore.fuoco().description == frase, "Continue does not describe the result"
    print("ok   round %d: %s (announced, Continue focused)" % (numero, frase), flush=True)
    return int(rosso) + int(oro)


def dentro(binario):
    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    # What a screen reader does when it starts: applications switch their bridge on.
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)

    s = Schermo()
    prog = Programma(binario, nome="atspi", nick="Tester", piattaforma="xcb", display=s.display,
                     impostazioni={"Ascolta": "0", "Annuncia": "0", "Linguaggio": "1"})
    try:
        prog.avvia()
        lettore = Lettore(prog.pid)
        finestra = s.attendi_finestra("Zelto 4", prog.pid)
        lettore.attendi(lambda: lettore.stato() == "Not waiting for calls (Settings → Wait calls)",
                        "the status line between games")
        print("ok   the status line says the copy waits for no calls", flush=True)

        s.menu(finestra, prog.pid, "alt+f", "c")
        dialogo = s.attendi_finestra("Play against the computer", prog.pid)
        s.tasti(dialogo, "Return")
        s.attendi_scomparsa("Play against the computer", prog.pid)
        lettore.attendi(lambda: lettore.per_descrizione("Red player") == "Tester", "the players' names")
        assert lettore.per_descrizione("Gold player") == "Computer"
        assert (lettore.per_descrizione("Red player's points"), lettore.per_descrizione("Gold player's points"),
                lettore.per_descrizione("Round number")) == ("0", "0", "1")
        lettore.attendi(lambda: lettore.stato() == "Your turn", "our turn")
        print("ok   a game against the computer by keys: names, points and round read", flush=True)

        s.tasti(finestra, "Tab")
        lettore.attendi(lambda: (lettore.nome_fuoco() or "").startswith("Column"), "Tab to a column")
        s.tasti(finestra, "Right", "Right", "Right", "Right")
        lettore.attendi(lambda: lettore.nome_fuoco() == "Column 5", "the arrows to column 5")
        prima = len(lettore.eventi)
        s.tasti(finestra, "Return")
        cella = lettore.attendi(lambda: lettore.oggetto(lambda o: o.name == "Row 6, column 5: red piece of Tester"),
                                "the cell named by its piece")
        lettore.attendi(lambda: lettore.nomi_cambiati(cella), "the cell's change as an event")
        lettore.attendi(lambda: lettore.nomi_cambiati(lettore.riga_stato(), prima),
                        "the status line's change as an event")
        lettore.attendi(lambda: lettore.nome_fuoco() == "Column 5", "the focus back on column 5")
        print("ok   Tab, arrows and Enter drop a piece; it is announced; the focus comes back", flush=True)

        inizio = len(lettore.eventi)
        gioca_round(s, finestra, lettore, 1)
        somma = controlla_fine_round(lettore, 1, inizio)
        s.tasti(finestra, "Return")
        lettore.attendi(lambda: lettore.per_descrizione("Round number") == "2", "round 2")
        inizio = len(lettore.eventi)
        gioca_round(s, finestra, lettore, 2)
        assert controlla_fine_round(lettore, 2, inizio) > somma, "the points did not grow in round 2"
    except Exception:
        s.testimonia("accesso", prog)
        raise
    finally:
        prog.pulisci()
        s.chiudi()


def main():
    if len(sys.argv) == 3 and sys.argv[2] == "--dentro":
        try:
            dentro(os.path.abspath(sys.argv[1]))
        except Exception:
            traceback.print_exc()
            return 1
        return 0
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    assenti = mancanti(("Xvfb", "xdotool", "import", "dbus-run-session"))
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        assenti.append("at-spi-bus-launcher (at-spi2-core)")
    interprete = interprete_con_atspi()
    if interprete is None:
        assenti.append("pyatspi (python3-pyatspi)")
    if assenti:
        return non_eseguibile("missing " + " ".join(assenti))
    import subprocess
    inizio = time.monotonic()
    env = dict(os.environ)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    r = subprocess.run([shutil.which("dbus-run-session"), "--", interprete, os.path.abspath(__file__),
                        sys.argv[1], "--dentro"], env=env, timeout=500)
    if r.returncode == 0:
        print("all passed (%.1fs)" % (time.monotonic() - inizio))
    return r.returncode


if __name__ == "__main__":
    sys.exit(main())
