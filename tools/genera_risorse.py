#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
"""Generates the pictures and sounds of Zelto 4 into res/.

Standard library only. The output is committed, so the build never runs this; run it again
after changing a picture or a sound:

    python3 tools/genera_risorse.py                 # writes res/
    python3 tools/genera_risorse.py --anteprima DIR # also writes PNG previews into DIR

Files and formats:
    bitmap101.bmp  480 x 300, 8 bpp palettised  title picture ("Zelto 4" on a stone plate)
    bitmap102.bmp  454 x 298, 8 bpp palettised  board: 9 x 6 round holes, yellow grid, blue
    bitmap103.bmp   30 x  20, 8 bpp palettised  column-button face, green marble
    bitmap104.bmp   30 x  20, 8 bpp palettised  the same, darker (pressed)
    gif102.gif      43 x 43 GIF89a, index 0 transparent, red piece, 1484 bytes as stored
    gif103.gif      43 x 43 GIF89a, index 0 transparent, gold piece, 1652 bytes as stored
    wave101.wav     PCM 22050 Hz mono 8 bit, 2852 bytes: a piece is placed
    wave102.wav     same, 3932 bytes: a round is won
    wave103.wav     same, 44852 bytes: the ring of an incoming call
    icons/zelto4-N.png  N x N RGBA, N = 16 32 48 64 128 256: the application icon for the menu
    hidpi/bitmap10N@2x.png  the four bitmaps at twice the size, 8-bit RGB, drawn at that size
    hidpi/gif10N@2x.png     the two pieces at 86 x 86, 8-bit RGBA, the edge's coverage as alpha

Everything is deterministic: the noise generators are seeded, so a rerun gives identical bytes.
"""

import argparse
import math
import random
import struct
import sys
import zlib
from pathlib import Path

RADICE = Path(__file__).resolve().parent.parent

