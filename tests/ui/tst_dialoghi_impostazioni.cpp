// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Archivio.h"
#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/frmImpostazioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The settings dialog: what it shows at load, its enabling rules and what OK stores.
class TestImpostazioni : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void testi_data();
    void testi();
    void caricamento_data();
    void caricamento();
    void regoleDiAbilitazione_data();
    void regoleDiAbilitazione();
    void okSalva_data();
    void okSalva();
    void daFile_data();
    void daFile();
    void lingua_data();
    void lingua();
    void okChiudePrimaDiConfermare();
    void annullaNonSalva();
    void casellaRouter_data();
    void casellaRouter();

private:
    // The default valori give a chat window of its own, Ascolta on, AutRisp off, Suoneria on and
    // Suoni on.
    void apri(const QList<bool> &valori = {true, true, false, true, true});
    void mostra();
    void verificaCaricato(const QList<bool> &stato);
    void verificaSalvato(const QStringList &salvati);
    QString letto(const QString &chiave) const;
    template<typename T> T *trova(const QString &nome) { return m_dlg->findChild<T *>(nome); }

    StatoCondiviso m_stato;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Impostazioni> m_impostazioni;
    // QPointer, so cleanup's delete does nothing once the dialog has deleted itself on close.
    QPointer<frmImpostazioni> m_dlg;
};

void TestImpostazioni::init()
{
    m_stato = StatoCondiviso{};
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_impostazioni = std::make_unique<Impostazioni>(m_stato, m_dir->filePath(QStringLiteral("zelto4.conf")));
}

void TestImpostazioni::cleanup()
{
    delete m_dlg;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_impostazioni.reset();
    m_dir.reset();
}

// valori: Chat (a window of its own), Ascolta, AutRisp, Suoneria, Suoni.
void TestImpostazioni::apri(const QList<bool> &valori)
{
    // true selects DisposizioneChat::Separata, false DisposizioneChat::Unita.
    m_stato.Chat = valori[0] ? DisposizioneChat::Separata : DisposizioneChat::Unita;
    m_stato.Ascolta = valori[1];
    m_stato.AutRisp = valori[2];
    m_stato.Suoneria = valori[3];
    m_stato.Suoni = valori[4];
    mostra();
}

// Builds the dialog from whatever m_stato holds without setting it, which lets daFile show values
// loaded from the file.
void TestImpostazioni::mostra()
{
    m_dlg = new frmImpostazioni(m_stato, *m_impostazioni, nullptr);
    m_dlg->show();
}

QString TestImpostazioni::letto(const QString &chiave) const
{
    return leggiGrezzo(m_impostazioni->percorsoFile(), Impostazioni::Sezione, chiave, QStringLiteral("<assente>"));
}

// Per language: the title, nine texts taken from TestoRisorsa and two fixed texts, "CHAT" and
// "OK", which stay the same in both languages: 24 rows.
void TestImpostazioni::testi_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("atteso");
    const std::pair<const char *, int> perId[] = {{"lblTopic", 9},     {"optSingola", 58}, {"optUnita", 60},
                                                  {"Frame2", 64},      {"chkAttendi", 66}, {"chkAccetta", 68},
                                                  {"chkSuoneria", 70}, {"lblLing", 62},    {"cmdAnnulla", 38}};
    for (int l : {0, 1}) {
        QTest::addRow("titolo %d", l) << l << QString() << TestoRisorsa(9, l);
        for (const auto &[nome, id] : perId)
            QTest::addRow("%s %d", nome, l) << l << QString::fromLatin1(nome) << TestoRisorsa(id, l);
        QTest::addRow("Frame1 %d", l) << l << "Frame1"
                                      << "CHAT";
        QTest::addRow("cmdOk %d", l) << l << "cmdOk"
                                     << "OK";
    }
}

