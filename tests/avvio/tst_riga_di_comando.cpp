// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "avvio/RigaDiComando.h"

#include <QProcess>
#include <QTest>

using namespace RigaDiComando;

// Registers both types with Qt's meta-type system, which QTest::addColumn and QFETCH need before a
// column can hold a Richiesta.
Q_DECLARE_METATYPE(RigaDiComando::Richiesta)
Q_DECLARE_METATYPE(RigaDiComando::Consegna)

namespace {
// Builds a Richiesta field by field, so a data row can state the whole expected request in one
// expression. An empty optional stands for an option that was not given.
Richiesta richiesta(std::optional<qint16> lingua, bool nonAttendere, const QString &chiama, std::optional<int> livello)
{
    Richiesta r;
    r.lingua = lingua;
    r.nonAttendere = nonAttendere;
    r.chiama = chiama;
    r.livello = livello;
    return r;
}

// Every spelling of every option, short and long, Italian and English. The help text must contain
// each one.
const QStringList TutteLeOpzioni{"-h",        "--help",   "-v",     "--version", "--lingua", "--non-attendere",
                                 "--no-wait", "--chiama", "--call", "--computer"};
} // namespace

// The command line as read before anything needs a display, and the line a later launch hands
// to the running copy.
class TestRigaDiComando : public QObject {
    Q_OBJECT
private slots:
    void opzioni_data();
    void opzioni();
    void sbagliate_data();
    void sbagliate();
    void aiutoEVersione_data();
    void aiutoEVersione();
    void senzaSchermo_data();
    void senzaSchermo();
    void andataERitorno_data();
    void andataERitorno();
    void righeOstili_data();
    void righeOstili();
    void risposte();
    void esitiDellaConsegna();
};

// Both the separate-value form and the "=" form are read. The language value ignores case, so "EN"
// gives 1 like "en", and "it" gives 0. The computer level is shifted down by one: "--computer 1"
// gives 0 and "--computer=5" gives 4. When an option is repeated, the last value wins.
void TestRigaDiComando::opzioni_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<Richiesta>("attesa");
    // A null QString, not merely an empty one. The tests compare nullness apart, so a row without
    // a call requires chiama to stay null.
    const QString nulla;
    QTest::newRow("none") << QStringList{} << Richiesta{};
    QTest::newRow("lingua it") << QStringList{"--lingua", "it"} << richiesta(0, false, nulla, {});
    QTest::newRow("lingua en") << QStringList{"--lingua", "en"} << richiesta(1, false, nulla, {});
    QTest::newRow("lingua=EN") << QStringList{"--lingua=EN"} << richiesta(1, false, nulla, {});
    QTest::newRow("non-attendere") << QStringList{"--non-attendere"} << richiesta({}, true, nulla, {});
    QTest::newRow("no-wait") << QStringList{"--no-wait"} << richiesta({}, true, nulla, {});
    QTest::newRow("chiama") << QStringList{"--chiama", "gioco.example"} << richiesta({}, false, "gioco.example", {});
    QTest::newRow("call") << QStringList{"--call", "192.0.2.7"} << richiesta({}, false, "192.0.2.7", {});
    // The dialog judges the address, as when it is typed.
    QTest::newRow("call, no address") << QStringList{"--call=not an address!"}
                                      << richiesta({}, false, "not an address!", {});
    QTest::newRow("computer 1") << QStringList{"--computer", "1"} << richiesta({}, false, nulla, 0);
    QTest::newRow("computer 5") << QStringList{"--computer=5"} << richiesta({}, false, nulla, 4);
    QTest::newRow("together") << QStringList{"--no-wait", "--lingua", "en", "--call", "host"}
                              << richiesta(1, true, "host", {});
    QTest::newRow("the last of two") << QStringList{"--lingua", "it", "--lingua", "en"}
                                     << richiesta(1, false, nulla, {});
}

