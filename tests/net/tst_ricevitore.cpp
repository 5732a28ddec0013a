// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "net/Protocollo.h"
#include "net/Ricevitore.h"

#include <QRandomGenerator>
#include <QTest>
#include <set>

using Messaggio = Ricevitore::Messaggio;

namespace {

// A byte literal with its NULs, its length taken from the literal.
template<size_t N> QByteArray b(const char (&s)[N]) { return QByteArray(s, qsizetype(N) - 1); }

// Builds the message expected for in-game data. Only the head and payload are set, and the
// handshake and continuation flags keep the values a default Messaggio has.
Messaggio gioco(const QByteArray &testa, const QByteArray &payload)
{
    Messaggio m;
    m.testa = testa;
    m.payload = payload;
    return m;
}

// Builds the message expected for a handshake text. The whole text, with its CR LF, goes in the
// payload, and the head is left unset.
Messaggio handshake(const QByteArray &testo)
{
    Messaggio m;
    m.handshake = true;
    m.payload = testo;
    return m;
}

// Gives one line per message: H or G for handshake or game, + for a continuation, the head as
// spaced hex and the payload percent-encoded. A failed comparison then shows NULs, CR LF and \x01
// separators as readable text.
QString descrivi(const QList<Messaggio> &lista)
{
    QStringList righe;
    for (const Messaggio &m : lista)
        righe << QStringLiteral("%1%2[%3]|%4")
                     .arg(m.handshake ? "H" : "G", m.continuazione ? "+" : "", QString::fromLatin1(m.testa.toHex(' ')),
                          QString::fromLatin1(m.payload.toPercentEncoding()));
    return righe.join('\n');
}

// Appends the bytes, then pulls every message for a fixed state.
QList<Messaggio> ricevi(Ricevitore &r, const QByteArray &dati, int stato)
{
    // The bytes are appended first, then prossimo is drained until it returns nothing. The state
    // never changes here, so an accept answer does not move later bytes to state 2.
    r.accoda(dati);
    QList<Messaggio> lista;
    while (auto m = r.prossimo(static_cast<StatoLink>(stato)))
        lista.append(*m);
    return lista;
}

// Feeds the pieces as a caller does: after each piece it pulls every message for its state; a
// handshake text is the accept answer, which moves the link to state 2.
QList<Messaggio> esegui(const QList<QByteArray> &pezzi, int statoIniziale = 1)
{
    // A new receiver for each call, so nothing pending or an open chat line from one cut pattern
    // can leak into the next.
    Ricevitore r;
    int stato = statoIniziale;
    QList<Messaggio> out;
    for (const QByteArray &p : pezzi) {
        r.accoda(p);
        while (auto m = r.prossimo(static_cast<StatoLink>(stato))) {
            out.append(*m);
            // The state moves to 2 before the next pull, so in-game bytes that follow the accept
            // answer in the same piece are read as game messages. For example, with the whole
            // realistic stream in one piece, the first pull in state 1 gives "Lia\r\n", and the
            // next pull in state 2 gives the first txt.
            if (m->handshake)
                stato = 2;
        }
    }
    return out;
}

// Joins the continuation pieces of a "txt" to it, so split and whole feeds can be compared.
// Fails (returns an empty list plus a marker) if a continuation comes without a "txt" before.
QList<Messaggio> unisci(const QList<Messaggio> &lista)
{
    // A cut inside a chat line makes the receiver deliver its tail as separate continuation
    // pieces. Joining them back makes any cut pattern comparable with the whole expected list.
    QList<Messaggio> out;
    for (const Messaggio &m : lista) {
        if (m.continuazione) {
            // A continuation may only follow a txt, and must itself be a txt. Otherwise the single
            // marker message returned here matches no expected list, so the comparison fails.
            if (out.isEmpty() || out.last().testa != "txt" || m.testa != "txt")
                return {handshake("CONTINUAZIONE ORFANA")};
            out.last().payload += m.payload;
        } else {
            out.append(m);
        }
    }
    return out;
}

// Splits at ascending offsets. Each piece runs from the previous cut up to this one, and the last
// piece runs to the end. For example, 10 bytes cut at {3, 7} give the pieces [0,3), [3,7) and
// [7,10). Unsorted cuts would give wrong pieces, and a repeated cut would give an empty one.
QList<QByteArray> taglia(const QByteArray &flusso, const std::vector<qsizetype> &tagli)
{
    QList<QByteArray> pezzi;
    qsizetype da = 0;
    for (qsizetype t : tagli) {
        pezzi << flusso.mid(da, t - da);
        da = t;
    }
    pezzi << flusso.mid(da);
    return pezzi;
}

// A realistic stream as the caller receives it: the accept answer, then every in-game message
// kind, chat lines in between, garbage between two messages and an unknown head.
struct Flusso {
    // The whole stream as it would arrive, all messages concatenated.
    QByteArray byte;
    std::set<qsizetype> vietati; // cut points just after a CR LF inside an "ina" description
    // The messages in arrival order, with each chat line whole, as unisci rebuilds them.
    QList<Messaggio> atteso;
};

Flusso flussoRealistico()
{
    Flusso f;
    // Appends the wire bytes and their expected message together, so the stream and the expected
    // list stay in step.
    auto aggiungi = [&f](const QByteArray &dati, const Messaggio &m) {
        f.byte += dati;
        f.atteso << m;
    };
    // The stream opens with the accept answer. esegui turns it into state 2, so everything after
    // it is read as in-game data.
    aggiungi(Protocollo::accetta("Lia"), handshake("Lia\r\n"));
    aggiungi(Protocollo::txt("Lia", "ciao!"), gioco("txt", "\r\n<Lia> ciao!"));
    aggiungi(Protocollo::bal(12), gioco("bal", " 13"));
    aggiungi(Protocollo::bal(3), gioco("bal", " 4"));
    aggiungi(Protocollo::txt("Marco", QString::fromUtf8("perché è così")),
             gioco("txt", QByteArray("\r\n<Marco> perch\xE9 \xE8 cos\xEC")));
    aggiungi(Protocollo::win(47, {45, 46, 47, 48}, 75), gioco("win", " 48x 45x 46x 47x 48x 75"));
    aggiungi(Protocollo::cnt(), gioco("cnt", ""));
    f.byte += "rumore senza NUL\r\n"; // garbage before the next NUL: dropped
    aggiungi(Protocollo::inf(), gioco("inf", ""));
    {
        const QByteArray ina = Protocollo::ina("Mario Rossi", "33", "m@r.it", "riga 1\r\nriga 2\r\nfine");
        // Offsets are taken relative to the start of this ina within the whole stream.
        const qsizetype base = f.byte.size();
        // Every CR LF in the ina except the final one marks a forbidden cut: a read ending just
        // after it ends in CR LF, and that closes the card early. The bound i < size - 2 leaves
        // out the terminating CR LF, where a cut is allowed.
        for (qsizetype i = ina.indexOf("\r\n"); i >= 0 && i < ina.size() - 2; i = ina.indexOf("\r\n", i + 1))
            f.vietati.insert(base + i + 2);
        aggiungi(ina,
                 gioco("ina",
                       b("Mario Rossi\x01"
                         "33\x01m@r.it\x01riga 1\r\nriga 2\r\nfine")));
    }
    aggiungi(Protocollo::par(301), gioco("par", " 301"));
    f.byte += b("\0zzz 1\r\n");                                       // unknown head: dropped
    aggiungi(Protocollo::txt("Lia", ""), gioco("txt", "\r\n<Lia> ")); // empty chat line
    aggiungi(Protocollo::cnt(), gioco("cnt", ""));
    // A CR LF inside the chat text stays in the payload: a txt is not ended by CR LF, unlike an
    // ina.
    aggiungi(Protocollo::txt("Lia", "a\r\nb"), gioco("txt", "\r\n<Lia> a\r\nb"));
    // Four empty fields leave only the three separators.
    aggiungi(Protocollo::ina("", "", "", ""), gioco("ina", "\x01\x01\x01"));
    aggiungi(Protocollo::bal(53), gioco("bal", " 54"));
    aggiungi(Protocollo::txt("Lia", "ultima riga"), gioco("txt", "\r\n<Lia> ultima riga"));
    return f;
}

} // namespace

