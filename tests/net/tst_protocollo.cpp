// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "net/Protocollo.h"

#include <QTest>
#include <climits>

using namespace Protocollo;

namespace {
// Turns a hex string into raw bytes, so the wire examples below can spell out the leading zero
// byte and the CR LF in the source.
QByteArray esadecimale(const char *hex) { return QByteArray::fromHex(QByteArray(hex)); }
} // namespace

// Each `_data` slot declares columns and adds rows, and the slot with the same name runs once per
// row, fetching that row's values with QFETCH. The builders (`saluto`, `bal`, `win`, `ina`…) are
// checked against exact bytes. The readers (`leggiChiamato`, `leggiWin`…) are checked against
// parsed fields, and some round trips feed a builder's output straight to its reader.
class TestProtocollo : public QObject {
    Q_OBJECT
private slots:
    void esempiSpecifica_data();
    void esempiSpecifica();
    void messaggi_data();
    void messaggi();
    void numero_data();
    void numero();
    void valoreNumerico_data();
    void valoreNumerico();
    void chiamato_data();
    void chiamato();
    void chiamante_data();
    void chiamante();
    // Has no data table: it loops over its own names, so builder and reader are checked together.
    void andataRitornoHandshake();
    void win_data();
    void win();
    void ina_data();
    void ina();
    // Also table-free: fixed reader cases first, then builder output fed back into the readers.
    void balPar();
    void codifica_data();
    void codifica();
    void cp1252_data();
    void cp1252();
};

// Worked byte examples of the wire format, exactly.
void TestProtocollo::esempiSpecifica_data()
{
    QTest::addColumn<QByteArray>("costruito");
    QTest::addColumn<QByteArray>("atteso");
    // `bal` takes a zero-based cell and writes it one higher (the "bal cella 0" row below writes
    // "bal 1"), so cell 12 goes on the wire as 13.
    QTest::newRow("bal cella 12") << bal(12) << esadecimale("0062616C2031330D0A");
    // From the "win zeri" row: the first number is the cell plus one, then each of the four line
    // cells as given, each followed by 'x', then the seconds as given.
    QTest::newRow("win 47 linea 45-48 75 s") << Protocollo::win(47, {45, 46, 47, 48}, 75)
                                             << esadecimale("0077696E2034387820343578203436782034377820343878203735"
                                                            "0D0A");
    QTest::newRow("par 75 s") << par(75) << esadecimale("007061722037350D0A");
    QTest::newRow("cnt") << cnt() << esadecimale("00636E740D0A");
    QTest::newRow("inf") << inf() << esadecimale("00696E660D0A");
}

// A byte-for-byte comparison: one wrong byte, or one byte too many, fails the row.
void TestProtocollo::esempiSpecifica()
{
    QFETCH(QByteArray, costruito);
    QFETCH(QByteArray, atteso);
    QCOMPARE(costruito, atteso);
}

