#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""Two copies of the real program on a private X display, played by a user's clicks and keys.

Usage: partita_xvfb.py ZELTO4_BINARY

Bruno waits for calls on port 911 and answers by hand; Alba calls 127.0.0.2 from File ->
"Nuovo gioco". They play a round that Alba wins, both press "Continua ---->", play a round
that Bruno wins, exchange chat lines and cards, open the score table; Alba closes the game,
Bruno dismisses the link-closed notice and waits for calls again; Bruno switches waiting off
and is killed at once: the switch is in his settings file. Alba then calls a scripted peer
(127.0.0.3) that answers her move with garbage around its own and asks for her card, and
vanishes; Alba dismisses the notice and leaves by File -> Esci.

Every step is checked on what the windows show (titles, sizes, pixels of known places) or on
what the program stores. On a failure a picture of the screen and the programs' output go to
$ZELTO4_E2E_ARTEFATTI (default: ./e2e-artefatti); with ZELTO4_E2E_FOTO=1 a picture after every
step goes there too.

Exit status: 0 passed, 1 failed, 77 skipped (a tool missing, or port 911 not usable; under
CI=true that is a failure, 1).
"""

import os
import signal
import sys
import threading
import time
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree
QUI = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [QUI, os.path.join(QUI, "..", "common")]

from peer import Peer, Tavola, bal, inf  # noqa: E402
from programma import Programma, leggi_impostazioni  # noqa: E402
from schermo import STRUMENTI, Schermo, cartella_artefatti  # noqa: E402
from zelto4_prove import impedimento, non_eseguibile  # noqa: E402

ATTESA = 60


def tw(twips):
    """Twips to pixels, as the program converts them."""
    return (twips + 7) // 15


def centro(x, y, w, h):
    return tw(x) + tw(w) // 2, tw(y) + tw(h) // 2


# The main window's layout (twips), below its menu bar.
SINISTRA_CELLA = [90, 840, 1590, 2355, 3105, 3855, 4605, 5370, 6120]
ALTO_CELLA = [600, 1350, 2085, 2850, 3600, 4335]
SINISTRA_PULSANTE = [180, 930, 1680, 2445, 3195, 3945, 4710, 5460, 6225]
AREA_TAVOLA = 5055   # client height without the chat strip
LARGHEZZA_AREA = 7950
AREA_CON_CHAT = 6450
RIGA_STATO = 360     # the status line under both
PANNELLO = {1: 1500, 2: 2535}  # Picture1 / Picture2 top; both 6870 from the left
ARANCIO = (255, 187, 0)       # Picture1's colour

# Dialogs (twips, from their top-left corner: there is no window manager, so no frame).
OK_IP = centro(1320, 2160, 1920, 420)
CASELLA_IP = centro(1320, 720, 4080, 315)
ACCETTA = centro(360, 1620, 1440, 420)
DIMENSIONE_RICHIESTA = (tw(3840), tw(2280))
SI_CHIUDI = centro(600, 855, 1200, 420)
OK_LINK = centro(1800, 1200, 1200, 400)
OK_SCHEDA = centro(600, 3300, 3600, 420)
CHIUDI_PUNTEGGIO = centro(60, 3120, 4815, 375)
TABELLA_PUNTEGGIO = (tw(60) + 3, tw(345) + 3, tw(4815) - 24, tw(2655) - 6)

CARTA_ALBA = {"Nome": "Alba Neri", "Eta": "27", "Email": "alba@example.invalid", "Descrizione": "Gioco da Roma"}
CARTA_BRUNO = {"Nome": "Bruno Gialli", "Eta": "31", "Email": "bruno@example.invalid", "Descrizione": "Da Torino"}


def colore(p):
    r, g, b = p
    if r > 150 and g < 100 and b < 100:
        return "rosso"
    if r > 150 and g > 110 and b < 110:
        return "oro"
    if b > r and b > g:
        return "vuota"
    return "?"


def vicino(p, q, tolleranza=40):
    return sum(abs(a - b) for a, b in zip(p, q)) <= tolleranza


class Giocatore:
    """One program and its main window, as its user sees them."""

    def __init__(self, schermo, prog, nome):
        self.s = schermo
        self.prog = prog
        self.nome = nome
        # The main window, not a notice that shares its title: the one as wide as the board area.
        fine = time.monotonic() + 60
        while True:
            principali = [f for f in schermo.finestre("Zelto 4", prog.pid)
                          if schermo.geometria(f)[2] == tw(LARGHEZZA_AREA)]
            if principali or time.monotonic() > fine:
                break
            time.sleep(0.1)
        assert principali, "main window of process %s did not appear" % prog.pid
        self.id = principali[-1]
        self.barra = schermo.geometria(self.id)[3] - tw(AREA_TAVOLA) - tw(RIGA_STATO)
        assert 10 <= self.barra <= 40, "menu bar of %d px" % self.barra
        self.foto_ultima = None

    def punto(self, x, y):
        return x, self.barra + y

    def cella(self, c):
        riga, colonna = divmod(c, 9)
        alto = 2100 if c == 18 else ALTO_CELLA[riga]
        return self.punto(*centro(SINISTRA_CELLA[colonna], alto, 645, 645))

    def pulsante(self, k):
        return self.punto(*centro(SINISTRA_PULSANTE[k], 165, 495, 255))

    def foto(self):
        self.foto_ultima = self.s.foto(self.id)
        return self.foto_ultima

    def pixel(self, punto, foto=None):
        return Schermo.regione(foto or self.foto(), punto[0], punto[1], 1, 1)[0]

    def regione_punti(self, pannello):
        """lblPnt1 or lblPnt2, inside its panel."""
        return (tw(6870) + tw(60) + 2, self.barra + tw(PANNELLO[pannello]) + tw(360) + 2,
                tw(855) - 4, tw(495) - 4)

    def punti(self, pannello):
        return Schermo.regione(self.foto(), *self.regione_punti(pannello))

    # -- What the window shows --

    def tavola_attiva(self):
        x = tw(6870) + tw(1030) - 3
        return vicino(self.pixel(self.punto(x, tw(PANNELLO[1]) + tw(400))), ARANCIO)

    def di_turno(self, k):
        return max(self.pixel(self.pulsante(k))) > 40

    def continua_visibile(self):
        y = centro(6915, 4485, 975, 495)[1]
        return max(self.pixel(self.punto(tw(6915) + 3, y))) > 60

    def colore_cella(self, c):
        return colore(self.pixel(self.cella(c)))

    def premi(self, punto):
        self.s.clic(self.id, *punto)

    def tasti(self, *tasti):
        self.s.tasti(self.id, *tasti)

    def menu(self, accesso, *tasti):
        self.s.menu(self.id, self.prog.pid, accesso, *tasti)


class Partita:
    def __init__(self, alba, bruno):
        self.alba, self.bruno = alba, bruno
        self.tavola = Tavola()

    def mossa(self, chi, colonna):
        """A click on a column; the piece must show on both boards."""
        altro = self.bruno if chi is self.alba else self.alba
        tinta = "rosso" if chi is self.alba else "oro"
        Schermo.attendi(lambda: chi.di_turno(colonna), ATTESA, "%s's turn" % chi.nome)
        assert not altro.di_turno(colonna), "both sides have the turn"
        cella = self.tavola.libera(colonna)
        chi.premi(chi.pulsante(colonna))
        self.tavola.posa(cella)
        for g in (chi, altro):
            Schermo.attendi(lambda g=g: g.colore_cella(cella) == tinta, ATTESA,
                            "a %s piece on cell %d for %s" % (tinta, cella, g.nome))

    def round(self, mosse, pannello_vincitore):
        """Plays to a win: the continue button shows on both sides and both agree on the
        winner's new score."""
        prima = self.alba.punti(pannello_vincitore)
        for chi, colonna in mosse:
            self.mossa(chi, colonna)
        for g in (self.alba, self.bruno):
            Schermo.attendi(g.continua_visibile, ATTESA, "the continue button for " + g.nome)
        Schermo.attendi(lambda: self.alba.punti(pannello_vincitore) != prima, ATTESA, "the score to change")
        Schermo.attendi(lambda: self.alba.punti(pannello_vincitore) == self.bruno.punti(pannello_vincitore),
                        ATTESA, "both sides to show the same score")

    def continua(self):
        for g in (self.alba, self.bruno):
            g.premi(g.punto(tw(6915) + 20, centro(6915, 4485, 975, 495)[1]))
        for g in (self.alba, self.bruno):
            Schermo.attendi(lambda g=g: not g.continua_visibile(), ATTESA, "the next round for " + g.nome)
            Schermo.attendi(lambda g=g: all(g.colore_cella(c) == "vuota" for c in (45, 46, 53)), ATTESA,
                            "an empty board for " + g.nome)
        self.tavola = Tavola()


