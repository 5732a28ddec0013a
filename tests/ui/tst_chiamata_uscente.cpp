// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The outgoing-call dialog.
#include "LatoChiamata.h"

#include <QHostInfo>
#include <QNetworkInterface>

namespace {
// True when the dialog shows a call in progress: bar shown, status hidden, address locked, Start
// disabled and timer running; isVisibleTo checks visibility relative to the dialog, so it also
// works on a dialog that was never shown.
bool inChiamata(const frmIP *f)
{
    return f->prgStatus->isVisibleTo(f) && !f->txtStatus->isVisibleTo(f) && f->txtIP->isReadOnly()
        && !f->cmdOk->isEnabled() && f->TimerPrg->isActive();
}

// The waiting view, the opposite of inChiamata in every point, with the bar also reset to 0.
bool inAttesa(const frmIP *f)
{
    return !f->prgStatus->isVisibleTo(f) && f->prgStatus->value() == 0 && f->txtStatus->isVisibleTo(f)
        && !f->txtIP->isReadOnly() && f->cmdOk->isEnabled() && !f->TimerPrg->isActive();
}
} // namespace

class TestChiamataUscente : public QObject {
    Q_OBJECT
private slots:
    void apertura_data();
    void apertura();
    void regolaIndirizzo_data();
    void regolaIndirizzo();
    void invioAvviaChiamata();
    void rifiuto_data();
    void rifiuto();
    void scadenzaSenzaConnessione_data();
    void scadenzaSenzaConnessione();
    void scadenzaConnesso();
    void annulla_data();
    void annulla();
    void secondoTentativo_data();
    void secondoTentativo();
    void chiusuraDopoRisposta();
};

// ---- Outgoing call ----------------------------------------------------------------------------

void TestChiamataUscente::apertura_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QStringList>("testi"); // caption, topic, address, start, cancel, status
    QTest::newRow("italiano") << 0 << QStringList{"Nuovo gioco", "Con chi vuoi giocare?", "Indirizzo IP", "Partenza!",
                                                  "Annulla",     "ATTESA INDIRIZZO"};
    QTest::newRow("english") << 1 << QStringList{"New game", "Who's your opponent?", "IP Address", "Start!",
                                                 "Cancel",   "WAITING ADDRESS"};
}

// A freshly built, unopened dialog in each language; a full call lasts 17 ticks of 1250 ms, that
// is 21250 ms, before the 18th tick gives up.
void TestChiamataUscente::apertura()
{
    QFETCH(int, lingua);
    QFETCH(QStringList, testi);
    Pari pari;
    Lato lato(pari.server.serverPort(), QStringLiteral("Anna"), true, lingua);
    frmIP *f = new frmIP(lato.stato, lato.collegamento, &lato.principale);
    const QStringList visti{f->windowTitle(), f->lblTopic->text(),   f->lblInd->text(),
                            f->cmdOk->text(), f->cmdAnnulla->text(), stato(f)};
    QCOMPARE(visti, testi);
    // The status caption is found by object name, since the dialog exposes no member for it.
    QCOMPARE(f->findChild<QLabel *>(QStringLiteral("lblStatus"))->text(), QStringLiteral("STATUS"));
    QVERIFY(inAttesa(f));
    QCOMPARE(f->prgStatus->minimum(), 0);
    QCOMPARE(f->prgStatus->maximum(), 17);
    QCOMPARE(f->txtIP->maxLength(), 30);
    QVERIFY(f->txtStatus->isReadOnly());
    QVERIFY(f->cmdOk->isDefault());
    QCOMPARE(f->TimerPrg->interval(), 1250);
    // With CustomizeWindowHint set and no WindowCloseButtonHint, the title bar offers no close
    // button, so the dialog is left only through its buttons.
    QVERIFY(f->windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!(f->windowFlags() & Qt::WindowCloseButtonHint));
    delete f;
}

