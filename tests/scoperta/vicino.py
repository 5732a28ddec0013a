#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""A neighbour on the private world's loopback that floods mDNS: it announces N _zelto4._tcp
services from 127.0.0.2 (a host "vicino.local" that the daemon does not own) within a second,
as raw mDNS responses to 224.0.0.251:5353, and repeats them in the next second as responders do
(datagrams on a loaded loopback can be dropped too), prints "pronto N", and on SIGTERM or when
its standard input closes says goodbye to all of them (TTL 0, twice, paced) and exits.
With "muti" it sends the pointers alone: services that are there but never resolve (a resolver
waits for them until it gives up).
Run only inside mondo_privato.sh: it sends to loopback and nowhere else.
Usage: vicino.py N PREFIX [muti]"""
import signal
import socket
import struct
import sys
import time

GRUPPO = "224.0.0.251"
PORTA = 5353
INDIRIZZO = "127.0.0.2"
HOST = "vicino.local"
TIPO = "_zelto4._tcp.local"
PER_PACCHETTO = 10
TTL = 60  # a goodbye lost all the same ends in the cache within a minute


def nome(testo):
    out = b""
    for etichetta in testo.encode().split(b"."):
        out += bytes([len(etichetta)]) + etichetta
    return out + b"\0"


def istanza(etichetta):
    # The instance label may hold dots and blanks: it is one label, not split.
    e = etichetta.encode()
    return bytes([len(e)]) + e + nome(TIPO)


def record(proprietario, tipo, classe, ttl, dati):
    return proprietario + struct.pack("!HHIH", tipo, classe, ttl, len(dati)) + dati


def pacchetto(etichette, ttl, muti):
    risposte = []
    for i, etichetta in etichette:
        ist = istanza(etichetta)
        risposte.append(record(nome(TIPO), 12, 1, ttl, ist))  # PTR, shared
        if ttl and not muti:
            risposte.append(record(ist, 33, 0x8001, ttl, struct.pack("!HHH", 0, 0, 20000 + i) + nome(HOST)))
            txt = b"".join(bytes([len(s)]) + s for s in (b"versione=1", b"lingua=it"))
            risposte.append(record(ist, 16, 0x8001, ttl, txt))
    if ttl and not muti:
        risposte.append(record(nome(HOST), 1, 0x8001, ttl, socket.inet_aton(INDIRIZZO)))
    return struct.pack("!HHHHHH", 0, 0x8400, 0, len(risposte), 0, 0) + b"".join(risposte)


class Fermo(Exception):
    pass


def fermo(*_):
    raise Fermo()


def main():
    signal.signal(signal.SIGTERM, fermo)
    quanti, prefisso = int(sys.argv[1]), sys.argv[2]
    muti = sys.argv[3:4] == ["muti"]
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
    s.bind((INDIRIZZO, PORTA))  # mDNS answers come from port 5353
    s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton("127.0.0.1"))
    s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, 255)
    tutti = [(i, f"{prefisso}{i}") for i in range(quanti)]
    gruppi = [tutti[k:k + PER_PACCHETTO] for k in range(0, quanti, PER_PACCHETTO)]
    pausa = 1.0 / max(1, len(gruppi))
    for _ in range(2):
        for g in gruppi:
            s.sendto(pacchetto(g, TTL, muti), (GRUPPO, PORTA))
            time.sleep(pausa)
    print(f"pronto {quanti}", flush=True)

    try:
        while sys.stdin.read(1):
            pass
    except Fermo:
        pass
    for _ in range(2):
        for g in gruppi:
            s.sendto(pacchetto(g, 0, muti), (GRUPPO, PORTA))
            time.sleep(pausa)
    print("addio", flush=True)


if __name__ == "__main__":
    main()
