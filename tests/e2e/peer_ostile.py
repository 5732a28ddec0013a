#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""The real program, waiting for calls on port 911, against a hostile caller.

Usage: peer_ostile.py ZELTO4_BINARY [case ...]

Each case starts the program afresh (offscreen, its own HOME, automatic answer), misbehaves
at it, then checks that it is still alive, that its memory stays under a ceiling, that it still
answers an "inf" with its card, and that it logged at most one ignored claim for the game, however
many came. The program takes the peer's moves only in turn, so a peer alone cannot fill its board
to probe it; what each message does to the board is checked in-process by tst_ostile.cpp. Cases
that end the game check that the program, answering by itself, waits for calls again at once
under its link-closed notice, and that the next caller is answered and served.

Exit status: 0 all passed, 1 a case failed, 77 port 911 cannot be used here (skipped; under
CI=true that is a failure, 1).
"""

import os
import random
import select
import signal
import socket
import struct
import subprocess
import sys
import time
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree
QUI = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [QUI, os.path.join(QUI, "..", "common")]

from peer import CRLF, NUL, Chiuso, Peer, bal, inf, par, saluto, txt  # noqa: E402
from programma import Programma  # noqa: E402
from zelto4_prove import attendi, impedimento, non_eseguibile, porte_in_ascolto  # noqa: E402

NICK = "Ostile"
CARTA = {
    "Nome": "Maria Rossi",
    "Eta": "33",
    "Email": "maria@example.invalid",
    # As long as the card window lets it be.
    "Descrizione": "Gioco a Zelto 4 la sera, dopo cena, e perdo quasi sempre contro mio fratello piccolo!!",
}
ATTESA = 60.0
MB10 = 10 * 1024 * 1024
# Streams without an end run longer than the memory ceiling, so holding one would show.
SENZA_FINE = 256 * 1024 * 1024
# How the program's log starts the line of a claim from the peer it ignored.
PRETESA = "Ignored a false claim from the peer"


def soffitto(prog):
    return 400.0 if prog.sanitizzato() else 200.0


class Caso:
    """One case: a fresh program, a peer that calls it, and the checks after."""

    def __init__(self, binario, impostazioni=None):
        self.prog = Programma(binario, nome="ostile", nick="Zelto" + str(os.getpid() % 100000),
                              carta=CARTA, impostazioni=impostazioni)
        self.prog.avvia()
        self.prog.attendi_ascolto()
        self.rss_massimo = self.prog.rss_mb()

    def chiama(self, nick=NICK):
        p, risposta = Peer.chiama(nick, attesa=ATTESA)
        assert risposta == self.prog.nick, "answered by %r, not by our program" % risposta
        return p

    def gioca(self, p, celle):
        """Moves, each in a send of its own."""
        for c in celle:
            p.invia(bal(c))

    # -- Checks --

    def memoria(self):
        rss = self.prog.rss_mb()
        self.rss_massimo = max(self.rss_massimo, rss)
        assert rss < soffitto(self.prog), "resident memory %.0f MB" % rss

    def vivo(self):
        assert self.prog.vivo(), "the program ended:\n" + self.prog.output()
        self.memoria()

    def risponde(self, p):
        """An "inf" is answered with the card, and nothing else comes before it."""
        p.invia(inf())
        prima, carta = p.attendi(b"ina", ATTESA)
        atteso = b"\x01".join(CARTA[k].encode() for k in ("Nome", "Eta", "Email", "Descrizione"))
        assert carta == atteso, "card %r" % carta
        assert prima == [], "unexpected messages %r" % prima
        self.memoria()

    def pretese(self):
        """The lines the program logged for the peer's claims it ignored."""
        return [r for r in self.prog.output().splitlines() if PRETESA in r]

    def una_pretesa_al_piu(self):
        righe = self.pretese()
        assert len(righe) <= 1, "ignored claims logged more than once a game: %r" % righe[:3]

    def tutto(self, p):
        self.vivo()
        self.risponde(p)
        self.una_pretesa_al_piu()
        self.vivo()

    def fine(self):
        self.prog.pulisci()