// Each private slot is one QtTest case. A slot ending in _data supplies the rows for the slot of
// the same name.
class TestRicevitore : public QObject {
    Q_OBJECT
private slots:
    void intero();
    void tagliatoOvunque();
    void tagliatoDueVolte();
    void byteAByte();
    void raggruppamentiCasuali();
    void messaggiSingoli_data();
    void messaggiSingoli();
    void pezziDiTxt();
    void testaTagliata();
    void txtSenzaPayload();
    void rumoreInGioco();
    void inaFinisceConCrLf();
    void handshake();
    void handshakePoiGioco();
    void inattivoScarta();
    void limite();
    void txtLungoNonScartato();
    void limiteInHandshake();
    void listaRicevi();
    void costoLineare_data();
    void costoLineare();
};

// The whole stream is fed in one read. The descrivi comparison comes first, so a mismatch prints
// both lists readably before the comparison of the messages themselves.
void TestRicevitore::intero()
{
    const Flusso f = flussoRealistico();
    const QList<Messaggio> ottenuto = esegui({f.byte});
    QCOMPARE(descrivi(ottenuto), descrivi(f.atteso));
    QCOMPARE(ottenuto, f.atteso);
}

void TestRicevitore::tagliatoOvunque()
{
    const Flusso f = flussoRealistico();
    // Every single cut point is tried except the forbidden ones. Cuts at 0 and at the end are left
    // out, as they would only add an empty piece.
    for (qsizetype k = 1; k < f.byte.size(); ++k) {
        if (f.vietati.count(k))
            continue;
        // unisci is needed because a cut inside a chat line yields a continuation piece.
        const QList<Messaggio> ottenuto = unisci(esegui(taglia(f.byte, {k})));
        if (ottenuto != f.atteso)
            QFAIL(qPrintable(QStringLiteral("taglio a %1:\n%2").arg(k).arg(descrivi(ottenuto))));
    }
}

