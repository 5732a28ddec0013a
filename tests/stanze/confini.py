#!/usr/bin/env python3
"""The rooms (the folders under src/) and which of them each may include: fails on an include
that crosses a boundary the table allows no door through, and prints how many includes cross
between each pair of rooms.

    confini.py [SRC]    checks SRC (default: the src/ of this checkout)
    confini.py --prova  checks the checker itself on small trees of its own

Exit status: 0 every include allowed, 1 a forbidden include or a folder not in the table.
"""

import os
import re
import sys
import tempfile
from collections import Counter

# Each room and the other rooms its files may include ("room/File.h"). Change the rules here.
TUTTE = {"core", "game", "net", "media", "scoperta", "motore", "ui", "avvio"}
PERMESSE = {
    "core": set(),
    "game": {"core"},
    "net": {"core", "game"},
    "media": {"core"},
    "scoperta": {"core"},
    "motore": {"core", "game"},
    "ui": {"core", "game", "net", "media", "scoperta", "motore"},
    "avvio": TUTTE,
}
# Files a room may not include even from a room it may reach.
VIETATI = {
    # The windows speak to the network only through net/Collegamento.h.
    "ui": {"net/Winsock.h", "net/Protocollo.h", "net/Ricevitore.h", "net/SalaAttesa.h"},
}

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
    errori, attraversamenti = [], Counter()
    for cartella in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, cartella)) and cartella not in PERMESSE:
            errori.append("src/%s: a folder that is not a room of the table" % cartella)
    for radice, cartelle, file in os.walk(src):
        cartelle.sort()
        for nome_file in sorted(file):
            if not nome_file.endswith(SORGENTI):
                continue
            f = os.path.join(radice, nome_file)
            da = stanza_di(src, f)
            if da not in PERMESSE:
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
                    if a not in PERMESSE[da]:
                        errori.append("%s: %s may not include from %s (%s)" % (dove, da, a, percorso))
                    elif percorso in VIETATI.get(da, ()):
                        errori.append("%s: %s may not include %s" % (dove, da, percorso))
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
    ("motore/Motore.cpp", '#include "game/Tavola.h"', False),
    ("motore/Motore.cpp", '#include "ui/Finestra.h"', True),
    ("game/Partita.cpp", '#include "../../tests/common/Aiuto.h"', True),
    ("stanza_nuova/Nuovo.cpp", '#include "core/Stato.h"', True),
    ("ui/Finestra.cpp", "#include <QWidget>", False),
    ("scoperta/Ricerca.cpp", "#include <net/if.h>", False),
    ("ui/Finestra.cpp", '// #include "net/Winsock.h"', False),
]
# The files of each tree, from its top (src/ and what lies beside it).
ESISTENTI = ["src/core/Stato.h", "src/game/Partita.h", "src/game/Tavola.h", "src/net/Collegamento.h",
             "src/net/Winsock.h", "src/net/Protocollo.h", "src/net/Ricevitore.h", "src/media/Suoni.h",
             "src/ui/Finestra.h", "tests/common/Aiuto.h"]


def prova():
    sbagliati = []
    for file, riga, vietato in CASI:
        with tempfile.TemporaryDirectory() as radice:
            src = os.path.join(radice, "src")
            for f in ESISTENTI + ["src/" + file]:
                os.makedirs(os.path.dirname(os.path.join(radice, f)), exist_ok=True)
                open(os.path.join(radice, f), "a").close()
            with open(os.path.join(src, file), "w") as f:
                f.write("// a room's file\n%s\n" % riga)
            errori, _ = esamina(src)
            if bool(errori) != vietato:
                sbagliati.append("%s with %r: %s" % (file, riga, errori or "allowed"))
    for s in sbagliati:
        print("WRONG " + s)
    print("%d of %d cases wrong" % (len(sbagliati), len(CASI)))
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