void TestProtocollo::messaggi_data()
{
    QTest::addColumn<QByteArray>("costruito");
    QTest::addColumn<QByteArray>("atteso");
    // A greeting is the lowercase prefix "z4", the byte 0x0B, the name, then CR LF.
    QTest::newRow("saluto") << saluto("Marco") << QByteArray("z4\x0BMarco\r\n");
    QTest::newRow("saluto vuoto") << saluto("") << QByteArray("z4\x0B\r\n");
    // A withdrawal is a greeting whose name is one space; readers tell it apart only by that
    // single space.
    QTest::newRow("ritiro") << ritiro() << QByteArray("z4\x0B \r\n");
    QTest::newRow("accetta") << accetta("Lia") << QByteArray("Lia\r\n");
    // A refusal is the accept reply with one space for the name.
    QTest::newRow("rifiuta") << rifiuta() << QByteArray(" \r\n");
    // In-game messages start with a zero byte, so the length is passed explicitly, because the
    // `const char*` constructor would stop at the NUL. The 8 bytes are 1 + "bal 1" (5) + CR LF
    // (2).
    QTest::newRow("bal cella 0") << bal(0) << QByteArray("\0bal 1\r\n", 8);
    QTest::newRow("bal cella 53") << bal(53) << QByteArray("\0bal 54\r\n", 9);
    // 1 zero byte + "win 1x 0x 9x 18x 27x 0" (22) + CR LF (2) = 25.
    QTest::newRow("win zeri") << Protocollo::win(0, {0, 9, 18, 27}, 0)
                              << QByteArray("\0win 1x 0x 9x 18x 27x 0\r\n", 25);
    QTest::newRow("par 0") << par(0) << QByteArray("\0par 0\r\n", 8);
    // `txt` has no trailing CR LF: header "\0txt\r\n" (6), then "<Marco>" (7), one space and the
    // 12-byte text, 26 in all.
    QTest::newRow("txt") << txt("Marco", "ciao a tutti") << QByteArray("\0txt\r\n<Marco> ciao a tutti", 26);
    // An empty text still keeps the space after the name: 6 + 3 + 1 = 10.
    QTest::newRow("txt vuoto") << txt("M", "") << QByteArray("\0txt\r\n<M> ", 10);
    // One byte per character, Windows-1252; what it lacks goes as '?'.
    QTest::newRow("saluto Nicolò") << saluto("Nicolò") << QByteArray("z4\x0BNicol\xF2\r\n");
    QTest::newRow("accetta Nicolò") << accetta("Nicolò") << QByteArray("Nicol\xF2\r\n");
    // 6 + "<Nicolò>" (8) + space + "Perché 3€" (9) = 24, with ò, é and € one byte each.
    QTest::newRow("txt Perché 3€") << txt("Nicolò", "Perché 3€")
                                   << QByteArray("\0txt\r\n<Nicol\xF2> Perch\xE9 3\x80", 24);
    // Ω and the emoji each become a single '?', although the emoji takes two UTF-16 units: 6 +
    // "<Zoë>" (5) + " ? ?!" (5) = 16.
    QTest::newRow("txt fuori cp1252") << txt("Zoë", "Ω \U0001F600!") << QByteArray("\0txt\r\n<Zo\xEB> ? ?!", 16);
    // Fields follow "\0ina" with no space and are split by 0x01. The literal is broken after each
    // "\x01" because a hex escape runs on through any following hex digits, so "\x0133" would be a
    // single escape.
    QTest::newRow("ina cp1252") << Protocollo::ina("Nicolò", "33", "n@€.it", "Perché 3€ Ω")
                                << QByteArray("\0inaNicol\xF2\x01"
                                              "33\x01n@\x80.it\x01Perch\xE9 3\x80 ?\r\n",
                                              4 + 6 + 1 + 2 + 1 + 6 + 1 + 11 + 2);
    // The description keeps its own CR LF inside the message; only the final CR LF ends it.
    QTest::newRow("ina") << Protocollo::ina("Mario Rossi", "33", "m@r.it", "riga 1\r\nriga 2")
                         << QByteArray("\0inaMario Rossi\x01"
                                       "33\x01m@r.it\x01riga 1\r\nriga 2\r\n",
                                       4 + 11 + 1 + 2 + 1 + 6 + 1 + 14 + 2);
    // Four empty fields still give all three separators: 4 + 3 + 2 = 9.
    QTest::newRow("ina vuota") << Protocollo::ina("", "", "", "") << QByteArray("\0ina\x01\x01\x01\r\n", 9);
}

void TestProtocollo::messaggi()
{
    QFETCH(QByteArray, costruito);
    QFETCH(QByteArray, atteso);
    QCOMPARE(costruito, atteso);
}

