#include "Archivio.h"

#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestImpostazioni : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("z%1.conf").arg(++m_n));
    }
    void predefinitiSenzaFile();
    void predefinitiNonRiscritti();
    void scritturaDurevole();
    void letturaSecondoRegole_data();
    void letturaSecondoRegole();
    void formatoSuDisco();

private:
    QTemporaryDir m_dir;
    QString m_file;
    int m_n = 0;
};

void TestImpostazioni::predefinitiSenzaFile()
{
    StatoCondiviso s;
    Impostazioni(s, m_file).carica();
    QCOMPARE(s.Nome, QString());
    QCOMPARE(s.Nomignolo, QString());
    QCOMPARE(s.Eta, QString());
    QCOMPARE(s.Email, QString());
    QCOMPARE(s.Descrizione, QString());
    QCOMPARE(s.Chat, QStringLiteral("1"));
    QCOMPARE(s.Ascolta, QStringLiteral("1"));
    QCOMPARE(s.AutRisp, QStringLiteral("0"));
    QCOMPARE(s.Suoneria, QStringLiteral("1"));
    QCOMPARE(s.Suoni, QStringLiteral("1"));
    QCOMPARE(s.Linguaggio, qint16(0));
    QCOMPARE(s.Annuncia, QStringLiteral("1"));
    QVERIFY(s.annuncia());
}

void TestImpostazioni::predefinitiNonRiscritti()
{
    StatoCondiviso s;
    Impostazioni(s, m_file).carica();
    QVERIFY(!QFile::exists(m_file) || QSettings(m_file, QSettings::NativeFormat).allKeys().isEmpty());
}

void TestImpostazioni::scritturaDurevole()
{
    {
        StatoCondiviso scrittore;
        Impostazioni i(scrittore, m_file);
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
    QTest::newRow("AutRisp 2 answers") << "AutRisp"
                                       << "2" << true;
    QTest::newRow("AutRisp 0 asks") << "AutRisp"
                                    << "0" << false;
    QTest::newRow("AutRisp false still answers") << "AutRisp"
                                                 << "false" << true;
    QTest::newRow("Annuncia 1 announces") << "Annuncia"
                                          << "1" << true;
    for (const char *spento : {"0", "false", "no", "off", "00", "", "true", "2", " 1"})
        QTest::addRow("Annuncia '%s' is off", spento) << "Annuncia" << spento << false;
    QTest::newRow("Suoni 2 is off") << "Suoni"
                                    << "2" << false;
    QTest::newRow("Suoni 1 is on") << "Suoni"
                                   << "1" << true;
    QTest::newRow("Ascolta 2 is off") << "Ascolta"
                                      << "2" << false;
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
    scriviGrezzo(m_file, Impostazioni::Sezione, chiave, valore);
    StatoCondiviso s;
    Impostazioni(s, m_file).carica();
    const bool letto = chiave == QLatin1String("AutRisp") ? s.rispostaAutomatica()
        : chiave == QLatin1String("Suoni")                ? s.suoniAttivi()
        : chiave == QLatin1String("Ascolta")              ? s.ascolta()
        : chiave == QLatin1String("Annuncia")             ? s.annuncia()
                                                          : s.chatSeparata();
    QCOMPARE(letto, atteso);
}

void TestImpostazioni::formatoSuDisco()
{
    StatoCondiviso s;
    Impostazioni i(s, m_file);
    i.imposta(Impostazioni::Chiave::Nome, QStringLiteral("Mario Rossi"));
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray testo = f.readAll();
    QVERIFY2(testo.contains("[Info%20Utente]"), testo.constData());
    QVERIFY(testo.contains("Nome=Mario Rossi"));
}

QTEST_GUILESS_MAIN(TestImpostazioni)
#include "tst_impostazioni.moc"
