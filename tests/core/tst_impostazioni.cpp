// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Archivio.h"

#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// Every test works on a file of its own inside one temporary directory, so no test reads what
// another one wrote.
class TestImpostazioni : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // init runs before each test function and before each data row, so the counter gives
        // z1.conf, z2.conf and so on, and no two rows share a file.
        m_file = m_dir.filePath(QStringLiteral("z%1.conf").arg(++m_n));
    }
    void predefinitiSenzaFile();
    void predefinitiNonRiscritti();
    void scritturaDurevole();
    void letturaSecondoRegole_data();
    void letturaSecondoRegole();
    void formatoSuDisco();
    void testoScrittoAMano_data();
    void testoScrittoAMano();
    void setterTaglia();
    void interruttoriSuDisco_data();
    void interruttoriSuDisco();

private:
    QTemporaryDir m_dir;
    QString m_file;
    int m_n = 0;
};

void TestImpostazioni::predefinitiSenzaFile()
{
    StatoCondiviso s;
    // Loading a file that does not exist leaves every card text empty; of the switches, listening,
    // ringing, sounds and announcing are on, while auto-answer and the router are off.
    Impostazioni(s, m_file).carica();
    QCOMPARE(s.Nome, QString());
    QCOMPARE(s.Nomignolo, QString());
    QCOMPARE(s.Eta, QString());
    QCOMPARE(s.Email, QString());
    QCOMPARE(s.Descrizione, QString());
    QCOMPARE(s.Chat, DisposizioneChat::Separata);
    QVERIFY(s.Ascolta);
    QVERIFY(!s.AutRisp);
    QVERIFY(s.Suoneria);
    QVERIFY(s.Suoni);
    QCOMPARE(s.Linguaggio, qint16(0));
    QVERIFY(s.Annuncia);
    QVERIFY(!s.Router);
}

void TestImpostazioni::predefinitiNonRiscritti()
{
    StatoCondiviso s;
    Impostazioni(s, m_file).carica();
    // Loading must not write the defaults back: either there is no file at all or the file holds
    // no keys.
    QVERIFY(!QFile::exists(m_file) || QSettings(m_file, QSettings::NativeFormat).allKeys().isEmpty());
}

void TestImpostazioni::scritturaDurevole()
{
    {
        StatoCondiviso scrittore;
        Impostazioni i(scrittore, m_file);
        // Both imposta and the setter update the StatoCondiviso handed to the constructor as well
        // as the file.
        i.imposta(Impostazioni::Chiave::Nomignolo, QStringLiteral("Anna"));
        i.setLinguaggio(1);
        // The copy in the shared state changes with the store.
        QCOMPARE(scrittore.Nomignolo, QStringLiteral("Anna"));
        QCOMPARE(scrittore.Linguaggio, qint16(1));
        // Synced at once: another reader sees it while the writer still lives.
        StatoCondiviso s;
        Impostazioni(s, m_file).carica();
        QCOMPARE(s.Nomignolo, QStringLiteral("Anna"));
        QCOMPARE(s.Linguaggio, qint16(1));
        // Only the written keys are stored.
        QCOMPARE(QSettings(m_file, QSettings::NativeFormat).allKeys().size(), 2);
    }
}

void TestImpostazioni::letturaSecondoRegole_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<bool>("atteso");
    // The keys are read by different rules: AutRisp is on unless it reads 0, so "false" still
    // answers; Annuncia and Router are on only for exactly "1"; Suoni, Ascolta and Suoneria are
    // off for "2" and "true".
    QTest::newRow("AutRisp 2 answers") << "AutRisp"
                                       << "2" << true;
    QTest::newRow("AutRisp 0 asks") << "AutRisp"
                                    << "0" << false;
    QTest::newRow("AutRisp false still answers") << "AutRisp"
                                                 << "false" << true;
    QTest::newRow("Annuncia 1 announces") << "Annuncia"
                                          << "1" << true;
    // Blanks, leading zeros, words and any other number all count as off for Annuncia.
    for (const char *spento : {"0", "false", "no", "off", "00", "", "true", "2", " 1"})
        QTest::addRow("Annuncia '%s' is off", spento) << "Annuncia" << spento << false;
    QTest::newRow("Router 1 asks the router") << "Router"
                                              << "1" << true;
    for (const char *spento : {"0", "true", "yes", " 1", ""})
        QTest::addRow("Router '%s' is off", spento) << "Router" << spento << false;
    QTest::newRow("Suoni 2 is off") << "Suoni"
                                    << "2" << false;
    QTest::newRow("Suoni 1 is on") << "Suoni"
                                   << "1" << true;
    QTest::newRow("Ascolta 2 is off") << "Ascolta"
                                      << "2" << false;
    QTest::newRow("Suoneria true is off") << "Suoneria"
                                          << "true" << false;
    // Chat is no bool field: its expected value is compared with chatSeparata, so false means a
    // merged chat.
    QTest::newRow("Chat 2 merged") << "Chat"
                                   << "2" << false;
    QTest::newRow("Chat 7 merged") << "Chat"
                                   << "7" << false;
}

