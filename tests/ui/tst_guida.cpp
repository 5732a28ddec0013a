// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/StatoCondiviso.h"
#include "ui/frmGuida.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
// A page read back as its pieces, each with the separator that follows it.
struct Pezzi {
    QStringList testi;
    QList<int> aCapo; // indices of the pieces followed by a single line break
    bool finisceConRigaVuota = false;
};

// Splits on CRLF and keeps each non-empty line as a piece. The last element of the split is never
// taken as a piece. With a closing CRLF that element is empty; without one, any text after the
// final CRLF is dropped.
Pezzi scomponi(const QString &pagina)
{
    Pezzi p;
    // A page counts as ending with a blank line only if its last four characters are two CRLFs.
    // One closing CRLF is not enough.
    p.finisceConRigaVuota = pagina.endsWith(QLatin1String("\r\n\r\n"));
    const QStringList righe = pagina.split(QStringLiteral("\r\n"));
    // "a\r\n\r\nb\r\n" splits to a, "", b, "": an empty line marks a blank separator.
    for (qsizetype i = 0; i + 1 < righe.size(); ++i) {
        // Empty lines are separators, not pieces. A run of several blank lines therefore counts
        // the same as one.
        if (righe[i].isEmpty())
            continue;
        p.testi << righe[i];
        // A piece gets a single break when the next line has text, or when it sits just before the
        // final split element. "a\r\nb\r\n" splits to a, b, "": a's next line is b, and b is at
        // i=1 with 1+2==3, so aCapo is {0,1}. In "a\r\n\r\nb\r\n\r\n" neither piece qualifies, so
        // aCapo stays empty.
        if (!righe[i + 1].isEmpty() || i + 2 == righe.size())
            p.aCapo << int(p.testi.size() - 1);
    }
    return p;
}

// The box's contents are compared against the page with every CRLF turned into a lone LF. These
// tests expect toPlainText to return that form.
QString comeNelBox(QString t) { return t.replace(QLatin1String("\r\n"), QLatin1String("\n")); }
} // namespace

class TestGuida : public QObject {
    Q_OBJECT
private slots:
    void apertura_data();
    void apertura();
    void strutturaPagine_data();
    void strutturaPagine();
    void pagineEsatte();
    void paginaSegueLaLinguaDidascalieNo();
    void okOEscChiudono();
    void paginaAggiunta_data();
    void paginaAggiunta();
};

// Language 0 is Italian and 1 is English. Captions are listed in the order of the button names
// checked in apertura.
void TestGuida::apertura_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QStringList>("didascalie");
    QTest::newRow("italiano") << 0 << QStringList{"LEGGIMI!", "Dati personali", "Configurazione", "Come giocare"};
    QTest::newRow("english") << 1 << QStringList{"README!", "Personal info", "Configuration", "Start!"};
}

// The title and the close button's caption are compared to the same fixed strings in both rows, so
// they must not change with the language.
void TestGuida::apertura()
{
    QFETCH(int, lingua);
    QFETCH(QStringList, didascalie);
    StatoCondiviso stato;
    stato.Linguaggio = qint16(lingua);
    frmGuida g(stato, nullptr);
    // g lives on the stack. Turning off delete-on-close keeps a close from deleting an object that
    // its scope will destroy again.
    g.setAttribute(Qt::WA_DeleteOnClose, false);

    QCOMPARE(g.windowTitle(), QStringLiteral(" Guida di Zelto 4"));
    QCOMPARE(g.findChild<QPushButton *>("cmdChiudi")->text(), QStringLiteral("OK"));
    const char *nomi[] = {"optIntro", "optDati", "optConfig", "optPlay"};
    for (int i = 0; i < 4; ++i) {
        auto *opt = g.findChild<QPushButton *>(nomi[i]);
        QVERIFY(opt);
        QCOMPARE(opt->text(), didascalie[i]);
        // Only the first button, the Intro page, starts checked. The window opens on that page.
        QCOMPARE(opt->isChecked(), i == 0);
    }
    auto *box = g.findChild<QPlainTextEdit *>("txtGuida");
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->toPlainText(), comeNelBox(frmGuida::TestoPagina(frmGuida::Intro, lingua)));
}

void TestGuida::strutturaPagine_data()
{
    // Each row gives the number of pieces and the indices of pieces followed by one line break. An
    // empty list means every piece is followed by a blank line. For example, "play it" has 8
    // pieces, and only piece 4 runs straight into the next line.
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("lingua");
    QTest::addColumn<int>("pezzi");
    QTest::addColumn<QList<int>>("aCapo");
    QTest::newRow("intro it") << int(frmGuida::Intro) << 0 << 8 << QList<int>{};
    QTest::newRow("intro en") << int(frmGuida::Intro) << 1 << 12 << QList<int>{3, 4, 5};
    QTest::newRow("dati it") << int(frmGuida::Dati) << 0 << 13 << QList<int>{0, 3, 5, 7, 9, 11};
    QTest::newRow("dati en") << int(frmGuida::Dati) << 1 << 12 << QList<int>{2, 4, 6, 8, 10};
    QTest::newRow("config it") << int(frmGuida::Config) << 0 << 16 << QList<int>{0, 2, 3, 5, 6, 8, 10, 12, 14};
    QTest::newRow("config en") << int(frmGuida::Config) << 1 << 15 << QList<int>{2, 3, 5, 7, 9, 11, 13};
    QTest::newRow("play it") << int(frmGuida::Play) << 0 << 8 << QList<int>{4};
    QTest::newRow("play en") << int(frmGuida::Play) << 1 << 6 << QList<int>{};
}