# --------------------------------------------------------------------------------------------
# Small helpers
# --------------------------------------------------------------------------------------------


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mescola(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def scala(c, f):
    return (c[0] * f, c[1] * f, c[2] * f)


def normalizza(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


# Light from the upper left, towards the viewer (x right, y down, z out of the screen).
LUCE = normalizza((-0.55, -0.65, 0.75))
MEZZA = normalizza((LUCE[0], LUCE[1], LUCE[2] + 1.0))   # Blinn half vector, viewer on +z


class Perlin:
    """2-D gradient noise, values roughly in [-0.7, 0.7]."""

    def __init__(self, seme):
        r = random.Random(seme)
        p = list(range(256))
        r.shuffle(p)
        self.p = p + p
        self.g = [(math.cos(2 * math.pi * i / 16), math.sin(2 * math.pi * i / 16)) for i in range(16)]

    def __call__(self, x, y):
        xi = math.floor(x)
        yi = math.floor(y)
        xf = x - xi
        yf = y - yi
        xi &= 255
        yi &= 255
        p = self.p
        g = self.g
        a = p[xi] + yi
        b = p[xi + 1] + yi
        g00 = g[p[a] & 15]
        g01 = g[p[a + 1] & 15]
        g10 = g[p[b] & 15]
        g11 = g[p[b + 1] & 15]
        n00 = g00[0] * xf + g00[1] * yf
        n10 = g10[0] * (xf - 1) + g10[1] * yf
        n01 = g01[0] * xf + g01[1] * (yf - 1)
        n11 = g11[0] * (xf - 1) + g11[1] * (yf - 1)
        u = xf * xf * xf * (xf * (xf * 6 - 15) + 10)
        v = yf * yf * yf * (yf * (yf * 6 - 15) + 10)
        nx0 = n00 + (n10 - n00) * u
        nx1 = n01 + (n11 - n01) * u
        return nx0 + (nx1 - nx0) * v

    def fbm(self, x, y, ottave=4, guadagno=0.5):
        s = 0.0
        a = 1.0
        for _ in range(ottave):
            s += a * self(x, y)
            x = x * 2.03 + 17.1
            y = y * 2.03 + 5.7
            a *= guadagno
        return s


# --------------------------------------------------------------------------------------------
# Colour quantisation (median cut) for the palettised pictures
# --------------------------------------------------------------------------------------------


def quantizza(pixel, n_colori, fissi=()):
    """pixel: list of (r, g, b) floats 0..255. Returns (palette, indices).

    The colours in `fissi` come first in the palette and take exactly the pixels equal to them
    (after rounding); the other pixels share n_colori - len(fissi) colours found by median cut
    on a 6-bit-per-channel histogram, each histogram cell mapped to its box's weighted mean."""
    arrot = [(int(clamp(round(r), 0, 255)), int(clamp(round(g), 0, 255)), int(clamp(round(b), 0, 255)))
             for r, g, b in pixel]
    fissi = [tuple(int(c) for c in f) for f in fissi]
    pos_fisso = {f: i for i, f in enumerate(fissi)}
    isto = {}
    for c in arrot:
        if c in pos_fisso:
            continue
        k = (c[0] >> 2, c[1] >> 2, c[2] >> 2)
        e = isto.get(k)
        if e is None:
            isto[k] = [1, c[0], c[1], c[2]]
        else:
            e[0] += 1
            e[1] += c[0]
            e[2] += c[1]
            e[3] += c[2]
    voci = [(k, e) for k, e in isto.items()]
    liberi = n_colori - len(fissi)
    scatole = [voci] if voci else []

    def estensione(s):
        lo = [255, 255, 255]
        hi = [0, 0, 0]
        for k, _ in s:
            for i in range(3):
                if k[i] < lo[i]:
                    lo[i] = k[i]
                if k[i] > hi[i]:
                    hi[i] = k[i]
        return [hi[i] - lo[i] for i in range(3)]

    while len(scatole) < liberi:
        migliore = None
        for i, s in enumerate(scatole):
            if len(s) < 2:
                continue
            est = estensione(s)
            peso = sum(e[0] for _, e in s)
            # Split the box that is both wide and heavy; sqrt keeps rare colours (highlights) alive.
            prio = max(est) * math.sqrt(peso)
            if migliore is None or prio > migliore[0]:
                migliore = (prio, i, est)
        if migliore is None or migliore[0] == 0:
            break
        _, i, est = migliore
        s = scatole.pop(i)
        asse = est.index(max(est))
        s.sort(key=lambda v: v[0][asse])
        totale = sum(e[0] for _, e in s)
        acc = 0
        taglio = 1
        for j, (_, e) in enumerate(s):
            acc += e[0]
            if acc * 2 >= totale:
                taglio = max(1, min(len(s) - 1, j + 1))
                break
        scatole.append(s[:taglio])
        scatole.append(s[taglio:])

    palette = list(fissi)
    mappa = {}
    for s in scatole:
        n = sum(e[0] for _, e in s)
        col = tuple(int(round(sum(e[i] for _, e in s) / n)) for i in (1, 2, 3))
        for k, _ in s:
            mappa[k] = len(palette)
        palette.append(col)
    indici = []
    for c in arrot:
        f = pos_fisso.get(c)
        indici.append(f if f is not None else mappa[(c[0] >> 2, c[1] >> 2, c[2] >> 2)])
    return palette, indici


# --------------------------------------------------------------------------------------------
# File formats
# --------------------------------------------------------------------------------------------


def bmp_8bit(larghezza, altezza, palette, indici):
    """Windows BMP, BITMAPINFOHEADER, 8 bits per pixel, 256-entry palette, rows bottom-up."""
    assert len(palette) <= 256 and len(indici) == larghezza * altezza
    passo = (larghezza + 3) & ~3
    righe = bytearray()
    for y in range(altezza - 1, -1, -1):
        righe += bytes(indici[y * larghezza:(y + 1) * larghezza])
        righe += b"\0" * (passo - larghezza)
    pal = bytearray()
    for r, g, b in list(palette) + [(0, 0, 0)] * (256 - len(palette)):
        pal += bytes((b, g, r, 0))
    inizio = 14 + 40 + len(pal)
    testa = struct.pack("<2sIHHI", b"BM", inizio + len(righe), 0, 0, inizio)
    info = struct.pack("<IiiHHIIiiII", 40, larghezza, altezza, 1, 8, 0, len(righe), 2835, 2835, 256, 0)
    return bytes(testa + info + pal + righe)


def lzw_gif(indici, min_bit):
    """GIF variable-length LZW, codes packed least significant bit first."""
    chiaro = 1 << min_bit
    fine = chiaro + 1
    uscita = bytearray()
    accumulo = 0
    nbit = 0

    def emetti(codice, ampiezza):
        nonlocal accumulo, nbit
        accumulo |= codice << nbit
        nbit += ampiezza
        while nbit >= 8:
            uscita.append(accumulo & 0xFF)
            accumulo >>= 8
            nbit -= 8

    ampiezza = min_bit + 1
    tabella = {}
    prossimo = fine + 1
    emetti(chiaro, ampiezza)
    prefisso = indici[0]
    for k in indici[1:]:
        chiave = (prefisso, k)
        codice = tabella.get(chiave)
        if codice is not None:
            prefisso = codice
            continue
        emetti(prefisso, ampiezza)
        if prossimo < 4096:
            tabella[chiave] = prossimo
            # The decoder learns this entry one code later; by then it needs the wider codes.
            if prossimo == (1 << ampiezza) and ampiezza < 12:
                ampiezza += 1
            prossimo += 1
        else:
            emetti(chiaro, ampiezza)
            tabella = {}
            prossimo = fine + 1
            ampiezza = min_bit + 1
        prefisso = k
    emetti(prefisso, ampiezza)
    # The decoder adds one more entry on reading that last code; if it fills the current
    # width, the end code is read one bit wider.
    if prossimo == (1 << ampiezza) and ampiezza < 12:
        ampiezza += 1
    emetti(fine, ampiezza)
    if nbit:
        uscita.append(accumulo & 0xFF)
    return bytes(uscita)


def lzw_gif_decodifica(dati, min_bit, quanti):
    """Reference decoder, used to check the encoder's output."""
    chiaro = 1 << min_bit
    fine = chiaro + 1
    pos = 0
    accumulo = 0
    nbit = 0
    ampiezza = min_bit + 1
    tabella = [(i,) for i in range(chiaro)] + [None, None]
    precedente = None
    uscita = []
    while True:
        while nbit < ampiezza:
            if pos >= len(dati):
                raise ValueError("LZW data ended early")
            accumulo |= dati[pos] << nbit
            pos += 1
            nbit += 8
        codice = accumulo & ((1 << ampiezza) - 1)
        accumulo >>= ampiezza
        nbit -= ampiezza
        if codice == chiaro:
            tabella = [(i,) for i in range(chiaro)] + [None, None]
            ampiezza = min_bit + 1
            precedente = None
            continue
        if codice == fine:
            break
        if precedente is None:
            voce = tabella[codice]
        else:
            if codice < len(tabella):
                voce = tabella[codice]
                nuova = tabella[precedente] + (voce[0],)
            elif codice == len(tabella):
                nuova = tabella[precedente] + (tabella[precedente][0],)
                voce = nuova
            else:
                raise ValueError("bad LZW code %d" % codice)
            if len(tabella) < 4096:
                tabella.append(nuova)
                if len(tabella) == (1 << ampiezza) and ampiezza < 12:
                    ampiezza += 1
        uscita.extend(voce)
        precedente = codice
    if len(uscita) != quanti:
        raise ValueError("LZW gave %d pixels, expected %d" % (len(uscita), quanti))
    return uscita


def gif89a_trasparente(larghezza, altezza, palette, indici, lunghezza_memorizzata):
    """GIF89a with a global colour table, colour index 0 transparent (Graphic Control Extension).
    The stored resource is padded with zero bytes after the trailer to its stored length."""
    bit = 1
    while (1 << bit) < len(palette):
        bit += 1
    tavola = list(palette) + [(0, 0, 0)] * ((1 << bit) - len(palette))
    min_bit = max(2, bit)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", larghezza, altezza, 0x80 | ((bit - 1) << 4) | (bit - 1), 0, 0)
    for c in tavola:
        out += bytes(c)
    # Graphic Control Extension: no disposal, no delay, transparent colour flag, index 0.
    out += bytes((0x21, 0xF9, 4, 0x01, 0, 0, 0, 0))
    out += struct.pack("<BHHHHB", 0x2C, 0, 0, larghezza, altezza, 0)
    out.append(min_bit)
    dati = lzw_gif(indici, min_bit)
    assert lzw_gif_decodifica(dati, min_bit, len(indici)) == list(indici)
    for i in range(0, len(dati), 255):
        pezzo = dati[i:i + 255]
        out.append(len(pezzo))
        out += pezzo
    out.append(0)
    out.append(0x3B)
    if len(out) > lunghezza_memorizzata:
        raise ValueError("GIF is %d bytes, more than its stored %d" % (len(out), lunghezza_memorizzata))
    return bytes(out) + b"\0" * (lunghezza_memorizzata - len(out)), len(out)


FREQUENZA = 22050


def wave_8bit(campioni):
    """RIFF WAVE, PCM, 1 channel, 22050 Hz, 8 bits unsigned; samples are floats in [-1, 1]."""
    dati = bytes(int(clamp(round(128 + 127 * s), 0, 255)) for s in campioni)
    fmt = struct.pack("<HHIIHH", 1, 1, FREQUENZA, FREQUENZA, 1, 8)
    corpo = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(dati)) + dati
    return b"RIFF" + struct.pack("<I", len(corpo)) + corpo


def png_rgba(larghezza, altezza, rgba):
    """A plain 8-bit RGBA PNG (the previews and the application icon)."""
    grezzo = bytearray()
    for y in range(altezza):
        grezzo.append(0)
        for x in range(larghezza):
            grezzo += bytes(int(clamp(round(v), 0, 255)) for v in rgba[y * larghezza + x])

    def blocco(tipo, dati):
        return struct.pack(">I", len(dati)) + tipo + dati + struct.pack(">I", zlib.crc32(tipo + dati))

    return (b"\x89PNG\r\n\x1a\n" + blocco(b"IHDR", struct.pack(">IIBBBBB", larghezza, altezza, 8, 6, 0, 0, 0))
            + blocco(b"IDAT", zlib.compress(bytes(grezzo), 9)) + blocco(b"IEND", b""))


def png_filtrato(larghezza, altezza, pixel):
    """An 8-bit PNG, RGB or RGBA by the length of the pixel tuples, each row under the PNG
    filter that leaves the smallest sum of bytes (as signed), which the shading compresses
    much better than unfiltered rows."""
    canali = len(pixel[0])
    passo = larghezza * canali
    righe = []
    for y in range(altezza):
        riga = bytearray()
        for x in range(larghezza):
            riga += bytes(int(clamp(round(v), 0, 255)) for v in pixel[y * larghezza + x])
        righe.append(bytes(riga))
    grezzo = bytearray()
    sopra = bytes(passo)
    for riga in righe:
        sin = bytes(canali) + riga[:-canali]
        diag = bytes(canali) + sopra[:-canali]
        candidati = [
            riga,
            bytes((a - b) & 0xFF for a, b in zip(riga, sin)),
            bytes((a - b) & 0xFF for a, b in zip(riga, sopra)),
            bytes((a - ((b + c) >> 1)) & 0xFF for a, b, c in zip(riga, sin, sopra)),
            bytes((a - paeth(b, c, d)) & 0xFF for a, b, c, d in zip(riga, sin, sopra, diag)),
        ]
        costi = [sum(v if v < 128 else 256 - v for v in c) for c in candidati]
        tipo = costi.index(min(costi))
        grezzo.append(tipo)
        grezzo += candidati[tipo]
        sopra = riga

    def blocco(tipo, dati):
        return struct.pack(">I", len(dati)) + tipo + dati + struct.pack(">I", zlib.crc32(tipo + dati))

    colore = 6 if canali == 4 else 2
    return (b"\x89PNG\r\n\x1a\n"
            + blocco(b"IHDR", struct.pack(">IIBBBBB", larghezza, altezza, 8, colore, 0, 0, 0))
            + blocco(b"IDAT", zlib.compress(bytes(grezzo), 9)) + blocco(b"IEND", b""))


def paeth(a, b, c):
    p = a + b - c
    pa = abs(p - a)
    pb = abs(p - b)
    pc = abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


# --------------------------------------------------------------------------------------------
# Bitmap 101: the title picture
# --------------------------------------------------------------------------------------------

# Stroke glyphs in font units (cap height 100, y up); each stroke is a round-capped pen line of
# half-width MEZZO_TRATTO. Segments: ("s", x0, y0, x1, y1); arcs: ("a", cx, cy, r, from, to),
# angles in degrees, counter-clockwise, from < to.
MEZZO_TRATTO = 10.5
GLIFI = {
    "Z": [("s", 10, 90, 54, 90), ("s", 54, 90, 10, 10), ("s", 10, 10, 56, 10)],
    "e": [("s", 10, 35, 60, 35), ("a", 35, 35, 25, 0, 287)],
    "l": [("s", 10, 98, 10, 10)],
    "t": [("s", 16, 90, 16, 26), ("a", 32, 26, 16, 180, 298), ("s", 5, 60, 43, 60)],
    "o": [("a", 35, 35, 25, 0, 360)],
    "4": [("s", 46, 90, 10, 32), ("s", 10, 32, 64, 32), ("s", 46, 90, 46, 10)],
}


def distanza_segmento(px, py, x0, y0, x1, y1):
    dx = x1 - x0
    dy = y1 - y0
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else clamp(((px - x0) * dx + (py - y0) * dy) / l2)
    ex = px - x0 - t * dx
    ey = py - y0 - t * dy
    return math.sqrt(ex * ex + ey * ey)


def distanza_arco(px, py, cx, cy, r, a0, a1):
    dx = px - cx
    dy = py - cy
    d = math.sqrt(dx * dx + dy * dy)
    if a1 - a0 >= 360:
        return abs(d - r)
    ang = math.degrees(math.atan2(dy, dx)) % 360.0
    if (ang - a0) % 360.0 <= (a1 - a0):
        return abs(d - r)
    best = 1e9
    for a in (a0, a1):
        ex = cx + r * math.cos(math.radians(a))
        ey = cy + r * math.sin(math.radians(a))
        best = min(best, math.hypot(px - ex, py - ey))
    return best


def estremi_glifo(tratti):
    """Ink box of a glyph in font units: (xmin, ymin, xmax, ymax)."""
    xs = []
    ys = []
    for t in tratti:
        if t[0] == "s":
            xs += [t[1], t[3]]
            ys += [t[2], t[4]]
        else:
            _, cx, cy, r, a0, a1 = t
            a = a0
            while a <= a1:
                xs.append(cx + r * math.cos(math.radians(a)))
                ys.append(cy + r * math.sin(math.radians(a)))
                a += 1
    h = MEZZO_TRATTO
    return min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h


def campo_testo(testo, larghezza, altezza, centro_x, centro_y, larghezza_testo, k=1):
    """Signed distance (pixels, positive inside the ink) of the title text, laid out centred.
    Layout is in 1x pixels; k pixels make one of them.

    Returns (distance list or None outside the text's box, box)."""
    spazio_lettere = 7.0
    spazio_parole = 34.0
    posti = []
    x = 0.0
    for ch in testo:
        if ch == " ":
            x += spazio_parole - spazio_lettere
            continue
        x0, _, x1, _ = estremi_glifo(GLIFI[ch])
        posti.append((ch, x - x0))
        x += (x1 - x0) + spazio_lettere
    largo = x - spazio_lettere
    s = larghezza_testo / largo
    alto_min = min(estremi_glifo(GLIFI[ch])[1] for ch, _ in posti)
    alto_max = max(estremi_glifo(GLIFI[ch])[3] for ch, _ in posti)
    # Centre the cap height (0..100) on the plate, a little lifted for the ascender.
    base_y = centro_y + s * (alto_max + alto_min) / 2.0
    orig_x = centro_x - s * largo / 2.0
    margine = 3
    bx0 = int(math.floor(orig_x * k)) - margine
    bx1 = int(math.ceil((orig_x + s * largo) * k)) + margine
    by0 = int(math.floor((base_y - s * alto_max) * k)) - margine
    by1 = int(math.ceil((base_y - s * alto_min) * k)) + margine
    glifi = []
    for ch, gx in posti:
        x0, y0, x1, y1 = estremi_glifo(GLIFI[ch])
        glifi.append((GLIFI[ch], gx, orig_x + s * (gx + x0) - margine, orig_x + s * (gx + x1) + margine))
    campo = {}
    for py in range(by0, by1):
        for px in range(bx0, bx1):
            cx = (px + 0.5) / k
            cy = (py + 0.5) / k
            d = 1e9
            for tratti, gx, gx0, gx1 in glifi:
                if cx < gx0 - 4 or cx > gx1 + 4:
                    continue
                fx = (cx - orig_x) / s - gx
                fy = (base_y - cy) / s
                for t in tratti:
                    if t[0] == "s":
                        dd = distanza_segmento(fx, fy, *t[1:])
                    else:
                        dd = distanza_arco(fx, fy, *t[1:])
                    if dd < d:
                        d = dd
            campo[(px, py)] = (MEZZO_TRATTO - d) * s * k
    return campo, (bx0, by0, bx1, by1), (base_y, s)


def distanza_rettangolo_arrotondato(px, py, x0, y0, x1, y1, raggio):
    """Signed distance to a rounded rectangle, negative inside."""
    cx = (x0 + x1) / 2.0
    cy = (y0 + y1) / 2.0
    qx = abs(px - cx) - ((x1 - x0) / 2.0 - raggio)
    qy = abs(py - cy) - ((y1 - y0) / 2.0 - raggio)
    fuori = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return fuori + min(max(qx, qy), 0.0) - raggio


def sfoca(valori, larghezza, altezza, raggio, passate=2):
    """Box blur, repeated (close to a Gaussian)."""
    v = list(valori)
    for _ in range(passate):
        o = [0.0] * len(v)
        for y in range(altezza):
            riga = y * larghezza
            acc = 0.0
            for x in range(-raggio, raggio + 1):
                acc += v[riga + min(max(x, 0), larghezza - 1)]
            for x in range(larghezza):
                o[riga + x] = acc / (2 * raggio + 1)
                acc += v[riga + min(x + raggio + 1, larghezza - 1)] - v[riga + max(x - raggio, 0)]
        v2 = [0.0] * len(v)
        for x in range(larghezza):
            acc = 0.0
            for y in range(-raggio, raggio + 1):
                acc += o[min(max(y, 0), altezza - 1) * larghezza + x]
            for y in range(altezza):
                v2[y * larghezza + x] = acc / (2 * raggio + 1)
                acc += (o[min(y + raggio + 1, altezza - 1) * larghezza + x]
                        - o[max(y - raggio, 0) * larghezza + x])
        v = v2
    return v


def titolo(k=1):
    """The title picture at k pixels per 1x pixel: sizes and distances stay in 1x pixels, only
    the sampling gets finer."""
    W, H = 480 * k, 300 * k
    lastra = (12.0, 22.0, 468.0, 278.0)       # the stone plate; black all around it
    raggio_lastra = 20.0
    pietra = Perlin(101)
    venature = Perlin(202)
    tinta = Perlin(303)
    grana = Perlin(404)

    campo, (bx0, by0, bx1, by1), (base_y, s) = campo_testo("Zelto 4", W, H, 240.0, 150.0, 386.0, k)

    copertura_lastra = [0.0] * (W * H)
    altezza = [0.0] * (W * H)
    lettera = [0.0] * (W * H)          # ink coverage of the letters
    albedo_pietra = [(0.0, 0.0, 0.0)] * (W * H)
    for (x, y), d in campo.items():
        if 0 <= x < W and 0 <= y < H:
            lettera[y * W + x] = clamp(d + 0.5)
    for y in range(H):
        for x in range(W):
            i = y * W + x
            px = (x + 0.5) / k
            py = (y + 0.5) / k
            d = -distanza_rettangolo_arrotondato(px, py, *lastra, raggio_lastra)   # inside > 0
            cop = clamp(d * k + 0.5)
            copertura_lastra[i] = cop
            if cop <= 0.0:
                continue
            # Rounded bevel along the plate's edge, an engraved frame line inside it.
            t = clamp(d / 10.0)
            h = 9.0 * math.sqrt(1.0 - (1.0 - t) * (1.0 - t))
            h -= 1.6 * math.exp(-((d - 19.0) / 1.3) ** 2)
            # Stone: mottled grey with warm and cool patches, dark veins and a fine grain.
            m = pietra.fbm(px / 70.0, py / 70.0, 5)
            grezzo = grana(px / 2.1, py / 2.1)
            # The stone's relief; the letters' faces stay smooth.
            liscio = 1.0 - lettera[i]
            h += (0.9 * pietra.fbm(px / 9.0 + 40, py / 9.0, 3) + 0.35 * grezzo) * liscio
            base = 0.86 + 0.42 * m
            caldo = tinta.fbm(px / 110.0, py / 110.0, 3)
            col = (150.0 * base + 22 * caldo, 144.0 * base + 8 * caldo, 134.0 * base - 14 * caldo)
            w = venature.fbm(px / 120.0 + 0.9 * m, py / 120.0 - 0.6 * m, 4)
            vena = 1.0 - abs(w) * 7.0
            if vena > 0.0:
                col = scala(col, 1.0 - 0.30 * vena * vena)
                h -= 0.6 * vena * liscio
            if grezzo > 0.42:
                col = scala(col, 0.80)
            elif grezzo < -0.48:
                col = scala(col, 1.12)
            altezza[i] = h
            albedo_pietra[i] = col

    # Letters: raised, with a rounded bevel; the distance field gives both ink and relief.
    alto_lettere = 7.0
    smusso = 5.0
    for (x, y), d in campo.items():
        if 0 <= x < W and 0 <= y < H:
            i = y * W + x
            if d > -0.5:
                t = clamp((d + 0.5) / (smusso * k))
                altezza[i] += alto_lettere * math.sqrt(1.0 - (1.0 - t) * (1.0 - t))

    # The letters cast a soft shadow down and to the right.
    spostata = [0.0] * (W * H)
    for y in range(H):
        for x in range(W):
            sx = x - 5 * k
            sy = y - 6 * k
            if 0 <= sx < W and 0 <= sy < H:
                spostata[y * W + x] = lettera[sy * W + sx]
    ombra = sfoca(spostata, W, H, 3 * k)

    pixel = []
    lz = LUCE[2]
    for y in range(H):
        for x in range(W):
            i = y * W + x
            cop = copertura_lastra[i]
            if cop <= 0.0:
                pixel.append((0.0, 0.0, 0.0))
                continue
            xm = max(x - 1, 0)
            xp = min(x + 1, W - 1)
            ym = max(y - 1, 0)
            yp = min(y + 1, H - 1)
            # Slopes per 1x pixel.
            gx = (altezza[y * W + xp] - altezza[y * W + xm]) * 0.5 * k
            gy = (altezza[yp * W + x] - altezza[ym * W + x]) * 0.5 * k
            n = normalizza((-gx, -gy, 1.0))
            ndl = n[0] * LUCE[0] + n[1] * LUCE[1] + n[2] * LUCE[2]
            ndh = max(0.0, n[0] * MEZZA[0] + n[1] * MEZZA[1] + n[2] * MEZZA[2])
            # Stone: matt.
            luce_p = clamp(0.30 + 0.70 * ndl / lz, 0.0, 1.6)
            sasso = scala(albedo_pietra[i], luce_p * (1.0 - 0.55 * ombra[i] * (1.0 - lettera[i])))
            sasso = (sasso[0] + 10 * ndh ** 30, sasso[1] + 10 * ndh ** 30, sasso[2] + 10 * ndh ** 30)
            col = sasso
            le = lettera[i]
            if le > 0.0:
                # Gold: a vertical gradient over the letters, strong highlights on the bevel.
                v = clamp((y / k - (base_y - s * 100.0)) / (s * 100.0))
                oro = mescola((255.0, 222.0, 120.0), (205.0, 120.0, 25.0), v)
                luce_o = clamp(0.25 + 0.80 * ndl / lz, 0.0, 1.5)
                sp = ndh ** 40
                oro = (oro[0] * luce_o + 120 * sp, oro[1] * luce_o + 110 * sp, oro[2] * luce_o + 80 * sp)
                col = mescola(sasso, oro, le)
            pixel.append(scala(col, cop))
    return W, H, pixel


# --------------------------------------------------------------------------------------------
# Bitmap 102: the board
# --------------------------------------------------------------------------------------------

TWIP = 15
TAVOLA_TWIP = (30, 540)
COLONNE_TWIP = (90, 840, 1590, 2355, 3105, 3855, 4605, 5370, 6120)
RIGHE_TWIP = (600, 1350, 2085, 2850, 3600, 4335)
CELLA_18_TOP_TWIP = 2100          # img(18), row 2 column 0, sits 15 twips lower
LATO_CELLA = 43


def celle_tavola():
    """Top-left corners of the 54 cell images relative to the board picture, in pixels."""
    celle = []
    for r, top in enumerate(RIGHE_TWIP):
        for c, left in enumerate(COLONNE_TWIP):
            if r * 9 + c == 18:
                top = CELLA_18_TOP_TWIP
            x = (left - TAVOLA_TWIP[0]) / TWIP
            y = (top - TAVOLA_TWIP[1]) / TWIP
            assert x == int(x) and y == int(y)
            celle.append((int(x), int(y)))
    return celle


RAGGIO_BUCO = 21.5       # the hole fills its 43 x 43 cell
RAGGIO_PEZZO = 20.5      # the piece is a little smaller, so a dark ring shows around it
COLORE_FONDO_BUCO = (14.0, 24.0, 72.0)   # what the piece's edge is blended with


def tavola(k=1):
    """The board at k pixels per 1x pixel (coordinates below are in 1x pixels)."""
    W, H = 454, 298
    celle = celle_tavola()
    # Grid lines: in the middle of the gaps between cells, and a frame along the edges.
    xs_celle = sorted({x for x, _ in celle})
    ys_righe = [(top - TAVOLA_TWIP[1]) / TWIP for top in RIGHE_TWIP]
    linee_v = [(xs_celle[i] + LATO_CELLA + xs_celle[i + 1]) / 2.0 for i in range(8)]
    linee_h = [(ys_righe[i] + LATO_CELLA + ys_righe[i + 1]) / 2.0 for i in range(5)]
    mezza_linea = 1.6
    cornice = 2.0

    centri = [(x + LATO_CELLA / 2.0, y + LATO_CELLA / 2.0) for x, y in celle]
    alto = (52.0, 100.0, 215.0)
    basso = (10.0, 26.0, 100.0)
    giallo = (240.0, 205.0, 45.0)
    lx = -LUCE[0] / math.hypot(LUCE[0], LUCE[1])
    ly = -LUCE[1] / math.hypot(LUCE[0], LUCE[1])
    lz = LUCE[2]
    pixel = []
    cx_colonne = [x + LATO_CELLA / 2.0 for x in xs_celle]
    cy_righe = [y + LATO_CELLA / 2.0 for y in ys_righe]
    for y in range(H * k):
        py = (y + 0.5) / k
        riga_y = min(range(6), key=lambda j: abs(cy_righe[j] - py))
        sfondo = mescola(alto, basso, smoothstep(-40.0, H + 40.0, py) * 0.7 + (py / H) * 0.3)
        for x in range(W * k):
            px = (x + 0.5) / k
            # The hole of the nearest column and row.
            colonna = min(range(9), key=lambda j: abs(cx_colonne[j] - px))
            cx, cy = centri[riga_y * 9 + colonna]
            dist = math.hypot(px - cx, py - cy)

            def profilo(px, py):
                """Height and grid-line coverage at a point."""
                d = math.hypot(px - cx, py - cy)
                h = -4.0 * (1.0 - smoothstep(RAGGIO_BUCO - 2.8, RAGGIO_BUCO, d))
                dl = min(min(abs(px - v) for v in linee_v), min(abs(py - o) for o in linee_h))
                dl = min(dl - mezza_linea, px - cornice, py - cornice, (W - px) - cornice, (H - py) - cornice)
                cop = clamp(0.5 - dl * k)
                # A rounded ridge across each line.
                t = clamp(-dl / (mezza_linea + 0.01))
                h += 1.6 * math.sqrt(1.0 - (1.0 - t) * (1.0 - t)) if dl < 0 else 0.0
                return h, cop

            h0, linea = profilo(px, py)
            gx = (profilo(px + 0.5 / k, py)[0] - profilo(px - 0.5 / k, py)[0]) * k
            gy = (profilo(px, py + 0.5 / k)[0] - profilo(px, py - 0.5 / k)[0]) * k
            n = normalizza((-gx, -gy, 1.0))
            ndl = n[0] * LUCE[0] + n[1] * LUCE[1] + n[2] * LUCE[2]
            ndh = max(0.0, n[0] * MEZZA[0] + n[1] * MEZZA[1] + n[2] * MEZZA[2])
            luce = clamp(0.35 + 0.65 * ndl / lz, 0.0, 1.7)
            # The hole's floor is dark; the rim throws a shadow onto it from the light's side.
            dentro = 1.0 - smoothstep(RAGGIO_BUCO - 2.8, RAGGIO_BUCO - 0.8, dist)
            ombra = smoothstep(RAGGIO_BUCO - 6.5, RAGGIO_BUCO - 2.0,
                               math.hypot(px - cx - 3.5 * lx, py - cy - 3.5 * ly))
            fondo = mescola(COLORE_FONDO_BUCO, scala(sfondo, 0.42), 0.35)
            fondo = scala(fondo, 1.0 - 0.45 * ombra)
            col = mescola(sfondo, fondo, dentro)
            col = mescola(col, giallo, linea)
            sp = ndh ** 25 * (60.0 + 120.0 * linea)
            col = (col[0] * luce + sp, col[1] * luce + sp, col[2] * luce + sp * 0.7)
            pixel.append(col)
    return W * k, H * k, pixel


# --------------------------------------------------------------------------------------------
# Bitmaps 103 and 104: the column-button faces
# --------------------------------------------------------------------------------------------


def pulsante(premuto, k=1):
    W, H = 30, 20
    marmo = Perlin(505)
    pixel = []
    for y in range(H * k):
        for x in range(W * k):
            px = (x + 0.5) / k
            py = (y + 0.5) / k
            turb = marmo.fbm(px / 16.0, py / 16.0, 4)
            onda = math.sin(px * 0.20 + py * 0.30 + 6.0 * turb)
            vena = abs(onda) ** 0.6             # light veins where the wave crosses zero
            macchia = clamp(0.5 + 1.2 * marmo.fbm(px / 7.0 + 30, py / 7.0, 2))
            scuro = (18.0, 88.0, 40.0)
            medio = (50.0, 140.0, 70.0)
            chiaro = (150.0, 215.0, 150.0)
            col = mescola(medio, scuro, macchia)
            col = mescola(chiaro, col, smoothstep(0.0, 0.8, vena))
            # A soft bevel: raised when up, sunken when pressed.
            bordo = min(px, py, W - px, H - py)
            if bordo < 2.5:
                lato = 1.0 if (px < 2.5 or py < 2.5) and not (W - px < 2.5 or H - py < 2.5) else -1.0
                if px < 2.5 and H - py < 2.5:
                    lato = 1.0 if px < H - py else -1.0
                if W - px < 2.5 and py < 2.5:
                    lato = 1.0 if py < W - px else -1.0
                if premuto:
                    lato = -lato
                forza = 0.45 * (1.0 - bordo / 2.5)
                col = mescola(col, (255.0, 255.0, 255.0) if lato > 0 else (0.0, 20.0, 0.0), forza)
            if premuto:
                col = scala(col, 0.62)
            pixel.append(col)
    return W * k, H * k, pixel


# --------------------------------------------------------------------------------------------
# GIFs 102 and 103: the pieces
# --------------------------------------------------------------------------------------------


def pezzo(base, lucido, metallo, k=1, alfa=False):
    """A shaded 43 x 43 piece: a disc with a rounded rim, a flat face and a groove ring,
    at k pixels per 1x pixel.

    Returns pixels: with None where transparent and the edge blended into the hole's floor,
    or, with alfa, (r, g, b, a) with the coverage as alpha."""
    L = 43
    c = L / 2.0
    R = RAGGIO_PEZZO
    bordo = 3.6
    pixel = []
    sotto = 4
    for y in range(L * k):
        for x in range(L * k):
            somma = [0.0, 0.0, 0.0]
            dentro = 0
            for sy in range(sotto):
                for sx in range(sotto):
                    px = (x + (sx + 0.5) / sotto) / k
                    py = (y + (sy + 0.5) / sotto) / k
                    dx = px - c
                    dy = py - c
                    r = math.hypot(dx, dy)
                    if r > R:
                        continue
                    dentro += 1
                    # Slope of the relief along the radius.
                    pend = 0.0
                    if r > R - bordo:
                        t = (r - (R - bordo)) / bordo          # 0 at the face, 1 at the edge
                        t = min(t, 0.985)
                        pend = -t / math.sqrt(1.0 - t * t)     # quarter-circle profile
                    g = (r - 12.0) / 1.5
                    if abs(g) < 2.5:
                        pend += 0.55 * g * math.exp(-g * g) * 1.8
                    if r > 1e-6:
                        n = normalizza((-pend * dx / r, -pend * dy / r, 1.0))
                    else:
                        n = (0.0, 0.0, 1.0)
                    ndl = n[0] * LUCE[0] + n[1] * LUCE[1] + n[2] * LUCE[2]
                    ndh = max(0.0, n[0] * MEZZA[0] + n[1] * MEZZA[1] + n[2] * MEZZA[2])
                    diff = clamp(0.32 + 0.68 * ndl / LUCE[2], 0.0, 1.45)
                    # A gentle radial darkening toward the lower right of the face.
                    diff *= 1.0 - 0.12 * clamp((dx + dy) / (2 * R) + 0.2)
                    sp = ndh ** (22 if metallo else 45)
                    col = (base[0] * diff + lucido[0] * sp, base[1] * diff + lucido[1] * sp,
                           base[2] * diff + lucido[2] * sp)
                    somma[0] += col[0]
                    somma[1] += col[1]
                    somma[2] += col[2]
            n = sotto * sotto
            if alfa:
                if dentro == 0:
                    pixel.append((0.0, 0.0, 0.0, 0.0))
                else:
                    pixel.append((somma[0] / dentro, somma[1] / dentro, somma[2] / dentro,
                                  255.0 * dentro / n))
                continue
            if dentro * 8 < n:          # less than an eighth covered: transparent
                pixel.append(None)
                continue
            a = dentro / n
            col = (somma[0] / dentro, somma[1] / dentro, somma[2] / dentro)
            pixel.append(mescola(COLORE_FONDO_BUCO, col, a))
    return pixel


def gif_pezzo(pixel, colori, lunghezza):
    opachi = [p for p in pixel if p is not None]
    palette, idx = quantizza(opachi, colori)
    indici = []
    j = 0
    for p in pixel:
        if p is None:
            indici.append(0)
        else:
            indici.append(idx[j] + 1)
            j += 1
    palette = [COLORE_FONDO_BUCO_INT] + palette
    return gif89a_trasparente(43, 43, palette, indici, lunghezza)


COLORE_FONDO_BUCO_INT = tuple(int(v) for v in COLORE_FONDO_BUCO)


# --------------------------------------------------------------------------------------------
# The application icon: a corner of the board, a red and a gold piece in its bottom row
# --------------------------------------------------------------------------------------------

LATI_ICONA = (16, 32, 48, 64, 128, 256)
ICONA_MARGINE = 1.0 / 16          # one pixel at 16 x 16, clear of the icon's edge
ICONA_ANGOLO = 0.14               # corner radius of the board
ICONA_CENTRI = (0.28125, 0.71875)  # hole centres: two columns, two rows
ICONA_BUCO = 0.17
ICONA_PEZZO = 0.155
ICONA_ALTO = (52.0, 100.0, 215.0)  # the board's blue, as in bitmap 102
ICONA_BASSO = (10.0, 26.0, 100.0)
ICONA_GIALLO = (240.0, 205.0, 45.0)
ICONA_ROSSO = ((200.0, 22.0, 28.0), (255.0, 235.0, 235.0), 45)   # base, highlight, shininess
ICONA_ORO = ((232.0, 172.0, 38.0), (255.0, 245.0, 200.0), 22)
# Which piece sits in which hole (column, row); the top row stays empty.
ICONA_PEZZI = {(0, 1): ICONA_ROSSO, (1, 1): ICONA_ORO}


def icona_linee(lato):
    """Half-width of the grid lines and width of the frame, in icon units. The lines are at
    least two whole pixels wide, so they stay sharp; at 16 pixels they would swallow the holes,
    which then mark the cells alone."""
    return (0.0 if lato <= 16 else max(0.016, 1.0 / lato)), max(0.022, 0.9 / lato)


def colore_icona(u, v, lato):
    """Colour at (u, v) of the icon, both in [0, 1]; None outside the board."""
    m = ICONA_MARGINE
    d = distanza_rettangolo_arrotondato(u, v, m, m, 1.0 - m, 1.0 - m, ICONA_ANGOLO)
    if d > 0.0:
        return None
    colonna = 0 if u < 0.5 else 1
    riga = 0 if v < 0.5 else 1
    cx = ICONA_CENTRI[colonna]
    cy = ICONA_CENTRI[riga]
    dx = u - cx
    dy = v - cy
    r = math.hypot(dx, dy)
    sfondo = mescola(ICONA_ALTO, ICONA_BASSO, (v - m) / (1.0 - 2.0 * m))
    pezzo_qui = ICONA_PEZZI.get((colonna, riga))
    if pezzo_qui and r < ICONA_PEZZO:
        base, lucido, esponente = pezzo_qui
        # The rim of the piece rounds off over its outer third, as on the board's pieces.
        t = r / ICONA_PEZZO
        pend = 0.0
        if t > 0.7:
            s = min((t - 0.7) / 0.3, 0.985)
            pend = -s / math.sqrt(1.0 - s * s)
        n = normalizza((-pend * dx / r, -pend * dy / r, 1.0)) if r > 1e-9 else (0.0, 0.0, 1.0)
        ndl = n[0] * LUCE[0] + n[1] * LUCE[1] + n[2] * LUCE[2]
        ndh = max(0.0, n[0] * MEZZA[0] + n[1] * MEZZA[1] + n[2] * MEZZA[2])
        diff = clamp(0.32 + 0.68 * ndl / LUCE[2], 0.0, 1.45)
        diff *= 1.0 - 0.12 * clamp((dx + dy) / (2.0 * ICONA_PEZZO) + 0.2)
        sp = ndh ** esponente
        return (base[0] * diff + lucido[0] * sp, base[1] * diff + lucido[1] * sp,
                base[2] * diff + lucido[2] * sp)
    if r < ICONA_BUCO:
        # The hole's floor, in the shadow of its rim on the side of the light.
        ombra = smoothstep(ICONA_BUCO * 0.45, ICONA_BUCO * 0.95,
                           math.hypot(dx - 0.035 * LUCE[0], dy - 0.035 * LUCE[1]))
        fondo = mescola(COLORE_FONDO_BUCO, scala(sfondo, 0.42), 0.35)
        return scala(fondo, 1.0 - 0.5 * ombra)
    mezza_linea, cornice = icona_linee(lato)
    if min(abs(u - 0.5), abs(v - 0.5)) < mezza_linea or -d < cornice:
        return ICONA_GIALLO
    # A faint light rim around each hole, where the board bends down into it.
    return scala(sfondo, 1.0 + 0.35 * (1.0 - smoothstep(ICONA_BUCO, ICONA_BUCO + 0.03, r)))


def icona(lato):
    """The icon at lato x lato pixels, RGBA with 0..255 floats; each pixel averages a grid of
    samples, so edges are smooth and the outside is transparent."""
    sotto = 4 if lato <= 64 else 3 if lato <= 128 else 2
    n = sotto * sotto
    pixel = []
    for y in range(lato):
        for x in range(lato):
            somma = [0.0, 0.0, 0.0]
            dentro = 0
            for sy in range(sotto):
                for sx in range(sotto):
                    c = colore_icona((x + (sx + 0.5) / sotto) / lato, (y + (sy + 0.5) / sotto) / lato, lato)
                    if c is None:
                        continue
                    dentro += 1
                    somma[0] += c[0]
                    somma[1] += c[1]
                    somma[2] += c[2]
            if dentro == 0:
                pixel.append((0.0, 0.0, 0.0, 0.0))
            else:
                pixel.append((somma[0] / dentro, somma[1] / dentro, somma[2] / dentro, 255.0 * dentro / n))
    return pixel


# --------------------------------------------------------------------------------------------
# Sounds
# --------------------------------------------------------------------------------------------


def dissolvenza(campioni, inizio_ms=1.0, fine_ms=8.0):
    """Raised-cosine fade in and out, so every sound starts and ends on silence."""
    n = len(campioni)
    a = max(1, int(FREQUENZA * inizio_ms / 1000))
    b = max(1, int(FREQUENZA * fine_ms / 1000))
    for i in range(min(a, n)):
        campioni[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(b, n)):
        campioni[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    campioni[0] = 0.0
    campioni[-1] = 0.0
    return campioni


def normalizza_picco(campioni, picco):
    m = max(abs(s) for s in campioni) or 1.0
    return [s * picco / m for s in campioni]


def suono_pezzo(n):
    """A soft wooden 'tock': a few damped body modes, a low thud and a tiny filtered tap."""
    rnd = random.Random(7)
    out = []
    rumore = 0.0
    fase_thud = 0.0
    for i in range(n):
        t = i / FREQUENZA
        # Body modes of a small wooden piece.
        s = (0.55 * math.sin(2 * math.pi * 820 * t) * math.exp(-t / 0.018)
             + 0.30 * math.sin(2 * math.pi * 1370 * t + 0.7) * math.exp(-t / 0.010)
             + 0.16 * math.sin(2 * math.pi * 2310 * t + 1.3) * math.exp(-t / 0.006))
        # The thud of the piece landing: a low tone falling in pitch.
        f = 120 + 110 * math.exp(-t / 0.02)
        fase_thud += 2 * math.pi * f / FREQUENZA
        s += 0.75 * math.sin(fase_thud) * math.exp(-t / 0.035)
        # The tap: low-passed noise, a couple of milliseconds.
        rumore = 0.6 * rumore + 0.4 * (rnd.random() * 2 - 1)
        s += 0.5 * rumore * math.exp(-t / 0.0025)
        # Soft attack (about 1 ms) so it is a knock, not a click.
        s *= 1.0 - math.exp(-t / 0.0006)
        out.append(s)
    return dissolvenza(normalizza_picco(out, 0.72), 0.5, 25.0)


def suono_vittoria(n):
    """A quick rising arpeggio, G5 B5 D6 G6, marimba-like notes ringing into each other."""
    note = [(0.000, 783.99), (0.034, 987.77), (0.068, 1174.66), (0.102, 1567.98)]
    out = [0.0] * n
    for k, (t0, f) in enumerate(note):
        inizio = int(t0 * FREQUENZA)
        tau = 0.055 if k < 3 else 0.07
        for i in range(inizio, n):
            t = (i - inizio) / FREQUENZA
            inv = (1.0 - math.exp(-t / 0.0015)) * math.exp(-t / tau)
            s = (math.sin(2 * math.pi * f * t) + 0.28 * math.sin(2 * math.pi * 2 * f * t) * math.exp(-t / 0.02)
                 + 0.10 * math.sin(2 * math.pi * 3.98 * f * t) * math.exp(-t / 0.01))
            out[i] += (0.8 + 0.1 * k) * inv * s
    return dissolvenza(normalizza_picco(out, 0.70), 0.5, 30.0)


def suono_squillo(n):
    """A phone ring: two bursts of a warbling two-tone signal (660/880 Hz at 12.5 Hz)."""
    f1, f2 = 660.0, 880.0
    alterna = 12.5
    raffiche = [(0.03, 0.93), (1.07, 1.97)]
    out = []
    fase = 0.0
    for i in range(n):
        t = i / FREQUENZA
        # Smooth switching between the two tones (a rounded square wave), phase-continuous.
        q = math.sin(2 * math.pi * alterna * t)
        m = 0.5 + 0.5 * math.tanh(q * 6.0)
        f = f1 + (f2 - f1) * m
        fase += 2 * math.pi * f / FREQUENZA
        tono = math.sin(fase) + 0.22 * math.sin(2 * fase) + 0.08 * math.sin(3 * fase)
        inv = 0.0
        for a, b in raffiche:
            if a <= t <= b:
                inv = smoothstep(a, a + 0.02, t) * (1.0 - smoothstep(b - 0.05, b, t))
                # A slight decay within each burst, like a struck bell being rung again.
                inv *= 0.85 + 0.15 * math.exp(-(t - a) / 0.3)
        out.append(tono * inv)
    return dissolvenza(normalizza_picco(out, 0.55), 1.0, 10.0)


# --------------------------------------------------------------------------------------------
# Main
# --------------------------------------------------------------------------------------------

GIF_LUNGHEZZE = {102: 1484, 103: 1652}
# id, base colour, highlight, metallic, palette size
PEZZI = (
    (102, (200.0, 22.0, 28.0), (255.0, 235.0, 235.0), False, 63),
    (103, (232.0, 172.0, 38.0), (255.0, 245.0, 200.0), True, 63),
)
WAVE_LUNGHEZZE = {101: 2852, 102: 3932, 103: 44852}


def salva(cartella, nome, dati):
    p = cartella / nome
    p.write_bytes(dati)
    print("%-22s %6d bytes" % (nome, len(dati)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--uscita", type=Path, default=RADICE / "res", help="output folder (default res/)")
    ap.add_argument("--anteprima", type=Path, help="also write PNG previews into this folder")
    ap.add_argument("--senza-hidpi", action="store_true", help="skip the slow hidpi/*@2x.png")
    arg = ap.parse_args()
    out = arg.uscita
    out.mkdir(parents=True, exist_ok=True)
    anteprime = {}

    for nome, (W, H, pix), fissi in (
        ("bitmap101.bmp", titolo(), [(0, 0, 0)]),
        ("bitmap102.bmp", tavola(), []),
        ("bitmap103.bmp", pulsante(False), []),
        ("bitmap104.bmp", pulsante(True), []),
    ):
        palette, indici = quantizza(pix, 256, fissi)
        salva(out, nome, bmp_8bit(W, H, palette, indici))
        anteprime[nome] = (W, H, [palette[k] + (255,) for k in indici])

    for gid, base, lucido, metallo, colori in PEZZI:
        pix = pezzo(base, lucido, metallo)
        dati, usati = gif_pezzo(pix, colori, GIF_LUNGHEZZE[gid])
        salva(out, "gif%d.gif" % gid, dati)
        print("%14s (%d bytes of picture, %d of padding)" % ("", usati, len(dati) - usati))
        anteprime["gif%d.gif" % gid] = pix

    for wid, funzione in ((101, suono_pezzo), (102, suono_vittoria), (103, suono_squillo)):
        n = WAVE_LUNGHEZZE[wid] - 44
        dati = wave_8bit(funzione(n))
        assert len(dati) == WAVE_LUNGHEZZE[wid]
        salva(out, "wave%d.wav" % wid, dati)

    (out / "icons").mkdir(exist_ok=True)
    for lato in LATI_ICONA:
        salva(out, "icons/zelto4-%d.png" % lato, png_rgba(lato, lato, icona(lato)))

    if not arg.senza_hidpi:
        scrivi_hidpi(out)

    if arg.anteprima:
        scrivi_anteprime(arg.anteprima, anteprime)
    return 0


def scrivi_hidpi(out):
    """Twice the resolution, drawn again at that resolution (not enlarged), for screens at
    150 % and 200 %. Full colour, so no palette; the pieces keep their soft edge as alpha."""
    (out / "hidpi").mkdir(exist_ok=True)
    for nome, (W, H, pix) in (
        ("bitmap101@2x.png", titolo(2)),
        ("bitmap102@2x.png", tavola(2)),
        ("bitmap103@2x.png", pulsante(False, 2)),
        ("bitmap104@2x.png", pulsante(True, 2)),
    ):
        salva(out, "hidpi/" + nome, png_filtrato(W, H, pix))
    for gid, base, lucido, metallo, _ in PEZZI:
        pix = pezzo(base, lucido, metallo, 2, alfa=True)
        salva(out, "hidpi/gif%d@2x.png" % gid, png_filtrato(86, 86, pix))


def scrivi_anteprime(cartella, anteprime):
    """PNG copies of the pictures, and the board with pieces laid over it as the window shows."""
    cartella.mkdir(parents=True, exist_ok=True)
    for nome in ("bitmap101.bmp", "bitmap102.bmp", "bitmap103.bmp", "bitmap104.bmp"):
        W, H, rgba = anteprime[nome]
        (cartella / nome.replace(".bmp", ".png")).write_bytes(png_rgba(W, H, rgba))
    W, H, tav = anteprime["bitmap102.bmp"]
    comp = list(tav)
    rosso = anteprime["gif102.gif"]
    oro = anteprime["gif103.gif"]
    for k, (cx, cy) in enumerate(celle_tavola()):
        if k % 9 in (0, 4) or (k // 9 >= 3 and (k + k // 9) % 2 == 0):
            p = rosso if (k * 7) % 3 else oro
            for y in range(43):
                for x in range(43):
                    v = p[y * 43 + x]
                    if v is not None:
                        comp[(cy + y) * W + cx + x] = v + (255,)
    (cartella / "tavola_con_pezzi.png").write_bytes(png_rgba(W, H, comp))


if __name__ == "__main__":
    sys.exit(main())