void TestRicevitore::tagliatoDueVolte()
{
    const Flusso f = flussoRealistico();
    // Every allowed pair i < j is tried, so the work grows with the square of the stream length.
    for (qsizetype i = 1; i < f.byte.size(); ++i) {
        if (f.vietati.count(i))
            continue;
        for (qsizetype j = i + 1; j < f.byte.size(); ++j) {
            if (f.vietati.count(j))
                continue;
            const QList<Messaggio> ottenuto = unisci(esegui(taglia(f.byte, {i, j})));
            if (ottenuto != f.atteso)
                QFAIL(qPrintable(QStringLiteral("tagli a %1, %2:\n%3").arg(i).arg(j).arg(descrivi(ottenuto))));
        }
    }
}

void TestRicevitore::byteAByte()
{
    const Flusso f = flussoRealistico();
    std::vector<qsizetype> tagli;
    // One cut before every allowed byte, so almost every read carries a single byte.
    for (qsizetype k = 1; k < f.byte.size(); ++k)
        if (!f.vietati.count(k))
            tagli.push_back(k);
    const QList<Messaggio> grezzo = esegui(taglia(f.byte, tagli));
    QCOMPARE(descrivi(unisci(grezzo)), descrivi(f.atteso));
    // Each chat byte once: the pieces add up exactly to the lines.
    qsizetype byteTxt = 0, attesi = 0;
    // The raw pieces are summed before joining, to show that no chat byte is delivered twice or
    // lost across continuations.
    for (const Messaggio &m : grezzo)
        if (m.testa == "txt")
            byteTxt += m.payload.size();
    for (const Messaggio &m : f.atteso)
        if (m.testa == "txt")
            attesi += m.payload.size();
    QCOMPARE(byteTxt, attesi);
}

void TestRicevitore::raggruppamentiCasuali()
{
    const Flusso f = flussoRealistico();
    // A fixed seed, so a failing grouping can be reproduced from its printed cuts.
    QRandomGenerator caso(20240611);
    for (int giro = 0; giro < 3000; ++giro) {
        std::vector<qsizetype> tagli;
        // bounded(1, 40) gives between 1 and 39 attempted cuts. Forbidden picks and repeats reduce
        // the number actually used.
        const int quanti = int(caso.bounded(1, 40));
        std::set<qsizetype> scelti;
        for (int k = 0; k < quanti; ++k) {
            // The upper bound is exclusive, so cuts fall strictly inside the stream and no piece
            // is empty at either end.
            const qsizetype t = caso.bounded(1, int(f.byte.size()));
            if (!f.vietati.count(t))
                scelti.insert(t);
        }
        // The set is already sorted and has no duplicates, which is what taglia requires.
        tagli.assign(scelti.begin(), scelti.end());
        const QList<Messaggio> ottenuto = unisci(esegui(taglia(f.byte, tagli)));
        if (ottenuto != f.atteso) {
            QStringList t;
            for (auto x : tagli)
                t << QString::number(x);
            QFAIL(qPrintable(QStringLiteral("tagli %1:\n%2").arg(t.join(',')).arg(descrivi(ottenuto))));
        }
    }
}