void TestChiamataUscente::regolaIndirizzo_data()
{
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<bool>("parte");
    QTest::addColumn<QString>("stato"); // when it does not
    const QString attesa = QStringLiteral("ATTESA INDIRIZZO");
    const QString sestesso = QStringLiteral("NON PUOI CHIAMARE TE STESSO");
    QTest::newRow("3 caratteri") << "::1" << false << attesa;
    QTest::newRow("4 caratteri") << "0::1" << true << "";
    QTest::newRow("localhost") << "localhost" << false << sestesso;
    QTest::newRow("LOCALHOST") << "LOCALHOST" << true << "";
    QTest::newRow("127.0.0.1") << "127.0.0.1" << false << sestesso;
    QTest::newRow("127.0.0.2") << "127.0.0.2" << true << "";
    QTest::newRow("vuoto") << "" << false << attesa;
    // The machine's own host name with ".local" appended also counts as itself.
    QTest::newRow("own host name") << QHostInfo::localHostName() + QStringLiteral(".local") << false << sestesso;
    // One of this machine's own network addresses, when it has one besides loopback.
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol) {
            QTest::newRow("own address") << a.toString() << false << sestesso;
            break;
        }
    }
}

// A started call uses socket element 1, marks this side as caller and closes element 0; a refused
// one leaves the index at 0, this side not the caller and element 0 listening.
void TestChiamataUscente::regolaIndirizzo()
{
    QFETCH(QString, indirizzo);
    QFETCH(bool, parte);
    QFETCH(QString, stato);
    Pari pari;
    Lato lato(pari.server.serverPort());
    frmIP *f = lato.chiama(indirizzo);
    QCOMPARE(inChiamata(f), parte);
    QCOMPARE(lato.stato.IndiceSock, qint16(parte ? 1 : 0));
    QCOMPARE(lato.stato.Chiamante, parte);
    // No calls are taken while calling.
    QCOMPARE(lato.winsock.State(0), parte ? Winsock::Stato::Chiuso : Winsock::Stato::InAscolto);
    if (!parte) {
        QVERIFY(inAttesa(f));
        // ::stato names the helper, since the fetched QString stato hides it here.
        QCOMPARE(::stato(f), stato);
    }
}

// Return in the address field acts as Start, and the peer then receives the greeting with this
// side's name.
void TestChiamataUscente::invioAvviaChiamata()
{
    Pari pari;
    Lato lato(pari.server.serverPort());
    frmIP *f = lato.apriIP();
    QTest::keyClicks(f->txtIP, Indirizzo);
    QTest::keyClick(f->txtIP, Qt::Key_Return);
    QVERIFY(inChiamata(f));
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
}

void TestChiamataUscente::rifiuto_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QString>("rifiutata");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("italiano") << 0 << "CONNESSIONE RIFIUTATA"
                              << "ATTESA INDIRIZZO";
    QTest::newRow("english") << 1 << "CONNECTION REFUSED"
                             << "WAITING ADDRESS";
}

// Five hand-driven ticks set the bar to 5; the peer's " \r\n" refusal then shows the refused text
// and the waiting view, and any edit of the address, here a backspace, brings back the waiting
// text.
void TestChiamataUscente::rifiuto()
{
    QFETCH(int, lingua);
    QFETCH(QString, rifiutata);
    QFETCH(QString, attesa);
    Pari pari;
    Lato lato(pari.server.serverPort(), QStringLiteral("Anna"), true, lingua);
    frmIP *f = lato.chiama();
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    lato.tick(5);
    QCOMPARE(f->prgStatus->value(), 5);
    pari.ultima().sock->write(" \r\n");
    QTRY_COMPARE(stato(f), rifiutata);
    QVERIFY(inAttesa(f));
    // The refusal leaves the handshake open until the callee closes.
    QCOMPARE(lato.stato.Stato, StatoLink::Handshake);
    QTest::keyClick(f->txtIP, Qt::Key_Backspace);
    QCOMPARE(stato(f), attesa);
    QVERIFY(inAttesa(f));
}

