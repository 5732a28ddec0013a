# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""A private X display (Xvfb) and what a user does on it: find windows by title, click at a
place in a window, press keys, type, take pictures and read their pixels (xdotool and
ImageMagick). Every wait polls with a deadline."""

import os
import re
import shutil
import subprocess
import tempfile
import time

import zelto4_prove

# What a test on this screen needs besides port 911.
STRUMENTI = ("Xvfb", "xdotool", "import", "convert")


def cartella_artefatti():
    """Where pictures of a failure go (ctest names the build folder's e2e-artefatti)."""
    return os.environ.get("ZELTO4_E2E_ARTEFATTI", os.path.join(os.getcwd(), "e2e-artefatti"))


class Schermo:
    def __init__(self, larghezza=1280, altezza=1024):
        r, w = os.pipe()
        # -noreset: without it the server resets when its last client goes, and a program that
        # starts in that moment cannot connect.
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0",
                                      "%dx%dx24" % (larghezza, altezza), "-nolisten", "tcp", "-noreset"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            numero = f.readline().strip()
        if not numero:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + numero
        self.cartella = tempfile.mkdtemp(prefix="zelto4-schermo-")
        self._foto = 0

    def chiudi(self):
        self.xvfb.terminate()
        try:
            self.xvfb.wait(10)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()
        shutil.rmtree(self.cartella, ignore_errors=True)

    def _xdo(self, *argomenti, controlla=True):
        r = subprocess.run(["xdotool", *map(str, argomenti)], env=dict(os.environ, DISPLAY=self.display),
                           capture_output=True, text=True, timeout=30)
        if controlla and r.returncode != 0:
            raise RuntimeError("xdotool %s: %s" % (" ".join(map(str, argomenti)), r.stderr.strip()))
        return r.stdout

    # -- Windows --

    def finestre(self, titolo=None, pid=None):
        """Visible windows, by exact title (WM_NAME) and/or owning process."""
        argomenti = ["search", "--all", "--onlyvisible"]
        if pid is not None:
            argomenti += ["--pid", pid]
        if titolo is not None or pid is None:
            argomenti += ["--name", "^%s$" % re.escape(titolo) if titolo is not None else "."]
        uscita = self._xdo(*argomenti, controlla=False)
        return [int(x) for x in uscita.split()]

    def attendi_finestra(self, titolo, pid, scadenza=60, dimensione=None):
        """The visible window with this title (None: any) of this process, and this size if
        given; the newest when several match."""
        fine = time.monotonic() + scadenza
        while True:
            trovate = [f for f in self.finestre(titolo, pid)
                       if dimensione is None or self.geometria(f)[2:] == dimensione]
            if trovate:
                return trovate[-1]
            if time.monotonic() > fine:
                raise AssertionError("window %r of process %s did not appear" % (titolo, pid))
            time.sleep(0.1)

    def attendi_scomparsa(self, titolo, pid, scadenza=60):
        self.attendi(lambda: not self.finestre(titolo, pid), scadenza,
                     "window %r of process %s to go" % (titolo, pid))

    def geometria(self, finestra):
        """(x, y, width, height) on the screen."""
        valori = dict(riga.split("=", 1) for riga in
                      self._xdo("getwindowgeometry", "--shell", finestra).split())
        return int(valori["X"]), int(valori["Y"]), int(valori["WIDTH"]), int(valori["HEIGHT"])

    def sposta(self, finestra, x, y):
        self._xdo("windowmove", "--sync", finestra, x, y)

    # -- The user's hands --

    def clic(self, finestra, x, y):
        """A left click at (x, y) inside the window, which comes to the front first."""
        self._xdo("windowraise", finestra, "mousemove", "--window", finestra, x, y, "click", "1")

    def tasti(self, finestra, *tasti):
        """Keys pressed one after the other with the window in front and focused."""
        self._xdo("windowraise", finestra, "windowfocus", "--sync", finestra)
        for t in tasti:
            self._xdo("key", "--clearmodifiers", t)

    def tasti_senza_fuoco(self, *tasti):
        """Keys pressed where the keyboard is now (a list that has grabbed it), focusing nothing."""
        for t in tasti:
            self._xdo("key", t)

    def menu(self, finestra, pid, accesso, *tasti, scadenza=60):
        """Opens a menu of the window by its access key (alt+f...), waits for it to show, presses
        the keys in it and waits for it to close."""
        prima = set(self.finestre(pid=pid))
        self.tasti(finestra, accesso)
        aperti = self.attendi(lambda: set(self.finestre(pid=pid)) - prima, scadenza,
                              "the menu %s to open" % accesso)
        for t in tasti:
            self._xdo("key", t)
        self.attendi(lambda: not aperti & set(self.finestre(pid=pid)), scadenza,
                     "the menu %s to close" % accesso)

    def scrivi(self, finestra, testo):
        self._xdo("windowfocus", "--sync", finestra, "type", "--delay", "30", testo)

    # -- The user's eyes --

    def foto(self, finestra):
        """A picture of the window; its path."""
        self._foto += 1
        percorso = os.path.join(self.cartella, "f%04d.png" % self._foto)
        subprocess.run(["import", "-display", self.display, "-window", str(finestra), percorso],
                       check=True, capture_output=True, timeout=30)
        return percorso

    def foto_schermo(self, percorso):
        subprocess.run(["import", "-display", self.display, "-window", "root", percorso],
                       capture_output=True, timeout=30)

    def testimonia(self, nome, programma):
        """After a failure: the whole screen into the artefacts folder, the program's output printed."""
        os.makedirs(cartella_artefatti(), exist_ok=True)
        percorso = os.path.join(cartella_artefatti(), nome + "-errore.png")
        self.foto_schermo(percorso)
        print("screen saved to %s\n--- output of the program ---\n%s" % (percorso, programma.output()))

    @staticmethod
    def regione(foto, x, y, w, h):
        """The pixels of a rectangle of a picture as a list of (r, g, b)."""
        dati = subprocess.run(["convert", foto, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                               "-depth", "8", "rgb:-"], check=True, capture_output=True, timeout=30).stdout
        return [tuple(dati[i:i + 3]) for i in range(0, len(dati), 3)]

    def pixel(self, finestra, x, y):
        return self.regione(self.foto(finestra), x, y, 1, 1)[0]

    @staticmethod
    def attendi(condizione, scadenza, descrizione, passo=0.1):
        return zelto4_prove.attendi(condizione, scadenza, descrizione, passo)