void TestRicevitore::messaggiSingoli_data()
{
    // Each row gives the bytes, then the expected heads and payloads in order. The payloads are
    // compared element by element with their heads.
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QByteArrayList>("teste");
    QTest::addColumn<QByteArrayList>("payload");
    // The expectations here and in the realistic stream show that the value bal carries is one
    // more than its argument: 12 gives " 13", and 0 gives " 1".
    QTest::newRow("bal") << Protocollo::bal(12) << QByteArrayList{"bal"} << QByteArrayList{" 13"};
    QTest::newRow("cnt poi txt") << Protocollo::cnt() + Protocollo::txt("A", "x") << QByteArrayList{"cnt", "txt"}
                                 << QByteArrayList{"", "\r\n<A> x"};
    QTest::newRow("bal txt inf") << Protocollo::bal(0) + Protocollo::txt("A", "x") + Protocollo::inf()
                                 << QByteArrayList{"bal", "txt", "inf"} << QByteArrayList{" 1", "\r\n<A> x", ""};
    // A NUL ends the bal message before any CR LF, and starts the next message.
    QTest::newRow("NUL prima del CRLF") << b("\0bal 5\0cnt\r\n") << QByteArrayList{"bal", "cnt"}
                                        << QByteArrayList{" 5", ""};
    // A CR without LF does not end the message; it stays in the payload.
    QTest::newRow("CR solitario") << b("\0bal 5\r\0cnt\r\n") << QByteArrayList{"bal", "cnt"}
                                  << QByteArrayList{" 5\r", ""};
    // Heads the game does not know are dropped with their messages.
    QTest::newRow("testa corta") << b("\0ab\r\n\0cnt\r\n") << QByteArrayList{"cnt"} << QByteArrayList{""};
    QTest::newRow("testa vuota") << b("\0\r\n\0cnt\r\n") << QByteArrayList{"cnt"} << QByteArrayList{""};
    // The second NUL starts a new message, so the unfinished "t" is dropped.
    QTest::newRow("NUL nella testa") << b("\0t\0cnt\r\n") << QByteArrayList{"cnt"} << QByteArrayList{""};
    QTest::newRow("maiuscole ignote") << b("\0BAL 5\r\n\0cnt\r\n") << QByteArrayList{"cnt"} << QByteArrayList{""};
    // The head is the first three bytes after the NUL. "balx 5" is read as head "bal" with payload
    // "x 5", and the payload is not checked here.
    QTest::newRow("testa nota, payload storto") << b("\0balx 5\r\n") << QByteArrayList{"bal"} << QByteArrayList{"x 5"};
    // An ina with no CR LF still ends at the next NUL.
    QTest::newRow("ina fra NUL senza CRLF")
        << b("\0ina\x01\x01\x01\0cnt\r\n") << QByteArrayList{"ina", "cnt"} << QByteArrayList{"\x01\x01\x01", ""};
    // The trailing CR LF before the NUL is removed, while the CR LF inside the description stays.
    QTest::newRow("ina descrizione con CRLF poi NUL") << b("\0inaa\x01"
                                                           "b\x01"
                                                           "c\x01"
                                                           "d1\r\nd2\r\n\0cnt\r\n")
                                                      << QByteArrayList{"ina", "cnt"}
                                                      << QByteArrayList{b("a\x01"
                                                                          "b\x01"
                                                                          "c\x01"
                                                                          "d1\r\nd2"),
                                                                        ""};
    // Without a CR LF or a following NUL, the bal stays pending and nothing is delivered.
    QTest::newRow("incompleto") << b("\0bal 5") << QByteArrayList{} << QByteArrayList{};
    QTest::newRow("win") << Protocollo::win(47, {45, 46, 47, 48}, 75) << QByteArrayList{"win"}
                         << QByteArrayList{" 48x 45x 46x 47x 48x 75"};
}

void TestRicevitore::messaggiSingoli()
{
    QFETCH(QByteArray, dati);
    QFETCH(QByteArrayList, teste);
    QFETCH(QByteArrayList, payload);
    // Starts in state 2, so every row is read as in-game data from its first byte.
    const QList<Messaggio> l = esegui({dati}, 2);
    QByteArrayList t, p;
    for (const Messaggio &m : l) {
        QVERIFY(!m.handshake);
        QVERIFY(!m.continuazione);
        t << m.testa;
        p << m.payload;
    }
    QCOMPARE(t, teste);
    QCOMPARE(p, payload);
}

