# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""The real Zelto 4 program in a sandbox of its own: a copy of the binary in its own folder (the
piece files go next to it), its own HOME, settings folder and runtime folder, a stored card."""

import ctypes
import os
import shutil
import signal
import subprocess
import tempfile

from zelto4_prove import (PORTA, ascolta, attendi, mappati, porta_locale, porta_remota,
                          porte_in_ascolto, righe_tcp, socket_di, stato_processo)


def scrivi_impostazioni(percorso, sezioni):
    """Writes a settings file as the program's store reads it; values are quoted so commas and
    other marks stay plain text."""
    os.makedirs(os.path.dirname(percorso), exist_ok=True)
    righe = []
    for sezione, valori in sezioni.items():
        righe.append("[%s]" % sezione.replace(" ", "%20"))
        for chiave, valore in valori.items():
            v = valore.replace("\\", "\\\\").replace('"', '\\"')
            righe.append('%s="%s"' % (chiave, v))
        righe.append("")
    with open(percorso, "w", encoding="utf-8") as f:
        f.write("\n".join(righe))


def leggi_impostazioni(percorso):
    """The settings file as {section: {key: value}}; enough of the format for what the program
    writes (plain and quoted strings)."""
    sezioni, corrente = {}, None
    with open(percorso, encoding="utf-8", errors="replace") as f:
        for riga in f:
            riga = riga.rstrip("\r\n")
            if riga.startswith("[") and riga.endswith("]"):
                corrente = sezioni.setdefault(riga[1:-1].replace("%20", " "), {})
            elif "=" in riga and corrente is not None:
                k, v = riga.split("=", 1)
                v = v.strip()
                if len(v) >= 2 and v[0] == v[-1] == '"':
                    v = v[1:-1].replace('\\"', '"').replace("\\\\", "\\")
                corrente[k.strip()] = v
    return sezioni


def _muori_con_il_padre():
    """In the child: a test driver killed by a timeout takes the program with it."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


class Programma:
    def __init__(self, binario, nome="zelto4", nick="Zelto", carta=None, impostazioni=None,
                 piattaforma="offscreen", display=None, radice=None):
        self.binario = binario
        self.nick = nick
        self.carta = carta or {}
        self.radice = radice or tempfile.mkdtemp(prefix="zelto4-%s-" % nome)
        self.cartella = os.path.join(self.radice, "bin")
        self.home = os.path.join(self.radice, "home")
        self.config = os.path.join(self.radice, "config")
        self.runtime = os.path.join(self.radice, "runtime")
        self.file_impostazioni = os.path.join(self.config, "Zelto4", "Zelto4.conf")
        self.log = os.path.join(self.radice, "output.log")
        self.piattaforma = piattaforma
        self.display = display
        self.processo = None
        for d in (self.cartella, self.home, self.config, self.runtime):
            os.makedirs(d, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        self.eseguibile = os.path.join(self.cartella, "zelto4")
        shutil.copy2(binario, self.eseguibile)
        opzioni = {"Ascolta": "1", "AutRisp": "1", "Suoni": "0", "Linguaggio": "0"}
        opzioni.update(impostazioni or {})
        utente = {"Nomignolo": nick}
        utente.update(self.carta)
        scrivi_impostazioni(self.file_impostazioni, {"Impostazioni": opzioni, "Info Utente": utente})

    def ambiente(self):
        env = dict(os.environ)
        env.update(HOME=self.home, XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=self.runtime,
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   QT_QPA_PLATFORM=self.piattaforma)
        if self.display:
            env["DISPLAY"] = self.display
        # A sanitized build keeps freed memory in quarantine; keep it small so the resident size
        # still says what the program holds.
        env["ASAN_OPTIONS"] = ":".join(x for x in (env.get("ASAN_OPTIONS", ""),
                                                   "quarantine_size_mb=16") if x)
        return env

    def avvia(self, prefisso=(), **ambiente):
        """Starts the program; prefisso is a command that ends by becoming it (so the process id
        stays the program's), ambiente more variables."""
        self.uscita = open(self.log, "ab")
        env = self.ambiente()
        env.update(ambiente)
        self.processo = subprocess.Popen([*prefisso, self.eseguibile], cwd=self.radice, env=env,
                                         stdout=self.uscita, stderr=subprocess.STDOUT,
                                         preexec_fn=_muori_con_il_padre)
        return self

    @property
    def pid(self):
        return self.processo.pid

    def vivo(self):
        if self.processo is None or self.processo.poll() is not None:
            return False
        try:
            with open("/proc/%d/stat" % self.pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] != "Z"
        except FileNotFoundError:
            return False

    def rss_mb(self):
        return int(stato_processo(self.pid, "VmRSS") or 0) / 1024.0

    def sanitizzato(self):
        """Whether the binary carries AddressSanitizer (it then needs more memory)."""
        try:
            if any("libasan" in f for f in mappati(self.pid)):
                return True
        except FileNotFoundError:
            pass
        with open(self.eseguibile, "rb") as f:
            return b"__asan_init" in f.read()

    def in_ascolto(self, porta=PORTA):
        return bool(porte_in_ascolto(porta, self.pid) & socket_di(self.pid))

    def code(self):
        """(port of the peer, bytes the program has not read yet) for each of its connections,
        and the bytes each peer socket on this machine still has to send, by its port."""
        propri = socket_di(self.pid)
        da_leggere, da_inviare = {}, {}
        for campi in righe_tcp(self.pid):
            if ascolta(campi):
                continue
            locale, remota = porta_locale(campi), porta_remota(campi)
            tx, rx = (int(x, 16) for x in campi[4].split(":"))
            if campi[9] in propri:
                da_leggere[remota] = rx
            else:
                da_inviare[locale] = tx
        return da_leggere, da_inviare

    def ha_letto_tutto(self, porta_peer):
        """The program has taken every byte the peer on that port has sent."""
        da_leggere, da_inviare = self.code()
        return da_leggere.get(porta_peer, 0) == 0 and da_inviare.get(porta_peer, 0) == 0

    def connessioni(self):
        """How many TCP connections the program holds (its sockets that do not listen)."""
        propri = socket_di(self.pid)
        return sum(1 for campi in righe_tcp(self.pid) if not ascolta(campi) and campi[9] in propri)

    def attendi_ascolto(self, scadenza=60, porta=PORTA):
        attendi(lambda: self.in_ascolto(porta) or not self.vivo(), scadenza,
                "the program to listen on port %d" % porta)
        if not self.vivo():
            raise AssertionError("the program ended at start-up:\n" + self.output())

    def output(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()[-4000:]
        except FileNotFoundError:
            return ""

    def ferma(self, segnale=signal.SIGTERM, scadenza=15):
        if self.processo is None:
            return None
        if self.processo.poll() is None:
            self.processo.send_signal(segnale)
            try:
                self.processo.wait(scadenza)
            except subprocess.TimeoutExpired:
                self.processo.kill()
                self.processo.wait()
        self.uscita.close()
        return self.processo.returncode

    def pulisci(self):
        self.ferma()
        shutil.rmtree(self.radice, ignore_errors=True)
