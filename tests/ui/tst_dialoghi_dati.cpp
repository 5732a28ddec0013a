// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Archivio.h"
#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Twips.h"
#include "ui/frmInfoPersonali.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The own card: texts, limits, the nickname rule, storing and the first-run face.
class TestDatiPersonali : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void testi_data();
    void testi();
    void limiti();
    void descrizioneContaIlCapoRigaPerDue();
    void nomignoloValido_data();
    void nomignoloValido();
    void okConNomignolo_data();
    void okConNomignolo();
    void okSalvaTuttaLaScheda();
    void annulla_data();
    void annulla();
    void chiusaDaFuoriNonSalva();
    void primaEsecuzione_data();
    void primaEsecuzione();
    void escPremeAnnulla();

private:
    // Creates a new own-card dialog from m_stato and makes m_dlg point to it; earlier dialogs are
    // no longer tracked.
    frmInfoPersonali *apri();
    QString letto(const QString &chiave) const;
    // Looks the control up by object name in the dialog m_dlg currently points to; it yields null
    // if there is none.
    template<typename T> T *trova(const char *nome) { return m_dlg->findChild<T *>(QString::fromLatin1(nome)); }

    StatoCondiviso m_stato;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Impostazioni> m_impostazioni;
    // QPointer, so cleanup's delete does nothing once the dialog has deleted itself.
    QPointer<frmInfoPersonali> m_dlg;
};

// Fills the card with known values; the description uses "\r\n" so the tests can check that it is
// shown with "\n" and stored back with "\r\n".
void TestDatiPersonali::init()
{
    m_stato = StatoCondiviso{};
    m_stato.Nome = QStringLiteral("Anna");
    m_stato.Nomignolo = QStringLiteral("anna77");
    m_stato.Eta = QStringLiteral("27");
    m_stato.Email = QStringLiteral("anna@example.org");
    m_stato.Descrizione = QStringLiteral("pittura\r\nmusica");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_impostazioni = std::make_unique<Impostazioni>(m_stato, m_dir->filePath(QStringLiteral("zelto4.conf")));
}

void TestDatiPersonali::cleanup()
{
    // Deletes a dialog still open, then flushes deletions queued by dialogs that closed
    // themselves, before the settings and their directory go.
    delete m_dlg;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_impostazioni.reset();
    m_dir.reset();
}

frmInfoPersonali *TestDatiPersonali::apri()
{
    m_dlg = new frmInfoPersonali(m_stato, *m_impostazioni, nullptr);
    return m_dlg;
}

// Reads from the Impostazioni::InfoUtente section of the file, with "<assente>" meaning the key
// was never written.
QString TestDatiPersonali::letto(const QString &chiave) const
{
    return leggiGrezzo(m_impostazioni->percorsoFile(), Impostazioni::InfoUtente, chiave, QStringLiteral("<assente>"));
}

// Per language: the title, seven texts taken from TestoRisorsa and two fixed texts that stay the
// same in both languages, 20 rows in all.
void TestDatiPersonali::testi_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("atteso");
    const std::pair<const char *, int> perId[] = {{"lblTopic", 42},  {"lblNome", 44},  {"Label3", 52},
                                                  {"lblEta", 46},    {"lblEmail", 48}, {"lblDescrizione", 50},
                                                  {"cmdAnnulla", 38}};
    for (int l : {0, 1}) {
        QTest::addRow("titolo %d", l) << l << QString() << TestoRisorsa(7, l);
        for (const auto &[nome, id] : perId)
            QTest::addRow("%s %d", nome, l) << l << QString::fromLatin1(nome) << TestoRisorsa(id, l);
        QTest::addRow("lblNickname %d", l) << l << "lblNickname"
                                           << "Nickname:";
        QTest::addRow("cmdOk %d", l) << l << "cmdOk"
                                     << "OK";
    }
}

// An empty control means the window title; otherwise a label is tried first, then a push button.
void TestDatiPersonali::testi()
{
    QFETCH(int, lingua);
    QFETCH(QString, controllo);
    QFETCH(QString, atteso);
    m_stato.Linguaggio = qint16(lingua);
    apri();
    if (controllo.isEmpty())
        QCOMPARE(m_dlg->windowTitle(), atteso);
    else if (auto *l = m_dlg->findChild<QLabel *>(controllo))
        QCOMPARE(l->text(), atteso);
    else
        QCOMPARE(m_dlg->findChild<QPushButton *>(controllo)->text(), atteso);
}