void TestRigaDiComando::opzioni()
{
    QFETCH(QStringList, argomenti);
    QFETCH(Richiesta, attesa);
    // analizza is given the whole argument list, program name first, as a real launch would pass
    // it.
    const Esito e = analizza(QStringList{"zelto4"} + argomenti);
    QVERIFY2(e.richiesta, qPrintable(e.errore));
    QCOMPARE(e.codice, 0);
    QVERIFY(e.testo.isEmpty());
    QVERIFY(e.errore.isEmpty());
    QCOMPARE(e.richiesta->lingua, attesa.lingua);
    QCOMPARE(e.richiesta->nonAttendere, attesa.nonAttendere);
    QCOMPARE(e.richiesta->chiama, attesa.chiama);
    // QCOMPARE on QString counts a null string and an empty one as equal, so their nullness is
    // compared on its own.
    QCOMPARE(e.richiesta->chiama.isNull(), attesa.chiama.isNull());
    QCOMPARE(e.richiesta->livello, attesa.livello);
}

// nomina is text the error must contain: the unknown option, the rejected value in quotes, or the
// option that lacks a value. Levels outside 1 to 5, a leading zero as in "03", a bare word,
// anything after "--", and a call given together with a computer game are all refused.
void TestRigaDiComando::sbagliate_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("nomina");
    QTest::newRow("unknown") << QStringList{"--nessuna-opzione"} << "nessuna-opzione";
    QTest::newRow("unknown short") << QStringList{"-x"} << "'x'";
    QTest::newRow("computer 9") << QStringList{"--computer", "9"} << "'9'";
    QTest::newRow("computer 0") << QStringList{"--computer", "0"} << "'0'";
    QTest::newRow("computer abc") << QStringList{"--computer", "abc"} << "'abc'";
    QTest::newRow("computer 03") << QStringList{"--computer", "03"} << "'03'";
    QTest::newRow("computer, no level") << QStringList{"--computer"} << "--computer";
    QTest::newRow("lingua fr") << QStringList{"--lingua", "fr"} << "'fr'";
    QTest::newRow("lingua, none") << QStringList{"--lingua"} << "--lingua";
    QTest::newRow("chiama, no address") << QStringList{"--chiama"} << "--chiama";
    // An empty value for the English alias is reported under the Italian name --chiama.
    QTest::newRow("call, empty") << QStringList{"--call", ""} << "--chiama";
    QTest::newRow("call, too long") << QStringList{"--call", QString(LunghezzaIndirizzo + 1, 'a')} << "too long";
    QTest::newRow("call and computer") << QStringList{"--call", "host", "--computer", "2"} << "--computer";
    QTest::newRow("a bare word") << QStringList{"host"} << "'host'";
    QTest::newRow("after --") << QStringList{"--", "--help"} << "'--help'";
}

void TestRigaDiComando::sbagliate()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, nomina);
    const Esito e = analizza(QStringList{"zelto4"} + argomenti);
    QVERIFY(!e.richiesta);
    // Exit code 2 marks a bad command line. The message goes to errore only, starts with the
    // program name and points to --help.
    QCOMPARE(e.codice, 2);
    QVERIFY(e.testo.isEmpty());
    QVERIFY2(e.errore.startsWith("zelto4: ") && e.errore.contains(nomina), qPrintable(e.errore));
    QVERIFY(e.errore.contains("--help"));
}

// Help is chosen even when an earlier value is wrong, so the "computer 9" row still yields usage
// text with code 0. Version output begins with the line "zelto4 1.0".
void TestRigaDiComando::aiutoEVersione_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QStringList>("contiene");
    QTest::newRow("--help") << QStringList{"--help"} << TutteLeOpzioni;
    QTest::newRow("-h") << QStringList{"-h"} << TutteLeOpzioni;
    QTest::newRow("help over a wrong value") << QStringList{"--computer", "9", "--help"} << QStringList{"Usage"};
    QTest::newRow("--version") << QStringList{"--version"} << QStringList{"zelto4 1.0\n", "GPL-3.0-or-later"};
    QTest::newRow("-v") << QStringList{"-v"} << QStringList{"zelto4 1.0\n"};
}