// An empty control means the window title; otherwise a group box title, then a label, then any
// button is tried.
void TestImpostazioni::testi()
{
    QFETCH(int, lingua);
    QFETCH(QString, controllo);
    QFETCH(QString, atteso);
    m_stato.Linguaggio = qint16(lingua);
    apri();
    QString testo;
    if (controllo.isEmpty())
        testo = m_dlg->windowTitle();
    else if (auto *f = trova<QGroupBox>(controllo))
        testo = f->title();
    else if (auto *l = trova<QLabel>(controllo))
        testo = l->text();
    else
        testo = trova<QAbstractButton>(controllo)->text();
    QCOMPARE(testo, atteso);

    // In every row the language list holds English then Italiano, whatever the current language,
    // with nothing preselected and no free typing.
    auto *cmb = trova<QComboBox>(QStringLiteral("cmbLing"));
    QCOMPARE(cmb->count(), 2);
    QCOMPARE(cmb->itemText(0), QStringLiteral("English"));
    QCOMPARE(cmb->itemText(1), QStringLiteral("Italiano"));
    QCOMPARE(cmb->currentIndex(), -1);
    QVERIFY(!cmb->isEditable());
}

void TestImpostazioni::caricamento_data()
{
    QTest::addColumn<QList<bool>>("valori");
    // Expected, in order: optSingola, chkAttendi, chkAccetta ticked/enabled,
    // chkSuoneria ticked/enabled, chkSuoni ticked.
    QTest::addColumn<QList<bool>>("stato");
    // The rows show chkAccetta's enabled state following Ascolta and chkSuoneria's following Suoni
    // at load; e.g. "suoni spenti, attesa accesa" gives an enabled chkAccetta and a ticked but
    // disabled chkSuoneria.
    QTest::newRow("predefiniti") << QList<bool>{true, true, false, true, true}
                                 << QList<bool>{true, true, false, true, true, true, true};
    QTest::newRow("niente attesa, suoni accesi")
        << QList<bool>{true, false, true, true, true} << QList<bool>{true, false, true, false, true, true, true};
    QTest::newRow("suoni spenti, attesa accesa")
        << QList<bool>{false, true, true, true, false} << QList<bool>{false, true, true, true, true, false, false};
    QTest::newRow("tutto spento") << QList<bool>{false, false, false, false, false}
                                  << QList<bool>{false, false, false, false, false, false, false};
}

void TestImpostazioni::caricamento()
{
    QFETCH(QList<bool>, valori);
    QFETCH(QList<bool>, stato);
    // Language 1 makes the sound button's captions "Sound ON" and "Sound OFF".
    m_stato.Linguaggio = 1;
    apri(valori);
    verificaCaricato(stato);
}

void TestImpostazioni::verificaCaricato(const QList<bool> &stato)
{
    QCOMPARE(trova<QRadioButton>("optSingola")->isChecked(), stato[0]);
    QCOMPARE(trova<QRadioButton>("optUnita")->isChecked(), !stato[0]);
    QCOMPARE(trova<QCheckBox>("chkAttendi")->isChecked(), stato[1]);
    QCOMPARE(trova<QCheckBox>("chkAccetta")->isChecked(), stato[2]);
    QCOMPARE(trova<QCheckBox>("chkAccetta")->isEnabled(), stato[3]);
    QCOMPARE(trova<QCheckBox>("chkSuoneria")->isChecked(), stato[4]);
    QCOMPARE(trova<QCheckBox>("chkSuoneria")->isEnabled(), stato[5]);
    // The sound switch is a checkable push button, not a check box, though it is named like one.
    auto *suoni = trova<QPushButton>("chkSuoni");
    QVERIFY(suoni->isCheckable());
    QCOMPARE(suoni->isChecked(), stato[6]);
    QCOMPARE(suoni->text(), stato[6] ? QStringLiteral("Sound ON") : QStringLiteral("Sound OFF"));
}

// In these rows a click on chkAttendi sets chkSuoneria's enabled state to chkAttendi's tick, and a
// click on chkSuoni sets it to its own, so the last click decides. For example "suoni spenti poi
// attesa" leaves chkSuoneria enabled while the sound caption reads "Suoni Disattivati".
void TestImpostazioni::regoleDiAbilitazione_data()
{
    QTest::addColumn<QList<bool>>("valori");
    QTest::addColumn<QStringList>("clic");
    QTest::addColumn<bool>("accettaAbilitato");
    QTest::addColumn<bool>("suoneriaAbilitata");
    QTest::addColumn<QString>("didascalia");
    const QList<bool> senzaAttesa{true, false, false, true, true};
    const QList<bool> predefiniti{true, true, false, true, true};
    QTest::newRow("attesa due volte") << senzaAttesa << QStringList{"chkAttendi", "chkAttendi"} << false << false
                                      << "Suoni Attivati";
    QTest::newRow("attesa accesa") << senzaAttesa << QStringList{"chkAttendi"} << true << true << "Suoni Attivati";
    QTest::newRow("suoni spenti") << predefiniti << QStringList{"chkSuoni"} << true << false << "Suoni Disattivati";
    QTest::newRow("suoni spenti e riaccesi")
        << predefiniti << QStringList{"chkSuoni", "chkSuoni"} << true << true << "Suoni Attivati";
    QTest::newRow("suoni spenti poi attesa")
        << predefiniti << QStringList{"chkSuoni", "chkAttendi", "chkAttendi"} << true << true << "Suoni Disattivati";
    QTest::newRow("attesa spenta poi suoni")
        << predefiniti << QStringList{"chkAttendi", "chkSuoni", "chkSuoni"} << false << true << "Suoni Attivati";
}