// The boxes first show the card from m_stato, with the stored "\r\n" turned into "\n". Typing five
// characters over each limit must keep exactly the limit: for txtEta 8 'x' are typed and 3 kept.
// Name 31, nickname 11, email 31, description 90.
void TestDatiPersonali::limiti()
{
    apri();
    QCOMPARE(trova<QLineEdit>("txtNome")->text(), QStringLiteral("Anna"));
    QCOMPARE(trova<QLineEdit>("txtNomignolo")->text(), QStringLiteral("anna77"));
    QCOMPARE(trova<QLineEdit>("txtEta")->text(), QStringLiteral("27"));
    QCOMPARE(trova<QLineEdit>("txtEmail")->text(), QStringLiteral("anna@example.org"));
    QCOMPARE(trova<QPlainTextEdit>("txtDescrizione")->toPlainText(), QStringLiteral("pittura\nmusica"));

    const std::pair<const char *, int> limiti[] = {
        {"txtNome", 31}, {"txtNomignolo", 11}, {"txtEta", 3}, {"txtEmail", 31}};
    for (const auto &[nome, limite] : limiti) {
        auto *box = trova<QLineEdit>(nome);
        box->clear();
        QTest::keyClicks(box, QString(limite + 5, QLatin1Char('x')));
        QCOMPARE(box->text().size(), limite);
    }
    auto *descrizione = trova<QPlainTextEdit>("txtDescrizione");
    descrizione->clear();
    QTest::keyClicks(descrizione, QString(100, QLatin1Char('d')));
    QCOMPARE(descrizione->toPlainText(), QString(90, QLatin1Char('d')));
}

// A line break counts as two characters against the 90 limit: 80 'a' plus Return use 82, so only 8
// of the 20 'b' fit.
void TestDatiPersonali::descrizioneContaIlCapoRigaPerDue()
{
    apri();
    auto *descrizione = trova<QPlainTextEdit>("txtDescrizione");
    descrizione->clear();
    QTest::keyClicks(descrizione, QString(80, QLatin1Char('a')));
    QTest::keyClick(descrizione, Qt::Key_Return);
    QTest::keyClicks(descrizione, QString(20, QLatin1Char('b')));
    QCOMPARE(descrizione->toPlainText(),
             QString(80, QLatin1Char('a')) + QLatin1Char('\n') + QString(8, QLatin1Char('b')));

    // A paste in the middle loses its own tail, not the text after it.
    descrizione->setPlainText(QString(85, QLatin1Char('a')) + QStringLiteral("zz"));
    // 85 'a' plus "zz" take 87 characters, so inserting "12345" at position 85 keeps only "123"
    // (87 + 3 = 90); "zz" after it is kept and the cursor ends after the kept text, at 88.
    QTextCursor c = descrizione->textCursor();
    c.setPosition(85);
    descrizione->setTextCursor(c);
    descrizione->insertPlainText(QStringLiteral("12345"));
    QCOMPARE(descrizione->toPlainText(), QString(85, QLatin1Char('a')) + QStringLiteral("123zz"));
    QCOMPARE(descrizione->textCursor().position(), 88);

    // The stored description is 85 'a', "123" and "zz": 90 characters with no line break.
    trova<QPushButton>("cmdOk")->click();
    QCOMPARE(m_stato.Descrizione.size(), 90);
}

// In these rows only the empty text and texts of one or two spaces are rejected; three spaces, a
// space at either end, a tab, markup and accented letters all pass.
void TestDatiPersonali::nomignoloValido_data()
{
    QTest::addColumn<QString>("nomignolo");
    QTest::addColumn<bool>("valido");
    QTest::newRow("vuoto") << "" << false;
    QTest::newRow("uno spazio") << " " << false;
    QTest::newRow("due spazi") << "  " << false;
    QTest::newRow("tre spazi") << "   " << true;
    QTest::newRow("spazio davanti") << " a" << true;
    QTest::newRow("spazio dietro") << "a " << true;
    QTest::newRow("tabulazione") << "\t" << true;
    QTest::newRow("markup") << "<b>x</b>" << true;
    QTest::newRow("accenti") << "Niccolò" << true;
}

// NomignoloValido is static, so the rule is checked without creating a dialog.
void TestDatiPersonali::nomignoloValido()
{
    QFETCH(QString, nomignolo);
    QFETCH(bool, valido);
    QCOMPARE(frmInfoPersonali::NomignoloValido(nomignolo), valido);
}

void TestDatiPersonali::okConNomignolo_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QString>("nomignolo");
    QTest::addColumn<bool>("valido");
    for (int l : {0, 1}) {
        QTest::addRow("vuoto %d", l) << l << "" << false;
        QTest::addRow("due spazi %d", l) << l << "  " << false;
        QTest::addRow("tre spazi %d", l) << l << "   " << true;
    }
}

