// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/Istanza.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The real program, started as a user would, each start with the same per-user folders.
class TestIstanza : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bloccoNelProcesso();
    void secondaCopiaEsceInSilenzio();
    void copiaUccisaNonBlocca();
    void cleanup();

private:
    std::unique_ptr<QProcess> avvia();
    QString fileBlocco() const { return m_home.filePath(QStringLiteral("run/zelto4.lock")); }
    // Reads the first line of the lock file, trimmed, as the owner's process id in text. If the
    // file cannot be opened it returns an empty array, which never equals the id of a started
    // process.
    QByteArray proprietario() const
    {
        QFile f(fileBlocco());
        return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed() : QByteArray();
    }

    QTemporaryDir m_home;
    QList<QProcess *> m_processi;
};

void TestIstanza::initTestCase()
{
    QVERIFY(m_home.isValid());
    QDir(m_home.path()).mkpath(QStringLiteral("config/Zelto4"));
    QDir(m_home.path()).mkpath(QStringLiteral("run"));
    // The run folder becomes XDG_RUNTIME_DIR in avvia, so it gets the owner-only 0700 mode that
    // the XDG base directory rules ask of that folder.
    QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile conf(m_home.filePath(QStringLiteral("config/Zelto4/Zelto4.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // The config that each started copy reads through XDG_CONFIG_HOME holds a stored nickname and
    // Ascolta set to 0. The %20 is how QSettings writes a space in a group name.
    conf.write("[Info%20Utente]\nNomignolo=Anna\n[Impostazioni]\nAscolta=0\n");
}

// Starts the binary named by ZELTO4_BINARY, with HOME and the XDG folders pointed inside m_home,
// so every start shares one config and one lock path. It returns without waiting, so each caller
// does its own waiting.
std::unique_ptr<QProcess> TestIstanza::avvia()
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
    // Offscreen lets the program show its windows with no display present.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setProgram(qEnvironmentVariable("ZELTO4_BINARY"));
    p->start();
    return p;
}

void TestIstanza::bloccoNelProcesso()
{
    const QString file = m_home.filePath(QStringLiteral("altro/zelto4.lock"));
    Istanza prima(file);
    Istanza seconda(file);
    // A second acquisisci on the object that already holds the lock succeeds again, while another
    // object on the same path is refused, even inside one process.
    QVERIFY(prima.acquisisci());
    QVERIFY(prima.acquisisci());
    QVERIFY(!seconda.acquisisci());
}

void TestIstanza::secondaCopiaEsceInSilenzio()
{
    auto prima = avvia();
    QVERIFY(prima->waitForStarted());
    const QByteArray pidPrima = QByteArray::number(prima->processId());
    // The copy counts as running only once the lock file names its pid. QTRY polls for up to 20 s
    // because startup takes an unknown time.
    QTRY_VERIFY_WITH_TIMEOUT(proprietario() == pidPrima, 20000);

    auto seconda = avvia();
    // The second copy must end by itself, normally and with code 0, while the first keeps running.
    QVERIFY(seconda->waitForFinished(20000));
    QCOMPARE(seconda->exitStatus(), QProcess::NormalExit);
    QCOMPARE(seconda->exitCode(), 0);
    QCOMPARE(prima->state(), QProcess::Running);

    // Waiting after kill lets the child be reaped before the unique_ptr destroys its QProcess.
    prima->kill();
    prima->waitForFinished();
}

void TestIstanza::copiaUccisaNonBlocca()
{
    auto prima = avvia();
    QVERIFY(prima->waitForStarted());
    const QByteArray pidPrima = QByteArray::number(prima->processId());
    QTRY_VERIFY_WITH_TIMEOUT(proprietario() == pidPrima, 20000);
    ::kill(static_cast<pid_t>(prima->processId()), SIGKILL);
    QVERIFY(prima->waitForFinished(20000));
    // SIGKILL gives the copy no chance to clean up, so the lock file stays behind for the next
    // start to find.
    QVERIFY(QFile::exists(fileBlocco()));

    // The lock left behind by the dead copy does not stop the next start: it takes it over.
    auto terza = avvia();
    QVERIFY(terza->waitForStarted());
    const QByteArray pid = QByteArray::number(terza->processId());
    // The wait also ends if the third copy exits. A failed start is then reported by the
    // comparisons below instead of after the full timeout.
    QTRY_VERIFY_WITH_TIMEOUT(proprietario() == pid || terza->state() != QProcess::Running, 20000);
    QCOMPARE(proprietario(), pid);
    QCOMPARE(terza->state(), QProcess::Running);
    terza->kill();
    terza->waitForFinished();
}

// Runs after each test function, so every test starts with no lock file.
void TestIstanza::cleanup() { QFile::remove(fileBlocco()); }

QTEST_GUILESS_MAIN(TestIstanza)
#include "tst_istanza.moc"
