// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The incoming-call dialog and the late notice, and both dialogs between two copies.
#include "LatoChiamata.h"

// Checks the incoming-call dialog alone, then driven by a plain socket acting as caller, then
// between two Lato objects in one process.
class TestChiamataEntrante : public QObject {
    Q_OBJECT
private slots:
    void richiestaTesti_data();
    void richiestaTesti();
    void squillo_data();
    void squillo();
    void posizione_data();
    void posizione();
    void ripristinaPrincipale();
    void accettaConnesso();
    void accettaInRitardo();
    void rifiutaConnesso();
    void ritiroChiudeRichiesta();
    void dueCopie_data();
    void dueCopie();
};

// ---- Incoming call ----------------------------------------------------------------------------

void TestChiamataEntrante::richiestaTesti_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QStringList>("testi"); // name, topic, accept, refuse
    // The caller's name is shown in capitals and as plain text, so "<b>bò</b>" appears as the
    // literal "<B>BÒ</B>" instead of being rendered as markup.
    QTest::newRow("italiano") << "Anna" << 0 << QStringList{"ANNA", "Chiamata in arrivo da", "Accetta", "Rifiuta"};
    QTest::newRow("english, markup") << "<b>bò</b>" << 1 << QStringList{"<B>BÒ</B>", "Call from", "Accept", "Refuse"};
}

void TestChiamataEntrante::richiestaTesti()
{
    QFETCH(QString, nome);
    QFETCH(int, lingua);
    QFETCH(QStringList, testi);
    // Remote port 0: this side only receives, and the dialog is built directly rather than through
    // an incoming call.
    Lato lato(0, QStringLiteral("Bruno"), true, lingua);
    lato.stato.NomeAvv = nome;
    auto *r = new frmRequest(lato.stato, lato.collegamento, lato.suoni, &lato.principale);
    const QStringList visti{r->lblReqName->text(), r->lblTopic->text(), r->cmdAccetto->text(), r->cmdRifiuto->text()};
    QCOMPARE(visti, testi);
    QCOMPARE(r->lblReqName->textFormat(), Qt::PlainText);
    QVERIFY(r->lblReqName->font().bold());
    QVERIFY(r->windowFlags() & Qt::FramelessWindowHint);
    delete r;
}

void TestChiamataEntrante::squillo_data()
{
    QTest::addColumn<bool>("suoni");
    QTest::addColumn<bool>("suoneria");
    QTest::addColumn<bool>("squilla");
    QTest::newRow("suoni e suoneria") << true << true << true;
    QTest::newRow("senza suoneria") << true << false << false;
    QTest::newRow("senza suoni") << false << true << false;
    QTest::newRow("niente") << false << false << false;
}

// Sound 103 plays when the dialog is built only if both Suoni and Suoneria are on; each tick of
// the 5000 ms ring timer, driven by hand here, plays it again, so two ticks make three plays in
// all.
void TestChiamataEntrante::squillo()
{
    QFETCH(bool, suoni);
    QFETCH(bool, suoneria);
    QFETCH(bool, squilla);
    Lato lato(0);
    lato.stato.Suoni = suoni;
    lato.stato.Suoneria = suoneria;
    QPointer<frmRequest> r = new frmRequest(lato.stato, lato.collegamento, lato.suoni, &lato.principale);
    QCOMPARE(lato.suoni.suonati, squilla ? QList<int>{103} : QList<int>{});
    QVERIFY(r->ring->isActive());
    QCOMPARE(r->ring->interval(), 5000);
    r->open();
    r->tickRing();
    r->tickRing();
    const QList<int> tre{103, 103, 103};
    QCOMPARE(lato.suoni.suonati, squilla ? tre : QList<int>{});
    QCOMPARE(lato.suoni.fermate, 0);
    // Closing stops the sound once, even in rows where nothing played, and the dialog then deletes
    // itself without stopping it a second time.
    r->close();
    QCOMPARE(lato.suoni.fermate, 1);
    QCOMPARE(lato.suoni.inCorso, 0);
    QVERIFY(!r->ring->isActive());
    QTRY_VERIFY(r.isNull());
    QCOMPARE(lato.suoni.fermate, 1);
}

void TestChiamataEntrante::posizione_data()
{
    QTest::addColumn<QPoint>("dove"); // of the main window: it does not enter the rule
    QTest::newRow("in alto a sinistra") << QPoint(0, 0);
    QTest::newRow("spostata") << QPoint(700, 450);
}

