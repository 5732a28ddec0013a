// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Archivio.h"
#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/frmChiudiPartita.h"
#include "ui/frmIndirizzo.h"
#include "ui/frmInfo.h"
#include "ui/frmInfoAvv.h"
#include "ui/frmLanguage.h"
#include "ui/frmNuova.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The small windows, the language chooser and the opponent's card.
class TestDialoghi : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void testi_data();
    void testi();
    void indirizzo_data();
    void indirizzo();
    void escNonChiude_data();
    void escNonChiude();
    void escPremeIlPulsante_data();
    void escPremeIlPulsante();
    void infoSiChiudeConInvioEdEsc_data();
    void infoSiChiudeConInvioEdEsc();
    void chiusoVieneDistrutto_data();
    void chiusoVieneDistrutto();
    void nuovaSiChiudePrimaDelSi();
    void nuovaNo();
    void chiudiPartitaSiLasciaChiudereAlRicevente();
    void lingua_data();
    void lingua();
    void linguaChiusaDaFuori();
    void schedaAvversario_data();
    void schedaAvversario();
    void schedaAggiornata();

private:
    QDialog *crea(const QString &finestra);
    QString letto(const QString &chiave) const;

    // Shared state passed by reference to every dialog crea makes; tests set Linguaggio on it
    // before creating a dialog, because the texts are checked straight after construction.
    StatoCondiviso m_stato;
    // Owns the directory that holds the settings file; cleanup resets it only after
    // m_impostazioni.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Settings tied to m_stato and to zelto4.conf inside m_dir; frmLanguage is given a reference
    // to it.
    std::unique_ptr<Impostazioni> m_impostazioni;
};

// Each test function starts from a default StatoCondiviso and a settings file in a new temporary
// directory, so nothing stored by one row can leak into the next. A failed QVERIFY here fails the
// current test before any dialog is made.
void TestDialoghi::init()
{
    m_stato = StatoCondiviso{};
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_impostazioni = std::make_unique<Impostazioni>(m_stato, m_dir->filePath(QStringLiteral("zelto4.conf")));
}

void TestDialoghi::cleanup()
{
    // Dialogs that close themselves during a test are only queued for deletion; flushing
    // DeferredDelete here destroys them while the settings object and file they were given still
    // exist. The settings go before the directory that holds their file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_impostazioni.reset();
    m_dir.reset();
}

QDialog *TestDialoghi::crea(const QString &finestra)
{
    if (finestra == QLatin1String("frmInfo"))
        return new frmInfo(m_stato, nullptr);
    if (finestra == QLatin1String("frmIndirizzo"))
        return new frmIndirizzo(m_stato, QStringLiteral("10.0.0.1"), nullptr);
    if (finestra == QLatin1String("frmNuova"))
        return new frmNuova(m_stato, nullptr);
    if (finestra == QLatin1String("frmChiudiPartita"))
        return new frmChiudiPartita(m_stato, nullptr);
    if (finestra == QLatin1String("frmLanguage"))
        return new frmLanguage(m_stato, *m_impostazioni, nullptr);
    if (finestra == QLatin1String("frmInfoAvv"))
        return new frmInfoAvv(m_stato, m_stato.NomeAvv, {}, nullptr);
    return nullptr;
}

// Reads the key straight from the file on disk rather than from the in-memory settings, with
// "<assente>" as the fallback, so a test can tell a key never written from one written empty.
QString TestDialoghi::letto(const QString &chiave) const
{
    return leggiGrezzo(m_impostazioni->percorsoFile(), Impostazioni::Sezione, chiave, QStringLiteral("<assente>"));
}