# ---- Cases -------------------------------------------------------------------------------------

def flusso_valido(nick=NICK):
    """A stretch of valid play: the opening move, a chat line, a card request, another line."""
    return bal(45) + txt(nick, "ciao, giochiamo") + inf() + txt(nick, "tocca a te")


def caso_conversazione_valida(c):
    p = c.chiama()
    p.invia(flusso_valido())
    p.attendi(b"ina", ATTESA)
    c.tutto(p)
    assert c.pretese() == [], c.pretese()


def caso_diviso_a_ogni_byte(c):
    p = c.chiama()
    # A pause after each byte so each one travels alone.
    p.invia(flusso_valido(), pezzo=1, pausa=0.002)
    p.attendi(b"ina", ATTESA)
    c.tutto(p)


def caso_saluto_e_gioco_uniti(c):
    """The greeting, the first moves and a request in one write."""
    p = Peer.connetti(attesa=ATTESA)
    p.invia(saluto(NICK) + flusso_valido())
    assert p.riga() == c.prog.nick.encode()
    p.attendi(b"ina", ATTESA)
    c.tutto(p)


def caso_rumore(c):
    p = c.chiama()
    rng = random.Random(911)
    senza_nul = bytes(rng.randrange(1, 256) for _ in range(8192))
    rumore = [
        senza_nul,                           # before any NUL: dropped
        NUL + b"xyz 5\r\n", NUL + b"BAL 5\r\n", NUL + b"\r\n", NUL + b"b\r\n", NUL * 7,
        NUL + b"bal\r\n", NUL + b"bal x\r\n", NUL + b"bal  \r\n",
        NUL + b"cnt\r\n",                    # no round has ended
        NUL + b"bal 46" + NUL,               # a NUL before the CR LF ends it: cell 45 is valid
        b"\r\n\r\n" + senza_nul[:500],
    ]
    p.invia(b"".join(rumore))
    c.tutto(p)


def caso_celle_fuori(c):
    p = c.chiama()
    # Outside 1..54, no number, or not the lowest free cell of its column.
    for payload in (b" 0", b" 55", b" 99999999999999999999999", b"-5", b" -46", b"", b" 1",
                    b" 10", b" 4 6"):
        p.invia(NUL + b"bal" + payload + CRLF)
    # Without its blank the number still reads: cell 45.
    p.invia(NUL + b"bal46" + CRLF)
    p.invia(bal(45))                         # taken now, and out of turn
    c.tutto(p)


def caso_mossa_fuori_turno(c):
    """Moves in a row, valid cells all: the program takes the opening one and ignores the rest,
    out of turn, and says so once."""
    p = c.chiama()
    c.gioca(p, [45, 46, 47, 36, 27])
    c.tutto(p)
    righe = c.pretese()
    assert len(righe) == 1 and righe[0].endswith("a move out of turn"), righe


def caso_win_incompleti(c):
    p = c.chiama()
    c.gioca(p, [45, 46, 47])
    incompleti = [b"", b" 49", b" 49x 45x 46", b" 49x 45x 46x 47x 48",
                  b" 49x 45x 46x 47x 54x 3", b" 49x 45x 60x 47x 48x 3", b" 99x 45x 46x 47x 48x 3",
                  b" 40x 45x 46x 47x 48x 3"]   # complete, but 39 is not the lowest free cell
    p.invia(b"".join(NUL + b"win" + w + CRLF for w in incompleti))
    c.tutto(p)


def caso_ina_incompleti(c):
    p = c.chiama()
    c.gioca(p, [45])
    for payload in (b"", b"solo nome", b"a\x01b", b"a\x01b\x01c\x01d\x01e", b"\x01\x01\x01"):
        p.invia(NUL + b"ina" + payload + CRLF)
    c.tutto(p)