void TestProtocollo::numero_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QByteArray>("atteso");
    // Non-negative numbers get a leading space, and a negative one puts its minus sign where that
    // space would go ("-5", not " -5").
    QTest::newRow("0") << qint64(0) << QByteArray(" 0");
    QTest::newRow("13") << qint64(13) << QByteArray(" 13");
    QTest::newRow("54") << qint64(54) << QByteArray(" 54");
    QTest::newRow("32767") << qint64(32767) << QByteArray(" 32767");
    QTest::newRow("negativo") << qint64(-5) << QByteArray("-5");
}

void TestProtocollo::numero()
{
    QFETCH(qint64, n);
    QFETCH(QByteArray, atteso);
    QCOMPARE(Protocollo::numero(n), atteso);
}

void TestProtocollo::valoreNumerico_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<int>("atteso");
    // From the rows: leading spaces (not tabs) are skipped, then digits are read up to the first
    // non-digit. There is no sign, a value with no digits reads 0, and values past INT_MAX
    // saturate.
    QTest::newRow("vuoto") << QByteArray() << 0;
    QTest::newRow("con spazio") << QByteArray(" 13") << 13;
    QTest::newRow("senza spazio") << QByteArray("13") << 13;
    QTest::newRow("molti spazi") << QByteArray("    7") << 7;
    QTest::newRow("solo spazi") << QByteArray("   ") << 0;
    QTest::newRow("nessuna cifra") << QByteArray(" abc") << 0;
    // The digits stop at 'x', which is how the cell numbers of a `win` payload end.
    QTest::newRow("fino a x") << QByteArray(" 48x 45") << 48;
    QTest::newRow("fino a CR") << QByteArray(" 75\r\n") << 75;
    QTest::newRow("spazio in mezzo") << QByteArray(" 1 2") << 1;
    // '-' is not a digit and is not skipped, so nothing is read.
    QTest::newRow("segno meno") << QByteArray(" -5") << 0;
    QTest::newRow("tab non saltato") << QByteArray("\t5") << 0;
    QTest::newRow("zeri iniziali") << QByteArray(" 007") << 7;
    QTest::newRow("INT_MAX") << QByteArray(" 2147483647") << INT_MAX;
    // One past INT_MAX saturates instead of wrapping to a negative number.
    QTest::newRow("oltre INT_MAX") << QByteArray(" 2147483648") << INT_MAX;
    QTest::newRow("overflow lungo") << QByteArray(" 99999999999999999999999999999999") << INT_MAX;
    // Five thousand nines: once saturated, the value stays INT_MAX while the remaining digits are
    // consumed.
    QTest::newRow("overflow poi cifre") << QByteArray(QByteArray(" ") + QByteArray(5000, '9')) << INT_MAX;
}

void TestProtocollo::valoreNumerico()
{
    QFETCH(QByteArray, testo);
    QFETCH(int, atteso);
    QCOMPARE(Protocollo::valoreNumerico(testo), atteso);
}

