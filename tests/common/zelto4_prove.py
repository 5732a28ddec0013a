# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""What the Python tests of the real program and of the package share: waiting with a deadline,
the sockets and state of processes read from /proc, port 911, and the rule for a test that
cannot run here (skipped on a developer's machine, a failure under CI=true).

Scripts reach it with sys.path; the package test carries a copy beside its own copy when it
runs as another user, so this module imports nothing of the project."""

import os
import shutil
import socket
import time

PORTA = 911
# ctest's SKIP_RETURN_CODE for these tests.
SALTATO = 77


def attendi(condizione, scadenza, descrizione, passo=0.05):
    """Polls until condizione() is true and returns its value; AssertionError after scadenza
    seconds."""
    fine = time.monotonic() + scadenza
    while True:
        valore = condizione()
        if valore:
            return valore
        if time.monotonic() > fine:
            raise AssertionError("timed out waiting for: " + descrizione)
        time.sleep(passo)


# ---- Where a test cannot run ------------------------------------------------------------------

def in_ci():
    return os.environ.get("CI") == "true"


def non_eseguibile(perche, codice_salto=SALTATO):
    """The exit status of a test that cannot run here. Under CI a skip would hide that what the
    test guards went unchecked, so there it fails."""
    if in_ci():
        print("FAIL: cannot run under CI=true: " + perche, flush=True)
        return 1
    print("SKIP: " + perche, flush=True)
    return codice_salto


def mancanti(strumenti):
    """The programs of the list that are not on PATH."""
    return [s for s in strumenti if not shutil.which(s)]


def porta_usabile(porta=PORTA):
    """(True, "") when nothing listens on the port and this process may bind it (root, or the
    capability); else (False, why)."""
    if porte_in_ascolto(porta):
        return False, "port %d is taken" % porta
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # as the program binds it
    try:
        s.bind(("0.0.0.0", porta))
        return True, ""
    except PermissionError:
        return False, "port %d needs privileges here" % porta
    except OSError as e:
        return False, "port %d is taken: %s" % (porta, e)
    finally:
        s.close()


def impedimento(strumenti=()):
    """Why a test of the real program on port 911 cannot run here (a tool missing, the port
    taken or not allowed), or None."""
    assenti = mancanti(strumenti)
    if assenti:
        return "missing " + " ".join(assenti)
    usabile, perche = porta_usabile()
    return None if usabile else perche


# ---- Processes and sockets, from /proc ---------------------------------------------------------

def righe_tcp(pid="self"):
    """The fields of each TCP socket's line in /proc (IPv4 and IPv6), in the network namespace of
    the process."""
    for tabella in ("tcp", "tcp6"):
        try:
            with open("/proc/%s/net/%s" % (pid, tabella)) as f:
                next(f)
                for riga in f:
                    yield riga.split()
        except FileNotFoundError:
            pass


def porta_locale(campi):
    return int(campi[1].rsplit(":", 1)[1], 16)


def porta_remota(campi):
    return int(campi[2].rsplit(":", 1)[1], 16)


def ascolta(campi):
    return campi[3] == "0A"


def porte_in_ascolto(porta=PORTA, pid="self"):
    """Socket inodes listening on the TCP port (IPv4 and IPv6) in the process's network namespace."""
    return {campi[9] for campi in righe_tcp(pid) if ascolta(campi) and porta_locale(campi) == porta}


def socket_di(pid):
    """The inodes of the sockets the process holds."""
    inodi = set()
    try:
        for fd in os.listdir("/proc/%s/fd" % pid):
            try:
                destinazione = os.readlink("/proc/%s/fd/%s" % (pid, fd))
            except OSError:
                continue
            if destinazione.startswith("socket:["):
                inodi.add(destinazione[8:-1])
    except FileNotFoundError:
        pass
    return inodi


def stato_processo(pid, campo):
    """The first word of a field of /proc/PID/status ("" when absent)."""
    with open("/proc/%s/status" % pid) as f:
        for riga in f:
            if riga.startswith(campo + ":"):
                return riga.split()[1]
    return ""


def mappati(pid):
    """The files mapped into a process: what it has loaded."""
    with open("/proc/%s/maps" % pid) as f:
        return {riga.split(None, 5)[5].strip() for riga in f if len(riga.split(None, 5)) == 6}