void TestChiamataUscente::scadenzaSenzaConnessione_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<bool>("ascolta");
    QTest::addColumn<QString>("nessunaRisposta");
    QTest::newRow("italiano, in ascolto") << 0 << true << "NESSUNA RISPOSTA";
    QTest::newRow("english, in ascolto") << 1 << true << "NO ANSWER";
    QTest::newRow("english, non in ascolto") << 1 << false << "NO ANSWER";
}

// Ticks run without the event loop, so the connection is never reported and all 18 fall on a
// pending attempt: 17 fill the bar and the 18th gives up with no answer, returning to idle.
void TestChiamataUscente::scadenzaSenzaConnessione()
{
    QFETCH(int, lingua);
    QFETCH(bool, ascolta);
    QFETCH(QString, nessunaRisposta);
    Pari pari;
    Lato lato(pari.server.serverPort(), QStringLiteral("Anna"), ascolta, lingua);
    frmIP *f = lato.chiama();
    // All ticks before the connection is reported: the attempt is still pending.
    QVERIFY(!lato.collegamento.correnteConnesso());
    lato.tick(17);
    QVERIFY(inChiamata(f));
    QCOMPARE(f->prgStatus->value(), 17);
    lato.tick(1);
    QCOMPARE(stato(f), nessunaRisposta);
    QVERIFY(inAttesa(f));
    QCOMPARE(lato.stato.Stato, StatoLink::Inattivo);
    QVERIFY(lato.stato.Chiamante); // the dialog is still open
    // Element 0 listens again only if this side takes calls.
    QCOMPARE(lato.winsock.State(0), ascolta ? Winsock::Stato::InAscolto : Winsock::Stato::Chiuso);
    // The given-up attempt never greets, even though the peer had taken the connection.
    QTRY_VERIFY(!pari.connessioni.empty() && pari.ultima().chiusa);
    QCOMPARE(pari.ultima().dati, QByteArray());
    QCOMPARE(lato.stato.Stato, StatoLink::Inattivo);

    // Typing into the address turns the no-answer text back into the waiting one.
    QTest::keyClicks(f->txtIP, QStringLiteral("3"));
    QCOMPARE(stato(f), lingua == 0 ? QStringLiteral("ATTESA INDIRIZZO") : QStringLiteral("WAITING ADDRESS"));
    QVERIFY(inAttesa(f));
}

// Here the peer has the greeting before the ticks, so giving up on the 18th sends a withdrawal and
// closes element 1, and element 0 goes back to listening.
void TestChiamataUscente::scadenzaConnesso()
{
    Pari pari;
    Lato lato(pari.server.serverPort());
    frmIP *f = lato.chiama();
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    QCOMPARE(lato.stato.Stato, StatoLink::Handshake);
    lato.tick(17);
    QCOMPARE(pari.ultima().dati, SalutoAnna);
    lato.tick(1);
    QCOMPARE(stato(f), QStringLiteral("NESSUNA RISPOSTA"));
    QCOMPARE(lato.stato.Stato, StatoLink::Inattivo);
    QCOMPARE(lato.winsock.State(lato.stato.IndiceSock), Winsock::Stato::Chiuso);
    QCOMPARE(lato.winsock.State(0), Winsock::Stato::InAscolto);
    QTRY_VERIFY(pari.ultima().chiusa);
    QCOMPARE(pari.ultima().dati, SalutoAnna + Ritiro);
}

void TestChiamataUscente::annulla_data()
{
    QTest::addColumn<bool>("ascolta");
    QTest::addColumn<bool>("elemento0Aperto"); // element 0 listens when the dialog opens
    QTest::addColumn<bool>("connesso");        // cancel while the call is connected
    QTest::addColumn<Winsock::Stato>("elemento0Dopo");
    QTest::newRow("prima, gia in ascolto") << true << true << false << Winsock::Stato::InAscolto;
    QTest::newRow("prima, riarma") << true << false << false << Winsock::Stato::InAscolto;
    QTest::newRow("prima, non ascolta") << false << false << false << Winsock::Stato::Chiuso;
    QTest::newRow("durante, riarma") << true << true << true << Winsock::Stato::InAscolto;
    QTest::newRow("durante, non ascolta") << false << false << true << Winsock::Stato::Chiuso;
}