// Only an exact lowercase "z4" followed by 0x0B counts as a greeting. The last two bytes are
// dropped as the terminator without being checked, and the name is whatever lies between. A name
// of exactly one space is a withdrawal.
void TestProtocollo::chiamato_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<int>("esito");
    QTest::addColumn<QString>("nome");
    // Cast to int because the `esito` column is declared as int.
    const int nessuno = int(EsitoChiamato::NessunSaluto);
    const int saluto = int(EsitoChiamato::Saluto);
    const int ritiro = int(EsitoChiamato::Ritiro);
    QTest::newRow("saluto") << QByteArray("z4\x0BMarco\r\n") << saluto << "Marco";
    QTest::newRow("saluto nome vuoto") << QByteArray("z4\x0B\r\n") << saluto << "";
    QTest::newRow("ritiro") << QByteArray("z4\x0B \r\n") << ritiro << " ";
    QTest::newRow("due spazi: saluto") << QByteArray("z4\x0B  \r\n") << saluto << "  ";
    // "XY" stands where CR LF would be, and it is dropped the same way.
    QTest::newRow("ultimi due non esaminati") << QByteArray("z4\x0BMarcoXY") << saluto << "Marco";
    // 6 bytes, minus the 3-byte prefix and the 2 unchecked final bytes, leave " ", so this is a
    // withdrawal.
    QTest::newRow("spazio non esaminato come CRLF") << QByteArray("z4\x0B Q!") << ritiro << " ";
    QTest::newRow("utf8") << QByteArray("z4\x0BZo\xC3\xAB\r\n") << saluto << QString::fromUtf8("Zoë");
    QTest::newRow("cp1252") << QByteArray("z4\x0BZo\xEB\r\n") << saluto << QString::fromUtf8("Zoë");
    // Nothing after the prefix still counts as a greeting, with an empty name.
    QTest::newRow("troppo corto") << QByteArray("z4\x0B") << saluto << "";
    QTest::newRow("z4 senza 0B") << QByteArray("z4 Marco\r\n") << nessuno << "";
    QTest::newRow("maiuscolo") << QByteArray("Z4\x0BMarco\r\n") << nessuno << "";
    QTest::newRow("vuoto") << QByteArray() << nessuno << "";
    QTest::newRow("z4 soltanto") << QByteArray("z4") << nessuno << "";
    QTest::newRow("risposta di accetto") << QByteArray("Lia\r\n") << nessuno << "";
    QTest::newRow("messaggio di gioco") << QByteArray("\0cnt\r\n", 6) << nessuno << "";
}

// The name is compared only when a greeting or a withdrawal was found; for NessunSaluto it is not
// checked.
void TestProtocollo::chiamato()
{
    QFETCH(QByteArray, testo);
    QFETCH(int, esito);
    QFETCH(QString, nome);
    const LetturaChiamato l = leggiChiamato(testo);
    QCOMPARE(int(l.esito), esito);
    if (l.esito != EsitoChiamato::NessunSaluto)
        QCOMPARE(l.nome, nome);
}

// A refusal only when the whole reply is exactly space, CR, LF. Anything else is an acceptance
// whose name is the reply minus its last two bytes, so " " and " \n" both give an empty name.
void TestProtocollo::chiamante_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<bool>("rifiuto");
    QTest::addColumn<QString>("nome");
    QTest::newRow("rifiuto") << QByteArray(" \r\n") << true << "";
    QTest::newRow("accetto") << QByteArray("Lia\r\n") << false << "Lia";
    QTest::newRow("due spazi: accetto") << QByteArray("  \r\n") << false << "  ";
    QTest::newRow("spazio senza CRLF: accetto") << QByteArray(" ") << false << "";
    QTest::newRow("spazio LF: accetto") << QByteArray(" \n") << false << "";
    QTest::newRow("solo CRLF: nome vuoto") << QByteArray("\r\n") << false << "";
    QTest::newRow("ultimi due non esaminati") << QByteArray("LiaXY") << false << "Lia";
    QTest::newRow("utf8") << QByteArray("Jos\xC3\xA9\r\n") << false << QString::fromUtf8("José");
    QTest::newRow("cp1252") << QByteArray("Jos\xE9\r\n") << false << QString::fromUtf8("José");
}

void TestProtocollo::chiamante()
{
    QFETCH(QByteArray, testo);
    QFETCH(bool, rifiuto);
    QFETCH(QString, nome);
    const LetturaChiamante l = leggiChiamante(testo);
    QCOMPARE(l.esito == EsitoChiamante::Rifiuto, rifiuto);
    if (!rifiuto)
        QCOMPARE(l.nome, nome);
}