// Each row names a window, a control and the text expected on it; a Riga with a non-zero id takes
// its text from TestoRisorsa in the row's language, while id 0 uses the same fixed text in both
// languages.
void TestDialoghi::testi_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("controllo"); // empty: the window title
    QTest::addColumn<QString>("atteso");

    struct Riga {
        const char *finestra, *controllo;
        int id;            // string-table id, or 0 for a fixed text
        const char *fisso; // used when id is 0
    };
    const Riga righe[] = {
        {"frmInfo", "", 102, nullptr},
        {"frmInfo", "lblTitle", 0, "Zelto 4"},
        {"frmInfo", "lblVersion", 0, "Ver. 1.0"},
        {"frmInfo", "cmdOK", 0, "OK"},
        {"frmIndirizzo", "", 94, nullptr},
        {"frmIndirizzo", "Label1", 88, nullptr},
        {"frmIndirizzo", "Command1", 0, "OK"},
        {"frmNuova", "", 1, nullptr},
        {"frmNuova", "lblTopic", 116, nullptr},
        {"frmNuova", "Label1", 118, nullptr},
        {"frmNuova", "Command1", 0, "&Sì"},
        {"frmNuova", "Command2", 0, "&No"},
        {"frmChiudiPartita", "", 3, nullptr},
        {"frmChiudiPartita", "lblDomanda", 40, nullptr},
        {"frmChiudiPartita", "cmdChiudi", 98, nullptr},
        {"frmChiudiPartita", "cmdNo", 0, "&No"},
        {"frmLanguage", "", 0, "Language"},
        {"frmLanguage", "Label1", 0, "Choose your language"},
        {"frmLanguage", "Label2", 0, "Scegli la lingua"},
        {"frmLanguage", "optEnglish", 0, "ENGLISH"},
        {"frmLanguage", "optItaliano", 0, "ITALIANO"},
        {"frmLanguage", "Command1", 0, "OK  >>"},
        {"frmInfoAvv", "", 19, nullptr},
        {"frmInfoAvv", "lblTopic", 84, nullptr},
        {"frmInfoAvv", "lblNome", 44, nullptr},
        {"frmInfoAvv", "lblNomignolo", 0, "Nickname:"},
        {"frmInfoAvv", "lblEta", 46, nullptr},
        {"frmInfoAvv", "lblEmail", 48, nullptr},
        {"frmInfoAvv", "lblDescrizione", 50, nullptr},
        {"frmInfoAvv", "cmdOk", 86, nullptr},
    };
    // Every Riga is emitted once for language 0 and once for language 1: 30 entries give 60 rows,
    // named for example "frmNuova lblTopic 1" or "frmInfo titolo 0" when the control is empty.
    for (int lingua : {0, 1}) {
        for (const Riga &r : righe) {
            // Fixed texts are decoded as UTF-8 because some, such as "&Sì", are not plain ASCII.
            const QString atteso = r.id ? TestoRisorsa(r.id, lingua) : QString::fromUtf8(r.fisso);
            QTest::addRow("%s %s %d", r.finestra, *r.controllo ? r.controllo : "titolo", lingua)
                << lingua << QString::fromLatin1(r.finestra) << QString::fromLatin1(r.controllo) << atteso;
        }
    }
}

// Creating the dialog only after setting Linguaggio matters, since its texts are read once at
// construction. The unique_ptr deletes the dialog at the end of the row.
void TestDialoghi::testi()
{
    QFETCH(int, lingua);
    QFETCH(QString, finestra);
    QFETCH(QString, controllo);
    QFETCH(QString, atteso);
    m_stato.Linguaggio = qint16(lingua);
    std::unique_ptr<QDialog> d(crea(finestra));
    // The objectName must equal the window name, which crea's callers and these rows rely on.
    QCOMPARE(d->objectName(), finestra);
    if (controllo.isEmpty()) {
        QCOMPARE(d->windowTitle(), atteso);
    } else if (auto *l = d->findChild<QLabel *>(controllo)) {
        QCOMPARE(l->text(), atteso);
        QCOMPARE(l->textFormat(), Qt::PlainText);
    } else {
        auto *b = d->findChild<QAbstractButton *>(controllo);
        QVERIFY2(b, qPrintable(controllo));
        QCOMPARE(b->text(), atteso);
    }
}

void TestDialoghi::indirizzo_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("mostrato");
    for (int l : {0, 1}) {
        QTest::addRow("loopback %d", l) << l << "127.0.0.1" << TestoRisorsa(90, l);
        QTest::addRow("vuoto %d", l) << l << "" << TestoRisorsa(92, l);
        QTest::addRow("indirizzo %d", l) << l << "192.168.1.20"
                                         << "192.168.1.20";
    }
    // Only the exact loopback text means "not connected".
    QTest::newRow("altro loopback") << 0 << "127.0.0.2"
                                    << "127.0.0.2";
    // The IPv6 loopback is not treated as special either: "::1" is shown literally.
    QTest::newRow("ipv6") << 1 << "::1"
                          << "::1";
}

