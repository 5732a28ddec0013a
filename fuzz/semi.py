#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""Writes the seed corpus: valid conversations in each link state the fuzz target knows.
Byte 0 is the state, byte 1 the seed of the read cuts, the rest the peer's bytes."""

import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from peer import (accetta, bal, cnt, inf, ina, par, rifiuta, ritiro, saluto, txt, win)  # noqa: E402

CHIAMATO_AUTO, CHIAMATO_CHIEDE, CHIAMANTE, GIOCO_CHIAMATO, GIOCO_CHIAMANTE, INATTIVO = range(6)
SALA = 128  # several connections that have not greeted, each dealt pieces of the bytes

# Red (the caller) wins the first round in column 0 while gold plays column 1.
ROUND_ROSSO = [45, 46, 36, 37, 27, 28]
PARTITA = (bal(45) + bal(46) + txt("Bea", "ciao!") + bal(36) + inf() + bal(37)
           + ina("Bea Verdi", "30", "bea@example.invalid", "riga uno\r\nriga due") + bal(27)
           + win(18, [18, 27, 36, 45], 41) + cnt() + txt("Bea", "un'altra?"))
PIENA = b"".join(bal(c) for c in range(53, -1, -1)) + par(300)

SEMI = {
    "saluto_automatico": (CHIAMATO_AUTO, saluto("Bea") + PARTITA),
    "saluto_da_accettare": (CHIAMATO_CHIEDE, saluto("Bea") + ritiro()),
    "saluto_vuoto": (CHIAMATO_CHIEDE, saluto("") + saluto("Cleo")),
    "non_un_saluto": (CHIAMATO_AUTO, b"GET / HTTP/1.0\r\n\r\n"),
    "accetto_e_gioco": (CHIAMANTE, accetta("Bea") + PARTITA),
    "rifiuto": (CHIAMANTE, rifiuta()),
    "partita_da_chiamato": (GIOCO_CHIAMATO, PARTITA + cnt() + bal(45)),
    "partita_da_chiamante": (GIOCO_CHIAMANTE, PARTITA),
    "tavola_piena": (GIOCO_CHIAMATO, PIENA),
    "vittoria_diagonale": (GIOCO_CHIAMATO, bal(45) + bal(46) + bal(37) + bal(47) + bal(38) + bal(48) + bal(39)
                           + bal(29) + bal(30) + win(21, [21, 29, 37, 45], 7)),
    "chat_utf8": (GIOCO_CHIAMATO, txt("Bea", "perché sì — città") + txt("Bea", "ok")),
    "inattivo": (INATTIVO, PARTITA),
    "sala_gocce_poi_saluto": (SALA, b"z" * 40 + saluto("Len")[:5] + b"GET /\r\n" + saluto("Bea") + saluto("Cleo")),
    "sala_niente_saluto": (SALA, b"\0bal 5\r\n" * 20 + ritiro() + b"x" * 300),
}


def main():
    cartella = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(cartella, exist_ok=True)
    for i, (nome, (modo, dati)) in enumerate(sorted(SEMI.items())):
        with open(os.path.join(cartella, nome), "wb") as f:
            f.write(bytes([modo, i * 37 % 256]) + dati)


if __name__ == "__main__":
    main()