// Three spaces survive as a greeting, because only a single space means withdrawal. The
// 11-character name checks that longer names are not cut.
void TestProtocollo::andataRitornoHandshake()
{
    for (const QString &n : {QStringLiteral("Marco"), QStringLiteral("A"), QStringLiteral("   "),
                             QString::fromUtf8("Zoë è"), QStringLiteral("12345678901")}) {
        const LetturaChiamato s = leggiChiamato(saluto(n));
        QCOMPARE(s.esito, EsitoChiamato::Saluto);
        QCOMPARE(s.nome, n);
        const LetturaChiamante a = leggiChiamante(accetta(n));
        QCOMPARE(a.esito, EsitoChiamante::Accetto);
        QCOMPARE(a.nome, n);
    }
    QCOMPARE(leggiChiamato(ritiro()).esito, EsitoChiamato::Ritiro);
    QCOMPARE(leggiChiamante(rifiuta()).esito, EsitoChiamante::Rifiuto);
}

// The payload is the text between "\0win" and CR LF. The cell is the first number minus one, then
// up to four line cells, each read after an 'x'. `secondi` is everything after the fifth 'x`, kept
// as raw text. `completo` is true only when all five 'x' are present.
void TestProtocollo::win_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("cella");
    QTest::addColumn<QList<int>>("linea");
    QTest::addColumn<QString>("secondi");
    QTest::addColumn<bool>("completo");
    QTest::newRow("esempio") << QByteArray(" 48x 45x 46x 47x 48x 75") << 47 << QList<int>{45, 46, 47, 48} << " 75"
                             << true;
    QTest::newRow("secondi invariati") << QByteArray(" 1x 0x 9x 18x 27x  0 ab") << 0 << QList<int>{0, 9, 18, 27}
                                       << "  0 ab" << true;
    QTest::newRow("secondi vuoti") << QByteArray(" 1x 0x 9x 18x 27x") << 0 << QList<int>{0, 9, 18, 27} << "" << true;
    QTest::newRow("x in piu nei secondi")
        << QByteArray(" 1x 0x 9x 18x 27x 5x 6") << 0 << QList<int>{0, 9, 18, 27} << " 5x 6" << true;
    QTest::newRow("quattro x") << QByteArray(" 48x 45x 46x 47x 48") << 47 << QList<int>{45, 46, 47, 48} << "" << false;
    QTest::newRow("due x") << QByteArray(" 48x 45x 46") << 47 << QList<int>{45, 46, 0, 0} << "" << false;
    QTest::newRow("nessuna x") << QByteArray(" 48") << 47 << QList<int>{0, 0, 0, 0} << "" << false;
    QTest::newRow("vuoto") << QByteArray() << -1 << QList<int>{0, 0, 0, 0} << "" << false;
    // Five bare 'x' make the record complete, and every number reads 0, so the cell becomes 0 − 1
    // = −1.
    QTest::newRow("campi vuoti") << QByteArray("xxxxx") << -1 << QList<int>{0, 0, 0, 0} << "" << true;
}

void TestProtocollo::win()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, cella);
    QFETCH(QList<int>, linea);
    QFETCH(QString, secondi);
    QFETCH(bool, completo);
    const LetturaWin w = leggiWin(payload);
    QCOMPARE(w.cella, cella);
    QCOMPARE((QList<int>{w.linea[0], w.linea[1], w.linea[2], w.linea[3]}), linea);
    QCOMPARE(w.secondi, secondi);
    QCOMPARE(w.completo, completo);
}

