// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "media/Pezzi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace Immagini {
QString bitmap(int id) { return QStringLiteral(":/bitmap%1.bmp").arg(id); }
QString gif(int id) { return QStringLiteral(":/gif%1.gif").arg(id); }
QString bitmapDoppia(int id) { return QStringLiteral(":/hidpi/bitmap%1@2x.png").arg(id); }
QString gifDoppia(int id) { return QStringLiteral(":/hidpi/gif%1@2x.png").arg(id); }
} // namespace Immagini

namespace {

// The double-resolution picture fitted to the ratio. At a ratio other than 2 it is resampled
// here, once and smoothly, so the painter can draw it pixel for pixel.
QPixmap nitida(QImage doppia, QSizeF logica, qreal dpr)
{
    const QSize voluta = (logica * dpr).toSize();
    if (doppia.size() != voluta)
        doppia = doppia.scaled(voluta, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    doppia.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(doppia);
}

} // namespace

namespace Immagini {
QPixmap immagine(int id, qreal dpr, qreal scala)
{
    if (dpr > 1.0 || scala != 1.0) {
        const QImage doppia(bitmapDoppia(id));
        if (!doppia.isNull())
            return nitida(doppia, QSizeF(doppia.size()) / 2.0 * scala, dpr);
    }
    return QPixmap(bitmap(id));
}

QPixmap pezzo(const QString &file, qreal dpr, qreal scala)
{
    // The file stays the source of truth: one that is gone or broken shows no piece.
    QPixmap dalFile(file);
    if (dalFile.isNull() || (dpr <= 1.0 && scala == 1.0))
        return dalFile;
    const QString nome = QFileInfo(file).fileName();
    const int id = nome == Pezzi::NomeRosso ? Risorse::GifRosso : nome == Pezzi::NomeOro ? Risorse::GifOro : 0;
    const QSizeF logica = dalFile.deviceIndependentSize() * scala;
    const QImage doppia = id == 0 ? QImage() : QImage(gifDoppia(id));
    if (!doppia.isNull())
        return nitida(doppia, logica, dpr);
    return scala == 1.0 ? dalFile : nitida(dalFile.toImage(), logica, dpr);
}
} // namespace Immagini

namespace {

QString nelPercorso(const QString &cartella, const QString &nome)
{
    if (cartella.endsWith(QLatin1Char('/')))
        return cartella + nome;
    return cartella + QLatin1Char('/') + nome;
}

QByteArray leggiRisorsa(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Writes the whole file: created if missing, cut to the new length if it was longer.
bool scriviFile(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool scritto = f.write(dati) == dati.size() && f.flush();
    f.close();
    return scritto && f.error() == QFileDevice::NoError;
}

// Both pieces into one folder; on a failure nothing written there is left behind.
bool scriviIn(const QString &cartella, const QByteArray &rosso, const QByteArray &oro)
{
    const QString fileRosso = nelPercorso(cartella, Pezzi::NomeRosso);
    const QString fileOro = nelPercorso(cartella, Pezzi::NomeOro);
    if (!scriviFile(fileRosso, rosso)) {
        QFile::remove(fileRosso);
        return false;
    }
    if (!scriviFile(fileOro, oro)) {
        QFile::remove(fileRosso);
        QFile::remove(fileOro);
        return false;
    }
    return true;
}

} // namespace

Pezzi::Pezzi(const QString &cartella, const QString &riserva)
    : m_cartella(cartella)
    , m_riserva(riserva)
    , m_usata(cartella)
{
}

bool Pezzi::scrivi()
{
    const QByteArray rosso = leggiRisorsa(Immagini::gif(Risorse::GifRosso));
    const QByteArray oro = leggiRisorsa(Immagini::gif(Risorse::GifOro));
    if (rosso.isEmpty() || oro.isEmpty())
        return false;

    if (scriviIn(m_cartella, rosso, oro)) {
        m_usata = m_cartella;
        return true;
    }
    // The reserve may be the first folder too (an installed copy), and may not exist yet.
    if (!m_riserva.isEmpty() && QDir().mkpath(m_riserva) && scriviIn(m_riserva, rosso, oro)) {
        m_usata = m_riserva;
        return true;
    }
    m_usata = m_cartella;
    return false;
}

void Pezzi::elimina()
{
    // QFile::remove fails harmlessly on a file that is already gone.
    QFile::remove(rosso());
    QFile::remove(oro());
}

QString Pezzi::rosso() const { return nelPercorso(m_usata, NomeRosso); }
QString Pezzi::oro() const { return nelPercorso(m_usata, NomeOro); }