void TestRigaDiComando::aiutoEVersione()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QStringList, contiene);
    const Esito e = analizza(QStringList{"zelto4"} + argomenti);
    QVERIFY(!e.richiesta);
    QCOMPARE(e.codice, 0);
    QVERIFY(e.errore.isEmpty());
    // For the help rows, this loop checks all ten option spellings.
    for (const QString &t : contiene)
        QVERIFY2(e.testo.contains(t), qPrintable(t));
    // A terminal of 80 columns shows it unbroken.
    for (const QString &riga : e.testo.split('\n'))
        QVERIFY2(riga.size() < 80, qPrintable(riga));
}

void TestRigaDiComando::senzaSchermo_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("contiene");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "zelto4 1.0";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "--no-wait";
    QTest::newRow("unknown") << QStringList{"--nessuna-opzione"} << 2 << "nessuna-opzione";
    QTest::newRow("computer 9") << QStringList{"--computer", "9"} << 2 << "'9'";
}

// The real program, with no display at all: the command line is read before Qt looks for one.
void TestRigaDiComando::senzaSchermo()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, codice);
    QFETCH(QString, contiene);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these three variables removed, the child has no display to find. The expected code and
    // text can therefore only come from the command line being handled before one is needed.
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    // The program under test is found through the ZELTO4_BINARY environment variable. The wait is
    // capped at 60 000 ms.
    p.start(qEnvironmentVariable("ZELTO4_BINARY"), argomenti);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), codice);
    // Success is read from standard output and failure from standard error, matching where
    // analizza puts testo and errore.
    const QString uscita = QString::fromLocal8Bit(codice == 0 ? p.readAllStandardOutput() : p.readAllStandardError());
    QVERIFY2(uscita.contains(contiene), qPrintable(uscita));
}

// A request is sent through perCopiaAperta and read back with daCopiaNuova. The language and the
// no-wait flag only matter to a new copy and are dropped on the way: (1, true, null, none) arrives
// as an empty Richiesta. A call keeps its text exactly, including a newline, an emoji, trailing
// spaces and the longest allowed non-ASCII address.
void TestRigaDiComando::andataERitorno_data()
{
    QTest::addColumn<Richiesta>("richiesta");
    QTest::addColumn<Richiesta>("arriva");
    const QString nulla;
    QTest::newRow("nothing") << Richiesta{} << Richiesta{};
    QTest::newRow("only for a new copy") << richiesta(1, true, nulla, {}) << Richiesta{};
    QTest::newRow("call") << richiesta(0, false, "192.0.2.7", {}) << richiesta({}, false, "192.0.2.7", {});
    QTest::newRow("call, odd text") << richiesta({}, false, "a b%20\n\u00e8\U0001F600 ", {})
                                    << richiesta({}, false, "a b%20\n\u00e8\U0001F600 ", {});
    QTest::newRow("call, longest") << richiesta({}, false, QString(LunghezzaIndirizzo, QChar(0x00e8)), {})
                                   << richiesta({}, false, QString(LunghezzaIndirizzo, QChar(0x00e8)), {});
    QTest::newRow("computer, weakest") << richiesta({}, true, nulla, 0) << richiesta({}, false, nulla, 0);
    QTest::newRow("computer, strongest") << richiesta({}, false, nulla, 4) << richiesta({}, false, nulla, 4);
}

void TestRigaDiComando::andataERitorno()
{
    QFETCH(Richiesta, richiesta);
    QFETCH(Richiesta, arriva);
    // The row "call, odd text" has a newline inside the address, yet the encoded line holds only
    // its final '\n'. The address therefore travels in an encoded form.
    const QByteArray riga = perCopiaAperta(richiesta);
    QVERIFY(riga.endsWith('\n'));
    QCOMPARE(riga.count('\n'), 1);
    const std::optional<Richiesta> letta = daCopiaNuova(riga);
    QVERIFY(letta);
    // The whole request is compared with ==, and the nullness of chiama is then checked apart, as
    // in opzioni.
    QVERIFY(*letta == arriva);
    QCOMPARE(letta->chiama.isNull(), arriva.chiama.isNull());
}