// The payload is split on the first three 0x01 bytes only. The rest, including any further 0x01 or
// CR LF, is the description. Missing fields are empty, and `separatori` counts how many splits
// were found, at most 3.
void TestProtocollo::ina_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("campi");
    QTest::addColumn<int>("separatori");
    QTest::newRow("completa") << QByteArray("Mario\x01"
                                            "33\x01m@r.it\x01"
                                            "descr")
                              << QStringList{"Mario", "33", "m@r.it", "descr"} << 3;
    QTest::newRow("descrizione con CRLF") << QByteArray("a\x01"
                                                        "b\x01"
                                                        "c\x01"
                                                        "r1\r\nr2")
                                          << QStringList{"a", "b", "c", "r1\r\nr2"} << 3;
    QTest::newRow("char 1 nella descrizione") << QByteArray("a\x01"
                                                            "b\x01"
                                                            "c\x01"
                                                            "d\x01"
                                                            "e")
                                              << QStringList{"a", "b", "c",
                                                             "d\x01"
                                                             "e"}
                                              << 3;
    QTest::newRow("tutti vuoti") << QByteArray("\x01\x01\x01") << QStringList{"", "", "", ""} << 3;
    QTest::newRow("due separatori") << QByteArray("a\x01"
                                                  "b\x01"
                                                  "c")
                                    << QStringList{"a", "b", "c", ""} << 2;
    QTest::newRow("un separatore") << QByteArray("a\x01"
                                                 "b")
                                   << QStringList{"a", "b", "", ""} << 1;
    QTest::newRow("nessun separatore") << QByteArray("solo nome") << QStringList{"solo nome", "", "", ""} << 0;
    QTest::newRow("vuoto") << QByteArray() << QStringList{"", "", "", ""} << 0;
    // Each field is decoded on its own: the name here is valid UTF-8 while the description is
    // Windows-1252.
    QTest::newRow("cp1252 per campo") << QByteArray("Jos\xC3\xA9\x01"
                                                    "33\x01"
                                                    "e\x01"
                                                    "citt\xE0")
                                      << QStringList{QString::fromUtf8("José"), "33", "e", QString::fromUtf8("città")}
                                      << 3;
}

void TestProtocollo::ina()
{
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, campi);
    QFETCH(int, separatori);
    const LetturaIna l = leggiIna(payload);
    QCOMPARE((QStringList{l.nome, l.eta, l.email, l.descrizione}), campi);
    QCOMPARE(l.separatori, separatori);
}

void TestProtocollo::balPar()
{
    // `leggiBal` undoes the builder's plus one, so an empty payload reads 0 − 1 = −1; `leggiPar`
    // applies no offset.
    QCOMPARE(leggiBal(" 13"), 12);
    QCOMPARE(leggiBal(" 1"), 0);
    QCOMPARE(leggiBal(" 54"), 53);
    QCOMPARE(leggiBal(""), -1);
    QCOMPARE(leggiPar(" 75"), 75);
    QCOMPARE(leggiPar(""), 0);
    // What the builders write, the readers read back.
    for (int c = 0; c < 54; ++c)
        QCOMPARE(leggiBal(bal(c).mid(4).chopped(2)), c);
    // `mid(4)` drops the zero byte and the three-letter tag, and `chopped(2)` drops the CR LF,
    // leaving the payload the readers take.
    const LetturaWin w = leggiWin(Protocollo::win(47, {45, 46, 47, 48}, 75).mid(4).chopped(2));
    QCOMPARE(w.cella, 47);
    QCOMPARE(w.secondi, QStringLiteral(" 75"));
    QVERIFY(w.completo);
    // The description's own CR LF survives, because only the message's final two bytes are
    // chopped.
    const LetturaIna i = leggiIna(Protocollo::ina("N", "E", "M", "D\r\nX").mid(4).chopped(2));
    QCOMPARE(i.descrizione, QStringLiteral("D\r\nX"));
}

