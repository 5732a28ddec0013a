// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/Impostazioni.h"

#include "core/FileIni.h"
#include "core/StatoCondiviso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace {
QString uno(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
// Nothing but the exact text 1 turns a switch on: not "true", not " 1".
bool acceso(const QString &valore) { return valore == QLatin1String("1"); }

// QSettings reads a value with an unquoted comma (one written by hand: the store quotes its own)
// as a list, and keeps no trace of how its pieces were set apart: the blanks and tabs on either
// side of each comma are gone, as are those at either end of the value. The pieces are joined as
// prose is written, ", " between two words and a bare "," beside an empty piece, so
// "Mario, il grande", "a,,b" and "," come back as written and "Mario,il grande" comes back as
// "Mario, il grande". Lost before this point too: quotes, the first of a doubled "@" at the
// start, and all from a ";" on (a comment to QSettings); a piece that reads as another type
// ("@Rect(...)") is empty.
QString testoUnito(const QVariant &valore)
{
    QStringList pezzi;
    if (valore.typeId() == QMetaType::QStringList)
        pezzi = valore.toStringList();
    else if (valore.typeId() == QMetaType::QVariantList)
        for (const QVariant &v : valore.toList())
            pezzi.append(v.toString());
    else
        return valore.toString();
    QString t;
    for (qsizetype i = 0; i < pezzi.size(); ++i) {
        if (i > 0) {
            t += QLatin1Char(',');
            if (!pezzi[i - 1].isEmpty() && !pezzi[i].isEmpty())
                t += QLatin1Char(' ');
        }
        t += pezzi[i];
    }
    return t;
}
// saveGeometry gives some 70 bytes; a longer value is none of ours.
constexpr qsizetype LunghezzaGeometria = 1024;

bool base64(QByteArrayView testo)
{
    return std::all_of(testo.begin(), testo.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
            || c == '=';
    });
}
} // namespace

const std::array<Impostazioni::Voce, Impostazioni::NumeroChiavi> &Impostazioni::voci()
{
    using C = Chiave;
    static const std::array<Voce, NumeroChiavi> tabella{{
        {C::Nome, InfoUtente, QStringLiteral("Nome"), QString(), 31},
        {C::Nomignolo, InfoUtente, QStringLiteral("Nomignolo"), QString(), 11},
        {C::Eta, InfoUtente, QStringLiteral("Eta"), QString(), 3},
        {C::Email, InfoUtente, QStringLiteral("Email"), QString(), 31},
        {C::Descrizione, InfoUtente, QStringLiteral("Descrizione"), QString(), 90},
        {C::Chat, Sezione, QStringLiteral("Chat"), QStringLiteral("1")},
        {C::Ascolta, Sezione, QStringLiteral("Ascolta"), QStringLiteral("1")},
        {C::AutRisp, Sezione, QStringLiteral("AutRisp"), QStringLiteral("0")},
        {C::Suoneria, Sezione, QStringLiteral("Suoneria"), QStringLiteral("1")},
        {C::Suoni, Sezione, QStringLiteral("Suoni"), QStringLiteral("1")},
        {C::Linguaggio, Sezione, QStringLiteral("Linguaggio"), QStringLiteral("0")},
        {C::Annuncia, Sezione, QStringLiteral("Annuncia"), QStringLiteral("1")},
        // Opening a port to the internet is the user's choice: off until asked for.
        {C::Router, Sezione, QStringLiteral("Router"), QStringLiteral("0")},
    }};
    return tabella;
}

const Impostazioni::Voce &Impostazioni::voce(Chiave chiave) { return voci()[static_cast<size_t>(chiave)]; }

Impostazioni::Impostazioni(StatoCondiviso &stato)
    : m_stato(stato)
    , m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zelto4"),
                                             QStringLiteral("Zelto4")))
{
}

Impostazioni::Impostazioni(StatoCondiviso &stato, const QString &file)
    : m_stato(stato)
    , m_settings(std::make_unique<QSettings>(file, QSettings::NativeFormat))
{
}

QString Impostazioni::leggi(Chiave chiave) const
{
    const Voce &v = voce(chiave);
    return taglia(chiave, testoUnito(m_settings->value(v.sezione + QLatin1Char('/') + v.nome, v.predefinito)));
}

QString Impostazioni::taglia(Chiave chiave, const QString &testo)
{
    const qsizetype limite = voce(chiave).lunghezza;
    if (limite == 0 || testo.size() <= limite)
        return testo;
    // A character of two units, and a line end, go whole or not at all.
    const QChar ultimo = testo.at(limite - 1);
    const QChar dopo = testo.at(limite);
    const bool spezza = (ultimo.isHighSurrogate() && dopo.isLowSurrogate())
        || (ultimo == QLatin1Char('\r') && dopo == QLatin1Char('\n'));
    return testo.left(spezza ? limite - 1 : limite);
}

bool Impostazioni::imposta(Chiave chiave, const QString &valore)
{
    const QString testo = taglia(chiave, valore);
    assegna(chiave, testo);
    m_soloQuesta.reset(static_cast<size_t>(chiave));
    const Voce &v = voce(chiave);
    m_settings->setValue(v.sezione + QLatin1Char('/') + v.nome,
                         chiave == Chiave::Linguaggio ? uno(m_stato.Linguaggio == 1) : testo);
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    if (!m_avvisato && m_avviso) {
        m_avvisato = true;
        m_avviso(m_settings->fileName());
    }
    return false;
}