void TestRicevitore::pezziDiTxt()
{
    Ricevitore r;
    // A txt has no end mark, so its start is delivered as soon as the head and some payload are
    // present.
    r.accoda(b("\0txt\r\n<A> ci"));
    auto m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m);
    QCOMPARE(m->testa, QByteArray("txt"));
    QCOMPARE(m->payload, QByteArray("\r\n<A> ci"));
    QVERIFY(!m->continuazione);
    // The line stays open after delivery: the next bytes without a NUL belong to it.
    QVERIFY(r.txtAperto());
    QVERIFY(!r.prossimo(StatoLink::Gioco)); // delivered once
    // A delivered chat piece is not kept: nothing stays pending.
    QCOMPARE(r.inAttesa(), 0);

    r.accoda("ao ");
    m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m);
    QCOMPARE(m->testa, QByteArray("txt"));
    QCOMPARE(m->payload, QByteArray("ao "));
    QVERIFY(m->continuazione);
    QVERIFY(!r.prossimo(StatoLink::Gioco));

    // A continuation that ends at the next NUL, followed by a message.
    r.accoda(b("a tutti\0cnt\r\n"));
    m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m && m->continuazione);
    QCOMPARE(m->payload, QByteArray("a tutti"));
    // The NUL closes the line. The bytes after it start a new message.
    QVERIFY(!r.txtAperto());
    m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m && !m->continuazione);
    QCOMPARE(m->testa, QByteArray("cnt"));
    QVERIFY(!r.prossimo(StatoLink::Gioco));

    // Bytes without NUL after a "cnt" are garbage, not chat.
    r.accoda("rumore");
    // Non-NUL bytes with no open txt are dropped at once, rather than kept waiting.
    QVERIFY(!r.prossimo(StatoLink::Gioco));
    QCOMPARE(r.inAttesa(), 0);
}

void TestRicevitore::testaTagliata()
{
    // The head arrives a byte at a time. Until three bytes and the start of the payload decide it,
    // prossimo waits and keeps the bytes.
    Ricevitore r;
    r.accoda(b("\0"));
    QVERIFY(!r.prossimo(StatoLink::Gioco));
    r.accoda("t");
    QVERIFY(!r.prossimo(StatoLink::Gioco));
    r.accoda("x");
    QVERIFY(!r.prossimo(StatoLink::Gioco));
    r.accoda("t\r\n<A> hi");
    auto m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m);
    QCOMPARE(m->testa, QByteArray("txt"));
    QVERIFY(!m->continuazione);
    QCOMPARE(m->payload, QByteArray("\r\n<A> hi"));

    // "\0in" waits too; "\0b" is no prefix of txt/ina but has no end yet.
    Ricevitore s;
    s.accoda(b("\0in"));
    QVERIFY(!s.prossimo(StatoLink::Gioco));
    // All three bytes "\0in" stay pending, as they could still become an ina.
    QCOMPARE(s.inAttesa(), 3);
    s.accoda(b("a\x01\x01\x01\r\n"));
    m = s.prossimo(StatoLink::Gioco);
    QVERIFY(m);
    QCOMPARE(m->testa, QByteArray("ina"));
    QCOMPARE(m->payload, QByteArray("\x01\x01\x01"));
}

void TestRicevitore::txtSenzaPayload()
{
    Ricevitore r;
    r.accoda(b("\0txt"));
    QVERIFY(!r.prossimo(StatoLink::Gioco)); // nothing to show yet
    r.accoda(b("\0cnt\r\n"));
    // The next NUL closes the line. The empty txt is delivered first, with an empty payload, and
    // then the cnt.
    auto m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m);
    QCOMPARE(m->testa, QByteArray("txt"));
    QCOMPARE(m->payload, QByteArray());
    m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m);
    QCOMPARE(m->testa, QByteArray("cnt"));
}

void TestRicevitore::rumoreInGioco()
{
    // Bytes before the first NUL, between a message's CR LF and the next NUL, and after the last
    // message ("qq") are all dropped.
    const QList<Messaggio> l = esegui({b("abc\0cnt\r\nxyz\r\n\0bal 2\r\nqq")}, 2);
    QCOMPARE(l, (QList<Messaggio>{gioco("cnt", ""), gioco("bal", " 2")}));
    Ricevitore r;
    r.accoda("solo rumore\r\n");
    QVERIFY(!r.prossimo(StatoLink::Gioco));
    // Garbage with no NUL leaves nothing pending.
    QCOMPARE(r.inAttesa(), 0);
}