void TestImpostazioni::letturaSecondoRegole()
{
    QFETCH(QString, chiave);
    QFETCH(QString, valore);
    QFETCH(bool, atteso);
    // The value goes into the file through scriviGrezzo rather than through a setter, so each case
    // tests only how carica reads it.
    scriviGrezzo(m_file, Impostazioni::Sezione, chiave, valore);
    StatoCondiviso s;
    Impostazioni(s, m_file).carica();
    if (chiave == QLatin1String("Chat")) {
        QCOMPARE(s.chatSeparata(), atteso);
        return;
    }
    // Member pointers map each key name to its bool field, so a single comparison serves every
    // key; a key missing from this table fails at the QVERIFY below instead of passing unchecked.
    const std::pair<const char *, bool StatoCondiviso::*> campi[] = {
        {"AutRisp", &StatoCondiviso::AutRisp},   {"Suoni", &StatoCondiviso::Suoni},
        {"Suoneria", &StatoCondiviso::Suoneria}, {"Ascolta", &StatoCondiviso::Ascolta},
        {"Annuncia", &StatoCondiviso::Annuncia}, {"Router", &StatoCondiviso::Router}};
    const auto campo = std::find_if(std::begin(campi), std::end(campi),
                                    [&](const auto &c) { return chiave == QLatin1String(c.first); });
    QVERIFY(campo != std::end(campi));
    QCOMPARE(s.*(campo->second), atteso);
}

void TestImpostazioni::formatoSuDisco()
{
    StatoCondiviso s;
    Impostazioni i(s, m_file);
    i.imposta(Impostazioni::Chiave::Nome, QStringLiteral("Mario Rossi"));
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray testo = f.readAll();
    // The blank in the section name is stored as %20, and the value is written without quotes; on
    // failure, QVERIFY2 prints the whole file.
    QVERIFY2(testo.contains("[Info%20Utente]"), testo.constData());
    QVERIFY(testo.contains("Nome=Mario Rossi"));
}