void TestImpostazioni::regoleDiAbilitazione()
{
    QFETCH(QList<bool>, valori);
    QFETCH(QStringList, clic);
    QFETCH(bool, accettaAbilitato);
    QFETCH(bool, suoneriaAbilitata);
    QFETCH(QString, didascalia);
    apri(valori);
    const bool suoneriaSpuntata = trova<QCheckBox>("chkSuoneria")->isChecked();
    for (const QString &nome : clic)
        trova<QAbstractButton>(nome)->click();
    QCOMPARE(trova<QCheckBox>("chkAccetta")->isEnabled(), accettaAbilitato);
    QCOMPARE(trova<QCheckBox>("chkSuoneria")->isEnabled(), suoneriaAbilitata);
    // Whatever is clicked, chkSuoneria's tick never changes; only whether it can be used.
    QCOMPARE(trova<QCheckBox>("chkSuoneria")->isChecked(), suoneriaSpuntata);
    QCOMPARE(trova<QPushButton>("chkSuoni")->text(), didascalia);
}

void TestImpostazioni::okSalva_data()
{
    QTest::addColumn<QList<bool>>("valori");
    QTest::addColumn<QStringList>("clic");
    QTest::addColumn<QStringList>("salvati"); // Chat, Ascolta, Suoneria, Suoni, AutRisp
    QTest::newRow("senza toccare") << QList<bool>{true, true, false, true, true} << QStringList{}
                                   << QStringList{"1", "1", "1", "1", "0"};
    // Each click toggles one control; optUnita stores Chat as "2".
    QTest::newRow("tutto cambiato") << QList<bool>{true, true, false, true, true}
                                    << QStringList{"optUnita", "chkAccetta", "chkSuoneria", "chkSuoni", "chkAttendi"}
                                    << QStringList{"2", "0", "0", "0", "1"};
    // A disabled box keeps its tick, and OK stores it.
    QTest::newRow("suoneria disabilitata ma spuntata")
        << QList<bool>{false, true, true, true, false} << QStringList{} << QStringList{"2", "1", "1", "0", "1"};
    // Switching chkAttendi off disables chkAccetta, yet its tick is stored as "1".
    QTest::newRow("accetta disabilitata ma spuntata")
        << QList<bool>{true, true, true, true, true} << QStringList{"chkAttendi"}
        << QStringList{"1", "0", "1", "1", "1"};
}

void TestImpostazioni::okSalva()
{
    QFETCH(QList<bool>, valori);
    QFETCH(QStringList, clic);
    QFETCH(QStringList, salvati);
    apri(valori);
    for (const QString &nome : clic)
        trova<QAbstractButton>(nome)->click();
    trova<QPushButton>("cmdOk")->click();
    verificaSalvato(salvati);
}

// The shared state and the file hold the same choices after OK.
void TestImpostazioni::verificaSalvato(const QStringList &salvati)
{
    const QStringList chiavi{"Chat", "Ascolta", "Suoneria", "Suoni", "AutRisp"};
    const auto testo = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The chat layout is written as "1" for separate and "2" for merged, like the file.
    const QStringList nelloStato{m_stato.chatSeparata() ? QStringLiteral("1") : QStringLiteral("2"),
                                 testo(m_stato.Ascolta), testo(m_stato.Suoneria), testo(m_stato.Suoni),
                                 testo(m_stato.AutRisp)};
    QCOMPARE(nelloStato, salvati);
    for (int i = 0; i < chiavi.size(); ++i)
        QCOMPARE(letto(chiavi[i]), salvati[i]);
}