// The dialog's top-left is half the size difference between the main window's frame and its own,
// whatever the main window's position: a 900-wide frame and a 300-wide dialog give x = 300 in both
// rows.
void TestChiamataEntrante::posizione()
{
    QFETCH(QPoint, dove);
    Lato lato(0);
    lato.principale.move(dove);
    lato.principale.resize(900, 640);
    lato.principale.show();
    auto *r = new frmRequest(lato.stato, lato.collegamento, lato.suoni, &lato.principale);
    r->open();
    const QSize principale = lato.principale.frameGeometry().size();
    QCOMPARE(r->frameGeometry().topLeft(),
             QPoint((principale.width() - r->frameGeometry().width()) / 2,
                    (principale.height() - r->frameGeometry().height()) / 2));
}

// Just building the dialog, without opening it, restores a minimized main window; the dialog is
// owned by that window and goes with it.
void TestChiamataEntrante::ripristinaPrincipale()
{
    Lato lato(0);
    lato.principale.showMinimized();
    QVERIFY(lato.principale.isMinimized());
    new frmRequest(lato.stato, lato.collegamento, lato.suoni, &lato.principale);
    QVERIFY(!lato.principale.isMinimized());
}

// The callee side with a caller that has greeted as "Mario"; the dialog is open.
struct Chiamato {
    // Connects a plain socket to this side's listening element 0 and sends a greeting with the
    // name Mario, which makes Lato open the dialog.
    Chiamato()
    {
        chiamante.connectToHost(QHostAddress::LocalHost, lato.winsock.LocalPort(0));
        chiamante.write(QByteArray("z4\x0B") + "Mario\r\n");
    }
    // Accumulates, since readAll drains the socket and the QTRY macros call this repeatedly.
    QByteArray ricevuto()
    {
        dati += chiamante.readAll();
        return dati;
    }

    // Declared before the socket so the listening port exists when the constructor connects, and
    // destroyed after it.
    Lato lato{0, QStringLiteral("Bruno")};
    QTcpSocket chiamante;
    QByteArray dati;
};

// Accepting starts the game synchronously, leaves element 0 closed during play, stops the ring and
// answers the caller with this side's name.
void TestChiamataEntrante::accettaConnesso()
{
    Chiamato c;
    QTRY_VERIFY(c.lato.richiesta);
    QCOMPARE(c.lato.richiesta->lblReqName->text(), QStringLiteral("MARIO"));
    QCOMPARE(c.lato.suoni.suonati, QList<int>{103});
    QSignalSpy inizio(&c.lato.collegamento, &Collegamento::partitaIniziata);
    c.lato.richiesta->cmdAccetto->click();
    QCOMPARE(inizio.size(), 1);
    QCOMPARE(c.lato.stato.Stato, StatoLink::Gioco);
    QCOMPARE(c.lato.winsock.State(0), Winsock::Stato::Chiuso);
    QCOMPARE(c.lato.suoni.fermate, 1);
    QTRY_VERIFY(c.lato.richiesta.isNull());
    QTRY_COMPARE(c.ricevuto(), QByteArray("Bruno\r\n"));
}

// The caller closes without sending a withdrawal, so the link returns to idle but the dialog keeps
// ringing; accepting then shows the late notice, expected with these English texts although the
// language is 0, leaves element 0 listening and sends the caller nothing.
void TestChiamataEntrante::accettaInRitardo()
{
    Chiamato c;
    QTRY_VERIFY(c.lato.richiesta);
    QPointer<frmRequest> r = c.lato.richiesta;
    c.chiamante.disconnectFromHost();
    QTRY_COMPARE(c.lato.stato.Stato, StatoLink::Inattivo);
    QVERIFY(r->isVisible()); // a close without withdrawal leaves it ringing
    r->cmdAccetto->click();
    auto *tardi = c.lato.principale.findChild<frmTardi *>();
    QVERIFY(tardi);
    QVERIFY(tardi->isVisible());
    QCOMPARE(tardi->lblErrore->text(), QStringLiteral("CONNECT ERROR"));
    QCOMPARE(tardi->lblMessaggio->text(), QStringLiteral("Maybe your opponent close link before you are connected. "));
    QCOMPARE(tardi->cmdOk->text(), QStringLiteral("&OK"));
    QVERIFY(tardi->cmdOk->isDefault());
    QVERIFY(!r->isVisible());
    QCOMPARE(c.lato.suoni.fermate, 1);
    QCOMPARE(c.lato.stato.Stato, StatoLink::Inattivo);
    QCOMPARE(c.lato.winsock.State(0), Winsock::Stato::InAscolto);
    QTRY_VERIFY(r.isNull());
    QPointer<frmTardi> t = tardi;
    tardi->cmdOk->click();
    QTRY_VERIFY(t.isNull());
    QCOMPARE(c.ricevuto(), QByteArray());
}