void TestRicevitore::inaFinisceConCrLf()
{
    Ricevitore r;
    r.accoda(b("\0inaN\x01"
               "E\x01"
               "M\x01"
               "riga 1\r\n"));
    // The arrived data ends in CR LF: the card ends there (the documented exception).
    auto m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m);
    QCOMPARE(m->payload,
             QByteArray("N\x01"
                        "E\x01"
                        "M\x01"
                        "riga 1"));
    // Not ending in CR LF: it waits.
    r.accoda(b("\0inaN\x01"
               "E\x01"
               "M\x01"
               "riga"));
    // Neither a bare "riga" nor a following lone CR ends the card: the read must end in CR LF.
    QVERIFY(!r.prossimo(StatoLink::Gioco));
    r.accoda("\r");
    QVERIFY(!r.prossimo(StatoLink::Gioco));
    r.accoda("\n");
    m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m);
    QCOMPARE(m->payload,
             QByteArray("N\x01"
                        "E\x01"
                        "M\x01"
                        "riga"));
}

void TestRicevitore::handshake()
{
    // A handshake text ends at CR LF and is delivered with it. Until then, prossimo returns
    // nothing and keeps the bytes.
    Ricevitore r;
    r.accoda("z4\x0B"
             "Bo");
    QVERIFY(!r.prossimo(StatoLink::Handshake));
    r.accoda("b\r");
    QVERIFY(!r.prossimo(StatoLink::Handshake));
    r.accoda("\nz4\x0B \r\n");
    // Two texts in one buffer come out one per call, in order.
    auto m = r.prossimo(StatoLink::Handshake);
    QVERIFY(m);
    QCOMPARE(*m,
             ::handshake("z4\x0B"
                         "Bob\r\n"));
    m = r.prossimo(StatoLink::Handshake);
    QVERIFY(m);
    QCOMPARE(*m, ::handshake("z4\x0B \r\n"));
    QVERIFY(!r.prossimo(StatoLink::Handshake));
    // Greeting with an empty name, refuse answer: whole texts with their CR LF.
    QCOMPARE(esegui({"z4\x0B\r\n"}), QList<Messaggio>{::handshake("z4\x0B\r\n")});
    QCOMPARE(esegui({" \r\n"}), QList<Messaggio>{::handshake(" \r\n")});
}

void TestRicevitore::handshakePoiGioco()
{
    Ricevitore r;
    // The accept answer and the in-game data arrive in one read. The in-game part must survive
    // being asked for in the wrong state.
    r.accoda(QByteArray("Lia\r\n") + Protocollo::txt("Lia", "ciao") + Protocollo::bal(4));
    auto m = r.prossimo(StatoLink::Handshake);
    QVERIFY(m);
    QCOMPARE(*m, ::handshake("Lia\r\n"));
    // Still in the handshake: the in-game data waits, it is not read as a handshake text.
    QVERIFY(!r.prossimo(StatoLink::Handshake));
    QVERIFY(!r.prossimo(StatoLink::Handshake));
    m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m);
    QCOMPARE(*m, gioco("txt", "\r\n<Lia> ciao"));
    m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m);
    QCOMPARE(*m, gioco("bal", " 5"));
    QVERIFY(!r.prossimo(StatoLink::Gioco));

    // A no-greeting makes the link idle: the rest is dropped.
    Ricevitore s;
    s.accoda("ciao\r\naltro\r\n");
    // The first text is delivered even though it is not a greeting. The caller then reports idle,
    // and in that state everything pending is dropped.
    QVERIFY(s.prossimo(StatoLink::Handshake));
    QVERIFY(!s.prossimo(StatoLink::Inattivo));
    QCOMPARE(s.inAttesa(), 0);
}

void TestRicevitore::inattivoScarta()
{
    Ricevitore r;
    // In the idle state, a complete bal is not delivered, and its bytes are discarded.
    r.accoda(Protocollo::bal(3));
    QVERIFY(!r.prossimo(StatoLink::Inattivo));
    QCOMPARE(r.inAttesa(), 0);
    r.accoda(b("\0txt\r\n<A> x"));
    QVERIFY(r.prossimo(StatoLink::Gioco));
    QVERIFY(r.txtAperto());
    QVERIFY(!r.prossimo(StatoLink::Inattivo));
    // Going idle also closes an open chat line, so stray bytes are not taken as its continuation.
    QVERIFY(!r.txtAperto());
    // After idle, a new game starts clean: no continuation of the old line.
    r.accoda("spazzatura");
    QVERIFY(!r.prossimo(StatoLink::Gioco));
}