def caso_senza_confine_in_gioco(c):
    p = c.chiama()
    c.gioca(p, [45])
    mega = 1024 * 1024
    for testa, riempitivo in ((NUL + b"bal", b"7"),   # a number that never ends
                              (b"", b"A"),            # no NUL at all
                              (NUL + b"txt", b"B"),   # a chat line that never ends
                              (NUL + b"ina", b"C")):  # a card that never ends
        p.invia(testa)
        blocco = riempitivo * mega
        for _ in range(SENZA_FINE // mega):
            p.invia(blocco)
        c.vivo()
        c.risponde(p)
    c.tutto(p)


def caso_dieci_mega_prima_del_saluto(c):
    p = Peer.connetti(attesa=ATTESA)
    p.invia(b"z4\x0b" + b"N" * MB10 + CRLF)
    # No greeting ever ends in time: the caller is dropped, the program waits for the next.
    assert p.chiuso_dal_programma(ATTESA), "the caller was not dropped"
    c.vivo()
    assert c.prog.in_ascolto()
    c.tutto(c.chiama())


def caso_centomila_righe(c):
    p = c.chiama()
    righe = b"".join(txt(NICK, "riga numero %d della chat" % i) for i in range(100000))
    # The opening move after them is taken as any other.
    p.invia(righe + bal(45) + inf())
    p.attendi(b"ina", 120)
    c.tutto(p)
    assert c.pretese() == [], c.pretese()


def caso_un_byte_alla_volta(c):
    p = c.chiama()
    # Five bytes, each after a pause: the move waits for its CR LF.
    p.invia(bal(45)[:5], pezzo=1, pausa=0.2)
    p.invia(bal(45)[5:])
    c.tutto(p)


def caso_chiusura_a_meta_messaggio(c):
    p = c.chiama()
    c.gioca(p, [45])
    c.risponde(p)
    p.invia(NUL + b"bal 4")
    p.chiudi()
    fine_partita(c)


def caso_chiusura_a_meta_saluto(c):
    p = Peer.connetti(attesa=ATTESA)
    p.invia(b"z4\x0bMez")
    p.chiudi()
    c.vivo()
    # Back to idle: the next caller gets through.
    c.tutto(chiama_quando_libero(c))


def caso_terza_connessione_in_gioco(c):
    p = c.chiama()
    c.gioca(p, [45])
    c.risponde(p)
    # The program no longer listens during a game: the intruder is turned away.
    try:
        terzo = Peer.connetti(attesa=ATTESA)
    except ConnectionRefusedError:
        pass
    else:
        terzo.invia(saluto("Intruso"))
        assert terzo.chiuso_dal_programma(ATTESA), "the intruder was let in"
    c.tutto(p)


def caso_terza_connessione_nel_saluto(c):
    """Two connections before any greeting: the first to greet is the call, the other loses the
    line, and a later greeting from it changes nothing."""
    primo = Peer.connetti(attesa=ATTESA)
    secondo = Peer.connetti(attesa=ATTESA)
    secondo.invia(saluto(NICK))
    assert secondo.riga() == c.prog.nick.encode()
    assert primo.chiuso_dal_programma(ATTESA), "the one that did not greet kept the line"
    c.tutto(secondo)


def caso_chiamante_muto(c):
    """A connection that never greets does not keep a real caller out: the real one, a second
    later, is answered at once, and the silent one loses the line."""
    muto = Peer.connetti(attesa=ATTESA)
    time.sleep(1)
    inizio = time.monotonic()
    p, risposta = Peer.chiama(NICK, attesa=ATTESA)
    assert risposta == c.prog.nick, "answered by %r" % risposta
    print("     a real call beside a silent one answered after %.2f s" % (time.monotonic() - inizio))
    assert muto.chiuso_dal_programma(ATTESA), "the silent caller was not dropped"
    c.tutto(p)


def assedio(c, quanti, indirizzi, goccia=b""):
    """quanti strangers from indirizzi loopback addresses connect and send goccia (a trickle,
    never a whole greeting); then a real caller must be answered, and the strangers closed."""
    estranei = []
    for i in range(quanti):
        e = Peer.connetti(attesa=ATTESA, da="127.0.0.%d" % (2 + i % indirizzi))
        if goccia:
            e.invia(goccia)
        estranei.append(e)
    p, risposta = Peer.chiama(NICK, attesa=ATTESA)
    assert risposta == c.prog.nick, "answered by %r" % risposta
    for e in estranei:
        if goccia:
            try:
                e.invia(goccia)
            except OSError:
                pass
        assert e.chiuso_dal_programma(ATTESA), "a stranger kept its connection"
    c.tutto(p)


def caso_assedio_muti_da_50_indirizzi(c):
    assedio(c, 100, 50)


def caso_assedio_muti_da_un_indirizzo(c):
    assedio(c, 200, 1)


def caso_assedio_gocce(c):
    assedio(c, 50, 50, b"z")


def caso_assedio_mezzi_saluti(c):
    assedio(c, 50, 50, saluto("Lento")[:6])


def caso_saluti_a_raffica(c):
    """Without automatic answer, thousands of greetings in one write ring once: the program
    reads them all and its memory stays where it was."""
    p = Peer.connetti(attesa=ATTESA)
    p.invia(saluto(NICK))
    attendi(lambda: c.prog.connessioni() == 1, ATTESA, "the call to ring")
    time.sleep(0.5)
    prima = c.prog.rss_mb()
    p.invia(saluto(NICK) * 4096)
    porta = p.sock.getsockname()[1]
    attendi(lambda: c.prog.ha_letto_tutto(porta), ATTESA, "the program to read the greetings")
    time.sleep(0.5)
    dopo = c.prog.rss_mb()
    print("     resident memory %.1f MB before the burst, %.1f MB after" % (prima, dopo))
    assert dopo - prima < 8, "the burst took %.1f MB" % (dopo - prima)
    c.vivo()
    p.invia(b"z4\x0b \r\n")
    p.chiudi()
    attendi(lambda: c.prog.connessioni() == 0, ATTESA, "the program to let the caller go")
    assert c.prog.in_ascolto()


caso_saluti_a_raffica.impostazioni = {"AutRisp": "0"}


def caso_quarantamila_connessioni(c):
    """Connections opened and reset at full speed, more than element numbers go: a real call
    still gets through."""
    inizio = time.monotonic()
    connesse = 0
    for _ in range(40000):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        # A connection the kernel cannot complete at once (the program's queue is full) is
        # dropped after a moment, as an impatient flood would.
        s.setblocking(False)
        s.connect_ex(("127.0.0.1", 911))
        if select.select([], [s], [], 0.02)[1] and s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) == 0:
            connesse += 1
        s.close()
    print("     40000 connections (%d completed at once) reset in %.1f s" % (connesse, time.monotonic() - inizio))
    c.vivo()
    c.tutto(chiama_quando_libero(c))