// Refusing sends " \r\n", closes the caller's connection and puts element 0 back to listening.
void TestChiamataEntrante::rifiutaConnesso()
{
    Chiamato c;
    QTRY_VERIFY(c.lato.richiesta);
    c.lato.richiesta->cmdRifiuto->click();
    QCOMPARE(c.lato.stato.Stato, StatoLink::Inattivo);
    QCOMPARE(c.lato.suoni.fermate, 1);
    QCOMPARE(c.lato.winsock.State(0), Winsock::Stato::InAscolto);
    QTRY_VERIFY(c.lato.richiesta.isNull());
    QTRY_COMPARE(c.chiamante.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(c.ricevuto(), QByteArray(" \r\n"));
}

// A withdrawal closes the dialog through the handler Lato connects to chiamataRitirata, but the
// link stays in handshake until the caller closes.
void TestChiamataEntrante::ritiroChiudeRichiesta()
{
    Chiamato c;
    QTRY_VERIFY(c.lato.richiesta);
    c.chiamante.write(Ritiro);
    QTRY_VERIFY(c.lato.richiesta.isNull());
    QCOMPARE(c.lato.suoni.fermate, 1);
    QCOMPARE(c.lato.stato.Stato, StatoLink::Handshake); // until the caller closes
}

// ---- Two copies -------------------------------------------------------------------------------

void TestChiamataEntrante::dueCopie_data()
{
    QTest::addColumn<QString>("esito");
    QTest::newRow("accetta") << "accetta";
    QTest::newRow("rifiuta") << "rifiuta";
    QTest::newRow("il chiamante rinuncia") << "scadenza";
}

void TestChiamataEntrante::dueCopie()
{
    QFETCH(QString, esito);
    Lato chiamato(0, QStringLiteral("Bruno"));
    Lato chiamante(chiamato.winsock.LocalPort(0), QStringLiteral("Anna"), true, 1);
    QPointer<frmIP> f = chiamante.chiama();
    QTRY_VERIFY(chiamato.richiesta);
    QCOMPARE(chiamato.richiesta->lblReqName->text(), QStringLiteral("ANNA"));
    if (esito == "accetta") {
        chiamato.richiesta->cmdAccetto->click();
        QTRY_VERIFY(f.isNull());
        QCOMPARE(chiamante.stato.Stato, StatoLink::Gioco);
        QCOMPARE(chiamante.stato.NomeAvv, QStringLiteral("Bruno"));
        QCOMPARE(chiamato.stato.Stato, StatoLink::Gioco);
        QCOMPARE(chiamato.stato.NomeAvv, QStringLiteral("Anna"));
    } else if (esito == "rifiuta") {
        chiamato.richiesta->cmdRifiuto->click();
        QTRY_COMPARE(stato(f), QStringLiteral("CONNECTION REFUSED"));
        QTRY_COMPARE(chiamante.stato.Stato, StatoLink::Inattivo); // the callee's close
        QVERIFY(f);
        QCOMPARE(stato(f), QStringLiteral("CONNECTION REFUSED"));
    } else {
        // Eighteen ticks, one more than the progress bar's 17 steps, make the caller give up; its
        // withdrawal closes the callee's dialog and stops the ring once.
        chiamante.tick(18);
        QTRY_VERIFY(chiamato.richiesta.isNull());
        QCOMPARE(chiamato.suoni.fermate, 1);
        QTRY_COMPARE(chiamato.stato.Stato, StatoLink::Inattivo);
        QCOMPARE(stato(f), QStringLiteral("NO ANSWER"));
    }
}

QTEST_MAIN(TestChiamataEntrante)
#include "tst_chiamata_entrante.moc"
