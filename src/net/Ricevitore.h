// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "core/StatoCondiviso.h"

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// Reassembly of the bytes of one connection into whole messages. One Ricevitore per socket
// element; the caller appends what GetData hands over and
// pulls messages, passing the link state at the moment of each pull:
//
//   ricevitore.accoda(winsock.GetData(i));
//   while (auto m = ricevitore.prossimo(stato.Stato)) { ...act on *m...; continue check; }
//
// Pulling one message at a time lets the state change between two messages of one read (an
// accept answer followed by a chat line; a no-greeting that makes the rest idle), and keeps
// the buffer consistent when a handler re-enters the receive path from a nested event loop.
//
// Rules by link state:
//  - 1 (handshake): a handshake text ends at CR LF and is delivered whole, CR LF included
//    (Messaggio::handshake). Handshake texts carry no NUL: when the buffer starts with NUL the
//    rest is in-game data and waits for state 2.
//  - 2 (playing): a message starts at NUL. Bytes before the first NUL are garbage and dropped.
//    "txt" ends at the next NUL or at the end of what has arrived; a "txt" cut by TCP is
//    delivered as its pieces (the later ones flagged continuazione), each byte once. "ina"
//    ends at the next NUL or where the data that has arrived ends in CR LF. Every other head
//    ends at its first CR LF (or, malformed, at a NUL that comes first). A head cut by TCP
//    ("\0tx") waits for the rest, and so does a "txt" with no payload byte yet. A message whose
//    head is none of the seven the game knows is dropped here.
//  - any other state (idle): everything buffered is dropped.
//  A message that stays incomplete while the buffer passes Limite bytes is dropped with the
//  whole buffer.
//
// Feeding a stream whole or split at any byte in any grouping gives the same messages, once
// the continuation pieces of a "txt" are joined to it (for "ina": except a split just after a
// CR LF inside its description, which ends it there).
class Ricevitore {
public:
    static constexpr qsizetype Limite = 64 * 1024;

    struct Messaggio {
        // In-game: the head, one of "bal", "win", "par", "cnt", "txt", "inf", "ina". Empty for a
        // handshake text.
        QByteArray testa;
        // In-game: the body after the head, CR LF removed; for "txt" the payload is kept whole
        // (it starts with its CR LF). Handshake: the whole text, CR LF included.
        QByteArray payload;
        bool handshake = false;
        // A later piece of a "txt" cut by TCP: testa "txt", payload = only the new bytes, to be
        // appended to the chat exactly like a chat line.
        bool continuazione = false;

        bool operator==(const Messaggio &) const = default;
    };

    // Appends received bytes.
    void accoda(const QByteArray &dati);
    // The next whole message for the link state, or nothing (incomplete, or dropped).
    std::optional<Messaggio> prossimo(StatoLink stato);

    // Forgets everything (a new connection).
    void svuota();
    // Bytes held and not yet delivered.
    qsizetype inAttesa() const { return m_buf.size() - m_pos; }
    // A "txt" whose end has not been seen yet: the next bytes up to a NUL continue it.
    bool txtAperto() const { return m_txtAperto; }
    // Bytes the searches for message ends have examined so far: stays within a small multiple
    // of the bytes received, however they are shaped and cut.
    qint64 byteEsaminati() const { return m_esaminati; }

private:
    std::optional<Messaggio> prossimoHandshake();
    std::optional<Messaggio> prossimoGioco();
    std::optional<Messaggio> attendi(); // nothing whole: drop the buffer past the limit
    void consuma(qsizetype fino);       // the message start moves to fino
    qsizetype cercaNul(qsizetype da);   // from m_buf index da; -1 when none
    qsizetype cercaCrLf(qsizetype da);
    qsizetype cercaNulOCrLf(qsizetype da); // the first of the two

    QByteArray m_buf;
    qsizetype m_pos = 0; // start of the undelivered bytes in m_buf
    bool m_txtAperto = false;
    qint64 m_esaminati = 0;
    // Search hints for the message that starts at m_pos: m_buf[m_pos + 1, m_senzaNul) holds no
    // NUL, and no CR LF starts in m_buf[m_pos, m_senzaCrLf). Every search starts at its hint and
    // stops at the end of the message it looks for, so each byte is examined a bounded number of
    // times however the stream is cut: the cost of any input is linear in its size.
    qsizetype m_senzaNul = 0;
    qsizetype m_senzaCrLf = 0;
};