// Each row breaks the exact form in one way: a missing or CR LF line end, a second line, capitals,
// an unknown word, a level out of range or badly spaced, an address that is empty, has a blank, is
// too long or is raw UTF-8, a NUL, or a line of about a megabyte.
void TestRigaDiComando::righeOstili_data()
{
    QTest::addColumn<QByteArray>("riga");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no line end") << QByteArray("davanti");
    QTest::newRow("two lines") << QByteArray("davanti\n\n");
    QTest::newRow("CR LF") << QByteArray("davanti\r\n");
    QTest::newRow("capitals") << QByteArray("DAVANTI\n");
    QTest::newRow("unknown") << QByteArray("esci\n");
    QTest::newRow("computer 0") << QByteArray("computer 0\n");
    QTest::newRow("computer 6") << QByteArray("computer 6\n");
    QTest::newRow("computer 12") << QByteArray("computer 12\n");
    QTest::newRow("computer, none") << QByteArray("computer \n");
    QTest::newRow("computer, two spaces") << QByteArray("computer  3\n");
    QTest::newRow("chiama, empty") << QByteArray("chiama \n");
    QTest::newRow("chiama, a blank") << QByteArray("chiama a b\n");
    QTest::newRow("chiama, too long") << "chiama " + QByteArray(LunghezzaIndirizzo + 1, 'a') + '\n';
    QTest::newRow("chiama, raw UTF-8") << QByteArray("chiama \xc3\xa8\n");
    // The explicit length 9 keeps the NUL and the '\n' in the array. The constructor without a
    // length stops at the first NUL.
    QTest::newRow("a NUL") << QByteArray("davanti\0\n", 9);
    QTest::newRow("huge") << QByteArray(1 << 20, 'a') + '\n';
}

// The running copy reads whatever a process of the user's writes: only the exact lines count.
void TestRigaDiComando::righeOstili()
{
    QFETCH(QByteArray, riga);
    QVERIFY(!daCopiaNuova(riga));
}

void TestRigaDiComando::risposte()
{
    for (Consegna c : {Consegna::Fatta, Consegna::Occupata})
        QCOMPARE(leggiRisposta(risposta(c)), c);
    // The answer to junk, and junk itself, are no answer the later launch knows.
    QVERIFY(!leggiRisposta(risposta(Consegna::Irraggiungibile)));
    // Only the exact bytes count: an empty reply, one with no line end, one ending in CR LF, and
    // one in capitals are all refused.
    for (const QByteArray &t : {QByteArray(), QByteArray("fatta"), QByteArray("fatta\r\n"), QByteArray("FATTA\n")})
        QVERIFY(!leggiRisposta(t));
}

// Fatta exits with 0, while Occupata and Irraggiungibile both exit with 1. The message for a busy
// copy names what was asked, the call dialog or a game against the computer. soloPerCopiaNuova
// gives one line for each option the running copy ignores, --lingua before --non-attendere, and
// nothing for a plain call.
void TestRigaDiComando::esitiDellaConsegna()
{
    const Richiesta chiamata = richiesta({}, false, "host", {});
    const Richiesta computer = richiesta({}, false, QString(), 2);
    QCOMPARE(codiceConsegna(Consegna::Fatta), 0);
    QCOMPARE(codiceConsegna(Consegna::Occupata), 1);
    QCOMPARE(codiceConsegna(Consegna::Irraggiungibile), 1);
    QVERIFY(esitoConsegna(Consegna::Fatta, chiamata).isEmpty());
    QVERIFY(esitoConsegna(Consegna::Occupata, chiamata).contains("call dialog"));
    QVERIFY(esitoConsegna(Consegna::Occupata, computer).contains("game against the computer"));
    QVERIFY(esitoConsegna(Consegna::Irraggiungibile, Richiesta{}).contains("did not answer"));

    QVERIFY(soloPerCopiaNuova(chiamata).isEmpty());
    const QStringList righe = soloPerCopiaNuova(richiesta(1, true, QString(), {}));
    QCOMPARE(righe.size(), 2);
    QVERIFY(righe.at(0).contains("--lingua"));
    QVERIFY(righe.at(1).contains("--non-attendere"));
}

// Runs under a QCoreApplication with no GUI, since parsing and the line format need no windows.
QTEST_GUILESS_MAIN(TestRigaDiComando)
#include "tst_riga_di_comando.moc"
