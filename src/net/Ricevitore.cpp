// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "net/Ricevitore.h"

#include <QByteArrayView>
#include <algorithm>

namespace {
constexpr char Nul = '\0';

bool prefissoDi(QByteArrayView parte, const char *testa) { return QByteArrayView(testa).startsWith(parte); }

// The heads of the messages the game acts on ("txt" and "ina" are read apart); a message with
// any other head is ignored.
bool testaNota(QByteArrayView testa)
{
    for (const char *nota : {"bal", "win", "par", "cnt", "inf"})
        if (testa == nota)
            return true;
    return false;
}
} // namespace

void Ricevitore::accoda(const QByteArray &dati)
{
    if (dati.isEmpty())
        return;
    // Drop what has been delivered before the buffer grows, so it never holds more than the
    // undelivered bytes plus one read.
    if (m_pos > 0) {
        m_buf.remove(0, m_pos);
        m_senzaNul -= m_pos;
        m_senzaCrLf -= m_pos;
        m_pos = 0;
    }
    m_buf.append(dati);
}

std::optional<Ricevitore::Messaggio> Ricevitore::prossimo(StatoLink stato)
{
    if (stato == StatoLink::Gioco)
        return prossimoGioco();
    m_txtAperto = false;
    if (stato == StatoLink::Handshake)
        return prossimoHandshake();
    svuota(); // idle: what arrives is dropped
    return std::nullopt;
}

void Ricevitore::svuota()
{
    m_buf.clear();
    m_pos = 0;
    m_txtAperto = false;
    m_senzaNul = 1;
    m_senzaCrLf = 0;
}

void Ricevitore::consuma(qsizetype fino)
{
    if (fino >= m_buf.size()) {
        m_buf.clear();
        fino = 0;
    }
    m_pos = fino;
    m_senzaNul = m_pos + 1;
    m_senzaCrLf = m_pos;
}

std::optional<Ricevitore::Messaggio> Ricevitore::attendi()
{
    if (m_buf.size() - m_pos > Limite)
        svuota();
    return std::nullopt;
}

qsizetype Ricevitore::cercaNul(qsizetype da)
{
    const qsizetype inizio = std::max(da, m_senzaNul);
    const qsizetype p = m_buf.indexOf(Nul, inizio);
    m_esaminati += (p < 0 ? m_buf.size() : p + 1) - std::min(inizio, m_buf.size());
    if (da <= m_senzaNul)
        m_senzaNul = p < 0 ? m_buf.size() : p;
    return p;
}

qsizetype Ricevitore::cercaCrLf(qsizetype da)
{
    const qsizetype inizio = std::max(da, m_senzaCrLf);
    const qsizetype p = m_buf.indexOf(QByteArrayView("\r\n"), inizio);
    m_esaminati += (p < 0 ? m_buf.size() : p + 2) - std::min(inizio, m_buf.size());
    if (da <= m_senzaCrLf)
        // A CR at the very end may still become a CR LF.
        m_senzaCrLf = p < 0 ? std::max(inizio, m_buf.size() - 1) : p;
    return p;
}

qsizetype Ricevitore::cercaNulOCrLf(qsizetype da)
{
    // Searching for each on its own would run to the end of the buffer for the one that is not
    // there, once per message: quadratic on a read of many messages that lack it.
    const qsizetype inizio = std::max(da, std::min(m_senzaNul, m_senzaCrLf));
    const char *b = m_buf.constData();
    const qsizetype n = m_buf.size();
    qsizetype p = inizio;
    for (; p < n; ++p) {
        if (b[p] == Nul)
            break;
        if (b[p] == '\r' && p + 1 < n && b[p + 1] == '\n')
            break;
    }
    m_esaminati += std::min(p + 2, n) - std::min(inizio, n);
    if (p == n) {
        m_senzaNul = std::max(m_senzaNul, n);
        m_senzaCrLf = std::max(m_senzaCrLf, std::max(inizio, n - 1));
        return -1;
    }
    m_senzaNul = std::max(m_senzaNul, p);
    m_senzaCrLf = std::max(m_senzaCrLf, p);
    return p;
}