def caso_ucciso_nel_saluto(c):
    peer = avvia_peer("hang-handshake", r"z4\x0bUcc")
    peer.send_signal(signal.SIGKILL)
    peer.wait()
    c.vivo()
    c.tutto(chiama_quando_libero(c))


def caso_ucciso_in_gioco(c):
    peer = avvia_peer("hang-game", r"\x00bal 46\r\n\x00txt\r\n<Ucciso> ciao")
    attendi(lambda: c.prog.connessioni() == 1, ATTESA, "the game to start")
    peer.send_signal(signal.SIGKILL)
    peer.wait()
    fine_partita(c)


def caso_strappo_in_gioco(c):
    p = c.chiama()
    c.gioca(p, [45])
    c.risponde(p)
    p.invia(NUL + b"txt\r\n<Ostile> e ora spar")
    p.strappa()
    fine_partita(c)


def caso_richieste_senza_leggere(c):
    """Card requests from a peer that never reads the answers: the program must not hold an
    ever longer queue of answers for it."""
    p = c.chiama()
    c.gioca(p, [45])
    # Two million requests, 12 MB: answered each, they would take some 350 MB.
    blocco = inf() * 100000
    for _ in range(20):
        p.invia(blocco)
        c.vivo()
    porta = p.sock.getsockname()[1]
    attendi(lambda: c.prog.ha_letto_tutto(porta), 120, "the program to read every request")
    c.vivo()
    # A false draw after the requests: its log line means the program has acted on them all.
    p.invia(par(3))
    attendi(lambda: c.pretese(), 120, "the program to reach the draw")
    c.vivo()
    assert c.pretese()[0].endswith("a draw before the board is full"), c.pretese()


