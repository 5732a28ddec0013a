#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""The real program with a damaged settings file or folders it cannot write.

Usage: impostazioni_guaste.py ZELTO4_BINARY [case ...]

Cases run on a private X display (Xvfb), each with a fresh program:
- a settings file with garbage around good lines: the good keys are read (nickname, automatic
  answer), the missing ones are the defaults (an empty card);
- a card written by hand, with commas and a description of 1 MB: no first run, and the peer gets
  the texts as written, cut to the lengths the card takes;
- a settings file of garbage only: the first run starts, and what the user chooses replaces it
  and survives a kill right after;
- a settings folder that cannot be written: the first run goes through and the game waits for
  calls; nothing is stored;
- a program folder that cannot be written: the piece pictures go to the data folder and a
  peer's move shows its red piece;
- no folder writable for the pieces: the program still plays (what it shows is reported).

Exit status: 0 passed, 1 failed, 77 skipped (a tool missing, or port 911 not usable; under
CI=true that is a failure, 1).
"""

import os
import random
import signal
import sys
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree
QUI = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [QUI, os.path.join(QUI, "..", "common")]

from partita_xvfb import Giocatore, tw, centro  # noqa: E402
from peer import Peer, bal, inf  # noqa: E402
from programma import Programma, leggi_impostazioni  # noqa: E402
from schermo import STRUMENTI, Schermo, cartella_artefatti  # noqa: E402
from zelto4_prove import impedimento, non_eseguibile  # noqa: E402

ATTESA = 60
OK_LINGUA = centro(960, 1935, 1380, 450)
CASELLA_NOMIGNOLO = centro(1560, 960, 1500, 300)
FINE_SCHEDA = (tw(1750) + tw(1300) // 2, centro(1020, 3300, 1300, 420)[1])


def programma(binario, schermo, nome, **opzioni):
    return Programma(binario, nome=nome, nick="Gino", piattaforma="xcb", display=schermo.display, **opzioni)


def scrivi(percorso, dati):
    os.makedirs(os.path.dirname(percorso), exist_ok=True)
    with open(percorso, "wb") as f:
        f.write(dati)


# The desktop's language, which the first run's chooser offers.
ITALIANO = {"LANGUAGE": "it"}


def prima_esecuzione(s, prog):
    """The language chooser, then the card: the user keeps Italian, the desktop's language, and
    types a nickname."""
    try:
        lingua = s.attendi_finestra("Language", prog.pid)
    except AssertionError:
        raise AssertionError("no language chooser; program %s, output:\n%s"
                             % ("running" if prog.vivo() else "ended: %s" % prog.processo.poll(), prog.output()))
    s.clic(lingua, *OK_LINGUA)
    scheda = s.attendi_finestra("Dati personali", prog.pid)
    s.clic(scheda, *CASELLA_NOMIGNOLO)
    s.scrivi(scheda, "Gino")
    s.clic(scheda, *FINE_SCHEDA)
    return s.attendi_finestra("Zelto 4", prog.pid)


def chiama(nick_atteso):
    p, risposta = Peer.chiama("Ospite", attesa=ATTESA)
    assert risposta == nick_atteso, risposta
    return p


def caso_rumore_intorno(binario, s):
    prog = programma(binario, s, "rumore")
    rng = random.Random(4)
    # Junk lines of every byte but the quote and the backslash (which QSettings reads across
    # lines), a section that never closes, keys without values or names.
    rumore = b"\n".join(bytes(rng.choice([c for c in range(256) if c not in b'"\\\n'])
                              for _ in range(rng.randrange(1, 80))) for _ in range(40))
    scrivi(prog.file_impostazioni, b"[Info%20Utente]\nNomignolo=Gino\n" + rumore
           + b"\n[rotta\n=senza nome\nsenza uguale\n\n[Impostazioni]\nAutRisp=1\nSuoni=0\n")
    prog.avvia()
    try:
        prog.attendi_ascolto()
        s.attendi_finestra("Zelto 4", prog.pid)
        p = chiama("Gino")
        p.invia(bal(45) + inf())
        _, carta = p.attendi(b"ina", ATTESA)
        assert carta == b"\x01\x01\x01", "a card from garbage: %r" % carta
    finally:
        prog.pulisci()


def caso_scheda_scritta_a_mano(binario, s):
    prog = programma(binario, s, "scheda-a-mano")
    # Commas without quotes, which QSettings reads as lists, and a description of about 1 MB.
    scrivi(prog.file_impostazioni, b"[Info%20Utente]\nNomignolo=Mario, il grande\nDescrizione="
           + b"uno, due, " * 100000 + b"\n[Impostazioni]\nAutRisp=1\n")
    prog.avvia()
    try:
        # No first run: the nickname was read, and the peer gets it as written, cut to its box.
        prog.attendi_ascolto()
        p = chiama("Mario, il g")
        p.invia(inf())
        _, carta = p.attendi(b"ina", ATTESA)
        assert carta == b"\x01\x01\x01" + b"uno, due, " * 9, "the card sent: %r" % carta[:200]
    finally:
        prog.pulisci()


def caso_solo_rumore(binario, s):
    prog = programma(binario, s, "solo-rumore")
    rng = random.Random(5)
    scrivi(prog.file_impostazioni, bytes(rng.randrange(256) for _ in range(6000)))
    prog.avvia(**ITALIANO)
    try:
        prima_esecuzione(s, prog)
        prog.attendi_ascolto()
        # Killed as soon as the card is on disk, with no close-down: it must stay there.
        Schermo.attendi(lambda: leggi_impostazioni(prog.file_impostazioni)
                        .get("Info Utente", {}).get("Nomignolo") == "Gino", ATTESA, "the card to be written")
        prog.ferma(signal.SIGKILL)
        scritte = leggi_impostazioni(prog.file_impostazioni)
        assert scritte.get("Info Utente", {}).get("Nomignolo") == "Gino", scritte
        assert scritte.get("Impostazioni", {}).get("Linguaggio") == "0", scritte
    finally:
        prog.pulisci()


def caso_impostazioni_non_scrivibili(binario, s):
    prog = programma(binario, s, "config-rotta")
    # Where the settings folder should be there is a file: nothing can be created there, not
    # even by root.
    os.remove(prog.file_impostazioni)
    os.rmdir(os.path.dirname(prog.file_impostazioni))
    scrivi(os.path.join(prog.config, "Zelto4"), b"not a folder\n")
    prog.avvia(**ITALIANO)
    try:
        prima_esecuzione(s, prog)
        prog.attendi_ascolto()
        assert prog.vivo()
        altre = [s._xdo("getwindowname", f).strip() for f in s.finestre(pid=prog.pid)]
        print("     windows after the first run with no settings folder: %r" % altre)
    finally:
        prog.pulisci()


def caso_cartella_programma_non_scrivibile(binario, s):
    prog = programma(binario, s, "bin-rotta", impostazioni={"AutRisp": "1"})
    # The piece files' names are taken by folders.
    for nome in ("tmp1r.gif", "tmp2g.gif"):
        os.makedirs(os.path.join(prog.cartella, nome))
    prog.avvia()
    try:
        prog.attendi_ascolto()
        dati = os.path.join(prog.home, ".local", "share")
        scritti = {f for _, _, file in os.walk(dati) for f in file}
        assert {"tmp1r.gif", "tmp2g.gif"} <= scritti, "no piece files under %s: %r" % (dati, scritti)
        g = Giocatore(s, prog, "Gino")
        p = chiama("Gino")
        p.invia(bal(45))
        Schermo.attendi(lambda: g.colore_cella(45) == "rosso", ATTESA, "the caller's red piece")
    finally:
        prog.pulisci()


def caso_nessuna_cartella_per_i_pezzi(binario, s):
    prog = programma(binario, s, "pezzi-rotti", impostazioni={"AutRisp": "1"})
    for nome in ("tmp1r.gif", "tmp2g.gif"):
        os.makedirs(os.path.join(prog.cartella, nome))
    scrivi(os.path.join(prog.home, ".local", "share"), b"not a folder\n")
    prog.avvia()
    try:
        prog.attendi_ascolto()
        g = Giocatore(s, prog, "Gino")
        # The user is told the pieces cannot be shown.
        Schermo.attendi(lambda: [f for f in s.finestre("Zelto 4", prog.pid) if f != g.id], ATTESA,
                        "the notice about the piece files")
        p = chiama("Gino")
        p.invia(bal(45) + inf())
        p.attendi(b"ina", ATTESA)
        assert prog.vivo()
        print("     cell 45 after the peer's move, with no piece files: %s" % g.colore_cella(45))
    finally:
        prog.pulisci()


CASI = [v for k, v in list(globals().items()) if k.startswith("caso_")]


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    perche = impedimento(STRUMENTI)
    if perche:
        return non_eseguibile(perche)
    binario = os.path.abspath(argv[1])
    scelti = argv[2:]
    falliti = []
    s = Schermo()
    try:
        for caso in CASI:
            nome = caso.__name__[5:]
            if scelti and nome not in scelti:
                continue
            try:
                caso(binario, s)
                print("PASS " + nome, flush=True)
            except Exception:
                falliti.append(nome)
                print("FAIL %s\n%s" % (nome, traceback.format_exc()), flush=True)
                cartella = cartella_artefatti()
                os.makedirs(cartella, exist_ok=True)
                s.foto_schermo(os.path.join(cartella, "impostazioni_%s.png" % nome))
    finally:
        s.chiudi()
    print("%d failed: %s" % (len(falliti), " ".join(falliti)) if falliti else "all passed")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
