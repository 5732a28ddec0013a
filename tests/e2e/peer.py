#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
r"""A scripted Zelto 4 peer: it calls or answers over TCP, plays moves, sends every message
form byte-exact and can misbehave (split, merged, garbage, floods, abrupt ends).

Used as a library by the end-to-end tests, and from the command line to play by hand:

    python3 peer.py call 127.0.0.1 Nick       # greets, prints the answer, then one line per message
    python3 peer.py answer 127.0.0.3 Nick     # waits on port 911, accepts the first greeting
    python3 peer.py hang-handshake 127.0.0.1 Nick 'z4\x0bNi'  # sends these bytes, waits to be killed
    python3 peer.py hang-game 127.0.0.1 Nick '\x00bal 46\r\n'  # greets, sends, waits to be killed
"""

import os
import select
import socket
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from zelto4_prove import PORTA  # noqa: E402

NUL = b"\x00"
CRLF = b"\r\n"
SEPARATORE = b"\x01"


def testo(s):
    """Text as it goes on the wire: Windows-1252, one byte per character, '?' for what it lacks."""
    return s.encode("cp1252", "replace") if isinstance(s, str) else bytes(s)


def leggi(b):
    """Received bytes as text: UTF-8 when they are UTF-8 with a multi-byte sequence (earlier
    builds sent it), otherwise Windows-1252 (its five undefined codes stand for themselves)."""
    if any(c >= 0x80 for c in b):
        try:
            return b.decode("utf-8")
        except UnicodeDecodeError:
            pass
    return "".join(bytes([c]).decode("cp1252", "strict") if c not in b"\x81\x8d\x8f\x90\x9d" else chr(c)
                   for c in b)


def numero(n):
    """One blank for the sign place, then the digits."""
    return b" " + str(n).encode()


# ---- Handshake texts ----------------------------------------------------------------------

def saluto(nick):
    return b"z4\x0b" + testo(nick) + CRLF


def ritiro():
    return b"z4\x0b " + CRLF


def accetta(nick):
    return testo(nick) + CRLF


def rifiuta():
    return b" " + CRLF


# ---- In-game messages -----------------------------------------------------------------------

def messaggio(testa, payload=b"", fine=True):
    return NUL + testa + payload + (CRLF if fine else b"")


def bal(cella):
    """A move into the 0-based cell; it travels as cell + 1."""
    return messaggio(b"bal", numero(cella + 1))


def win(cella, linea, secondi):
    p = numero(cella + 1)
    for c in linea:
        p += b"x" + numero(c)
    return messaggio(b"win", p + b"x" + numero(secondi))


def par(secondi):
    return messaggio(b"par", numero(secondi))


def cnt():
    return messaggio(b"cnt")


def txt(nick, riga):
    return messaggio(b"txt", CRLF + b"<" + testo(nick) + b"> " + testo(riga), fine=False)


def inf():
    return messaggio(b"inf")


def ina(nome, eta, email, descrizione):
    campi = [testo(nome), testo(eta), testo(email), testo(descrizione)]
    return messaggio(b"ina", SEPARATORE.join(campi))


# ---- The board, as a peer that only ever plays the same side sees it -------------------------

COLONNE, RIGHE = 9, 6
CELLE = COLONNE * RIGHE


class Tavola:
    """The cells taken so far, to name the lowest free cell of a column."""

    def __init__(self):
        self.occupate = set()

    def libera(self, colonna):
        for riga in range(RIGHE - 1, -1, -1):
            c = riga * COLONNE + colonna
            if c not in self.occupate:
                return c
        return None

    def posa(self, cella):
        self.occupate.add(cella)

    def mancanti(self):
        """Valid moves that fill the rest of the board, column by column."""
        mosse = []
        t = Tavola()
        t.occupate = set(self.occupate)
        for k in range(COLONNE):
            while (c := t.libera(k)) is not None:
                t.posa(c)
                mosse.append(c)
        return mosse


# ---- The peer ---------------------------------------------------------------------------------

class Chiuso(Exception):
    """The other side closed the connection."""


