#include "core/Impostazioni.h"

#include "core/StatoCondiviso.h"

namespace {
QString chiave(const QString &sezione, const QString &nome) { return sezione + QLatin1Char('/') + nome; }
} // namespace

Impostazioni::Impostazioni()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Zelto4"), QStringLiteral("Zelto4")))
{
}

Impostazioni::Impostazioni(const QString &file)
    : m_settings(std::make_unique<QSettings>(file, QSettings::NativeFormat))
{
}

QString Impostazioni::leggi(const QString &sezione, const QString &nome, const QString &predefinito) const
{
    return m_settings->value(chiave(sezione, nome), predefinito).toString();
}

bool Impostazioni::scrivi(const QString &sezione, const QString &nome, const QString &valore)
{
    m_settings->setValue(chiave(sezione, nome), valore);
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    if (!m_avvisato && m_avviso) {
        m_avvisato = true;
        m_avviso(m_settings->fileName());
    }
    return false;
}

void Impostazioni::caricaIn(StatoCondiviso &s) const
{
    s.Nome = leggi(InfoUtente, QStringLiteral("Nome"), QString());
    s.Nomignolo = leggi(InfoUtente, QStringLiteral("Nomignolo"), QString());
    s.Eta = leggi(InfoUtente, QStringLiteral("Eta"), QString());
    s.Email = leggi(InfoUtente, QStringLiteral("Email"), QString());
    s.Descrizione = leggi(InfoUtente, QStringLiteral("Descrizione"), QString());
    s.Chat = leggi(Sezione, QStringLiteral("Chat"), QStringLiteral("1"));
    s.Ascolta = leggi(Sezione, QStringLiteral("Ascolta"), QStringLiteral("1"));
    s.AutRisp = leggi(Sezione, QStringLiteral("AutRisp"), QStringLiteral("0"));
    s.Suoneria = leggi(Sezione, QStringLiteral("Suoneria"), QStringLiteral("1"));
    s.Suoni = leggi(Sezione, QStringLiteral("Suoni"), QStringLiteral("1"));
    // Only 0 and 1 have texts; anything else reads as Italian rather than off the table.
    s.Linguaggio = leggi(Sezione, QStringLiteral("Linguaggio"), QStringLiteral("0")).trimmed() == QLatin1String("1") ? 1 : 0;
}