void TestImpostazioni::testoScrittoAMano_data()
{
    // The value as a user types it after "Key=", in the file's own escapes.
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QByteArray>("riga");
    QTest::addColumn<QString>("atteso");
    // riga adds a row: the key as a QString, the raw bytes that follow "Key=", and what the field
    // should hold after loading.
    const auto riga = [](const char *nome, const char *chiave, const QByteArray &valore, const QString &atteso) {
        QTest::newRow(nome) << QString::fromLatin1(chiave) << valore << atteso;
    };
    const QString lungo(200, QLatin1Char('y'));
    const QString emoji = QStringLiteral("\U0001F600");

    // Commas: QSettings splits the value; it comes back whole.
    riga("nickname with a comma", "Nomignolo", "Ugo, il re", QStringLiteral("Ugo, il re"));
    // The text comes back whole and is then cut to the nickname's 11 characters: "Mario, il g" is
    // exactly 11.
    riga("nickname, then cut", "Nomignolo", "Mario, il grande", QStringLiteral("Mario, il g"));
    riga("nickname just a comma", "Nomignolo", ",", QStringLiteral(","));
    riga("name with several commas", "Nome", "Rossi, Mario, detto Ugo", QStringLiteral("Rossi, Mario, detto Ugo"));
    riga("blanks around a comma are not kept", "Nome", "Rossi ,  Mario", QStringLiteral("Rossi, Mario"));
    riga("commas side by side", "Nome", "a,,b", QStringLiteral("a,,b"));
    riga("age starting with a comma", "Eta", ",5", QStringLiteral(",5"));
    riga("e-mail ending in a comma", "Email", "ugo@example.org,", QStringLiteral("ugo@example.org,"));
    // The file's \r\n escape inside the value becomes a real CR LF in the description.
    riga("description with several commas", "Descrizione", "pane, vino, e poi, basta\\r\\nciao, a tutti",
         QStringLiteral("pane, vino, e poi, basta\r\nciao, a tutti"));
    // A leading '@' is what QSettings uses to mark a typed value such as @ByteArray(; here the
    // text still comes back just as it was typed.
    riga("a piece read as a type", "Nomignolo", "@Ugo, il re", QStringLiteral("@Ugo, il re"));
    // The quotes make QSettings read a single string, so the blank before the comma stays and the
    // quotes themselves are dropped.
    riga("quoted: one text", "Nome", "\"Rossi ,Mario\"", QStringLiteral("Rossi ,Mario"));
    // Chat is a setting, not a card text: its pieces come back joined with ", " and are never cut.
    riga("a setting with a comma", "Chat", "2,2", QStringLiteral("2, 2"));

    // Lengths: each card text is cut to what its box takes.
    riga("name too long", "Nome", lungo.toLatin1(), lungo.left(31));
    // Even a 1 MB nickname yields only its first 11 characters.
    riga("nickname of 1 MB", "Nomignolo", QByteArray(1 << 20, 'x'), QString(11, QLatin1Char('x')));
    riga("age too long", "Eta", "1234", QStringLiteral("123"));
    riga("e-mail too long", "Email", lungo.toLatin1(), lungo.left(31));
    riga("description too long", "Descrizione", lungo.toLatin1(), lungo.left(90));
    riga("nickname at the limit", "Nomignolo", "abcdefghijk", QStringLiteral("abcdefghijk"));
    riga("description at the limit", "Descrizione", lungo.left(90).toLatin1(), lungo.left(90));
    // The emoji is a surrogate pair filling positions 10 and 11; keeping only its first half would
    // leave a lone surrogate, so both halves go and 10 characters remain.
    riga("a pair across the cut goes whole", "Nomignolo", (QString(10, QLatin1Char('a')) + emoji).toUtf8(),
         QString(10, QLatin1Char('a')));
    // Here the pair fills positions 9 and 10 and ends exactly at the 11-character limit, so it
    // stays and only the 'b' is dropped.
    riga("a pair ending at the limit stays", "Nomignolo", (QString(9, QLatin1Char('a')) + emoji + u'b').toUtf8(),
         QString(9, QLatin1Char('a')) + emoji);
    // The escaped \r\n becomes CR LF at positions 89 and 90, across the limit of 90, so both go
    // and only the 89 'd's remain.
    riga("a line end across the cut goes whole", "Descrizione", QByteArray(89, 'd') + "\\r\\nx",
         QString(89, QLatin1Char('d')));
    riga("settings are not cut", "Chat", lungo.toLatin1(), lungo);
}

void TestImpostazioni::testoScrittoAMano()
{
    QFETCH(QString, chiave);
    QFETCH(QByteArray, riga);
    QFETCH(QString, atteso);
    // Card texts live under [Info%20Utente] and the Chat switch under [Impostazioni]; the file
    // holds just this one hand-written key.
    const bool scheda = chiave != QLatin1String("Chat");
    const QByteArray file = (scheda ? "[Info%20Utente]\n" : "[Impostazioni]\n") + chiave.toLatin1() + '=' + riga + '\n';
    {
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    StatoCondiviso s;
    Impostazioni(s, m_file).carica();
    const std::pair<const char *, const QString *> campi[] = {{"Nome", &s.Nome},
                                                              {"Nomignolo", &s.Nomignolo},
                                                              {"Eta", &s.Eta},
                                                              {"Email", &s.Email},
                                                              {"Descrizione", &s.Descrizione}};
    // Only the field whose name matches the key is compared; for Chat, no card field matches.
    for (const auto &[nome, campo] : campi)
        if (chiave == QLatin1String(nome))
            QCOMPARE(*campo, atteso);
    if (!scheda) {
        // leggi gives back the stored Chat text, and these values, like 2 and 7 earlier, leave the
        // chat merged.
        QCOMPARE(Impostazioni(s, m_file).leggi(Impostazioni::Chiave::Chat), atteso);
        QVERIFY(!s.chatSeparata());
    }
    // Reading cleans the copy only; the file stays as the user left it.
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), file);
}