def testo_presente(foto, x, y, w, h, sfondo):
    """How many pixels of the rectangle stand out from its background: letters."""
    return sum(1 for p in Schermo.regione(foto, x, y, w, h) if not vicino(p, sfondo, 90))


SFONDO_CHAT = (0xFF, 0xE0, 0xC0)


def esegui(binario, passi):
    s = Schermo()
    passi.schermo = s
    bruno_prog = Programma(binario, nome="bruno", nick="Bruno", carta=CARTA_BRUNO, piattaforma="xcb",
                           display=s.display, impostazioni={"AutRisp": "0", "Chat": "2"})
    alba_prog = Programma(binario, nome="alba", nick="Alba", carta=CARTA_ALBA, piattaforma="xcb",
                          display=s.display, impostazioni={"Ascolta": "0", "Chat": "1"})
    passi.programmi = [alba_prog, bruno_prog]

    with passi("Bruno waits for calls, Alba starts"):
        bruno_prog.avvia()
        bruno_prog.attendi_ascolto()
        alba_prog.avvia()
        bruno = Giocatore(s, bruno_prog, "Bruno")
        alba = Giocatore(s, alba_prog, "Alba")
        # Side by side, so no window hides the other's controls.
        s.sposta(alba.id, 0, 300)
        s.sposta(bruno.id, 640, 300)
        for p in (alba_prog, bruno_prog):
            for nome in ("tmp1r.gif", "tmp2g.gif"):
                assert os.path.exists(os.path.join(p.cartella, nome)), "no piece file " + nome
        assert not alba.tavola_attiva() and not bruno.tavola_attiva()

    with passi("Alba calls 127.0.0.2"):
        alba.menu("alt+f", "Return")
        chiamata = s.attendi_finestra("Nuovo gioco", alba_prog.pid)
        s.clic(chiamata, *CASELLA_IP)
        s.scrivi(chiamata, "127.0.0.2")
        s.clic(chiamata, *OK_IP)

    with passi("Bruno accepts the ringing call"):
        # The incoming-call window has no title of its own (its WM_NAME is empty): found by size.
        richiesta = s.attendi_finestra(None, bruno_prog.pid, dimensione=DIMENSIONE_RICHIESTA)
        s.clic(richiesta, *ACCETTA)
        s.attendi_scomparsa("Nuovo gioco", alba_prog.pid)
        for g in (alba, bruno):
            Schermo.attendi(g.tavola_attiva, ATTESA, "the board for " + g.nome)
        assert not bruno_prog.in_ascolto(), "Bruno still waits for calls during the game"

    partita = Partita(alba, bruno)
    with passi("Round 1: Alba (red, first) wins in column 0"):
        partita.round([(alba, 0), (bruno, 1), (alba, 0), (bruno, 1), (alba, 0), (bruno, 1), (alba, 0)], 1)

    with passi("Both continue"):
        partita.continua()

    with passi("Round 2: Alba opens, Bruno (gold) wins in column 8"):
        partita.round([(alba, 0), (bruno, 8), (alba, 1), (bruno, 8), (alba, 0), (bruno, 8), (alba, 1), (bruno, 8)], 2)

    with passi("Chat: Alba in the chat window, Bruno in the strip"):
        alba.menu("alt+v", "Return")
        chat = s.attendi_finestra("CHAT", alba_prog.pid)
        _, _, cw, ch = s.geometria(chat)
        trascrizione_alba = (2, 2, cw - 24, ch - tw(290) - 4)
        vuota_alba = testo_presente(s.foto(chat), *trascrizione_alba, SFONDO_CHAT)
        s.clic(chat, cw // 2, ch - tw(290) // 2)
        s.scrivi(chat, "ciao Bruno")
        s.tasti(chat, "Return")
        bruno.menu("alt+v", "Return")
        Schermo.attendi(lambda: s.geometria(bruno.id)[3] == bruno.barra + tw(AREA_CON_CHAT) + tw(RIGA_STATO), ATTESA,
                        "Bruno's window to grow the chat strip")
        trascrizione_bruno = (2, bruno.barra + tw(5070) + 2, tw(7950) - 24, tw(1100) - 4)
        Schermo.attendi(lambda: testo_presente(bruno.foto(), *trascrizione_bruno, SFONDO_CHAT) > 20, ATTESA,
                        "Alba's line in Bruno's transcript")
        bruno.premi(bruno.punto(tw(7950) // 2, tw(6165) + tw(290) // 2))
        s.scrivi(bruno.id, "ciao Alba")
        bruno.tasti("Return")
        Schermo.attendi(lambda: testo_presente(s.foto(chat), *trascrizione_alba, SFONDO_CHAT) > vuota_alba + 20,
                        ATTESA, "Bruno's line in Alba's chat window")

    with passi("Cards: each asks for the other's"):
        for chi, altro in ((alba, bruno), (bruno, alba)):
            # Visualizza: Chat, Timer, Punteggio, (Ultima mossa: off between rounds), Dati avversario.
            chi.menu("alt+v", "Down", "Down", "Down", "Return")
            scheda = s.attendi_finestra("Dati avversario", chi.prog.pid)
            s.clic(scheda, *OK_SCHEDA)
            s.attendi_scomparsa("Dati avversario", chi.prog.pid)

    with passi("Score table: both show the same two rounds"):
        tabelle = []
        for g in (alba, bruno):
            g.menu("alt+v", "Down", "Down", "Return")
            finestra = s.attendi_finestra("Punteggio", g.prog.pid)
            foto = s.foto(finestra)
            tabelle.append(Schermo.regione(foto, *TABELLA_PUNTEGGIO))
            assert testo_presente(foto, *TABELLA_PUNTEGGIO, (255, 255, 255)) > 50, "empty score table"
            s.clic(finestra, *CHIUDI_PUNTEGGIO)
            s.attendi_scomparsa("Punteggio", g.prog.pid)
        assert tabelle[0] == tabelle[1], "the two score tables differ"

    with passi("Alba closes the game; Bruno is told and waits again"):
        alba.menu("alt+f", "Down", "Return")
        conferma = s.attendi_finestra("Chiudi gioco", alba_prog.pid)
        s.clic(conferma, *SI_CHIUDI)
        Schermo.attendi(lambda: not alba.tavola_attiva(), ATTESA, "Alba's board to go")
        notizia = s.attendi_finestra("Collegamento terminato", bruno_prog.pid)
        s.attendi_scomparsa("CHAT", alba_prog.pid)
        assert bruno.tavola_attiva(), "the board goes only when the notice is dismissed"
        s.clic(notizia, *OK_LINK)
        s.attendi_scomparsa("Collegamento terminato", bruno_prog.pid)
        Schermo.attendi(lambda: not bruno.tavola_attiva(), ATTESA, "Bruno's board to go")
        Schermo.attendi(bruno_prog.in_ascolto, ATTESA, "Bruno to wait for calls again")
        Schermo.attendi(lambda: s.geometria(bruno.id)[3] == bruno.barra + tw(AREA_TAVOLA) + tw(RIGA_STATO), ATTESA,
                        "Bruno's window to drop the chat strip")

    with passi("Bruno stops waiting for calls and is killed at once: the setting stays"):
        # Impostazioni: Dati personali, Configurazione, Attendi chiamate.
        bruno.menu("alt+i", "Down", "Down", "Return")
        Schermo.attendi(lambda: not bruno_prog.in_ascolto(), ATTESA, "Bruno to stop listening")
        # The setting is stored right after the listener closes, in the same handler: wait for the
        # file, not a moment after the port, then kill without any close-down.
        Schermo.attendi(lambda: leggi_impostazioni(bruno_prog.file_impostazioni)
                        .get("Impostazioni", {}).get("Ascolta") == "0", ATTESA, "Bruno's setting to be written")
        bruno_prog.ferma(signal.SIGKILL)
        scritte = leggi_impostazioni(bruno_prog.file_impostazioni)
        assert scritte["Impostazioni"].get("Ascolta") == "0", scritte

    with passi("Alba calls a scripted peer that answers with garbage around its move"):
        pronto, risultato = threading.Event(), {}

        def rispondi():
            try:
                risultato["peer"] = Peer.rispondi("Ospite", host="127.0.0.3", attesa=ATTESA, pronto=pronto.set)
            except Exception as e:  # reported by the waiting side
                risultato["errore"] = e
                pronto.set()

        filo = threading.Thread(target=rispondi, daemon=True)
        filo.start()
        assert pronto.wait(ATTESA) and "errore" not in risultato, risultato
        alba.menu("alt+f", "Return")
        chiamata = s.attendi_finestra("Nuovo gioco", alba_prog.pid)
        s.clic(chiamata, *CASELLA_IP)
        s.scrivi(chiamata, "127.0.0.3")
        s.clic(chiamata, *OK_IP)
        filo.join(ATTESA)
        assert "peer" in risultato, risultato
        peer, chiamante = risultato["peer"]
        assert chiamante == "Alba", chiamante
        s.attendi_scomparsa("Nuovo gioco", alba_prog.pid)
        Schermo.attendi(alba.tavola_attiva, ATTESA, "Alba's board")
        Schermo.attendi(lambda: alba.di_turno(4), ATTESA, "Alba's turn")
        alba.premi(alba.pulsante(4))
        _, cella = peer.attendi(b"bal", ATTESA)
        assert cella == b" 50", cella
        peer.invia(b"rumore" + b"\x00bal 99\r\n\x00xyz\r\n" + bal(40) + inf())
        _, carta = peer.attendi(b"ina", ATTESA)
        assert carta == "\x01".join(CARTA_ALBA[k] for k in ("Nome", "Eta", "Email", "Descrizione")).encode(), carta
        Schermo.attendi(lambda: alba.colore_cella(40) == "oro", ATTESA, "the peer's gold piece on cell 40")
        assert alba.colore_cella(49) == "rosso"
        Schermo.attendi(lambda: alba.di_turno(4), ATTESA, "Alba's turn again")
        peer.strappa()
        notizia = s.attendi_finestra("Collegamento terminato", alba_prog.pid)
        s.clic(notizia, *OK_LINK)
        Schermo.attendi(lambda: not alba.tavola_attiva(), ATTESA, "Alba's board to go")

    with passi("Alba leaves from File -> Esci"):
        # File: Nuovo gioco, (Chiudi gioco: off), Esci.
        alba.menu("alt+f", "Down", "Return")
        alba_prog.processo.wait(ATTESA)
        assert alba_prog.processo.returncode == 0, alba_prog.processo.returncode


class Passi:
    """Named steps; the first that fails leaves a picture of the screen and the outputs."""

    def __init__(self, cartella, nome="partita_xvfb"):
        self.cartella = cartella
        self.nome_prova = nome
        self.schermo = None
        self.programmi = []
        self.nome = None

    def __call__(self, nome):
        self.nome = nome
        return self

    def __enter__(self):
        self.inizio = time.monotonic()
        return self

    def __exit__(self, tipo, valore, tb):
        if tipo is None:
            print("ok   %s (%.1fs)" % (self.nome, time.monotonic() - self.inizio), flush=True)
            if os.environ.get("ZELTO4_E2E_FOTO") and self.schermo:
                self.fatti = getattr(self, "fatti", 0) + 1
                os.makedirs(self.cartella, exist_ok=True)
                self.schermo.foto_schermo(os.path.join(self.cartella, "passo%02d.png" % self.fatti))
            return False
        print("FAIL %s" % self.nome, flush=True)
        os.makedirs(self.cartella, exist_ok=True)
        if self.schermo:
            foto = os.path.join(self.cartella, self.nome_prova + ".png")
            self.schermo.foto_schermo(foto)
            print("screen saved to " + foto)
        for p in self.programmi:
            print("--- output of %s ---\n%s" % (p.nick, p.output()))
        return False

    def pulisci(self):
        """Stops the programs and closes the screen."""
        for p in self.programmi:
            p.pulisci()
        if self.schermo:
            self.schermo.chiudi()


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    perche = impedimento(STRUMENTI)
    if perche:
        return non_eseguibile(perche)
    passi = Passi(cartella_artefatti())
    try:
        esegui(os.path.abspath(argv[1]), passi)
        print("all passed")
        return 0
    except Exception:
        traceback.print_exc()
        return 1
    finally:
        passi.pulisci()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