// Valid UTF-8 is decoded as UTF-8. Input that is not valid UTF-8 (truncated, overlong or an
// encoded surrogate) is read one byte per character as Windows-1252, and its five undefined bytes
// map to the C1 controls with the same numbers.
void TestProtocollo::codifica_data()
{
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<QString>("testo");
    QTest::newRow("ascii") << QByteArray("ciao") << "ciao";
    QTest::newRow("vuoto") << QByteArray() << "";
    QTest::newRow("controlli") << QByteArray("\0\x01\x0B\r\n", 5) << QString::fromLatin1("\0\x01\x0B\r\n", 5);
    QTest::newRow("utf8 è") << QByteArray("perch\xC3\xA9") << QString::fromUtf8("perché");
    QTest::newRow("utf8 euro") << QByteArray("\xE2\x82\xAC") << QString(QChar(0x20AC));
    QTest::newRow("utf8 4 byte") << QByteArray("\xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("cp1252 è") << QByteArray("perch\xE9") << QString::fromUtf8("perché");
    QTest::newRow("cp1252 città è") << QByteArray("citt\xE0 \xE8") << QString::fromUtf8("città è");
    QTest::newRow("cp1252 euro") << QByteArray("\x80") << QString(QChar(0x20AC));
    QTest::newRow("cp1252 virgolette") << QByteArray("\x93x\x94") << QString::fromUtf8("\u201Cx\u201D");
    QTest::newRow("cp1252 trattino") << QByteArray("\x96\x97") << QString::fromUtf8("\u2013\u2014");
    QTest::newRow("cp1252 indefinito") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                       << QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("cp1252 alto") << QByteArray("\xFF\xA0") << QString::fromUtf8("ÿ\u00A0");
    // The lone lead byte 0xC3 makes the input invalid UTF-8, so it is read as Windows-1252 'Ã'.
    QTest::newRow("utf8 troncato") << QByteArray("a\xC3") << QString::fromUtf8("aÃ");
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QString::fromUtf8("À¯");
    QTest::newRow("surrogato") << QByteArray("\xED\xA0\x80") << QString::fromUtf8("í\u00A0€");
}

void TestProtocollo::codifica()
{
    QFETCH(QByteArray, byte);
    QFETCH(QString, testo);
    QCOMPARE(Protocollo::testo(byte), testo);
}

// `byte` writes one byte per code point, with '?' for anything Windows-1252 cannot hold. Where no
// '?' appears, decoding gives back the same text.
void TestProtocollo::cp1252_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QByteArray>("byte");
    QTest::newRow("ascii e controlli") << QString::fromLatin1("Marco\0\x01\x0B\r\n", 10)
                                       << QByteArray("Marco\0\x01\x0B\r\n", 10);
    QTest::newRow("latino") << QString::fromUtf8("àèéìòù ÀÈ ÿ\u00A0")
                            << QByteArray("\xE0\xE8\xE9\xEC\xF2\xF9 \xC0\xC8 \xFF\xA0");
    QTest::newRow("0x80-0x9F") << QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")
                               << QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E"
                                             "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F");
    QTest::newRow("indefiniti") << QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D")
                                << QByteArray("\x81\x8D\x8F\x90\x9D");
    // U+0080 has no byte, since 0x80 is taken by €. The C1 controls in the row above keep their
    // own bytes only because those five positions are undefined.
    QTest::newRow("mancanti") << QString::fromUtf8("\u0080\u0100Ωя中") << QByteArray("?????");
    QTest::newRow("fuori dal piano base") << QString::fromUtf8("a\U0001F600b\U0001F600") << QByteArray("a?b?");
    // An unpaired high surrogate counts as one code point in `toUcs4`, so it becomes one '?' and
    // the size check still holds.
    QTest::newRow("metà sola") << QString(QChar(0xD83D)) + "x" << QByteArray("?x");
}

void TestProtocollo::cp1252()
{
    QFETCH(QString, testo);
    QFETCH(QByteArray, byte);
    QCOMPARE(Protocollo::byte(testo), byte);
    // `toUcs4` counts a surrogate pair as one code point, matching the single '?' written for each
    // emoji.
    QCOMPARE(Protocollo::byte(testo).size(), testo.toUcs4().size());
    // What goes out reads back the same, where nothing was lost.
    if (!byte.contains('?'))
        QCOMPARE(Protocollo::testo(byte), testo);
}

// No application object is created, since these tests use no sockets or event loop.
QTEST_APPLESS_MAIN(TestProtocollo)
#include "tst_protocollo.moc"
