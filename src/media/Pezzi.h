// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "core/Risorse.h"

#include <QPixmap>
#include <QString>

// The two piece pictures as files: written whole when the main window loads and deleted
// when it closes. The pieces shown on the board are loaded from these files.
class Pezzi {
public:
    static inline const QString NomeRosso = QStringLiteral("tmp1r.gif");
    static inline const QString NomeOro = QStringLiteral("tmp2g.gif");

    // cartella: the program's folder; riserva: where to write instead when it is not writable.
    Pezzi(const QString &cartella, const QString &riserva);

    // Writes both files; falls back to the reserve folder when the first cannot be written.
    // Returns false when neither folder takes them.
    bool scrivi();
    // Deletes both files; a file already gone is skipped.
    void elimina();

    QString cartella() const { return m_usata; } // the folder in use (Percorso)
    QString rosso() const;
    QString oro() const;

private:
    QString m_cartella;
    QString m_riserva;
    QString m_usata;
};

// The embedded pictures by their ids (core/Risorse.h): resource paths and pixmaps (the sounds:
// media/Onde.h).
namespace Immagini {
QString bitmap(int id);
QString gif(int id);

// The same pictures drawn at twice the resolution, for high-DPI screens.
QString bitmapDoppia(int id);
QString gifDoppia(int id);
// A bitmap for a device pixel ratio, drawn `scala` times its own size (an enlarged window): the
// 1x picture itself at ratio 1 and its own size; else the sharp copy, fitted once, smoothly, to
// the 1x picture's logical size times the scale.
QPixmap immagine(int id, qreal dpr, qreal scala = 1);
// A piece loaded from its file (tmp1r.gif or tmp2g.gif); above ratio 1 or scale 1, the sharp
// copy of the piece the file's name tells (a file of another name: its own picture, smoothly
// enlarged), at the file picture's logical size times the scale. A file that does not load
// gives a null pixmap at every ratio.
QPixmap pezzo(const QString &file, qreal dpr, qreal scala = 1);
} // namespace Immagini
