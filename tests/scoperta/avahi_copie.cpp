// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Whole copies of the program with discovery on, against the real system bus and Avahi daemon of
// the private world that mondo_privato.sh makes (only loopback). Run by ctest through that script.
#include "Controlli.h"
#include "Copia.h"
#include "MondoAvahi.h"

#include "net/Collegamento.h"
#include "net/Winsock.h"
#include "scoperta/Scoperta.h"
#include "ui/ElencoGiocatori.h"
#include "ui/StartWin.h"
#include "ui/frmIP.h"
#include "ui/frmImpostazioni.h"
#include "ui/frmLink.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace mondo;

namespace {

// A copy waiting for calls (automatic answer), discovery on.
std::unique_ptr<Copia> inAttesa(const QString &nomignolo, QList<std::pair<QString, QString>> opzioni = {},
                                quint16 portaRemota = 911)
{
    opzioni.append({QStringLiteral("AutRisp"), QStringLiteral("1")});
    auto c = std::make_unique<Copia>(nomignolo, opzioni, portaRemota, true);
    c->app->Main();
    return c;
}

quint16 portaDi(const Copia &c) { return c.app->winsock().LocalPort(0); }

// Announced under this name on the port the copy listens on now.
bool annunciata(const Copia &c, const QString &nome, Voce *voce = nullptr)
{
    Voce v;
    if (!visto(nome, &v) || c.app->winsock().State(0) != Winsock::Stato::InAscolto || v.porta != portaDi(c))
        return false;
    if (voce)
        *voce = v;
    return true;
}

// Another copy calls this one, which answers by itself; true once both play.
std::unique_ptr<Copia> chiamaEGioca(Copia &a)
{
    auto b = std::make_unique<Copia>(
        QStringLiteral("Bea"), QList<std::pair<QString, QString>>{{QStringLiteral("Ascolta"), QStringLiteral("0")}},
        portaDi(a));
    b->app->Main();
    b->app->collegamento().chiama(QStringLiteral("127.0.0.1"));
    if (!QTest::qWaitFor(
            [&] { return a.app->stato().Stato == StatoLink::Gioco && b->app->stato().Stato == StatoLink::Gioco; },
            Attesa))
        return nullptr;
    return b;
}

// The caller ends the game; the callee dismisses the notice and waits for calls again.
bool finisci(Copia &a, std::unique_ptr<Copia> b)
{
    b->app->collegamento().termina();
    if (!QTest::qWaitFor([&] { return a.app->finestra()->aperta<frmLink>() != nullptr; }, Attesa))
        return false;
    a.app->finestra()->aperta<frmLink>()->Command1->click();
    return a.app->winsock().State(0) == Winsock::Stato::InAscolto;
}

frmIP *apriChiamata(Copia &c)
{
    azione(c.app->finestra(), "mnuFileNuovaPartita")->trigger();
    return c.app->finestra()->aperta<frmIP>();
}

ElencoGiocatori *elencoDi(frmIP *f) { return f->findChild<ElencoGiocatori *>(QStringLiteral("elencoGiocatori")); }

QStringList righe(ElencoGiocatori *e)
{
    QStringList r;
    for (int i = 0; i < e->modello().rowCount(); ++i)
        r << e->modello().item(i)->text();
    return r;
}

// Through the settings dialog, whose box shows the setting as the copy reads it.
void cambiaAnnuncia(Copia &c, bool prima, bool dopo)
{
    azione(c.app->finestra(), "mnuVisualizzaImpostazioni")->trigger();
    auto *d = c.app->finestra()->aperta<frmImpostazioni>();
    QVERIFY(d);
    auto *casella = d->findChild<QCheckBox *>(QStringLiteral("chkAnnuncia"));
    QCOMPARE(casella->isChecked(), prima);
    casella->setChecked(dopo);
    d->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
}

// The copy announced as Zitto, or nothing announced at all.
void annunciataSe(Copia &c, bool on)
{
    if (on) {
        QTRY_VERIFY_WITH_TIMEOUT(annunciata(c, QStringLiteral("Zitto")), Attesa);
    } else {
        QCOMPARE(c.app->scoperta()->nomeAnnunciato(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(nomi().isEmpty(), Attesa);
    }
}

} // namespace

class ProvaCopie : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ZELTO4_RICHIEDI_MONDO(); }
    void init();
    void cleanup();

    void annuncioSegueLAscolto();
    void annunciaDalFile_data();
    void annunciaDalFile();
    void giocatoreSceltoDalDialogo();
    void elencoCercaFinoAlPrimo();
    void demoneRiavviato();
};

void ProvaCopie::init()
{
    // What the last case published is gone before this one looks.
    QTRY_VERIFY_WITH_TIMEOUT(nomi().isEmpty(), Attesa);
}