void TestImpostazioni::daFile_data()
{
    // A file left by hand or by an earlier version: the switches show what the program does
    // with it, and OK without a click keeps it doing so.
    QTest::addColumn<QStringList>("file");  // Chat, Ascolta, AutRisp, Suoneria, Suoni; empty: absent
    QTest::addColumn<QList<bool>>("stato"); // as in caricamento
    QTest::addColumn<QStringList>("salvati");
    QTest::newRow("nessun file") << QStringList{"", "", "", "", ""}
                                 << QList<bool>{true, true, false, true, true, true, true}
                                 << QStringList{"1", "1", "1", "1", "0"};
    QTest::newRow("risposta automatica 2")
        << QStringList{"1", "1", "2", "1", "1"} << QList<bool>{true, true, true, true, true, true, true}
        << QStringList{"1", "1", "1", "1", "1"};
    // A chat layout other than 1 and 2 lays the chat out merged, yet the dialog offers the window
    // of its own for it, and OK stores that.
    QTest::newRow("chat strana diventa singola")
        << QStringList{"9", "1", "0", "1", "1"} << QList<bool>{true, true, false, true, true, true, true}
        << QStringList{"1", "1", "1", "1", "0"};
    QTest::newRow("valori strani") << QStringList{"7", "2", "2", "x", "2"}
                                   << QList<bool>{true, false, true, false, false, false, false}
                                   << QStringList{"1", "0", "0", "0", "1"};
    QTest::newRow("valori strani normalizzati")
        << QStringList{"2", "2", "2", "2", "2"} << QList<bool>{false, false, true, false, false, false, false}
        << QStringList{"2", "0", "0", "0", "1"};
}

void TestImpostazioni::daFile()
{
    QFETCH(QStringList, file);
    QFETCH(QList<bool>, stato);
    QFETCH(QStringList, salvati);
    // The order here differs from salvati, which follows verificaSalvato's keys.
    const QStringList chiavi{"Chat", "Ascolta", "AutRisp", "Suoneria", "Suoni"};
    for (int i = 0; i < chiavi.size(); ++i)
        if (!file[i].isEmpty())
            scriviGrezzo(m_impostazioni->percorsoFile(), Impostazioni::Sezione, chiavi[i], file[i]);
    // Only the non-empty entries are written; carica then loads m_stato from the file before the
    // dialog is built. E.g. in "risposta automatica 2" an AutRisp of "2" loads as ticked and OK
    // stores it as "1".
    m_impostazioni->carica();
    m_stato.Linguaggio = 1;
    mostra();
    verificaCaricato(stato);
    trova<QPushButton>("cmdOk")->click();
    verificaSalvato(salvati);
}

// voce is a list index: 0 is English and gives Linguaggio 1, 1 is Italiano and gives 0. An
// untouched list keeps the language and writes no key; choosing the current language still writes
// it.
void TestImpostazioni::lingua_data()
{
    QTest::addColumn<int>("prima");
    QTest::addColumn<int>("voce"); // -1: list untouched
    QTest::addColumn<int>("dopo");
    QTest::addColumn<QString>("scritto");
    QTest::newRow("non toccata, italiano") << 0 << -1 << 0 << "<assente>";
    QTest::newRow("non toccata, english") << 1 << -1 << 1 << "<assente>";
    QTest::newRow("english") << 0 << 0 << 1 << "1";
    QTest::newRow("italiano") << 1 << 1 << 0 << "0";
    QTest::newRow("la stessa") << 1 << 0 << 1 << "1";
}

void TestImpostazioni::lingua()
{
    QFETCH(int, prima);
    QFETCH(int, voce);
    QFETCH(int, dopo);
    QFETCH(QString, scritto);
    m_stato.Linguaggio = qint16(prima);
    apri();
    if (voce >= 0)
        trova<QComboBox>("cmbLing")->setCurrentIndex(voce);
    trova<QPushButton>("cmdOk")->click();
    QCOMPARE(m_stato.Linguaggio, qint16(dopo));
    QCOMPARE(letto(QStringLiteral("Linguaggio")), scritto);
}