def caso_saluti_strani(c):
    # Not a greeting: dropped; the program waits on.
    p = Peer.connetti(attesa=ATTESA)
    p.invia(b"GET / HTTP/1.0\r\n\r\n")
    assert p.chiuso_dal_programma(ATTESA)
    # The withdrawal as the first text, then gone.
    p = Peer.connetti(attesa=ATTESA)
    p.invia(b"z4\x0b \r\n")
    p.chiudi()
    # An empty nickname is a greeting.
    c.tutto(chiama_quando_libero(c, nick=""))


def caso_nomignolo_lungo(c):
    p = c.chiama(nick="N" * 60000)
    c.gioca(p, [45])
    c.tutto(p)


def fine_partita(c):
    """The peer has gone during a game: the program lets its connection go and, with nobody
    to dismiss its link-closed notice, takes the next call at once."""
    attendi(lambda: c.prog.connessioni() == 0 or not c.prog.vivo(), ATTESA,
            "the program to let the connection go")
    c.vivo()
    attendi(c.prog.in_ascolto, ATTESA, "the program to wait for calls again")
    c.risponde(chiama_quando_libero(c))


def chiama_quando_libero(c, nick=NICK):
    """Calls until the program takes the call: it turns callers away while it is still busy
    with one that has gone."""
    fine = time.monotonic() + ATTESA
    while True:
        try:
            p, risposta = Peer.chiama(nick, attesa=ATTESA)
            assert risposta == c.prog.nick
            return p
        except (Chiuso, ConnectionError):
            if time.monotonic() > fine:
                raise
            time.sleep(0.1)


def avvia_peer(modo, extra):
    peer = subprocess.Popen([sys.executable, os.path.join(QUI, "peer.py"), modo, "127.0.0.1", NICK, extra],
                            stdout=subprocess.PIPE, text=True)
    righe = []
    for riga in peer.stdout:
        righe.append(riga)
        if riga.startswith("READY"):
            return peer
    raise AssertionError("peer did not start: %r" % righe)


CASI = [v for k, v in list(globals().items()) if k.startswith("caso_")]


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    binario = os.path.abspath(argv[1])
    scelti = argv[2:]
    perche = impedimento()
    if perche:
        return non_eseguibile(perche)
    falliti = []
    for caso in CASI:
        nome = caso.__name__[5:]
        if scelti and nome not in scelti:
            continue
        inizio = time.monotonic()
        c = None
        try:
            attendi(lambda: not porte_in_ascolto(), ATTESA, "port 911 to be free")
            c = Caso(binario, getattr(caso, "impostazioni", None))
            caso(c)
            c.vivo()
            print("PASS %-32s %5.1fs  max RSS %.0f MB" % (nome, time.monotonic() - inizio, c.rss_massimo),
                  flush=True)
        except Exception:
            falliti.append(nome)
            print("FAIL %s\n%s" % (nome, traceback.format_exc()), flush=True)
            if c:
                print("--- program output ---\n" + c.prog.output(), flush=True)
        finally:
            if c:
                c.fine()
    print("%d failed: %s" % (len(falliti), " ".join(falliti)) if falliti else "all passed")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
