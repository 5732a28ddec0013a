#include "media/Pezzi.h"

#include <QDir>
#include <QFile>

namespace Risorse {
QString bitmap(int id) { return QStringLiteral(":/bitmap%1.bmp").arg(id); }
QString gif(int id) { return QStringLiteral(":/gif%1.gif").arg(id); }
QString wave(int id) { return QStringLiteral(":/wave%1.wav").arg(id); }
} // namespace Risorse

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
    : m_cartella(cartella), m_riserva(riserva), m_usata(cartella)
{
}

bool Pezzi::scrivi()
{
    const QByteArray rosso = leggiRisorsa(Risorse::gif(102));
    const QByteArray oro = leggiRisorsa(Risorse::gif(103));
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