void TestRicevitore::limite()
{
    Ricevitore r;
    // A bal whose end never arrives. The 'x' blocks contain no NUL, CR or LF, so nothing can close
    // it.
    r.accoda(b("\0bal"));
    QVERIFY(!r.prossimo(StatoLink::Gioco));
    const QByteArray blocco(1000, 'x');
    bool scartato = false;
    for (int i = 0; i < 80; ++i) {
        r.accoda(blocco);
        QVERIFY(!r.prossimo(StatoLink::Gioco));
        // What is pending never exceeds Limite plus the block just appended, so the overlong
        // message is dropped no later than the read that passes the limit.
        QVERIFY(r.inAttesa() <= Ricevitore::Limite + blocco.size());
        if (r.inAttesa() == 0)
            scartato = true;
    }
    QVERIFY(scartato);
    // The tail of the dropped message is garbage; the next message is read.
    r.accoda(QByteArray("xxx") + Protocollo::cnt());
    auto m = r.prossimo(StatoLink::Gioco);
    QVERIFY(m);
    QCOMPARE(m->testa, QByteArray("cnt"));

    // An "ina" without its end is dropped the same way.
    Ricevitore s;
    s.accoda(b("\0ina"));
    for (int i = 0; i < 70; ++i) {
        // Each block ends in a lone CR, so the data never ends in CR LF and the ina cannot close
        // early.
        s.accoda(QByteArray(999, 'd') + "\r");
        QVERIFY(!s.prossimo(StatoLink::Gioco));
    }
    QVERIFY(s.inAttesa() < Ricevitore::Limite);

    // Just under the limit, arriving a byte at a time, a message is still whole.
    Ricevitore t;
    // Sized Limite - 20, so with the head and fields the encoded card stays under the limit.
    const QByteArray descrizione(Ricevitore::Limite - 20, 'z');
    const QByteArray ina = Protocollo::ina("n", "e", "m", QString::fromLatin1(descrizione));
    QList<Messaggio> avuti;
    for (char c : ina) {
        t.accoda(QByteArray(1, c));
        while (auto x = t.prossimo(StatoLink::Gioco))
            avuti << *x;
    }
    QCOMPARE(avuti.size(), 1);
    // mid(4) removes the NUL and the three-byte head, and chopped(2) removes the final CR LF. What
    // is left is the payload.
    QCOMPARE(avuti[0].payload, ina.mid(4).chopped(2));
}

void TestRicevitore::txtLungoNonScartato()
{
    // A chat line has no end mark: it is delivered as it comes, whatever its length.
    Ricevitore r;
    const QByteArray riga = QByteArray("\r\n<A> ") + QByteArray(200 * 1024, 'a');
    const QByteArray dati = QByteArray(1, '\0') + "txt" + riga;
    QByteArray ricevuto;
    // Reads of 3000 bytes. Each read after the first gives one continuation piece, and all pieces
    // joined must equal the line.
    for (qsizetype i = 0; i < dati.size(); i += 3000) {
        r.accoda(dati.mid(i, 3000));
        while (auto m = r.prossimo(StatoLink::Gioco)) {
            QCOMPARE(m->testa, QByteArray("txt"));
            ricevuto += m->payload;
        }
    }
    QCOMPARE(ricevuto, riga);
}

void TestRicevitore::limiteInHandshake()
{
    Ricevitore r;
    // 70 reads of 1000 bytes with no CR LF. The pending text must be dropped on the way rather
    // than grow without bound.
    for (int i = 0; i < 70; ++i) {
        r.accoda(QByteArray(1000, 'h'));
        QVERIFY(!r.prossimo(StatoLink::Handshake));
    }
    QVERIFY(r.inAttesa() < Ricevitore::Limite);
    r.accoda("z4\x0B"
             "Bob\r\n");
    // The dropped text's tail and the greeting form one text; it is read as no greeting.
    auto m = r.prossimo(StatoLink::Handshake);
    QVERIFY(m);
    // Only the end is checked: how much of the dropped text's tail comes before the greeting
    // depends on where the drop happened.
    QVERIFY(m->payload.endsWith("Bob\r\n"));
}