void TestGuida::strutturaPagine()
{
    QFETCH(int, pagina);
    QFETCH(int, lingua);
    QFETCH(int, pezzi);
    QFETCH(QList<int>, aCapo);
    // The page column is stored as an int and cast back to the enum for TestoPagina.
    const Pezzi p = scomponi(frmGuida::TestoPagina(static_cast<frmGuida::Pagina>(pagina), lingua));
    // Every page in both languages must end with a blank line.
    QVERIFY(p.finisceConRigaVuota);
    QCOMPARE(p.testi.size(), pezzi);
    QCOMPARE(p.aCapo, aCapo);
}

void TestGuida::pagineEsatte()
{
    // Six paragraphs, each closed by a blank line. This matches the "play en" row: 6 pieces and no
    // single breaks.
    QCOMPARE(frmGuida::TestoPagina(frmGuida::Play, 1),
             QStringLiteral("To start a new game you need to know opponent IP address, this is not hard to know, "
                            "simply ask he if you meet in some Internet chat.\r\n\r\n"
                            "When you know his address you can start the game from menu File -> New game writing "
                            "the address in the empty field and click on Start button.\r\n\r\n"
                            "If you want someone calls you and then know your internet address, you can see this "
                            "from menu View -> Internet address\r\n\r\n"
                            "After this, start the real play and many commands before disabled now are active and "
                            "you can use this\r\n\r\n"
                            "You can organize play tournament on Internet with players on the planet without "
                            "limitations and find new friends.\r\n\r\n"
                            "For found new players there are many methods, I suggest to use IRC or WebChat for "
                            "search they.\r\n\r\n"));

    const QString introIt = frmGuida::TestoPagina(frmGuida::Intro, 0);
    // The other pages are pinned only at their start, a middle span or their end, each including
    // the exact separators around it.
    QVERIFY(introIt.startsWith(QStringLiteral(
        "Il famoso gioco da tavolo nella versione informatica che consente di partecipare a sfide via Internet "
        "o tramite rete locale. \r\n\r\nE' semplice da imparare")));

    const QString introEn = frmGuida::TestoPagina(frmGuida::Intro, 1);
    QVERIFY(introEn.startsWith(QStringLiteral("Do you like this freeware game?\r\n\r\n")));
    QVERIFY(introEn.contains(
        QStringLiteral("\r\n\r\nTHANK YOU!\r\n\r\nSorry for the errors on english translation.\r\n\r\n")));

    const QString datiIt = frmGuida::TestoPagina(frmGuida::Dati, 0);
    // A single CRLF inside this span joins two lines of one paragraph. The blank line before
    // "Seguono" starts the next one.
    QVERIFY(datiIt.contains(QStringLiteral("e cosa hai interesse di far conoscere.\r\nSi può arrivare alla scheda dal "
                                           "menù 'Impostazioni' sulla voce 'Dati personali'.\r\n\r\nSeguono")));
    QVERIFY(datiIt.contains(QStringLiteral("\r\n\r\nEtà\r\nIl numero dei tuoi anni.\r\n\r\n")));
    QVERIFY(datiIt.endsWith(QStringLiteral("quali sono i tuoi hobbies...\r\n\r\n")));

    const QString configEn = frmGuida::TestoPagina(frmGuida::Config, 1);
    QVERIFY(configEn.startsWith(QStringLiteral(
        "To configure this game, go on menu Settings -> Configure\r\n\r\nThis are the parameters you can modify:"
        "\r\n\r\nCHAT\r\nSet the graphical user interface of chat window\r\nYou can activate")));
    QVERIFY(configEn.endsWith(QStringLiteral(
        "Sound ON / Sound OFF\r\nEnable or disable all sounds in the game, incluse the ring sound\r\n\r\n")));

    const QString playIt = frmGuida::TestoPagina(frmGuida::Play, 0);
    QVERIFY(playIt.contains(QStringLiteral("come nel gioco da tavolo.\r\nTu ed il tuo sfidante")));

    // Any other language value reads as English.
    QCOMPARE(frmGuida::TestoPagina(frmGuida::Dati, 7), frmGuida::TestoPagina(frmGuida::Dati, 1));
}