void ProvaCopie::cleanup() { comando("avahi-avvia"); }

void ProvaCopie::annuncioSegueLAscolto()
{
    auto a = inAttesa(QStringLiteral("Anna"));
    Voce v;
    QTRY_VERIFY_WITH_TIMEOUT(annunciata(*a, QStringLiteral("Anna"), &v), Attesa);
    QCOMPARE(v.indirizzo, QStringLiteral("127.0.0.1"));
    QVERIFY2(v.txt.contains(u"\"versione=1\"") && v.txt.contains(u"\"lingua=it\""), qPrintable(v.txt));
    QTRY_COMPARE_WITH_TIMEOUT(a->app->scoperta()->nomeAnnunciato(), QStringLiteral("Anna"), Attesa);

    // "Wait calls" off and on again.
    QAction *attendi = azione(a->app->finestra(), "mnuFileAttendiChiamate");
    QVERIFY(attendi->isChecked());
    attendi->trigger();
    QCOMPARE(a->app->winsock().State(0), Winsock::Stato::Chiuso);
    QTRY_VERIFY_WITH_TIMEOUT(!nomi().contains(QStringLiteral("Anna")), Attesa);
    attendi->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(annunciata(*a, QStringLiteral("Anna")), Attesa);

    // A call accepted: gone while the game lasts, back once the copy waits again.
    auto b = chiamaEGioca(*a);
    QVERIFY(b);
    QTRY_VERIFY_WITH_TIMEOUT(!nomi().contains(QStringLiteral("Anna")), Attesa);
    QVERIFY(finisci(*a, std::move(b)));
    QTRY_VERIFY_WITH_TIMEOUT(annunciata(*a, QStringLiteral("Anna")), Attesa);

    // Closing the program takes it away.
    a.reset();
    QTRY_VERIFY_WITH_TIMEOUT(nomi().isEmpty(), Attesa);
}

void ProvaCopie::annunciaDalFile_data()
{
    QTest::addColumn<QString>("valore");
    QTest::addColumn<bool>("acceso");
    // Only 1 announces: whatever else a hand or another program left in the file is off.
    for (const char *spento : {"0", "false", "no", "off", "00", ""})
        QTest::addRow("Annuncia=%s", spento) << QString::fromLatin1(spento) << false;
    QTest::newRow("Annuncia=1") << QStringLiteral("1") << true;
}

void ProvaCopie::annunciaDalFile()
{
    QFETCH(QString, valore);
    QFETCH(bool, acceso);
    auto a = inAttesa(QStringLiteral("Zitto"), {{QStringLiteral("Annuncia"), valore}});
    // Connected while it waits for calls: had it asked for the name, the daemon would hold it by
    // now, even while still probing, and refuse it to anyone else here.
    QTRY_VERIFY_WITH_TIMEOUT(a->app->scoperta()->collegata(), Attesa);
    QCOMPARE(a->app->winsock().State(0), Winsock::Stato::InAscolto);
    {
        auto prova = pubblica({"-s", "Zitto", "_zelto4._tcp", "4700"});
        const char *esito = acceso ? "Local name collision" : "Established under name 'Zitto'";
        QTRY_VERIFY2_WITH_TIMEOUT(prova->uscita.contains(esito), prova->uscita.constData(), Attesa);
    }
    annunciataSe(*a, acceso);

    // The settings dialog shows that reading, and switches it while the copy waits.
    cambiaAnnuncia(*a, acceso, !acceso);
    annunciataSe(*a, !acceso);
    cambiaAnnuncia(*a, !acceso, acceso);
    annunciataSe(*a, acceso);
    QCOMPARE(a->app->winsock().State(0), Winsock::Stato::InAscolto);
}