void TestRicevitore::listaRicevi()
{
    Ricevitore r;
    const QList<Messaggio> l = ricevi(r, Protocollo::bal(1) + Protocollo::txt("A", "x") + Protocollo::inf(), 2);
    QCOMPARE(l, (QList<Messaggio>{gioco("bal", " 2"), gioco("txt", "\r\n<A> x"), gioco("inf", "")}));
    // In state 1 the list stops where in-game data begins.
    Ricevitore s;
    const QList<Messaggio> h = ricevi(s,
                                      QByteArray("z4\x0B"
                                                 "A\r\nz4\x0B \r\n")
                                          + Protocollo::cnt(),
                                      1);
    QCOMPARE(h,
             (QList<Messaggio>{::handshake("z4\x0B"
                                           "A\r\n"),
                               ::handshake("z4\x0B \r\n")}));
    // The cnt stayed pending in s while in state 1. An empty append in state 2 delivers it.
    QCOMPARE(ricevi(s, {}, 2), QList<Messaggio>{gioco("cnt", "")});
}

// Hostile shapes of input, each 64 KiB, fed whole and cut in several ways: the searches for
// message ends must not start again from a fixed point for every message or every read.
void TestRicevitore::costoLineare_data()
{
    QTest::addColumn<int>("stato");
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<int>("taglio"); // bytes per read; 0: whole; -1: each read ends at a CR
    // 64 KiB, so a quadratic search would examine billions of bytes, while the 3× bound allows
    // about 196 thousand.
    constexpr qsizetype N = 64 * 1024;
    // Repeats the piece until at least N bytes, so the result can pass N by less than one piece.
    const auto ripeti = [](const QByteArray &pezzo) {
        QByteArray d;
        while (d.size() < N)
            d += pezzo;
        return d;
    };
    const QList<std::tuple<const char *, int, QByteArray>> forme{
        {"messaggi vuoti", 2, QByteArray(N, '\0')},
        {"teste senza fine", 2, ripeti(b("\0bal"))},
        {"teste ignote", 2, ripeti(b("\0zz\r\n"))},
        {"righe di chat minime", 2, ripeti(b("\0txtx"))},
        {"senza CR LF", 2, b("\0bal") + QByteArray(N, '7')},
        {"senza NUL", 2, QByteArray(N, 'x')},
        {"CR senza LF", 2, b("\0bal") + QByteArray(N, '\r')},
        {"ina con CR", 2, b("\0ina") + ripeti("dd\r")},
        {"al limite", 2, ripeti(b("\0zzz") + QByteArray(Ricevitore::Limite - 8, 'x') + "\r\n")},
        {"handshake senza CR LF", 1, QByteArray(N, 'h')},
        {"handshake minimi", 1, ripeti("\r\n")},
    };
    // Each shape is fed four ways: whole, in 4096-byte reads, one byte at a time, and ending each
    // read at a CR.
    for (const auto &[nome, stato, dati] : forme)
        for (int taglio : {0, 4096, 1, -1})
            QTest::addRow("%s, %d", nome, taglio) << stato << dati << taglio;
}

void TestRicevitore::costoLineare()
{
    QFETCH(int, stato);
    QFETCH(QByteArray, dati);
    QFETCH(int, taglio);
    Ricevitore r;
    // Each read is drained fully, as a caller would do, before the next one.
    const auto leggi = [&](const QByteArray &pezzo) {
        r.accoda(pezzo);
        while (r.prossimo(static_cast<StatoLink>(stato))) {}
    };
    if (taglio == 0) {
        leggi(dati);
    } else if (taglio > 0) {
        for (qsizetype i = 0; i < dati.size(); i += taglio)
            leggi(dati.mid(i, taglio));
    } else {
        qsizetype da = 0;
        // In this mode each read ends just after a CR, the point where a search for CR LF would
        // have to resume.
        for (qsizetype cr = dati.indexOf('\r'); cr >= 0; cr = dati.indexOf('\r', cr + 1)) {
            leggi(dati.mid(da, cr + 1 - da));
            da = cr + 1;
        }
        leggi(dati.mid(da));
    }
    // byteEsaminati counts the bytes the receiver looked at. At most three times the input keeps
    // the work linear: for 65536 bytes, the limit is 196608.
    QVERIFY2(r.byteEsaminati() <= 3 * dati.size(),
             qPrintable(QStringLiteral("%1 bytes examined for %2").arg(r.byteEsaminati()).arg(dati.size())));
}

// No application object is created: the receiver is driven directly and needs no event loop.
QTEST_APPLESS_MAIN(TestRicevitore)
#include "tst_ricevitore.moc"
