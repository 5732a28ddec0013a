// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Copia.h"

#include "ui/StartWin.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
int avvisi(const QString &nome)
{
    int n = 0;
    for (QWidget *w : QApplication::allWidgets())
        n += w->objectName() == nome && qobject_cast<QMessageBox *>(w) ? 1 : 0;
    return n;
}

// A path inside something that is a file, not a folder: nothing can be written there, even as root.
QString sottoUnFile(const QTemporaryDir &dir, const QString &nome)
{
    QFile f(dir.filePath(QStringLiteral("file")));
    if (!f.exists() && f.open(QIODevice::WriteOnly))
        f.write("x");
    return dir.filePath(QStringLiteral("file/") + nome);
}
} // namespace

// Folders that cannot be written: the program goes on and says so once.
class TestGuasti : public QObject {
    Q_OBJECT
private slots:
    void impostazioniNonScrivibili();
    void pezziNonScrivibili();
};

void TestGuasti::impostazioniNonScrivibili()
{
    QTemporaryDir dir;
    Applicazione::Opzioni o;
    o.fileImpostazioni = sottoUnFile(dir, QStringLiteral("Zelto4.conf"));
    o.fileBlocco = dir.filePath(QStringLiteral("zelto4.lock"));
    o.cartella = dir.path();
    o.cartellaRiserva = dir.filePath(QStringLiteral("riserva"));
    o.portaAscolto = 0;
    o.suoni = std::make_shared<SuoniRegistrati>();
    Applicazione app(o);
    QCOMPARE(app.Main(), Applicazione::Avvio::PrimaEsecuzione);
    QCOMPARE(avvisi(QStringLiteral("avvisoImpostazioni")), 0);

    app.sceltaLingua()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QVERIFY(!app.impostazioni().setSuoni(false));
    // The first run goes on with what is in memory, and the user was told once.
    QVERIFY(app.finestra());
    QCOMPARE(avvisi(QStringLiteral("avvisoImpostazioni")), 1);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("avvisoImpostazioni"))
            delete w;
}

void TestGuasti::pezziNonScrivibili()
{
    Copia c;
    Applicazione::Opzioni o = c.app->opzioni();
    o.cartella = sottoUnFile(c.dir, QStringLiteral("programma"));
    o.cartellaRiserva = sottoUnFile(c.dir, QStringLiteral("riserva"));
    c.app = std::make_unique<Applicazione>(o);
    QCOMPARE(c.app->Main(), Applicazione::Avvio::FinestraPrincipale);
    QVERIFY(c.app->finestra()->isVisible());
    QTRY_COMPARE(avvisi(QStringLiteral("avvisoPezzi")), 1);
    // Closing still works with no files to delete.
    QVERIFY(c.app->finestra()->close());
}

QTEST_MAIN(TestGuasti)
#include "tst_guasti.moc"