// A new name is typed too, so the invalid case can show that no field at all is stored.
void TestDatiPersonali::okConNomignolo()
{
    QFETCH(int, lingua);
    QFETCH(QString, nomignolo);
    QFETCH(bool, valido);
    m_stato.Linguaggio = qint16(lingua);
    apri()->show();
    QSignalSpy chiuso(m_dlg.data(), &frmInfoPersonali::chiuso);
    trova<QLineEdit>("txtNomignolo")->setText(nomignolo);
    trova<QLineEdit>("txtNome")->setText(QStringLiteral("Nuovo"));
    trova<QPushButton>("cmdOk")->click();

    // With a valid nickname OK must store it as typed in both m_stato and the file, show no
    // warning, hide the dialog and emit chiuso once.
    if (valido) {
        QVERIFY(!m_dlg->avviso());
        QCOMPARE(m_stato.Nomignolo, nomignolo);
        QCOMPARE(letto(QStringLiteral("Nomignolo")), nomignolo);
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(chiuso.count(), 1);
        return;
    }
    QMessageBox *avviso = m_dlg->avviso();
    QVERIFY(avviso);
    QVERIFY(avviso->isVisible());
    // The warning text is TestoRisorsa(104) with a trailing '\r'; its title is "Nickname" in both
    // languages and it has a single Ok button.
    QCOMPARE(avviso->text(), TestoRisorsa(104, lingua) + QLatin1Char('\r'));
    QCOMPARE(avviso->windowTitle(), QStringLiteral("Nickname"));
    QCOMPARE(avviso->icon(), QMessageBox::Warning);
    QCOMPARE(avviso->buttons().size(), 1);
    QCOMPARE(avviso->standardButton(avviso->buttons().first()), QMessageBox::Ok);
    // Nothing is stored and the window stays.
    QCOMPARE(m_stato.Nome, QStringLiteral("Anna"));
    QCOMPARE(letto(QStringLiteral("Nome")), QStringLiteral("<assente>"));
    QVERIFY(m_dlg->isVisible());

    // Dismissing the warning must clear the nickname box and give it the focus, with the dialog
    // still open and chiuso not emitted.
    avviso->button(QMessageBox::Ok)->click();
    QCOMPARE(trova<QLineEdit>("txtNomignolo")->text(), QString());
    QCOMPARE(m_dlg->focusWidget(), trova<QLineEdit>("txtNomignolo"));
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(chiuso.count(), 0);
}

// OK stores every field exactly as typed: spaces around the nickname, a non-numeric age, an empty
// email, and the description with "\n" turned into "\r\n".
void TestDatiPersonali::okSalvaTuttaLaScheda()
{
    apri()->show();
    trova<QLineEdit>("txtNome")->setText(QStringLiteral("Luca Bianchi"));
    trova<QLineEdit>("txtNomignolo")->setText(QStringLiteral(" luca "));
    trova<QLineEdit>("txtEta")->setText(QStringLiteral("ab"));
    trova<QLineEdit>("txtEmail")->setText(QString());
    trova<QPlainTextEdit>("txtDescrizione")->setPlainText(QStringLiteral("riga uno\nriga due"));
    trova<QPushButton>("cmdOk")->click();

    const QStringList chiavi{"Nome", "Nomignolo", "Eta", "Email", "Descrizione"};
    const QStringList attesi{"Luca Bianchi", " luca ", "ab", "", "riga uno\r\nriga due"};
    const QStringList nelloStato{m_stato.Nome, m_stato.Nomignolo, m_stato.Eta, m_stato.Email, m_stato.Descrizione};
    QCOMPARE(nelloStato, attesi);
    for (int i = 0; i < chiavi.size(); ++i)
        QCOMPARE(letto(chiavi[i]), attesi[i]);
    QVERIFY(!m_dlg->isVisible());
}

// Cancel closes unless the nickname box is blank by the same rule as OK: empty or a single space
// brings up the warning instead.
void TestDatiPersonali::annulla_data()
{
    QTest::addColumn<QString>("nomignolo");
    QTest::addColumn<bool>("chiude");
    QTest::newRow("nomignolo qualunque") << "altro" << true;
    QTest::newRow("invariato") << "anna77" << true;
    QTest::newRow("svuotato") << "" << false;
    QTest::newRow("uno spazio") << " " << false;
}