// When confermato fires the dialog must already be hidden and m_stato must already hold the new
// chat layout, here merged, and confermato must fire exactly once. The dialog then deletes itself.
void TestImpostazioni::okChiudePrimaDiConfermare()
{
    apri();
    QList<bool> visibileAllaConferma;
    QList<bool> chatAllaConferma;
    connect(m_dlg, &frmImpostazioni::confermato, this, [&] {
        visibileAllaConferma << m_dlg->isVisible();
        chatAllaConferma << m_stato.chatSeparata();
    });
    trova<QAbstractButton>("optUnita")->click();
    trova<QPushButton>("cmdOk")->click();
    QCOMPARE(visibileAllaConferma, QList<bool>{false});
    QCOMPARE(chatAllaConferma, QList<bool>{false});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_dlg.isNull());
}

// Cancel must leave m_stato as it was, writing no key and emitting no confermato; index 0 in the
// list is English, yet Linguaggio stays 0.
void TestImpostazioni::annullaNonSalva()
{
    apri();
    QSignalSpy confermato(m_dlg.data(), &frmImpostazioni::confermato);
    trova<QAbstractButton>("optUnita")->click();
    trova<QAbstractButton>("chkAttendi")->click();
    trova<QComboBox>("cmbLing")->setCurrentIndex(0);
    trova<QPushButton>("cmdAnnulla")->click();
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(confermato.count(), 0);
    QVERIFY(m_stato.chatSeparata());
    QVERIFY(m_stato.Ascolta);
    QCOMPARE(m_stato.Linguaggio, qint16(0));
    for (const char *chiave : {"Chat", "Ascolta", "Suoneria", "Suoni", "AutRisp", "Linguaggio"})
        QCOMPARE(letto(QString::fromLatin1(chiave)), QStringLiteral("<assente>"));

    // Esc is Cancel.
    apri();
    QSignalSpy confermatoEsc(m_dlg.data(), &frmImpostazioni::confermato);
    trova<QAbstractButton>("chkAttendi")->click();
    QTest::keyClick(m_dlg, Qt::Key_Escape);
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(confermatoEsc.count(), 0);
    QVERIFY(m_stato.Ascolta);
}

void TestImpostazioni::casellaRouter_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("prima");
    QTest::newRow("it, off") << 0 << "Apri la porta 911 sul router per le chiamate da Internet" << false;
    QTest::newRow("en, on") << 1 << "Open port 911 on the router for calls from the internet" << true;
}

// Below every older control, which keep their places; reached with Tab; OK stores its tick.
void TestImpostazioni::casellaRouter()
{
    QFETCH(int, lingua);
    QFETCH(QString, testo);
    QFETCH(bool, prima);
    m_stato.Linguaggio = qint16(lingua);
    m_stato.Router = prima;
    apri();
    auto *router = trova<QCheckBox>(QStringLiteral("chkRouter"));
    QVERIFY(router);
    QCOMPARE(router->text(), testo);
    QCOMPARE(router->isChecked(), prima);
    QVERIFY(router->isEnabled());
    // chkRouter must lie inside the dialog and below every other visible direct child; the failing
    // control's name is printed.
    QVERIFY(m_dlg->rect().contains(router->geometry()));
    for (QWidget *c : m_dlg->findChildren<QWidget *>())
        if (c != router && c->parentWidget() == m_dlg && c->isVisible())
            QVERIFY2(c->geometry().bottom() < router->geometry().top(), qPrintable(c->objectName()));

    auto *annuncia = trova<QCheckBox>(QStringLiteral("chkAnnuncia"));
    // chkAnnuncia hands the focus on to chkRouter, and chkRouter must accept Tab focus.
    QCOMPARE(annuncia->nextInFocusChain(), router);
    QVERIFY(router->focusPolicy() & Qt::TabFocus);
    // Space toggles the focused box; OK then stores the new tick in m_stato and as "1" or "0" in
    // the file.
    QTest::keyClick(router, Qt::Key_Space);
    QCOMPARE(router->isChecked(), !prima);
    trova<QPushButton>("cmdOk")->click();
    QCOMPARE(m_stato.Router, !prima);
    QCOMPARE(letto(QStringLiteral("Router")), prima ? QStringLiteral("0") : QStringLiteral("1"));
}

QTEST_MAIN(TestImpostazioni)
#include "tst_dialoghi_impostazioni.moc"