void ProvaCopie::giocatoreSceltoDalDialogo()
{
    // The other player: a scripted peer on another loopback address, under a host name of its own.
    QTcpServer pari;
    QVERIFY(pari.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    QByteArray ricevuti;
    connect(&pari, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *s = pari.nextPendingConnection();
        connect(s, &QTcpSocket::readyRead, s, [&ricevuti, s] { ricevuti += s->readAll(); });
    });
    Processo indirizzo(QStringLiteral("avahi-publish"), {"-a", "-R", "altro.local", "127.0.0.2"});
    auto altro = pubblica({"-s", "-H", "altro.local", "Altro", "_zelto4._tcp", QString::number(pari.serverPort())});

    // This copy calls on that port; it waits for calls too, so it is announced itself.
    auto a = inAttesa(QStringLiteral("Anna"), {}, pari.serverPort());
    QTRY_VERIFY_WITH_TIMEOUT(annunciata(*a, QStringLiteral("Anna")), Attesa);
    QTRY_VERIFY_WITH_TIMEOUT(visto(QStringLiteral("Altro")), Attesa);

    frmIP *f = apriChiamata(*a);
    QVERIFY(f);
    ElencoGiocatori *elenco = elencoDi(f);
    QVERIFY(elenco);
    // Both are with the daemon: the list has the other one only, never this copy.
    QTRY_COMPARE_WITH_TIMEOUT(righe(elenco), QStringList{QStringLiteral("Altro \u2014 altro.local")}, Attesa);
    QVERIFY(f->txtIP->findChild<QAction *>(QStringLiteral("apriGiocatori"))->isVisible());
    QCOMPARE(f->txtIP->text(), QString());

    // As a user does: Down in the address box opens the list, Down picks the first, Enter chooses.
    f->txtIP->setFocus();
    QTest::keyClick(f->txtIP, Qt::Key_Down);
    QAbstractItemView *lista = elenco->findChild<QCompleter *>()->popup();
    QTRY_VERIFY(lista->isVisible());
    QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Return);
    QVERIFY(!lista->isVisible());
    QCOMPARE(f->txtIP->text(), QStringLiteral("127.0.0.2"));
    QCOMPARE(a->app->stato().Stato, StatoLink::Inattivo); // chosen, not called yet

    f->cmdOk->click();
    const QByteArray saluto = QByteArray("z4\x0B") + "Anna\r\n";
    QTRY_COMPARE_WITH_TIMEOUT(ricevuti, saluto, Attesa);
    // While the call goes on the address called stays in the box: the list does not open.
    QVERIFY(f->txtIP->isReadOnly());
    QTest::keyClick(f->txtIP, Qt::Key_Down);
    f->txtIP->findChild<QAction *>(QStringLiteral("apriGiocatori"))->trigger();
    QVERIFY(!lista->isVisible());
    QCOMPARE(f->txtIP->text(), QStringLiteral("127.0.0.2"));
    // Calling closes the listener: the copy is no longer announced.
    QTRY_VERIFY_WITH_TIMEOUT(!nomi().contains(QStringLiteral("Anna")), Attesa);
}

// With the daemon and nobody else, the list opens on a line saying it is looking, which cannot
// be chosen; the first player found takes its place.
void ProvaCopie::elencoCercaFinoAlPrimo()
{
    auto a = inAttesa(QStringLiteral("Anna"));
    QTRY_VERIFY_WITH_TIMEOUT(a->app->scoperta()->collegata(), Attesa);
    frmIP *f = apriChiamata(*a);
    QVERIFY(f);
    ElencoGiocatori *elenco = elencoDi(f);
    QCOMPARE(elenco->modello().rowCount(), 0);
    QVERIFY(f->txtIP->findChild<QAction *>(QStringLiteral("apriGiocatori"))->isVisible());
    auto *completer = elenco->findChild<QCompleter *>();
    QCOMPARE(completer->model()->rowCount(), 1);
    QCOMPARE(completer->model()->index(0, 0).data().toString(), QStringLiteral("Cerco giocatori sulla rete locale…"));
    f->txtIP->setFocus();
    QTest::keyClick(f->txtIP, Qt::Key_Down);
    QTRY_VERIFY(completer->popup()->isVisible());
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QCOMPARE(f->txtIP->text(), QString());

    auto altro = pubblica({"-s", "Altro", "_zelto4._tcp", "4700"});
    QTRY_COMPARE_WITH_TIMEOUT(righe(elenco).size(), 1, Attesa);
    QCOMPARE(completer->model(), &elenco->modello());
}

void ProvaCopie::demoneRiavviato()
{
    auto a = inAttesa(QStringLiteral("Anna"));
    QTRY_VERIFY_WITH_TIMEOUT(annunciata(*a, QStringLiteral("Anna")), Attesa);

    comando("avahi-ferma");
    QTRY_VERIFY_WITH_TIMEOUT(!a->app->scoperta()->collegata(), Attesa);
    // The copy goes on as before: its call dialog opens with an empty list, and a call is answered.
    frmIP *f = apriChiamata(*a);
    QVERIFY(f);
    QCOMPARE(elencoDi(f)->modello().rowCount(), 0);
    QVERIFY(!f->txtIP->findChild<QAction *>(QStringLiteral("apriGiocatori"))->isVisible());
    f->cmdAnnulla->click();
    QTRY_VERIFY(!a->app->finestra()->aperta<frmIP>());
    auto b = chiamaEGioca(*a);
    QVERIFY(b);
    QVERIFY(finisci(*a, std::move(b)));

    // Back with the daemon, on the port it listens on now.
    comando("avahi-avvia");
    QTRY_VERIFY_WITH_TIMEOUT(annunciata(*a, QStringLiteral("Anna")), Attesa);
    QVERIFY(a->app->scoperta()->collegata());
}

QTEST_MAIN(ProvaCopie)
#include "avahi_copie.moc"