// The page text follows Linguaggio as it is when a button is clicked. Captions keep the language
// the window was built with.
void TestGuida::paginaSegueLaLinguaDidascalieNo()
{
    StatoCondiviso stato;
    stato.Linguaggio = 0;
    frmGuida g(stato, nullptr);
    g.setAttribute(Qt::WA_DeleteOnClose, false);
    g.show();
    auto *box = g.findChild<QPlainTextEdit *>("txtGuida");
    auto *optDati = g.findChild<QPushButton *>("optDati");

    // The language changes after construction. Only page texts chosen from now on should show it.
    stato.Linguaggio = 1;
    optDati->click();
    QCOMPARE(box->toPlainText(), comeNelBox(frmGuida::TestoPagina(frmGuida::Dati, 1)));
    QCOMPARE(optDati->text(), QStringLiteral("Dati personali"));
    QVERIFY(optDati->isChecked());
    QVERIFY(!g.findChild<QPushButton *>("optIntro")->isChecked());
    // After a page is chosen, focus is expected on the close button.
    QCOMPARE(g.focusWidget(), g.findChild<QPushButton *>("cmdChiudi"));

    // Switching back to Italian before the next click shows that the text is read again on each
    // click.
    stato.Linguaggio = 0;
    g.findChild<QPushButton *>("optPlay")->click();
    QCOMPARE(box->toPlainText(), comeNelBox(frmGuida::TestoPagina(frmGuida::Play, 0)));
}

// The window has no control box: its button closes it, and Esc presses that button.
void TestGuida::okOEscChiudono()
{
    StatoCondiviso stato;
    for (bool esc : {false, true}) {
        // The window is on the heap and keeps its own delete-on-close setting. The QPointer turns
        // null once Qt deletes it.
        QPointer<frmGuida> g = new frmGuida(stato, nullptr);
        g->show();
        if (esc)
            QTest::keyClick(g, Qt::Key_Escape);
        else
            g->findChild<QPushButton *>("cmdChiudi")->click();
        // Closing with delete-on-close posts a deferred delete. Dispatching pending deferred
        // deletes here runs it without an event loop, so the null check is meaningful.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(g.isNull());
    }
}

void TestGuida::paginaAggiunta_data()
{
    // Each row gives the added page's caption and the section headings expected among its pieces.
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QStringList>("sezioni");
    QTest::newRow("italiano") << 0 << "Computer, rete locale e tasti"
                              << QStringList{"GIOCARE CONTRO IL COMPUTER", "GIOCATORI SULLA RETE LOCALE", "I TASTI"};
    QTest::newRow("english") << 1 << "Computer, local network and keys"
                             << QStringList{"PLAYING AGAINST THE COMPUTER", "PLAYERS ON THE LOCAL NETWORK", "THE KEYS"};
}

// The added page sits below the classic window's button, which keeps its place, and the text box
// is named by the page it shows.
void TestGuida::paginaAggiunta()
{
    QFETCH(int, lingua);
    QFETCH(QString, didascalia);
    QFETCH(QStringList, sezioni);
    StatoCondiviso stato;
    stato.Linguaggio = qint16(lingua);
    frmGuida g(stato, nullptr);
    g.setAttribute(Qt::WA_DeleteOnClose, false);
    g.show();
    auto *box = g.findChild<QPlainTextEdit *>("txtGuida");
    // Before any click, the box's accessible name equals the Intro caption. It is checked again
    // after the added page is chosen.
    QCOMPARE(box->accessibleName(), g.findChild<QPushButton *>("optIntro")->text());
    auto *opt = g.findChild<QPushButton *>("optAltro");
    QCOMPARE(opt->text(), didascalia);
    auto *chiudi = g.findChild<QPushButton *>("cmdChiudi");
    // The new button lies wholly below the close button and inside the window, so neither overlaps
    // nor is clipped.
    QVERIFY(opt->geometry().top() > chiudi->geometry().bottom());
    QVERIFY(g.rect().contains(opt->geometry()));

    opt->click();
    QVERIFY(opt->isChecked());
    QVERIFY(!g.findChild<QPushButton *>("optIntro")->isChecked());
    QCOMPARE(box->toPlainText(), comeNelBox(frmGuida::TestoPagina(frmGuida::Altro, lingua)));
    QCOMPARE(box->accessibleName(), didascalia);
    const Pezzi p = scomponi(frmGuida::TestoPagina(frmGuida::Altro, lingua));
    QVERIFY(p.finisceConRigaVuota);
    // Each section's heading stands on the line above its text.
    for (const QString &sezione : sezioni) {
        // indexOf gives -1 when a heading is missing. QVERIFY2 then prints the heading that
        // failed.
        const auto i = p.testi.indexOf(sezione);
        // A heading must be a piece followed by a single line break, so its text begins on the
        // very next line.
        QVERIFY2(i >= 0 && p.aCapo.contains(int(i)), qPrintable(sezione));
    }
}

QTEST_MAIN(TestGuida)
#include "tst_guida.moc"