// Rows cover cancelling before dialing, with element 0 listening or closed beforehand, and during
// a connected call; element 0 ends up listening exactly when this side takes calls.
void TestChiamataUscente::annulla()
{
    QFETCH(bool, ascolta);
    QFETCH(bool, elemento0Aperto);
    QFETCH(bool, connesso);
    QFETCH(Winsock::Stato, elemento0Dopo);
    Pari pari;
    Lato lato(pari.server.serverPort(), QStringLiteral("Anna"), ascolta);
    // Closing element 0 first checks that cancelling re-arms it when it was shut.
    if (!elemento0Aperto)
        lato.winsock.Close(0);
    const quint16 porta0 = lato.winsock.LocalPort(0);
    QPointer<frmIP> f = lato.apriIP();
    // Cancel must emit finished exactly once.
    QSignalSpy chiuso(f.data(), &QDialog::finished);
    if (connesso) {
        lato.chiama();
        QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    }
    f->cmdAnnulla->click();
    QCOMPARE(chiuso.size(), 1);
    QTRY_VERIFY(f.isNull());
    QCOMPARE(lato.stato.Stato, StatoLink::Inattivo);
    QVERIFY(!lato.stato.Chiamante);
    QCOMPARE(lato.winsock.State(0), elemento0Dopo);
    if (!connesso && elemento0Aperto) // left alone, not re-opened on another port
        QCOMPARE(lato.winsock.LocalPort(0), porta0);
    if (connesso) {
        QTRY_VERIFY(pari.ultima().chiusa);
        QCOMPARE(pari.ultima().dati, SalutoAnna + Ritiro);
    } else {
        // Without a call no socket element was used, so the index stays 0.
        QCOMPARE(lato.stato.IndiceSock, qint16(0));
    }
}

void TestChiamataUscente::secondoTentativo_data()
{
    QTest::addColumn<bool>("rifiutata"); // first attempt: refused, or no answer
    QTest::newRow("dopo il rifiuto") << true;
    QTest::newRow("dopo nessuna risposta") << false;
}

// The first attempt is either refused after 9 ticks or given up after 18; pressing Start again
// resets the bar, uses element 2 and opens a second connection that greets again.
void TestChiamataUscente::secondoTentativo()
{
    QFETCH(bool, rifiutata);
    Pari pari;
    Lato lato(pari.server.serverPort());
    frmIP *f = lato.chiama();
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    lato.tick(rifiutata ? 9 : 18);
    if (rifiutata) {
        pari.ultima().sock->write(" \r\n");
        QTRY_VERIFY(inAttesa(f));
    }
    f->cmdOk->click();
    QVERIFY(inChiamata(f));
    QCOMPARE(f->prgStatus->value(), 0);
    QCOMPARE(lato.stato.IndiceSock, qint16(2));
    QTRY_COMPARE(pari.connessioni.size(), size_t(2));
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    QCOMPARE(lato.stato.Stato, StatoLink::Handshake);
}

// The peer answers with its name, the game starts, and Lato's partitaIniziata handler closes the
// dialog because this side is the caller.
void TestChiamataUscente::chiusuraDopoRisposta()
{
    Pari pari;
    Lato lato(pari.server.serverPort());
    QPointer<frmIP> f = lato.chiama();
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    pari.ultima().sock->write("Mario\r\n");
    QTRY_VERIFY(f.isNull());
    QCOMPARE(lato.stato.Stato, StatoLink::Gioco);
    QCOMPARE(lato.stato.NomeAvv, QStringLiteral("Mario"));
    QVERIFY(lato.stato.Chiamante); // this side placed the call being played
}

QTEST_MAIN(TestChiamataUscente)
#include "tst_chiamata_uscente.moc"
