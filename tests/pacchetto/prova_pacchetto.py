#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""The Debian package on a real machine: builds it (scripts/package), checks it with lintian
(no errors, no warnings, no notes on hardening or stripping), installs it with apt-get, checks
its files, licence, changelog, manual page, menu entry, icons, AppStream metadata, the capability
for port 911 and that only the sound module needs Qt Multimedia, starts the installed program
from its menu entry as an ordinary user under Xvfb and waits until it listens on port 911,
starts it as root, checks that nothing is written next to the program and that a call's ring
opens the installed sound module, closes both as a user would and checks the piece files go,
purges the package and checks that nothing it brought is left; last, the packaged program's
command line without a display (--version, --help, wrong options).

It changes the machine (a system package, a user), so it runs only as root, and is meant for a
throwaway machine such as CI; elsewhere it says why it skips and ends with status 0 (under
CI=true a test that cannot run fails). Nothing else may use port 911 while it runs.

    python3 tests/pacchetto/prova_pacchetto.py [--deb FILE]   # FILE: test this package instead

Exit status: 0 passed or skipped, 1 failed (or could not run under CI=true).
"""

import argparse
import gzip
import os
import pwd
import re
import shlex
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the source tree
QUI = Path(__file__).resolve().parent
# The shared helpers, found the same way from the copy that runs as the user under test.
sys.path.insert(0, str(QUI.parent / "common"))
from zelto4_prove import (PORTA, attendi, in_ci, mappati, non_eseguibile, porte_in_ascolto,  # noqa: E402
                          socket_di, stato_processo)

RADICE = QUI.parent.parent
PACCHETTO = "zelto4"
PROGRAMMA = Path("/usr/games/zelto4")
CARTELLA = PROGRAMMA.parent
PAGINA = Path("/usr/share/man/man6/zelto4.6.gz")
DOC = Path("/usr/share/doc/zelto4")
SCHERMATA = Path("/usr/share/zelto4/schermata.png")
# lintian's notes that say a build lost Debian's hardening flags or its way of stripping; like
# errors and warnings, none may show.
NOTE_VIETATE = re.compile(r"^(hardening-|binary-has-unneeded-section|library-not-linked|"
                          r"shared-library-lacks|binary-without-manpage)")
# But one: the discovery module's only fortifiable call is poll() on one pollfd of its own, a size
# the compiler checks at build time, so no __poll_chk is left for lintian to see. The program's own
# calls show that the flags reached the build.
NOTA_AMMESSA = re.compile(r"hardening-no-fortify-functions \[usr/lib/[^ ]*/zelto4/libzelto4_scoperta_avahi\.so\]$")
# What the program's command line must answer without a display: arguments, exit status, what
# the output must hold.
RIGA_DI_COMANDO = (
    (["--version"], 0, ["zelto4 1.0", "GPL"]),
    (["-v"], 0, ["zelto4 1.0"]),
    (["--help"], 0, ["--help", "--version", "--lingua", "--non-attendere", "--no-wait", "--chiama",
                     "--call", "--computer"]),
    (["-h"], 0, ["--computer"]),
    (["--nessuna-opzione"], 2, ["nessuna-opzione"]),
    (["--computer", "9"], 2, []),
    (["--computer"], 2, []),
    (["--lingua", "fr"], 2, []),
)
UTENTE = "zelto4test"
CAP_NET_BIND_SERVICE = 10
LATI_ICONA = (16, 32, 48, 64, 128, 256)
DIPENDENZE = ("libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6", "libqt6multimedia6",
              "libcap2-bin", "gstreamer1.0-plugins-base", "fonts-dejavu-core", "fonts-dejavu-extra")
ATTESA = 60.0
PEZZI = {"tmp1r.gif": "gif102.gif", "tmp2g.gif": "gif103.gif"}
MODULO = re.compile(r"/usr/lib/(.+/)?zelto4/libzelto4_suoni\.so")
MULTIMEDIA = "libQt6Multimedia.so"
# A home prepared for a run holds a copy of this script and of the helpers it imports, placed as
# in tests/ so that the copy finds them as this file does.
COPIA = Path("prove", QUI.name, Path(__file__).name)
AIUTI = QUI.parent / "common" / "zelto4_prove.py"


class Fallito(AssertionError):
    pass


def controlla(condizione, descrizione):
    if not condizione:
        raise Fallito(descrizione)
    print("ok:", descrizione, flush=True)


def esegui(*comando, **kw):
    return subprocess.run(list(comando), check=False, text=True, capture_output=True, **kw)


def stato_pacchetto():
    r = esegui("dpkg-query", "-W", "-f=${db:Status-Status}", PACCHETTO)
    return r.stdout.strip() if r.returncode == 0 else ""


# --------------------------------------------------------------------------------------------
# Capabilities of a running process, from /proc
# --------------------------------------------------------------------------------------------


def capacita(pid, campo):
    return int(stato_processo(pid, campo) or "0", 16)


# --------------------------------------------------------------------------------------------
# Inside Xvfb: start the program, report its windows, close them when asked
# --------------------------------------------------------------------------------------------


def finestre_visibili(pid):
    r = esegui("xdotool", "search", "--onlyvisible", "--pid", str(pid))
    return [int(w) for w in r.stdout.split()]


def chiedi_chiusura(finestra):
    """Sends WM_DELETE_WINDOW, as a window manager does when the user closes a window."""
    import ctypes

    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class MessaggioClient(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Evento(ctypes.Union):
        _fields_ = [("xclient", MessaggioClient), ("riempimento", ctypes.c_long * 24)]

    schermo = x11.XOpenDisplay(None)
    if not schermo:
        raise RuntimeError("cannot open the display")
    ev = Evento()
    ev.xclient.type = 33   # ClientMessage
    ev.xclient.window = finestra
    ev.xclient.message_type = x11.XInternAtom(schermo, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.data[0] = x11.XInternAtom(schermo, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(schermo, finestra, 0, 0, ctypes.byref(ev))
    x11.XFlush(schermo)
    x11.XCloseDisplay(schermo)


def sessione(stato, comando):
    """Runs under xvfb-run as the user under test; talks to the checking side through files in
    the folder stato."""
    stato = Path(stato)
    with open(stato / "uscita.log", "wb") as log:
        prog = subprocess.Popen(comando, stdout=log, stderr=subprocess.STDOUT)
    (stato / "pid").write_text(str(prog.pid))
    fine = time.monotonic() + 10 * ATTESA
    finestre_scritte = False
    while not (stato / "chiudi").exists() and prog.poll() is None and time.monotonic() < fine:
        if not finestre_scritte:
            classi = []
            for w in finestre_visibili(prog.pid):
                classi.append(esegui("xprop", "-id", str(w), "WM_CLASS").stdout.strip())
            if classi:
                (stato / "finestre.tmp").write_text("\n".join(classi) + "\n")
                (stato / "finestre.tmp").rename(stato / "finestre")
                finestre_scritte = True
        time.sleep(0.1)
    # Closed as a user would; a window that a modal one blocks is asked again after it.
    fine = time.monotonic() + ATTESA
    while prog.poll() is None and time.monotonic() < fine:
        for w in finestre_visibili(prog.pid):
            try:
                chiedi_chiusura(w)
            except RuntimeError:
                pass
        time.sleep(0.5)
    if prog.poll() is None:
        prog.kill()
        prog.wait()
        (stato / "esito").write_text("killed")
    else:
        (stato / "esito").write_text(str(prog.returncode))
    return 0


# --------------------------------------------------------------------------------------------
# The checking side (root)
# --------------------------------------------------------------------------------------------


def leggi_desktop(percorso):
    voci = {}
    gruppo = None
    for riga in Path(percorso).read_text(encoding="utf-8").splitlines():
        if riga.startswith("["):
            gruppo = riga.strip("[]")
        elif "=" in riga and gruppo == "Desktop Entry":
            k, v = riga.split("=", 1)
            voci[k.strip()] = v.strip()
    return voci


def comando_desktop(exec_riga):
    """The Exec line as a command: field codes dropped, the program found as a launcher would."""
    parti = [p for p in shlex.split(exec_riga) if not (len(p) == 2 and p[0] == "%")]
    programma = parti[0] if os.path.isabs(parti[0]) else shutil.which(parti[0], path="/usr/games:/usr/bin:/bin")
    return [programma] + parti[1:]


def librerie(percorso):
    """What ldd says the file loads, one line each; Fallito when ldd cannot tell."""
    r = esegui("ldd", str(percorso))
    if r.returncode != 0 or "libQt6Core" not in r.stdout:
        raise Fallito("ldd %s failed: %s" % (percorso, (r.stdout + r.stderr).strip()))
    return [riga.strip() for riga in r.stdout.splitlines() if riga.strip()]


def dimensioni_png(percorso):
    dati = Path(percorso).read_bytes()[:26]
    if dati[:8] != b"\x89PNG\r\n\x1a\n" or dati[12:16] != b"IHDR":
        return None
    larghezza, altezza, _, tipo = struct.unpack(">IIBB", dati[16:26])
    return larghezza, altezza, tipo


class Prova:
    def __init__(self, deb):
        self.deb = deb
        self.installato = False
        self.utente_creato = False
        self.sessioni = []
        self.temporanea = Path(tempfile.mkdtemp(prefix="zelto4-pacchetto-"))
        os.chmod(self.temporanea, 0o755)
        self.elenco = []
        self.preesistenti = set()
        # Piece files a faulty copy might leave next to the program, if they are not there yet.
        self.estranei = [CARTELLA / n for n in PEZZI if not (CARTELLA / n).exists()]

    # ----- the package file -----

    def costruisci(self):
        if self.deb is None:
            r = subprocess.run(["bash", str(RADICE / "scripts" / "package")], check=False,
                               stdout=subprocess.PIPE, text=True)
            if r.returncode != 0:
                raise Fallito("scripts/package failed")
            righe = [x for x in r.stdout.splitlines() if x.endswith(".deb")] or ["?"]
            controlla(Path(righe[-1]).is_file(), "scripts/package built " + righe[-1])
            self.deb = Path(righe[-1])
        self.deb = self.deb.resolve()

        def campo(nome):
            return esegui("dpkg-deb", "-f", str(self.deb), nome).stdout.strip()

        controlla(campo("Package") == PACCHETTO, "the package is called " + PACCHETTO)
        self.versione = campo("Version")
        dipende = {d.strip().split()[0] for d in campo("Depends").split(",") if d.strip()}
        mancano = [d for d in DIPENDENZE if d not in dipende]
        controlla(not mancano, "it depends on %s (missing: %s)" % (", ".join(DIPENDENZE), mancano or "none"))
        controlla(campo("Section") == "games", "its section is games")
        lista = esegui("dpkg-deb", "-c", str(self.deb)).stdout.splitlines()
        percorsi = [riga.split(None, 5)[5].split(" -> ")[0].lstrip(".").rstrip("/") for riga in lista]
        percorsi = [p for p in percorsi if p]
        controlla(all(p == "/usr" or p.startswith("/usr/") for p in percorsi), "it installs only under /usr")
        # What was already there stays after the purge; everything else must go.
        self.preesistenti = {p for p in percorsi if os.path.lexists(p)}

    def lintian(self):
        """Debian's own check, at its most demanding: no error, no warning, and none of the notes
        that tell of lost hardening or stripping; the other notes are shown."""
        r = esegui("lintian", "-I", "-E", "--pedantic", "--fail-on", "none", str(self.deb))
        righe = [x for x in r.stdout.splitlines() if x.strip()]
        print("lintian -I -E --pedantic:\n  " + "\n  ".join(righe or ["(nothing)"]), flush=True)
        if r.returncode != 0:
            raise Fallito("lintian failed: " + r.stderr.strip()[-2000:])
        gravi = [x for x in righe if x[:2] in ("E:", "W:")]
        controlla(not gravi, "lintian finds no errors and no warnings")
        # "I: zelto4: tag [where]"
        vietate = [x for x in righe if len(x.split()) > 2 and NOTE_VIETATE.match(x.split()[2])
                   and not NOTA_AMMESSA.search(x)]
        controlla(not vietate, "lintian has no note on hardening, stripping or linking: %s" % vietate)

    # ----- installing -----

    def installa(self):
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        self.installato = True
        r = esegui("apt-get", "install", "-y", "-q", "--no-install-recommends", str(self.deb), env=env)
        if r.returncode != 0:
            raise Fallito("apt-get install failed:\n" + r.stdout[-3000:] + r.stderr[-3000:])
        controlla(stato_pacchetto() == "installed", "apt-get installed the package")
        self.elenco = [p for p in esegui("dpkg", "-L", PACCHETTO).stdout.splitlines() if p not in ("", "/.")]
        verifica = esegui("dpkg", "--verify", PACCHETTO)
        controlla(verifica.returncode == 0 and not verifica.stdout.strip(),
                  "dpkg --verify finds every file as packaged " + verifica.stdout.strip())

    def controlla_file(self):
        binario = PROGRAMMA
        controlla(binario.is_file() and os.access(binario, os.X_OK), "the program is %s" % PROGRAMMA)
        desktop = [p for p in self.elenco
                   if p.startswith("/usr/share/applications/") and p.endswith(".desktop")]
        controlla(len(desktop) == 1, "one menu entry: %s" % desktop)
        self.desktop = desktop[0]
        r = esegui("desktop-file-validate", self.desktop)
        controlla(r.returncode == 0 and not (r.stdout + r.stderr).strip(),
                  "desktop-file-validate accepts it " + (r.stdout + r.stderr).strip())
        voci = leggi_desktop(self.desktop)
        controlla(voci.get("Name") == "Zelto 4", "its name is Zelto 4")
        controlla(voci.get("Type") == "Application", "it is an application")
        categorie = voci.get("Categories", "").split(";")
        controlla("Game" in categorie and "BoardGame" in categorie, "its categories are Game and BoardGame")
        self.comando = comando_desktop(voci.get("Exec", ""))
        controlla(self.comando[0] and os.path.realpath(self.comando[0]) == str(binario),
                  "its Exec starts the installed program: %s" % self.comando)
        icona = voci.get("Icon", "")
        for lato in LATI_ICONA:
            p = "/usr/share/icons/hicolor/%dx%d/apps/%s.png" % (lato, lato, icona)
            controlla(p in self.elenco and dimensioni_png(p) == (lato, lato, 6),
                      "icon %s is a %dx%d RGBA PNG" % (p, lato, lato))

        metainfo = [p for p in self.elenco if p.startswith("/usr/share/metainfo/")
                    and p.endswith(".metainfo.xml")]
        controlla(len(metainfo) == 1, "one AppStream file: %s" % metainfo)
        radice = ET.parse(metainfo[0]).getroot()
        ident = radice.findtext("id")
        controlla(Path(metainfo[0]).name == "%s.metainfo.xml" % ident,
                  "the AppStream file is named after its id %s" % ident)
        controlla(radice.findtext("launchable") == Path(self.desktop).name, "it launches the menu entry")
        controlla(radice.findtext("provides/binary") == "zelto4", "it provides the program zelto4")
        r = esegui("appstreamcli", "validate", "--pedantic", "--no-net", metainfo[0])
        controlla(r.returncode == 0, "appstreamcli validate --pedantic accepts it:\n" + r.stdout.strip())
        controlla(radice.findtext("project_license") == "GPL-3.0-or-later", "its licence is GPL-3.0-or-later")
        rilascio = radice.find("releases/release")
        controlla(rilascio is not None and rilascio.get("version") == self.versione,
                  "its latest release is this version %s" % self.versione)
        self.data_rilascio = rilascio.get("date")
        chat = radice.find("content_rating/content_attribute[@id='social-chat']")
        controlla(chat is not None and chat.text == "intense",
                  "its content rating tells of chat with strangers that nobody moderates")
        controlla(SCHERMATA in map(Path, self.elenco) and dimensioni_png(SCHERMATA) is not None,
                  "a picture of a game is installed: %s" % SCHERMATA)

        r = esegui("getcap", str(binario))
        controlla("cap_net_bind_service=ep" in r.stdout, "the program may bind low ports: %s" % r.stdout.strip())

        self.controlla_documenti()

        moduli = [p for p in self.elenco if MODULO.fullmatch(p)]
        controlla(len(moduli) == 1 and Path(moduli[0]).is_file(), "one sound module: %s" % moduli)
        self.modulo = moduli[0]
        elf = [p for p in self.elenco if Path(p).is_file() and Path(p).read_bytes()[:4] == b"\x7fELF"]
        for f in elf:
            sezioni = esegui("readelf", "-S", "-W", f).stdout
            controlla(".note.gnu.build-id" in sezioni and ".symtab" not in sezioni and ".comment" not in sezioni,
                      "%s is stripped and keeps its build id" % f)
        controlla(len(elf) == 4, "four ELF files: the program and its sound, discovery and router modules (%s)" % elf)
        programma = librerie(binario)
        controlla(not [l for l in programma if MULTIMEDIA in l], "the program starts without Qt Multimedia")
        modulo = librerie(self.modulo)
        controlla(not [l for l in modulo if "not found" in l], "every library the module needs is found")
        controlla([l for l in modulo if MULTIMEDIA in l], "the module brings Qt Multimedia")

    def controlla_documenti(self):
        copyright = DOC / "copyright"
        controlla(copyright.is_file(), "the licence notice is %s" % copyright)
        testo = copyright.read_text(encoding="utf-8")
        controlla(testo.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
                  and "License: GPL-3+" in testo and "/usr/share/common-licenses/GPL-3" in testo,
                  "it is machine-readable and points to the GPL-3 text the system carries")
        changelog = DOC / "changelog.gz"
        controlla(changelog.is_file(), "the changelog is %s" % changelog)
        testo = gzip.decompress(changelog.read_bytes()).decode("utf-8")
        versione, data = (esegui("dpkg-parsechangelog", "-l", "-", "-S", campo, input=testo).stdout.strip()
                          for campo in ("Version", "Timestamp"))
        data = time.strftime("%Y-%m-%d", time.gmtime(int(data or 0)))
        controlla(versione == self.versione and data == self.data_rilascio,
                  "its latest entry is this version %s of %s, as in AppStream (%s of %s)"
                  % (versione, data, self.versione, self.data_rilascio))

        if not PAGINA.is_file():
            raise Fallito("no manual page %s (a path-exclude in /etc/dpkg/dpkg.cfg.d keeps pages out)" % PAGINA)
        r = esegui("man", "-w", "zelto4")
        controlla(r.returncode == 0 and r.stdout.strip() == str(PAGINA), "man zelto4 finds it: " + r.stdout.strip())
        r = esegui("man", "--warnings", "-E", "UTF-8", "-l", str(PAGINA),
                   env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_DISABLE_SECCOMP="1"))
        controlla(r.returncode == 0 and not r.stderr.strip(), "man -l reads it without a warning " + r.stderr.strip())
        # Read in the source: the formatted page may break a word at a line's end.
        sorgente = gzip.decompress(PAGINA.read_bytes()).decode("utf-8").replace("\\-", "-")
        mancano = [o for o in ("--help", "--version", "--lingua", "--non-attendere", "--no-wait", "--chiama",
                               "--call", "--computer", "Zelto4.conf", "[Impostazioni]", "911",
                               "cap_net_bind_service", str(PROGRAMMA), "EXIT STATUS")
                   if o not in sorgente]
        controlla(not mancano, "it tells of the options, the settings, the port and the exit status "
                  "(missing: %s)" % (mancano or "none"))

    # ----- running it -----

    def prepara_casa(self, nome, utente, suoni="0"):
        casa = self.temporanea / nome
        for sotto in ("config/Zelto4", "data", "cache", "run", "stato"):
            (casa / sotto).mkdir(parents=True)
        (casa / "config" / "Zelto4" / "Zelto4.conf").write_text(
            "[Impostazioni]\nAscolta=1\nAutRisp=0\nSuoneria=1\nSuoni=%s\nLinguaggio=1\n\n"
            "[Info%%20Utente]\nNomignolo=Prova\n" % suoni)
        for f in (QUI / COPIA.name, AIUTI):
            copia = casa / COPIA.parent.parent / f.parent.name / f.name
            copia.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(f, copia)
        os.chmod(casa / "run", 0o700)
        u = pwd.getpwnam(utente)
        for cartella, _, nomi in os.walk(casa):
            os.chown(cartella, u.pw_uid, u.pw_gid)
            for n in nomi:
                os.chown(os.path.join(cartella, n), u.pw_uid, u.pw_gid)
        return casa

    def avvia(self, casa, utente):
        env = ["HOME=%s" % casa, "PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LANG=C.UTF-8",
               "XDG_CONFIG_HOME=%s/config" % casa, "XDG_DATA_HOME=%s/data" % casa,
               "XDG_CACHE_HOME=%s/cache" % casa, "XDG_RUNTIME_DIR=%s/run" % casa]
        interno = ["env", "-i"] + env + ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24",
                                         "/usr/bin/python3", str(casa / COPIA),
                                         "--sessione", str(casa / "stato"), "--"] + self.comando
        if utente != "root":
            interno = ["runuser", "-u", utente, "--"] + interno
        with open(casa / "xvfb.log", "wb") as log:
            p = subprocess.Popen(interno, cwd=casa, start_new_session=True,
                                 stdout=subprocess.DEVNULL, stderr=log)
        self.sessioni.append((p, casa))
        f = casa / "stato" / "pid"
        attendi(lambda: f.exists() and f.read_text() or p.poll() is not None, ATTESA, "the program to start")
        if not (f.exists() and f.read_text()):
            raise Fallito("the session ended before the program started:\n" + self.uscita_programma(casa))
        return p, int(f.read_text())

    def uscita_programma(self, casa):
        testo = ""
        for nome in ("stato/uscita.log", "xvfb.log"):
            try:
                testo += (casa / nome).read_text(errors="replace")[-3000:]
            except FileNotFoundError:
                pass
        return testo

    def ferma(self, sessione, casa):
        (casa / "stato" / "chiudi").write_text("")
        try:
            sessione.wait(ATTESA + 30)
        except subprocess.TimeoutExpired:
            raise Fallito("the session did not end:\n" + self.uscita_programma(casa))
        f = casa / "stato" / "esito"
        esito = attendi(lambda: f.exists() and f.read_text(), 5, "the session's report")
        controlla(esito == "0", "closing the main window ends the program (exit status %s)" % esito)

    def controlla_pezzi(self, casa, presenti):
        cartella = casa / "data" / "Zelto4" / "Zelto4"
        for nome, risorsa in PEZZI.items():
            controlla(not (CARTELLA / nome).exists(), "no %s" % (CARTELLA / nome))
            f = cartella / nome
            if presenti:
                controlla(f.is_file() and f.read_bytes() == (RADICE / "res" / risorsa).read_bytes(),
                          "piece file %s holds its picture" % f)
            else:
                controlla(not f.exists(), "piece file %s is gone" % f)

    def esegui_come_utente(self):
        if esegui("id", "-u", UTENTE).returncode != 0:
            r = esegui("useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                       "--shell", "/usr/sbin/nologin", UTENTE)
            if r.returncode != 0:
                raise Fallito("useradd failed: " + r.stderr)
            self.utente_creato = True
        casa = self.prepara_casa("utente", UTENTE)
        # Whether this machine lets a file capability reach an ordinary user's process at all.
        puo = (stato_processo("self", "NoNewPrivs") == "0"
               and capacita("self", "CapBnd") >> CAP_NET_BIND_SERVICE & 1)
        senza = "this machine does not pass file capabilities to processes (no_new_privs or bounding set)"
        if not puo and in_ci():
            raise Fallito(senza + ": under CI=true the user's copy must be seen listening")
        try:
            inizio = int(Path("/proc/sys/net/ipv4/ip_unprivileged_port_start").read_text())
        except (FileNotFoundError, ValueError):
            inizio = 1024
        if inizio <= PORTA:
            print("note: this machine lets anyone bind port %d (ip_unprivileged_port_start=%d);"
                  " the process's capabilities are checked instead" % (PORTA, inizio))
        sessione, pid = self.avvia(casa, UTENTE)
        try:
            controlla(stato_processo(pid, "Uid") == str(pwd.getpwnam(UTENTE).pw_uid),
                      "the program runs as %s" % UTENTE)
            if puo:
                attendi(lambda: porte_in_ascolto() & socket_di(pid) or sessione.poll() is not None, ATTESA,
                        "the program to listen on port %d" % PORTA)
                controlla(porte_in_ascolto() & socket_di(pid),
                          "the program run by %s listens on port %d" % (UTENTE, PORTA))
                controlla(capacita(pid, "CapEff") >> CAP_NET_BIND_SERVICE & 1,
                          "it holds cap_net_bind_service")
            else:
                print("SKIPPED part: %s; not checking that the user's copy listens" % senza)
            attendi(lambda: all((casa / "data/Zelto4/Zelto4" / n).is_file() for n in PEZZI)
                    or sessione.poll() is not None, ATTESA, "the piece files")
            self.controlla_pezzi(casa, presenti=True)
            classi = attendi(lambda: (casa / "stato" / "finestre").exists()
                             and (casa / "stato" / "finestre").read_text(), ATTESA, "the main window")
            desktop_id = Path(self.desktop).stem
            controlla('"%s"' % desktop_id in classi,
                      "its window's WM_CLASS names the menu entry %s: %s" % (desktop_id, classi.strip()))
            self.ferma(sessione, casa)
        except AssertionError as e:
            raise Fallito("%s\n--- program output ---\n%s" % (e, self.uscita_programma(casa)))
        self.controlla_pezzi(casa, presenti=False)

    def esegui_come_root(self):
        controlla(os.access(CARTELLA, os.W_OK), "root may write into %s" % CARTELLA)
        casa = self.prepara_casa("root", "root", suoni="1")
        sessione, pid = self.avvia(casa, "root")
        try:
            attendi(lambda: porte_in_ascolto() & socket_di(pid) or sessione.poll() is not None, ATTESA,
                    "the program to listen on port %d" % PORTA)
            controlla(porte_in_ascolto() & socket_di(pid),
                      "the program run by root listens on port %d" % PORTA)
            self.controlla_pezzi(casa, presenti=True)
            self.squilla(sessione, pid)
            self.ferma(sessione, casa)
        except AssertionError as e:
            raise Fallito("%s\n--- program output ---\n%s" % (e, self.uscita_programma(casa)))
        self.controlla_pezzi(casa, presenti=False)

    def squilla(self, sessione, pid):
        """A call rings: the first sound, and so the first time the sound module is needed."""
        controlla(not [f for f in mappati(pid) if MULTIMEDIA in f],
                  "the program waits for calls without Qt Multimedia loaded")
        with socket.create_connection(("127.0.0.1", PORTA), timeout=ATTESA) as chiamata:
            chiamata.sendall(b"z4\x0bChiamante\r\n")
            attendi(lambda: self.modulo in mappati(pid) or sessione.poll() is not None, ATTESA, "the ring")
            controlla(self.modulo in mappati(pid), "the ring loaded the installed module " + self.modulo)
            controlla([f for f in mappati(pid) if MULTIMEDIA in f], "and Qt Multimedia with it")
            # Withdrawn, so the call dialog closes by itself.
            chiamata.sendall(b"z4\x0b \r\n")

    # ----- removing -----

    def rimuovi(self):
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        r = esegui("apt-get", "purge", "-y", "-q", PACCHETTO, env=env)
        if r.returncode != 0:
            raise Fallito("apt-get purge failed:\n" + r.stdout[-3000:] + r.stderr[-3000:])
        self.installato = False
        controlla(stato_pacchetto() in ("", "not-installed"), "the package is purged")
        rimasti = [p for p in self.elenco if p not in self.preesistenti and os.path.lexists(p)]
        controlla(not rimasti, "every file and folder it brought is gone (left: %s)" % rimasti)
        info = list(Path("/var/lib/dpkg/info").glob(PACCHETTO + ".*"))
        controlla(not info, "dpkg keeps nothing of it (left: %s)" % info)

    # ----- the command line -----
    # Last, apart: it needs only the packaged program, so it runs on a copy unpacked from the
    # package, with no display at all.

    def riga_di_comando(self):
        estratto = self.temporanea / "estratto"
        r = esegui("dpkg-deb", "-x", str(self.deb), str(estratto))
        controlla(r.returncode == 0, "the package unpacks " + r.stderr.strip())
        programma = estratto / PROGRAMMA.relative_to("/")
        casa = self.temporanea / "senza-schermo"
        (casa / "run").mkdir(parents=True, mode=0o700)
        env = {"HOME": str(casa), "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8",
               "XDG_CONFIG_HOME": str(casa / "config"), "XDG_DATA_HOME": str(casa / "data"),
               "XDG_RUNTIME_DIR": str(casa / "run")}
        sbagliate = []
        for argomenti, atteso, testi in RIGA_DI_COMANDO:
            comando = "zelto4 " + " ".join(argomenti)
            try:
                r = subprocess.run([str(programma), *argomenti], env=env, cwd=casa, capture_output=True,
                                   text=True, errors="replace", timeout=ATTESA, check=False)
                esito, uscita = r.returncode, r.stdout + r.stderr
            except subprocess.TimeoutExpired:
                esito, uscita = "still running after %ds" % ATTESA, ""
            mancano = [t for t in testi if t not in uscita]
            riga = "%s: exit status %s (wanted %d)%s" % (comando, esito, atteso,
                                                          ", missing: %s" % mancano if mancano else "")
            print(("ok:   " if esito == atteso and not mancano else "FAIL: ") + riga, flush=True)
            if esito != atteso or mancano:
                sbagliate.append("%s\n    %s" % (riga, uscita.strip()[-300:].replace("\n", "\n    ")))
        controlla(not sbagliate, "the command line answers without a display:\n" + "\n".join(sbagliate))

    def pulisci(self):
        # A program still running is closed as a user would, so it tidies up; then stopped.
        for p, casa in self.sessioni:
            if p.poll() is None:
                (casa / "stato" / "chiudi").write_text("")
        for p, _ in self.sessioni:
            try:
                p.wait(ATTESA + 30)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.wait()
        for f in self.estranei:
            if f.exists():
                f.unlink()
        if self.installato and stato_pacchetto() not in ("", "not-installed"):
            esegui("apt-get", "purge", "-y", "-q", PACCHETTO,
                   env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        if self.utente_creato:
            esegui("userdel", UTENTE)
        shutil.rmtree(self.temporanea, ignore_errors=True)


def principale(deb):
    if os.geteuid() != 0:
        return non_eseguibile("needs root: it installs and purges a system package and adds a user", 0)
    if not (shutil.which("dpkg") and shutil.which("apt-get")):
        return non_eseguibile("not a Debian system (no dpkg or apt-get)", 0)
    if stato_pacchetto() not in ("", "not-installed"):
        return non_eseguibile("%s is already on this machine (%s); this test would remove it"
                              % (PACCHETTO, stato_pacchetto()), 0)
    if porte_in_ascolto():
        print("FAIL: port %d is already in use by another program" % PORTA)
        return 1
    prova = Prova(deb)
    try:
        prova.costruisci()
        prova.lintian()
        prova.installa()
        prova.controlla_file()
        prova.esegui_come_utente()
        prova.esegui_come_root()
        prova.rimuovi()
        prova.riga_di_comando()
    except AssertionError as e:
        print("FAIL:", e, flush=True)
        return 1
    finally:
        prova.pulisci()
    print("passed")
    return 0


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--sessione":
        resto = sys.argv[3:]
        return sessione(sys.argv[2], resto[1:] if resto[:1] == ["--"] else resto)
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--deb", type=Path, help="test this package file instead of building one")
    arg = ap.parse_args()
    # A stopped run still cleans up after itself.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    return principale(arg.deb)


if __name__ == "__main__":
    sys.exit(main())