void TestDatiPersonali::annulla()
{
    QFETCH(QString, nomignolo);
    QFETCH(bool, chiude);
    apri()->show();
    QSignalSpy chiuso(m_dlg.data(), &frmInfoPersonali::chiuso);
    trova<QLineEdit>("txtNomignolo")->setText(nomignolo);
    trova<QLineEdit>("txtEta")->setText(QStringLiteral("99"));
    trova<QPushButton>("cmdAnnulla")->click();

    // avviso() is non-null exactly when Cancel was refused.
    QCOMPARE(m_dlg->isVisible(), !chiude);
    QCOMPARE(chiuso.count(), chiude ? 1 : 0);
    QCOMPARE(bool(m_dlg->avviso()), !chiude);
    // Either way the stored card is untouched.
    QCOMPARE(m_stato.Nomignolo, QStringLiteral("anna77"));
    QCOMPARE(m_stato.Eta, QStringLiteral("27"));
    QCOMPARE(letto(QStringLiteral("Nomignolo")), QStringLiteral("<assente>"));
    QCOMPARE(letto(QStringLiteral("Eta")), QStringLiteral("<assente>"));
}

// Closing from outside with a blank nickname still closes, emits chiuso once and shows no warning
// check; nothing is stored and the dialog deletes itself.
void TestDatiPersonali::chiusaDaFuoriNonSalva()
{
    apri()->show();
    QSignalSpy chiuso(m_dlg.data(), &frmInfoPersonali::chiuso);
    trova<QLineEdit>("txtNomignolo")->clear();
    m_dlg->close();
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(chiuso.count(), 1);
    QCOMPARE(m_stato.Nomignolo, QStringLiteral("anna77"));
    QCOMPARE(letto(QStringLiteral("Nomignolo")), QStringLiteral("<assente>"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_dlg.isNull());
}

void TestDatiPersonali::primaEsecuzione_data()
{
    QTest::addColumn<int>("lingua");
    QTest::newRow("italiano") << 0;
    QTest::newRow("english") << 1;
}

void TestDatiPersonali::primaEsecuzione()
{
    QFETCH(int, lingua);
    // A default state gives an empty nickname, so the first OK below must warn.
    m_stato = StatoCondiviso{};
    m_stato.Linguaggio = qint16(lingua);
    apri()->primaEsecuzione();
    m_dlg->show();
    auto *ok = trova<QPushButton>("cmdOk");
    // In the first run OK reads "Fine", moves to x = tw(1750), is the default button and
    // cmdAnnulla is hidden; the labels are still translated.
    QCOMPARE(ok->text(), QStringLiteral("Fine"));
    QCOMPARE(ok->x(), tw(1750));
    QVERIFY(ok->isDefault());
    QVERIFY(!trova<QPushButton>("cmdAnnulla")->isVisible());
    QCOMPARE(trova<QLabel>("lblNome")->text(), TestoRisorsa(44, lingua));

    QSignalSpy chiuso(m_dlg.data(), &frmInfoPersonali::chiuso);
    // The first OK warns; after dismissing, the nickname box has been cleared, so typing "primo"
    // gives the whole nickname, and the second OK closes once and stores it.
    ok->click();
    QVERIFY(m_dlg->avviso());
    m_dlg->avviso()->button(QMessageBox::Ok)->click();
    QTest::keyClicks(trova<QLineEdit>("txtNomignolo"), QStringLiteral("primo"));
    ok->click();
    QCOMPARE(chiuso.count(), 1);
    QCOMPARE(letto(QStringLiteral("Nomignolo")), QStringLiteral("primo"));
}

// Esc is Cancel: it closes without storing, warns on a blank nickname, and in the first run,
// which has no Cancel, does nothing.
void TestDatiPersonali::escPremeAnnulla()
{
    apri()->show();
    trova<QLineEdit>("txtEta")->setText(QStringLiteral("99"));
    QTest::keyClick(m_dlg, Qt::Key_Escape);
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(letto(QStringLiteral("Eta")), QStringLiteral("<assente>"));
    // Destroys the first dialog, which closed itself, before apri points m_dlg at a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    apri()->show();
    trova<QLineEdit>("txtNomignolo")->clear();
    QTest::keyClick(m_dlg, Qt::Key_Escape);
    QVERIFY(m_dlg->isVisible());
    QVERIFY(m_dlg->avviso());
    m_dlg->avviso()->button(QMessageBox::Ok)->click();
    // The second dialog stays open after the warning, so it is deleted by hand before the
    // first-run one is made.
    delete m_dlg;

    apri()->primaEsecuzione();
    m_dlg->show();
    // The nickname here is still "anna77" from init, so no warning is expected: Escape is simply
    // ignored.
    QTest::keyClick(m_dlg, Qt::Key_Escape);
    QVERIFY(m_dlg->isVisible());
    QVERIFY(!m_dlg->avviso());
}

QTEST_MAIN(TestDatiPersonali)
#include "tst_dialoghi_dati.moc"