void TestImpostazioni::setterTaglia()
{
    StatoCondiviso s;
    Impostazioni i(s, m_file);
    // setScheda gets the five card texts in the order name, nickname, age, e-mail, description,
    // and each one is longer than its limit (40 over 31, 15 over 11, 4 over 3, 40 over 31, 100
    // over 90).
    i.setScheda({QString(40, QLatin1Char('n')), QStringLiteral("Mario il grande"), QStringLiteral("1234"),
                 QString(40, QLatin1Char('e')), QString(100, QLatin1Char('d'))});
    // "Mario il grande" cut to 11 characters gives "Mario il gr".
    QCOMPARE(s.Nomignolo, QStringLiteral("Mario il gr"));
    const std::pair<Impostazioni::Chiave, const QString *> campi[] = {
        {Impostazioni::Chiave::Nome, &s.Nome},
        {Impostazioni::Chiave::Nomignolo, &s.Nomignolo},
        {Impostazioni::Chiave::Eta, &s.Eta},
        {Impostazioni::Chiave::Email, &s.Email},
        {Impostazioni::Chiave::Descrizione, &s.Descrizione}};
    for (const auto &[chiave, campo] : campi) {
        const Impostazioni::Voce &v = Impostazioni::voce(chiave);
        // Every input went past its limit, so every field must end exactly at the length its Voce
        // declares.
        QCOMPARE(campo->size(), v.lunghezza);
        // The store holds what the copy holds.
        QCOMPARE(leggiGrezzo(m_file, v.sezione, v.nome), *campo);
    }
}

void TestImpostazioni::interruttoriSuDisco_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QByteArray>("file");
    // On disk, the keys are sorted by name and the switches are written as 1 or 0, except Chat,
    // which is 1 for separate and 2 for merged.
    QTest::newRow("all on") << true
                            << QByteArray("[Impostazioni]\nAnnuncia=1\nAscolta=1\nAutRisp=1\nChat=1\nLinguaggio=1\n"
                                          "Router=1\nSuoneria=1\nSuoni=1\n");
    QTest::newRow("all off") << false
                             << QByteArray("[Impostazioni]\nAnnuncia=0\nAscolta=0\nAutRisp=0\nChat=2\nLinguaggio=0\n"
                                           "Router=0\nSuoneria=0\nSuoni=0\n");
}

// The file earlier versions wrote for the same choices, byte for byte, and read back the same.
void TestImpostazioni::interruttoriSuDisco()
{
    QFETCH(bool, on);
    QFETCH(QByteArray, file);
    StatoCondiviso s;
    Impostazioni i(s, m_file);
    // Each setter is expected to return true here.
    QVERIFY(i.setChat(on));
    QVERIFY(i.setAscolta(on));
    QVERIFY(i.setAutRisp(on));
    QVERIFY(i.setSuoneria(on));
    QVERIFY(i.setSuoni(on));
    QVERIFY(i.setLinguaggio(on ? 1 : 0));
    QVERIFY(i.setAnnuncia(on));
    QVERIFY(i.setRouter(on));
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), file);

    StatoCondiviso letto;
    Impostazioni(letto, m_file).carica();
    // The writer's own state and a fresh load of the file must agree: all seven switches equal to
    // on, and Linguaggio 1 or 0.
    for (const StatoCondiviso *t : {&s, &letto}) {
        const QList<bool> valori{t->chatSeparata(), t->Ascolta,  t->AutRisp, t->Suoneria,
                                 t->Suoni,          t->Annuncia, t->Router};
        QCOMPARE(valori, QList<bool>(7, on));
        QCOMPARE(t->Linguaggio, qint16(on ? 1 : 0));
    }
}

// No widget is needed, so the test runs on QTEST_GUILESS_MAIN's QCoreApplication.
QTEST_GUILESS_MAIN(TestImpostazioni)
#include "tst_impostazioni.moc"