class Peer:
    def __init__(self, sock, attesa=10.0):
        self.sock = sock
        self.attesa = attesa
        self.buf = b""
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    # -- Opening a link --

    @classmethod
    def connetti(cls, host="127.0.0.1", porta=PORTA, attesa=10.0, da=None):
        """da: the local address to call from (any loopback address will do on Linux)."""
        s = socket.create_connection((host, porta), timeout=attesa, source_address=(da, 0) if da else None)
        return cls(s, attesa)

    @classmethod
    def chiama(cls, nick, host="127.0.0.1", porta=PORTA, attesa=10.0):
        """Connects and greets; returns the peer and the answer text without its CR LF
        (None for the refuse answer)."""
        p = cls.connetti(host, porta, attesa)
        p.invia(saluto(nick))
        risposta = p.riga()
        return p, (None if risposta == b" " else leggi(risposta))

    @classmethod
    def rispondi(cls, nick, host="127.0.0.3", porta=PORTA, attesa=30.0, accetto=True, pronto=None):
        """Waits for one caller on host:porta, reads its greeting and accepts (or refuses);
        returns the peer and the caller's nickname. pronto() is called once listening."""
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind((host, porta))
        server.listen(1)
        server.settimeout(attesa)
        if pronto:
            pronto()
        try:
            s, _ = server.accept()
        finally:
            server.close()
        p = cls(s, attesa)
        greeting = p.riga()
        if not greeting.startswith(b"z4\x0b"):
            raise AssertionError("no greeting: %r" % greeting)
        p.invia(accetta(nick) if accetto else rifiuta())
        return p, leggi(greeting[3:])

    # -- Sending --

    def invia(self, dati, pezzo=None, pausa=0.0):
        """Sends the bytes whole, or in pieces of `pezzo` bytes with `pausa` seconds between."""
        if not pezzo:
            self.sock.sendall(dati)
            return
        for i in range(0, len(dati), pezzo):
            self.sock.sendall(dati[i:i + pezzo])
            if pausa:
                time.sleep(pausa)

    def chiudi(self):
        """An orderly close (FIN)."""
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()

    def strappa(self):
        """An abrupt end (RST), as a vanished host's stack would send."""
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.sock.close()

    # -- Receiving --

    def _leggi(self, scadenza):
        resto = scadenza - time.monotonic()
        if resto <= 0:
            raise TimeoutError("nothing from the program in time; held: %r" % self.buf[:200])
        pronti, _, _ = select.select([self.sock], [], [], resto)
        if not pronti:
            raise TimeoutError("nothing from the program in time; held: %r" % self.buf[:200])
        dati = self.sock.recv(65536)
        if not dati:
            raise Chiuso("closed by the program; held: %r" % self.buf[:200])
        self.buf += dati

    def riga(self, attesa=None):
        """A handshake text, without its CR LF."""
        scadenza = time.monotonic() + (attesa or self.attesa)
        while CRLF not in self.buf:
            self._leggi(scadenza)
        riga, self.buf = self.buf.split(CRLF, 1)
        return riga

    def prossimo(self, attesa=None):
        """The next in-game message as (head, payload), read by the program's own rules: it
        starts at NUL; "txt" ends at the next NUL, "ina" at the next NUL or where what has
        arrived ends in CR LF, the rest at their CR LF (removed)."""
        scadenza = time.monotonic() + (attesa or self.attesa)
        while True:
            i = self.buf.find(NUL)
            if i < 0:
                self.buf = b""
            elif i > 0:
                self.buf = self.buf[i:]
            if len(self.buf) >= 4:
                testa = self.buf[1:4]
                if testa == b"txt":
                    n = self.buf.find(NUL, 4)
                    if n >= 0:
                        m, self.buf = self.buf[4:n], self.buf[n:]
                        return testa, m
                elif testa == b"ina":
                    n = self.buf.find(NUL, 4)
                    if n >= 0:
                        m, self.buf = self.buf[4:n], self.buf[n:]
                        return testa, m[:-2] if m.endswith(CRLF) else m
                    if self.buf.endswith(CRLF):
                        m, self.buf = self.buf[4:-2], b""
                        return testa, m
                else:
                    c = self.buf.find(CRLF)
                    if c >= 0:
                        m, self.buf = self.buf[4:c], self.buf[c + 2:]
                        return testa, m
            self._leggi(scadenza)

    def attendi(self, testa, attesa=None):
        """Messages up to and including the first with this head: (skipped, payload)."""
        saltati = []
        scadenza = time.monotonic() + (attesa or self.attesa)
        while True:
            t, p = self.prossimo(max(0.01, scadenza - time.monotonic()))
            if t == testa:
                return saltati, p
            saltati.append((t, p))

    def chiuso_dal_programma(self, attesa=None):
        """Waits until the program closes the connection; False if it stays open."""
        scadenza = time.monotonic() + (attesa or self.attesa)
        try:
            while True:
                self._leggi(scadenza)
                self.buf = b""
        except Chiuso:
            return True
        except ConnectionResetError:
            return True
        except TimeoutError:
            return False


def _byte(arg):
    """A command-line argument with backslash escapes (\\x00, \\r, \\n) as bytes."""
    return arg.encode("latin-1").decode("unicode_escape").encode("latin-1")


def _principale(argv):
    if len(argv) < 4 or argv[1] not in ("call", "answer", "hang-handshake", "hang-game"):
        print(__doc__)
        return 2
    modo, host, nick = argv[1], argv[2], argv[3]
    extra = _byte(argv[4]) if len(argv) > 4 else b""
    if modo == "hang-handshake":
        p = Peer.connetti(host)
        p.invia(extra)
    elif modo == "answer":
        p, avv = Peer.rispondi(nick, host)
        print("CALLER", avv, flush=True)
    else:
        p, avv = Peer.chiama(nick, host)
        print("ANSWER", avv, flush=True)
        p.invia(extra)
    if modo.startswith("hang"):
        print("READY", flush=True)
        while True:
            time.sleep(60)
    try:
        while True:
            t, m = p.prossimo(attesa=3600)
            print(t.decode("latin-1"), repr(m), flush=True)
    except (Chiuso, TimeoutError) as e:
        print("END", e, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(_principale(sys.argv))
