#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""The rooms (the folders under src/) and which headers each may include, from the table in
src/stanze.txt that the build keeps to as well: fails on an include that crosses a boundary the
table opens no door through, whether spelled "room/File.h" (the compiler refuses it too) or
climbing out of its room with ../ (the compiler cannot tell), and prints how many includes cross
between each pair of rooms.

    confini.py [SRC]    checks SRC (default: the src/ of this checkout) against SRC/stanze.txt
    confini.py --prova  checks the checker itself on small trees of its own

Exit status: 0 every include allowed, 1 a forbidden include, a folder not in the table or a
table that does not hold together.
"""

import os
import re
import sys
import tempfile
from collections import Counter


class Tavola:
    """src/stanze.txt: each room, the rooms it may use (those marked + whole) and its doors."""

    def __init__(self, testo):
        self.permesse, self.intere, self.porte, self.errori = {}, {}, {}, []
        for numero, riga in enumerate(testo.splitlines(), 1):
            if not riga.strip() or riga.lstrip().startswith("#"):
                continue
            campi = riga.split("|")
            if len(campi) != 3 or not campi[0].strip():
                self.errori.append("stanze.txt:%d: not room | may use | doors" % numero)
                continue
            stanza, usa, porte = campi[0].strip(), campi[1].split(), campi[2].split()
            sotto = [u.rstrip("+") for u in usa]
            for s in sotto:
                if s not in self.permesse:
                    self.errori.append("stanze.txt:%d: %s uses %s, which is not a room listed "
                                       "before it (lowest first)" % (numero, stanza, s))
            self.permesse[stanza] = set(sotto)
            self.intere[stanza] = {u.rstrip("+") for u in usa if u.endswith("+")}
            self.porte[stanza] = {"%s/%s" % (stanza, p) for p in porte}

    def vietato(self, da, a, percorso):
        """Why room da may not include percorso (in room a), or None."""
        if a not in self.permesse[da]:
            return "%s may not include from %s (%s)" % (da, a, percorso)
        if self.porte[a] and a not in self.intere[da] and percorso not in self.porte[a]:
            return "%s may include of %s only %s, not %s" % (da, a, " ".join(sorted(self.porte[a])),
                                                              percorso)
        return None


SORGENTI = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def stanza_di(src, percorso):
    """The room a path under src/ belongs to; None outside src/ or at its top."""
    relativo = os.path.relpath(percorso, src)
    parti = relativo.split(os.sep)
    if parti[0] == os.pardir or len(parti) < 2:
        return None
    return parti[0]


def destinazione(src, file, nome, virgolette):
    """The file an include names, as the compiler finds it (beside the including file for
    quotes, then on src/), or None for a header from elsewhere (Qt, the system: <net/if.h>)."""
    candidati = [os.path.join(os.path.dirname(file), nome)] if virgolette else []
    candidati.append(os.path.join(src, nome))
    for c in candidati:
        if os.path.isfile(c):
            return os.path.normpath(c)
    return None


def esamina(src):
    """(forbidden includes as text, Counter of includes by (from room, to room)) for src."""
    src = os.path.abspath(src)
    with open(os.path.join(src, "stanze.txt"), encoding="utf-8") as testo:
        tavola = Tavola(testo.read())
    errori, attraversamenti = list(tavola.errori), Counter()
    for cartella in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, cartella)) and cartella not in tavola.permesse:
            errori.append("src/%s: a folder that is not a room of the table" % cartella)
    for radice, cartelle, file in os.walk(src):
        cartelle.sort()
        for nome_file in sorted(file):
            if not nome_file.endswith(SORGENTI):
                continue
            f = os.path.join(radice, nome_file)
            da = stanza_di(src, f)
            if da not in tavola.permesse:
                continue  # reported above, or a file at the top of src/
            with open(f, encoding="utf-8", errors="replace") as testo:
                for numero, riga in enumerate(testo, 1):
                    m = INCLUDE.match(riga)
                    if not m:
                        continue
                    bersaglio = destinazione(src, f, m.group(2), m.group(1) == '"')
                    if bersaglio is None:
                        continue
                    dove = "%s:%d" % (os.path.relpath(f, os.path.dirname(src)), numero)
                    a = stanza_di(src, bersaglio)
                    if a is None:
                        errori.append("%s: %s is outside the rooms" % (dove, m.group(2)))
                        continue
                    if a == da:
                        continue
                    attraversamenti[(da, a)] += 1
                    percorso = os.path.relpath(bersaglio, src).replace(os.sep, "/")
                    perche = tavola.vietato(da, a, percorso)
                    if perche:
                        errori.append("%s: %s" % (dove, perche))
    return errori, attraversamenti


def controlla(src):
    errori, attraversamenti = esamina(src)
    print("cross-room includes: %d" % sum(attraversamenti.values()))
    for (da, a), n in sorted(attraversamenti.items()):
        print("  %-9s -> %-9s %3d" % (da, a, n))
    for e in errori:
        print("FORBIDDEN " + e)
    return 1 if errori else 0


# ---- The checker on trees of its own -----------------------------------------------------------

# The table of the trees below.
TAVOLA = """# room | may use | doors
core     |                 |
game     | core            |
net      | core game       | Collegamento.h
media    | core            |
scoperta | core            |
motore   | core game       |
ui       | core game net media scoperta motore |
avvio    | core game net+ media scoperta motore ui |
"""
# (file, its include line, whether the checker must refuse it)
CASI = [
    ("game/Partita.cpp", '#include "core/Stato.h"', False),
    ("core/Stato.cpp", '#include "game/Partita.h"', True),
    ("scoperta/Ricerca.cpp", '#include "game/Partita.h"', True),
    ("core/Stato.h", "#include <net/Winsock.h>", True),
    ("game/Tavola.h", "  #  include <core/Stato.h>", False),
    ("ui/Finestra.cpp", '#include "net/Collegamento.h"', False),
    ("ui/Finestra.cpp", '#include "net/Winsock.h"', True),
    ("ui/Finestra.cpp", '#include "../net/Protocollo.h"', True),
    ("ui/Finestra.cpp", '#include "net/Ricevitore.h"', True),
    ("net/Collegamento.cpp", '#include "Winsock.h"', False),
    ("media/modulo/Modulo.cpp", '#include "../Suoni.h"', False),
    ("media/modulo/Modulo.cpp", '#include "game/Partita.h"', True),
    ("avvio/Applicazione.cpp", '#include "net/Winsock.h"', False),
    ("avvio/Applicazione.cpp", '#include "../net/Protocollo.h"', False),
    ("motore/Motore.cpp", '#include "game/Tavola.h"', False),
    ("motore/Motore.cpp", '#include "net/Collegamento.h"', True),
    ("motore/Motore.cpp", '#include "ui/Finestra.h"', True),
    ("game/Partita.cpp", '#include "../../tests/common/Aiuto.h"', True),
    ("stanza_nuova/Nuovo.cpp", '#include "core/Stato.h"', True),
    ("ui/Finestra.cpp", "#include <QWidget>", False),
    ("scoperta/Ricerca.cpp", "#include <net/if.h>", False),
    ("ui/Finestra.cpp", '// #include "net/Winsock.h"', False),
]
# Tables that do not hold together: a room used before its line, a line without its columns.
TAVOLE_ROTTE = [
    TAVOLA.replace("game     | core ", "game     | net  "),
    TAVOLA.replace("media    | core            |", "media    | core"),
]
# The files of each tree, from its top (src/ and what lies beside it).
ESISTENTI = ["src/core/Stato.h", "src/game/Partita.h", "src/game/Tavola.h", "src/net/Collegamento.h",
             "src/net/Winsock.h", "src/net/Protocollo.h", "src/net/Ricevitore.h", "src/media/Suoni.h",
             "src/ui/Finestra.h", "tests/common/Aiuto.h"]


def albero(radice, tavola, file, riga):
    """A tree with the files above, the table and one file holding one include line; its src/."""
    src = os.path.join(radice, "src")
    for f in ESISTENTI + ["src/" + file]:
        os.makedirs(os.path.dirname(os.path.join(radice, f)), exist_ok=True)
        open(os.path.join(radice, f), "a").close()
    with open(os.path.join(src, file), "w") as f:
        f.write("// a room's file\n%s\n" % riga)
    with open(os.path.join(src, "stanze.txt"), "w") as f:
        f.write(tavola)
    return src


def prova():
    sbagliati = []
    for file, riga, vietato in CASI:
        with tempfile.TemporaryDirectory() as radice:
            errori, _ = esamina(albero(radice, TAVOLA, file, riga))
            if bool(errori) != vietato:
                sbagliati.append("%s with %r: %s" % (file, riga, errori or "allowed"))
    for tavola in TAVOLE_ROTTE:
        with tempfile.TemporaryDirectory() as radice:
            errori, _ = esamina(albero(radice, tavola, "core/Stato.cpp", "#include <QString>"))
            if not errori:
                sbagliati.append("table taken as sound:\n" + tavola)
    for s in sbagliati:
        print("WRONG " + s)
    print("%d of %d cases wrong" % (len(sbagliati), len(CASI) + len(TAVOLE_ROTTE)))
    return 1 if sbagliati else 0


def main(argv):
    if argv[1:] == ["--prova"]:
        return prova()
    if len(argv) > 2 or (len(argv) == 2 and argv[1].startswith("-")):
        print(__doc__)
        return 2
    qui = os.path.dirname(os.path.abspath(__file__))
    return controlla(argv[1] if len(argv) == 2 else os.path.join(qui, "..", "..", "src"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