std::optional<Ricevitore::Messaggio> Ricevitore::prossimoHandshake()
{
    if (m_pos >= m_buf.size())
        return std::nullopt;
    if (m_buf.at(m_pos) == Nul)
        return attendi(); // in-game data after the handshake: it waits for state 2
    const qsizetype c = cercaCrLf(m_pos);
    if (c < 0)
        return attendi();
    Messaggio m;
    m.handshake = true;
    m.payload = m_buf.mid(m_pos, c + 2 - m_pos);
    consuma(c + 2);
    return m;
}

std::optional<Ricevitore::Messaggio> Ricevitore::prossimoGioco()
{
    // Messages with a head of no use are passed over here, without a copy: a read can hold a
    // million of them.
    for (;;) {
        if (m_pos >= m_buf.size())
            return std::nullopt;

        if (m_txtAperto) {
            // The bytes up to the next NUL continue the chat line delivered before.
            const qsizetype n = m_buf.at(m_pos) == Nul ? m_pos : cercaNul(m_pos + 1);
            if (n != m_pos) {
                Messaggio m;
                m.testa = "txt";
                m.continuazione = true;
                m.payload = m_buf.mid(m_pos, n < 0 ? -1 : n - m_pos);
                m_txtAperto = n < 0;
                consuma(n < 0 ? m_buf.size() : n);
                return m;
            }
            m_txtAperto = false;
        }

        // Garbage before the first NUL is dropped.
        if (m_buf.at(m_pos) != Nul) {
            const qsizetype n = cercaNul(m_pos + 1);
            consuma(n < 0 ? m_buf.size() : n);
            if (n < 0)
                return std::nullopt;
        }

        // m_buf[m_pos] is the NUL; the head is the next three bytes.
        const QByteArrayView testa =
            QByteArrayView(m_buf).sliced(m_pos + 1, std::min<qsizetype>(3, m_buf.size() - m_pos - 1));
        const bool testaSenzaNul = !testa.contains(Nul);
        if (testaSenzaNul && testa.size() < 3 && (prefissoDi(testa, "txt") || prefissoDi(testa, "ina")))
            return attendi();              // "\0tx": could still become a "txt" or an "ina"
        const qsizetype corpo = m_pos + 4; // first byte after the head

        if (testaSenzaNul && testa == "txt") {
            m_senzaNul = std::max(m_senzaNul, corpo);
            const qsizetype n = cercaNul(corpo);
            if (n < 0 && m_buf.size() == corpo)
                return attendi(); // no payload byte yet: deliver the line when something comes
            Messaggio m;
            m.testa = "txt";
            m.payload = m_buf.mid(corpo, n < 0 ? -1 : n - corpo);
            m_txtAperto = n < 0;
            consuma(n < 0 ? m_buf.size() : n);
            return m;
        }

        if (testaSenzaNul && testa == "ina") {
            m_senzaNul = std::max(m_senzaNul, corpo);
            const qsizetype n = cercaNul(corpo);
            Messaggio m;
            m.testa = "ina";
            if (n >= 0) {
                m.payload = m_buf.mid(corpo, n - corpo);
                if (m.payload.endsWith("\r\n"))
                    m.payload.chop(2);
                consuma(n);
                return m;
            }
            if (m_buf.size() >= corpo + 2 && m_buf.endsWith("\r\n")) {
                m.payload = m_buf.mid(corpo, m_buf.size() - 2 - corpo);
                consuma(m_buf.size());
                return m;
            }
            return attendi();
        }

        // Every other head ends at its first CR LF; a NUL before it (malformed) ends it too.
        const qsizetype fine = cercaNulOCrLf(m_pos + 1);
        if (fine < 0)
            return attendi();
        const qsizetype dopo = m_buf.at(fine) == Nul ? fine : fine + 2;
        if (fine < corpo || !testaNota(testa)) {
            consuma(dopo);
            continue;
        }
        Messaggio m;
        m.testa = testa.toByteArray();
        m.payload = m_buf.mid(corpo, fine - corpo);
        consuma(dopo);
        return m;
    }
}