// Built on the stack, so close-on-delete is switched off: this object must be destroyed only by
// leaving scope.
void TestDialoghi::indirizzo()
{
    QFETCH(int, lingua);
    QFETCH(QString, locale);
    QFETCH(QString, mostrato);
    m_stato.Linguaggio = qint16(lingua);
    frmIndirizzo d(m_stato, locale, nullptr);
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *lblNum = d.findChild<QLineEdit *>("lblNum");
    // The address sits in a QLineEdit named lblNum, which must be read-only.
    QCOMPARE(lblNum->text(), mostrato);
    QVERIFY(lblNum->isReadOnly());
}

void TestDialoghi::escNonChiude_data()
{
    QTest::addColumn<QString>("finestra");
    // Windows whose one button says OK: there is nothing to cancel.
    for (const char *f : {"frmIndirizzo", "frmLanguage"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

// Escape must leave the dialog shown. Because it never closes, it never deletes itself, so it is
// deleted here explicitly; the QPointer would be null if it had been destroyed.
void TestDialoghi::escNonChiude()
{
    QFETCH(QString, finestra);
    QPointer<QDialog> d = crea(finestra);
    d->show();
    QTest::keyClick(d, Qt::Key_Escape);
    QVERIFY(d->isVisible());
    delete d;
}

void TestDialoghi::escPremeIlPulsante_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("pulsante");
    // The safe answer of a question, the close button of the card.
    QTest::newRow("frmNuova") << "frmNuova"
                              << "Command2";
    QTest::newRow("frmChiudiPartita") << "frmChiudiPartita"
                                      << "cmdNo";
    QTest::newRow("frmInfoAvv") << "frmInfoAvv"
                                << "cmdOk";
}

// Escape must become exactly one click of the named button; the spy is attached before the key is
// sent. Afterwards the dialog may already be gone, so both a null QPointer and a hidden dialog
// pass.
void TestDialoghi::escPremeIlPulsante()
{
    QFETCH(QString, finestra);
    QFETCH(QString, pulsante);
    QPointer<QDialog> d = crea(finestra);
    d->show();
    QSignalSpy premuto(d->findChild<QAbstractButton *>(pulsante), &QAbstractButton::clicked);
    QTest::keyClick(d, Qt::Key_Escape);
    QCOMPARE(premuto.count(), 1);
    QVERIFY(!d || !d->isVisible());
}

void TestDialoghi::infoSiChiudeConInvioEdEsc_data()
{
    QTest::addColumn<int>("tasto");
    QTest::newRow("invio") << int(Qt::Key_Return);
    QTest::newRow("esc") << int(Qt::Key_Escape);
}

// Both Return and Escape must hide frmInfo; whether it is then destroyed is checked in
// chiusoVieneDistrutto.
void TestDialoghi::infoSiChiudeConInvioEdEsc()
{
    QFETCH(int, tasto);
    QPointer<QDialog> d = crea(QStringLiteral("frmInfo"));
    d->show();
    QTest::keyClick(d, Qt::Key(tasto));
    QVERIFY(!d->isVisible());
}

// For every window, the button that closes it.
void TestDialoghi::chiusoVieneDistrutto_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("pulsante");
    QTest::newRow("info") << "frmInfo"
                          << "cmdOK";
    QTest::newRow("indirizzo") << "frmIndirizzo"
                               << "Command1";
    QTest::newRow("nuova") << "frmNuova"
                           << "Command2";
    QTest::newRow("chiudi partita") << "frmChiudiPartita"
                                    << "cmdNo";
    QTest::newRow("lingua") << "frmLanguage"
                            << "Command1";
    QTest::newRow("scheda avversario") << "frmInfoAvv"
                                       << "cmdOk";
}

// After the click the dialog must be hidden; flushing DeferredDelete must then null the QPointer,
// which shows that the dialog deletes itself on close rather than just hiding.
void TestDialoghi::chiusoVieneDistrutto()
{
    QFETCH(QString, finestra);
    QFETCH(QString, pulsante);
    QPointer<QDialog> d = crea(finestra);
    d->show();
    d->findChild<QAbstractButton *>(pulsante)->click();
    QVERIFY(!d->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(d.isNull());
}

// The slot records visibility each time si fires. Expecting exactly {false} checks that si is
// emitted once and only after the dialog is already hidden. The dialog is destroyed by cleanup's
// flush.
void TestDialoghi::nuovaSiChiudePrimaDelSi()
{
    auto *d = new frmNuova(m_stato, nullptr);
    d->show();
    QList<bool> visibileAlSi;
    connect(d, &frmNuova::si, this, [&] { visibileAlSi << d->isVisible(); });
    d->findChild<QAbstractButton *>("Command1")->click();
    QCOMPARE(visibileAlSi, QList<bool>{false});
}

void TestDialoghi::nuovaNo()
{
    auto *d = new frmNuova(m_stato, nullptr);
    d->show();
    QSignalSpy si(d, &frmNuova::si);
    auto *no = d->findChild<QPushButton *>("Command2");
    // The No button must be the default, so Return picks the safe answer.
    QVERIFY(no->isDefault());
    no->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(si.count(), 0);
}

// cmdChiudi emits si once but leaves the dialog open, so the receiver of si is the one that closes
// it; closing it by hand then shows that it deletes itself. The second dialog checks that cmdNo
// closes it without si.
void TestDialoghi::chiudiPartitaSiLasciaChiudereAlRicevente()
{
    QPointer<frmChiudiPartita> d = new frmChiudiPartita(m_stato, nullptr);
    d->show();
    QSignalSpy si(d.data(), &frmChiudiPartita::si);
    d->findChild<QAbstractButton *>("cmdChiudi")->click();
    QCOMPARE(si.count(), 1);
    QVERIFY(d->isVisible());
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(d.isNull());

    d = new frmChiudiPartita(m_stato, nullptr);
    d->show();
    QSignalSpy nessuno(d.data(), &frmChiudiPartita::si);
    d->findChild<QAbstractButton *>("cmdNo")->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(nessuno.count(), 0);
}

// desktop is a locale name, scelta the radio button clicked before OK (empty for none), linguaggio
// the expected Linguaggio (0 Italian, 1 English) and scritto the text expected in the file. In
// these rows an Italian desktop from any country starts on Italian and every other language starts
// on English.
void TestDialoghi::lingua_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("scelta"); // the button clicked, if any
    QTest::addColumn<int>("linguaggio");
    QTest::addColumn<QString>("scritto");
    QTest::newRow("italian desktop") << "it_IT"
                                     << "" << 0 << "0";
    QTest::newRow("swiss italian desktop") << "it_CH"
                                           << "" << 0 << "0";
    QTest::newRow("english desktop") << "en_GB"
                                     << "" << 1 << "1";
    QTest::newRow("german desktop") << "de_DE"
                                    << "" << 1 << "1";
    QTest::newRow("italian desktop, english chosen") << "it_IT"
                                                     << "optEnglish" << 1 << "1";
    QTest::newRow("english desktop, italian chosen") << "en_US"
                                                     << "optItaliano" << 0 << "0";
}

void TestDialoghi::lingua()
{
    QFETCH(QString, desktop);
    QFETCH(QString, scelta);
    QFETCH(int, linguaggio);
    QFETCH(QString, scritto);
    // Starting from the opposite language (1 - linguaggio, e.g. 1 when 0 is expected) makes a
    // Linguaggio that was merely left unchanged fail the check.
    m_stato.Linguaggio = qint16(1 - linguaggio);
    // The locale is passed explicitly, so the preselected option depends on the row and not on the
    // machine running the tests.
    auto *d = new frmLanguage(m_stato, *m_impostazioni, nullptr, QLocale(desktop));
    d->show();
    const bool italiano = QLocale(desktop).language() == QLocale::Italian;
    QCOMPARE(d->findChild<QRadioButton *>("optItaliano")->isChecked(), italiano);
    QCOMPARE(d->findChild<QRadioButton *>("optEnglish")->isChecked(), !italiano);
    if (!scelta.isEmpty())
        d->findChild<QRadioButton *>(scelta)->click();

    QList<QString> allaChiusura;
    // The file is read at the moment chiuso fires; a single entry equal to scritto shows that
    // chiuso fired once.
    connect(d, &frmLanguage::chiuso, this, [&] { allaChiusura << letto(QStringLiteral("Linguaggio")); });
    d->findChild<QAbstractButton *>("Command1")->click();

    QCOMPARE(m_stato.Linguaggio, qint16(linguaggio));
    // Stored before the next step of the first run begins, and only once closed.
    QCOMPARE(allaChiusura, QList<QString>{scritto});
    QVERIFY(!d->isVisible());
}

// Closing without OK must still emit chiuso once and write no Linguaggio key. The count is checked
// again after the deferred deletion, so destroying the dialog must not emit chiuso a second time.
void TestDialoghi::linguaChiusaDaFuori()
{
    QPointer<frmLanguage> d = new frmLanguage(m_stato, *m_impostazioni, nullptr);
    d->show();
    QSignalSpy chiuso(d.data(), &frmLanguage::chiuso);
    d->close();
    QCOMPARE(chiuso.count(), 1);
    QCOMPARE(letto(QStringLiteral("Linguaggio")), QStringLiteral("<assente>"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(d.isNull());
    QCOMPARE(chiuso.count(), 1);
}

// campi are name, age, email and description as given to the card; mostrati are what the four
// boxes must show. "\r\n" shows as "\n", a shorter list leaves the missing boxes empty, markup
// stays literal, and 200- or 500-character values are not cut.
void TestDialoghi::schedaAvversario_data()
{
    QTest::addColumn<QStringList>("campi");
    QTest::addColumn<QStringList>("mostrati");
    QTest::newRow("completa") << QStringList{"Ada", "30", "ada@example.org", "scacchi\r\ne dama"}
                              << QStringList{"Ada", "30", "ada@example.org", "scacchi\ne dama"};
    QTest::newRow("tutto vuoto") << QStringList{"", "", "", ""} << QStringList{"", "", "", ""};
    QTest::newRow("descrizione vuota") << QStringList{"Bo", "7", "b@c", ""} << QStringList{"Bo", "7", "b@c", ""};
    QTest::newRow("meno campi") << QStringList{"Solo nome"} << QStringList{"Solo nome", "", "", ""};
    QTest::newRow("markup resta testo") << QStringList{"<b>Ada</b>", "<i>3</i>", "<a href=x>m</a>",
                                                       "<img src=\"/etc/x\">&amp;"}
                                        << QStringList{"<b>Ada</b>", "<i>3</i>", "<a href=x>m</a>",
                                                       "<img src=\"/etc/x\">&amp;"};
    QTest::newRow("oltre i limiti") << QStringList{QString(200, 'n'), "12345", "e", QString(500, 'd')}
                                    << QStringList{QString(200, 'n'), "12345", "e", QString(500, 'd')};
}

// The nickname carries markup on purpose: it must appear literally. Close-on-delete is off because
// the dialog is on the stack.
void TestDialoghi::schedaAvversario()
{
    QFETCH(QStringList, campi);
    QFETCH(QStringList, mostrati);
    frmInfoAvv d(m_stato, QStringLiteral("<u>Rosso</u>"), campi, nullptr);
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(d.findChild<QLineEdit *>("txtNome")->text(), mostrati[0]);
    QCOMPARE(d.findChild<QLineEdit *>("txtEta")->text(), mostrati[1]);
    QCOMPARE(d.findChild<QLineEdit *>("txtEmail")->text(), mostrati[2]);
    QCOMPARE(d.findChild<QPlainTextEdit *>("txtDescrizione")->toPlainText(), mostrati[3]);
    QCOMPARE(d.findChild<QLineEdit *>("txtNomignolo")->text(), QStringLiteral("<u>Rosso</u>"));
    // Every line edit on the card, the nickname included, must be read-only.
    for (auto *box : d.findChildren<QLineEdit *>())
        QVERIFY(box->isReadOnly());
    QVERIFY(d.findChild<QPlainTextEdit *>("txtDescrizione")->isReadOnly());
    QVERIFY(d.findChild<QPushButton *>("cmdOk")->isDefault());
}

// aggiorna with three fields must replace all four boxes: the missing description becomes empty,
// the empty age stays empty, the nickname from construction is kept and the card stays shown.
void TestDialoghi::schedaAggiornata()
{
    frmInfoAvv d(m_stato, QStringLiteral("Verde"), {"Primo", "1", "p@x", "uno"}, nullptr);
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    d.show();
    d.aggiorna({"Secondo", "", "s@x"});
    QCOMPARE(d.findChild<QLineEdit *>("txtNome")->text(), QStringLiteral("Secondo"));
    QCOMPARE(d.findChild<QLineEdit *>("txtEta")->text(), QString());
    QCOMPARE(d.findChild<QLineEdit *>("txtEmail")->text(), QStringLiteral("s@x"));
    QCOMPARE(d.findChild<QPlainTextEdit *>("txtDescrizione")->toPlainText(), QString());
    QCOMPARE(d.findChild<QLineEdit *>("txtNomignolo")->text(), QStringLiteral("Verde"));
    QVERIFY(d.isVisible());
}

QTEST_MAIN(TestDialoghi)
#include "tst_dialoghi.moc"