void Impostazioni::assegna(Chiave chiave, const QString &valore)
{
    StatoCondiviso &s = m_stato;
    switch (chiave) {
    case Chiave::Nome: s.Nome = valore; break;
    case Chiave::Nomignolo: s.Nomignolo = valore; break;
    case Chiave::Eta: s.Eta = valore; break;
    case Chiave::Email: s.Email = valore; break;
    case Chiave::Descrizione: s.Descrizione = valore; break;
    case Chiave::Chat:
        s.Chat = valore == QLatin1String("1") ? DisposizioneChat::Separata
            : valore == QLatin1String("2")    ? DisposizioneChat::Unita
                                              : DisposizioneChat::Altra;
        break;
    case Chiave::Ascolta: s.Ascolta = acceso(valore); break;
    // Files written by earlier versions rely on any value but 0 answering by itself.
    case Chiave::AutRisp: s.AutRisp = valore != QLatin1String("0"); break;
    case Chiave::Suoneria: s.Suoneria = acceso(valore); break;
    case Chiave::Suoni: s.Suoni = acceso(valore); break;
    case Chiave::Annuncia: s.Annuncia = acceso(valore); break;
    case Chiave::Router: s.Router = acceso(valore); break;
    // Only 0 and 1 have texts; anything else reads as Italian rather than off the table.
    case Chiave::Linguaggio: s.Linguaggio = valore.trimmed() == QLatin1String("1") ? 1 : 0; break;
    }
}

void Impostazioni::soloPerQuestaEsecuzione(Chiave chiave, const QString &valore)
{
    assegna(chiave, taglia(chiave, valore));
    m_soloQuesta.set(static_cast<size_t>(chiave));
}

bool Impostazioni::soloPerQuestaEsecuzione(Chiave chiave) const
{
    return m_soloQuesta.test(static_cast<size_t>(chiave));
}

void Impostazioni::carica()
{
    for (const Voce &v : voci())
        assegna(v.chiave, leggi(v.chiave));
}

bool Impostazioni::setScheda(const Scheda &scheda)
{
    bool scritta = imposta(Chiave::Nome, scheda.nome);
    scritta = imposta(Chiave::Nomignolo, scheda.nomignolo) && scritta;
    scritta = imposta(Chiave::Eta, scheda.eta) && scritta;
    scritta = imposta(Chiave::Email, scheda.email) && scritta;
    return imposta(Chiave::Descrizione, scheda.descrizione) && scritta;
}

bool Impostazioni::setChat(bool separata)
{
    return imposta(Chiave::Chat, separata ? QStringLiteral("1") : QStringLiteral("2"));
}
bool Impostazioni::setAscolta(bool on) { return imposta(Chiave::Ascolta, uno(on)); }
bool Impostazioni::setAutRisp(bool on) { return imposta(Chiave::AutRisp, uno(on)); }
bool Impostazioni::setSuoneria(bool on) { return imposta(Chiave::Suoneria, uno(on)); }
bool Impostazioni::setSuoni(bool on) { return imposta(Chiave::Suoni, uno(on)); }
bool Impostazioni::setLinguaggio(int lingua) { return imposta(Chiave::Linguaggio, uno(lingua == 1)); }
bool Impostazioni::setAnnuncia(bool on) { return imposta(Chiave::Annuncia, uno(on)); }
bool Impostazioni::setRouter(bool on) { return imposta(Chiave::Router, uno(on)); }

QString Impostazioni::nomeChiave(Finestra finestra)
{
    return finestra == Finestra::Principale ? QStringLiteral("Principale") : QStringLiteral("Chat");
}

QByteArray Impostazioni::geometria(Finestra finestra) const
{
    QFile f(percorsoFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray testo = f.readAll();
    const QByteArray valore = FileIni::valore(testo, SezioneFinestre.toLatin1(), nomeChiave(finestra).toLatin1());
    if (valore.size() > LunghezzaGeometria || !base64(valore))
        return {};
    const auto decodifica = QByteArray::fromBase64Encoding(valore, QByteArray::AbortOnBase64DecodingErrors);
    return decodifica ? *decodifica : QByteArray();
}

// QSettings would write every key of the file anew, in its own spelling: the section is written
// by hand, so that the keys of the card and of the settings stay byte for byte as they were.
bool Impostazioni::setGeometria(Finestra finestra, const QByteArray &geometria)
{
    const QString file = percorsoFile();
    QByteArray prima;
    QFile f(file);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            return false;
        prima = f.readAll();
        f.close();
    }
    const QByteArray dopo =
        FileIni::conValore(prima, SezioneFinestre.toLatin1(), nomeChiave(finestra).toLatin1(), geometria.toBase64());
    if (dopo == prima && f.exists())
        return true;
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile nuovo(file);
    nuovo.setDirectWriteFallback(true);
    return nuovo.open(QIODevice::WriteOnly) && nuovo.write(dopo) == dopo.size() && nuovo.commit();
}
