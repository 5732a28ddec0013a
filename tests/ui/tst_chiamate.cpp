/*
 * Exercises the outgoing-call dialog (frmIP) and the incoming-call dialog (frmRequest) over
 * loopback TCP, checking texts per language, widget states, Winsock element states and the exact
 * bytes exchanged. Each Lato bundles its own settings file, shared state, Winsock, Collegamento
 * and a bare parent widget. That widget opens the request dialog on an incoming call and closes
 * the dialogs on withdrawal or game start, as a main window would. Pari plays a scripted remote
 * callee on a QTcpServer, Chiamato plays a scripted caller with a raw socket, and dueCopie links
 * two Lato objects to each other. Progress and ringing are advanced by hand through tickPrg and
 * tickRing, so every count of ticks is exact.
 */
#include "app/Impostazioni.h"
#include "app/StatoCondiviso.h"
#include "media/Suoni.h"
#include "net/Collegamento.h"
#include "net/Winsock.h"
#include "ui/frmIP.h"
#include "ui/frmRequest.h"
#include "ui/frmTardi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <deque>

namespace {

// The tests drive both timers by hand; the real ones must never fire in between.
constexpr int MaiDaSolo = 24 * 3600 * 1000;
// The loopback address the calls go to: "127.0.0.1" itself is refused by the dialog.
const QString Indirizzo = QStringLiteral("127.0.0.2");
// Bytes a caller with nickname "Anna" sends first: the fixed prefix, then the nickname, then CRLF.
// Pari compares its buffer with this exactly.
const QByteArray SalutoAnna = QByteArray("z4\x0B") + "Anna\r\n";
// Withdrawal sent by a caller that gives up on a connected call: the same prefix followed by a
// line holding one space. The callee answers it by closing its request dialog.
const QByteArray Ritiro("z4\x0B \r\n");

// A fake peer listening on the call address; records every connection it gets.
struct Pari {
    // Bytes and end-of-stream for one accepted socket. The lambdas below hold a pointer to it,
    // which stays valid because a deque never moves its elements on emplace_back.
    struct Connessione {
        QTcpSocket *sock = nullptr;
        QByteArray dati;
        bool chiusa = false;
    };

    // Port 0 lets the system pick a free port, which is read back through serverPort() and handed
    // to Lato as the remote port.
    Pari()
    {
        server.listen(QHostAddress(Indirizzo), 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            // Drains every pending connection, since one newConnection signal can stand for
            // several.
            while (QTcpSocket *s = server.nextPendingConnection()) {
                Connessione *c = &connessioni.emplace_back();
                c->sock = s;
                QObject::connect(s, &QTcpSocket::readyRead, s, [c] { c->dati += c->sock->readAll(); });
                QObject::connect(s, &QTcpSocket::disconnected, s, [c] {
                    // Bytes still buffered when the peer closes are collected before the
                    // connection is marked closed, so dati is complete once chiusa is true.
                    if (c->sock->isOpen())
                        c->dati += c->sock->readAll();
                    c->chiusa = true;
                });
            }
        });
    }
    Connessione &ultima() { return connessioni.back(); }
    // Looks only at the newest connection and needs all of its bytes so far to match exactly, so a
    // partial read or extra bytes keep QTRY_VERIFY waiting.
    bool haRicevuto(const QByteArray &dati) const
    {
        return !connessioni.empty() && connessioni.back().dati == dati;
    }

    std::deque<Connessione> connessioni; // references stay valid as it grows; outlives the sockets
    QTcpServer server;
};

// One side of the link with a stand-in for its main window, which opens and closes the dialogs
// as the real one does.
struct Lato {
    // Member order matters: collegamento is built from stato, imp and winsock, which are declared
    // above it and so already exist, and imp in turn needs dir. The defaults give Italian texts
    // and a side that listens.
    explicit Lato(quint16 portaRemota, const QString &nomignolo = QStringLiteral("Anna"),
                  const QString &ascolta = QStringLiteral("1"), int lingua = 0)
        : collegamento(stato, imp, winsock, 0, portaRemota)
    {
        stato.Nomignolo = nomignolo;
        stato.Ascolta = ascolta;
        stato.AutRisp = QStringLiteral("0");
        stato.Suoni = stato.Suoneria = QStringLiteral("1");
        stato.Linguaggio = qint16(lingua);
        stato.Stato = StatoInattivo;
        // Listening is armed only when Ascolta is "1"; with "0", element 0 of the Winsock stays
        // closed, as the annulla and scadenzaSenzaConnessione rows expect.
        if (stato.ascolta())
            collegamento.armaAllAvvio();
        QObject::connect(&collegamento, &Collegamento::chiamataInArrivo, &principale, [this] {
            // The request dialog starts ringing in its constructor; its timer is pushed out right
            // after, so further rings come only from tickRing.
            richiesta = new frmRequest(stato, collegamento, suoni, &principale);
            richiesta->ring->setInterval(MaiDaSolo);
            richiesta->open();
        });
        // What the main window does with the dialogs as the link goes.
        QObject::connect(&collegamento, &Collegamento::chiamataRitirata, &principale, [this] {
            // The QPointer is null once the dialog has deleted itself, so a withdrawal after
            // accept or refuse does nothing.
            if (richiesta)
                richiesta->close();
        });
        QObject::connect(&collegamento, &Collegamento::partitaIniziata, &principale, [this] {
            // Game start closes only the caller's dialog; the callee's request dialog goes away
            // through its own accept.
            if (stato.Chiamante && chiamata)
                chiamata->close();
        });
    }
    frmIP *apriIP()
    {
        chiamata = new frmIP(stato, collegamento, &principale);
        chiamata->TimerPrg->setInterval(MaiDaSolo);
        chiamata->open();
        return chiamata;
    }
    // Reuses the open dialog for a second attempt, as secondoTentativo needs, or else opens one;
    // the click goes through the dialog's own address checks.
    frmIP *chiama(const QString &indirizzo = Indirizzo)
    {
        frmIP *f = chiamata ? chiamata.data() : apriIP();
        f->txtIP->setText(indirizzo);
        f->cmdOk->click();
        return f;
    }
    // Requires an open call dialog. Each tick stands for one 1250 ms period of the progress timer,
    // so 18 ticks are the 22.5 s after which the call gives up.
    void tick(int volte)
    {
        for (int i = 0; i < volte; ++i)
            chiamata->tickPrg();
    }

    QTemporaryDir dir;
    // Each side gets its own settings file in a fresh temporary directory, so two sides in one
    // test never share settings.
    Impostazioni imp{dir.filePath(QStringLiteral("Zelto4.conf"))};
    StatoCondiviso stato;
    Winsock winsock{0};
    Collegamento collegamento;
    SuoniRegistrati suoni;
    QWidget principale;
    // Guarded pointers: the dialogs delete themselves after closing, and the tests watch these
    // pointers turn null.
    QPointer<frmIP> chiamata;
    QPointer<frmRequest> richiesta;
};

QString stato(const frmIP *f) { return f->txtStatus->toPlainText(); }

bool inChiamata(const frmIP *f)
{
    // isVisibleTo checks visibility relative to the dialog, so these helpers also work on a dialog
    // that has never been shown.
    return f->prgStatus->isVisibleTo(f) && !f->txtStatus->isVisibleTo(f) && f->txtIP->isReadOnly()
        && !f->cmdOk->isEnabled() && f->TimerPrg->isActive();
}

bool inAttesa(const frmIP *f)
{
    // Waiting also requires the progress bar to be back at 0, so a failed attempt must both hide
    // the bar and clear it.
    return !f->prgStatus->isVisibleTo(f) && f->prgStatus->value() == 0 && f->txtStatus->isVisibleTo(f)
        && !f->txtIP->isReadOnly() && f->cmdOk->isEnabled() && !f->TimerPrg->isActive();
}

} // namespace

// Each test builds its own sides and peers on the stack, so sockets, dialogs and temporary
// settings are torn down between tests. Each _data slot feeds the rows of the test with the same
// name.
class TestChiamate : public QObject {
    Q_OBJECT
private slots:
    // Outgoing call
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
    // Incoming call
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
    // Both dialogs, two copies over loopback
    void dueCopie_data();
    void dueCopie();
};

// ---- Outgoing call ----------------------------------------------------------------------------

void TestChiamate::apertura_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QStringList>("testi"); // caption, topic, address, start, cancel, status
    QTest::newRow("italiano") << 0
        << QStringList{"Nuovo gioco", "Con chi vuoi giocare?", "Indirizzo IP", "Partenza!", "Annulla",
                       "ATTESA INDIRIZZO"};
    QTest::newRow("english") << 1
        << QStringList{"New game", "Who's your opponent?", "IP Address", "Start!", "Cancel",
                       "WAITING ADDRESS"};
}

void TestChiamate::apertura()
{
    QFETCH(int, lingua);
    QFETCH(QStringList, testi);
    Pari pari;
    Lato lato(pari.server.serverPort(), QStringLiteral("Anna"), QStringLiteral("1"), lingua);
    frmIP *f = new frmIP(lato.stato, lato.collegamento, &lato.principale);
    const QStringList visti{f->windowTitle(), f->lblTopic->text(), f->lblInd->text(),
                            f->cmdOk->text(), f->cmdAnnulla->text(), stato(f)};
    QCOMPARE(visti, testi);
    QCOMPARE(f->findChild<QLabel *>(QStringLiteral("lblStatus"))->text(), QStringLiteral("STATUS"));
    QVERIFY(inAttesa(f));
    QCOMPARE(f->prgStatus->minimum(), 0);
    // 17 steps of 1250 ms: the bar fills on the 17th tick, and the 18th tick gives up.
    QCOMPARE(f->prgStatus->maximum(), 17);
    QCOMPARE(f->txtIP->maxLength(), 30);
    QVERIFY(f->txtStatus->isReadOnly());
    QVERIFY(f->cmdOk->isDefault());
    QCOMPARE(f->TimerPrg->interval(), 1250);
    QVERIFY(f->windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!(f->windowFlags() & Qt::WindowCloseButtonHint));
    delete f;
}

void TestChiamate::regolaIndirizzo_data()
{
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<bool>("parte");
    QTest::newRow("3 caratteri") << "::1" << false;
    QTest::newRow("4 caratteri") << "0::1" << true;
    QTest::newRow("localhost") << "localhost" << false;
    QTest::newRow("LOCALHOST") << "LOCALHOST" << true;
    QTest::newRow("127.0.0.1") << "127.0.0.1" << false;
    QTest::newRow("127.0.0.2") << "127.0.0.2" << true;
    QTest::newRow("vuoto") << "" << false;
}

void TestChiamate::regolaIndirizzo()
{
    QFETCH(QString, indirizzo);
    QFETCH(bool, parte);
    Pari pari;
    Lato lato(pari.server.serverPort());
    frmIP *f = lato.chiama(indirizzo);
    QCOMPARE(inChiamata(f), parte);
    // A started attempt takes Winsock element 1 for the outgoing socket; a refused address leaves
    // the index at 0.
    QCOMPARE(lato.stato.IndiceSock, qint16(parte ? 1 : 0));
    QCOMPARE(lato.stato.Chiamante, parte);
    // No calls are taken while calling.
    QCOMPARE(lato.winsock.State(0), parte ? Winsock::StatoChiuso : Winsock::StatoInAscolto);
    if (!parte) {
        QVERIFY(inAttesa(f));
        QCOMPARE(stato(f), QStringLiteral("ATTESA INDIRIZZO"));
    }
}

void TestChiamate::invioAvviaChiamata()
{
    Pari pari;
    Lato lato(pari.server.serverPort());
    frmIP *f = lato.apriIP();
    QTest::keyClicks(f->txtIP, Indirizzo);
    // Return in the address field triggers cmdOk because it is the dialog's default button.
    QTest::keyClick(f->txtIP, Qt::Key_Return);
    QVERIFY(inChiamata(f));
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
}

void TestChiamate::rifiuto_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QString>("rifiutata");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("italiano") << 0 << "CONNESSIONE RIFIUTATA" << "ATTESA INDIRIZZO";
    QTest::newRow("english") << 1 << "CONNECTION REFUSED" << "WAITING ADDRESS";
}

void TestChiamate::rifiuto()
{
    QFETCH(int, lingua);
    QFETCH(QString, rifiutata);
    QFETCH(QString, attesa);
    Pari pari;
    Lato lato(pari.server.serverPort(), QStringLiteral("Anna"), QStringLiteral("1"), lingua);
    frmIP *f = lato.chiama();
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    lato.tick(5);
    QCOMPARE(f->prgStatus->value(), 5);
    // A line holding a single space is the callee's refusal.
    pari.ultima().sock->write(" \r\n");
    QTRY_COMPARE(stato(f), rifiutata);
    QVERIFY(inAttesa(f));
    // The refusal leaves the handshake open until the callee closes.
    QCOMPARE(lato.stato.Stato, qint16(StatoHandshake));
    // Editing the address puts the waiting text back in place of the failure message.
    QTest::keyClick(f->txtIP, Qt::Key_Backspace);
    QCOMPARE(stato(f), attesa);
    QVERIFY(inAttesa(f));
}

void TestChiamate::scadenzaSenzaConnessione_data()
{
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QString>("ascolta");
    QTest::addColumn<QString>("nessunaRisposta");
    QTest::newRow("italiano, in ascolto") << 0 << "1" << "NESSUNA RISPOSTA";
    QTest::newRow("english, in ascolto") << 1 << "1" << "NO ANSWER";
    QTest::newRow("english, non in ascolto") << 1 << "0" << "NO ANSWER";
}

void TestChiamate::scadenzaSenzaConnessione()
{
    QFETCH(int, lingua);
    QFETCH(QString, ascolta);
    QFETCH(QString, nessunaRisposta);
    Pari pari;
    Lato lato(pari.server.serverPort(), QStringLiteral("Anna"), ascolta, lingua);
    frmIP *f = lato.chiama();
    // All ticks before the connection is reported: the attempt is still pending.
    QVERIFY(!lato.collegamento.correnteConnesso());
    lato.tick(17);
    QVERIFY(inChiamata(f));
    QCOMPARE(f->prgStatus->value(), 17);
    // The 18th tick, one past the bar's maximum, gives up.
    lato.tick(1);
    QCOMPARE(stato(f), nessunaRisposta);
    QVERIFY(inAttesa(f));
    QCOMPARE(lato.stato.Stato, qint16(StatoInattivo));
    QVERIFY(lato.stato.Chiamante); // the dialog is still open
    QCOMPARE(lato.winsock.State(0), ascolta == "1" ? Winsock::StatoInAscolto : Winsock::StatoChiuso);
    // The given-up attempt never greets, even though the peer had taken the connection.
    QTRY_VERIFY(!pari.connessioni.empty() && pari.ultima().chiusa);
    QCOMPARE(pari.ultima().dati, QByteArray());
    QCOMPARE(lato.stato.Stato, qint16(StatoInattivo));

    QTest::keyClicks(f->txtIP, QStringLiteral("3"));
    QCOMPARE(stato(f), lingua == 0 ? QStringLiteral("ATTESA INDIRIZZO") : QStringLiteral("WAITING ADDRESS"));
    QVERIFY(inAttesa(f));
}

void TestChiamate::scadenzaConnesso()
{
    Pari pari;
    Lato lato(pari.server.serverPort());
    frmIP *f = lato.chiama();
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    QCOMPARE(lato.stato.Stato, qint16(StatoHandshake));
    // 17 ticks fill the bar without giving up, so nothing but the greeting has been sent yet.
    lato.tick(17);
    QCOMPARE(pari.ultima().dati, SalutoAnna);
    // On the 18th tick, the connected attempt sends the withdrawal, closes its socket and reopens
    // the listener.
    lato.tick(1);
    QCOMPARE(stato(f), QStringLiteral("NESSUNA RISPOSTA"));
    QCOMPARE(lato.stato.Stato, qint16(StatoInattivo));
    QCOMPARE(lato.winsock.State(lato.stato.IndiceSock), Winsock::StatoChiuso);
    QCOMPARE(lato.winsock.State(0), Winsock::StatoInAscolto);
    QTRY_VERIFY(pari.ultima().chiusa);
    QCOMPARE(pari.ultima().dati, SalutoAnna + Ritiro);
}

void TestChiamate::annulla_data()
{
    QTest::addColumn<QString>("ascolta");
    QTest::addColumn<bool>("elemento0Aperto"); // element 0 listens when the dialog opens
    QTest::addColumn<bool>("connesso");         // cancel while the call is connected
    QTest::addColumn<int>("elemento0Dopo");
    QTest::newRow("prima, gia in ascolto") << "1" << true << false << Winsock::StatoInAscolto;
    QTest::newRow("prima, riarma") << "1" << false << false << Winsock::StatoInAscolto;
    QTest::newRow("prima, non ascolta") << "0" << false << false << Winsock::StatoChiuso;
    QTest::newRow("durante, riarma") << "1" << true << true << Winsock::StatoInAscolto;
    QTest::newRow("durante, non ascolta") << "0" << false << true << Winsock::StatoChiuso;
}

void TestChiamate::annulla()
{
    QFETCH(QString, ascolta);
    QFETCH(bool, elemento0Aperto);
    QFETCH(bool, connesso);
    QFETCH(int, elemento0Dopo);
    Pari pari;
    Lato lato(pari.server.serverPort(), QStringLiteral("Anna"), ascolta);
    // Closing element 0 first checks that cancel reopens the listener, rather than only leaving an
    // open one alone.
    if (!elemento0Aperto)
        lato.winsock.Close(0);
    const quint16 porta0 = lato.winsock.LocalPort(0);
    QPointer<frmIP> f = lato.apriIP();
    QSignalSpy chiuso(f.data(), &QDialog::finished);
    if (connesso) {
        lato.chiama();
        QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    }
    f->cmdAnnulla->click();
    // finished fires once, at the click; deletion follows later through the event loop.
    QCOMPARE(chiuso.size(), 1);
    QTRY_VERIFY(f.isNull());
    QCOMPARE(lato.stato.Stato, qint16(StatoInattivo));
    QVERIFY(!lato.stato.Chiamante);
    QCOMPARE(lato.winsock.State(0), elemento0Dopo);
    if (!connesso && elemento0Aperto) // left alone, not re-opened on another port
        QCOMPARE(lato.winsock.LocalPort(0), porta0);
    if (connesso) {
        QTRY_VERIFY(pari.ultima().chiusa);
        QCOMPARE(pari.ultima().dati, SalutoAnna + Ritiro);
    } else {
        QCOMPARE(lato.stato.IndiceSock, qint16(0));
    }
}

void TestChiamate::secondoTentativo_data()
{
    QTest::addColumn<bool>("rifiutata"); // first attempt: refused, or no answer
    QTest::newRow("dopo il rifiuto") << true;
    QTest::newRow("dopo nessuna risposta") << false;
}

void TestChiamate::secondoTentativo()
{
    QFETCH(bool, rifiutata);
    Pari pari;
    Lato lato(pari.server.serverPort());
    frmIP *f = lato.chiama();
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    // 9 ticks stop halfway, before a refusal; 18 ticks use up the attempt with no answer.
    lato.tick(rifiutata ? 9 : 18);
    if (rifiutata) {
        pari.ultima().sock->write(" \r\n");
        QTRY_VERIFY(inAttesa(f));
    }
    f->cmdOk->click();
    QVERIFY(inChiamata(f));
    QCOMPARE(f->prgStatus->value(), 0);
    // Each attempt takes the next Winsock element: 1 for the first attempt, 2 for this one.
    QCOMPARE(lato.stato.IndiceSock, qint16(2));
    QTRY_COMPARE(pari.connessioni.size(), size_t(2));
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    QCOMPARE(lato.stato.Stato, qint16(StatoHandshake));
}

void TestChiamate::chiusuraDopoRisposta()
{
    Pari pari;
    Lato lato(pari.server.serverPort());
    QPointer<frmIP> f = lato.chiama();
    QTRY_VERIFY(pari.haRicevuto(SalutoAnna));
    // Any other reply line is the callee's nickname and starts the game, which makes Lato close
    // the caller's dialog.
    pari.ultima().sock->write("Mario\r\n");
    QTRY_VERIFY(f.isNull());
    QCOMPARE(lato.stato.Stato, qint16(StatoGioco));
    QCOMPARE(lato.stato.NomeAvv, QStringLiteral("Mario"));
    QVERIFY(lato.stato.Chiamante); // this side placed the call being played
}

// ---- Incoming call ----------------------------------------------------------------------------

void TestChiamate::richiestaTesti_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("lingua");
    QTest::addColumn<QStringList>("testi"); // name, topic, accept, refuse
    QTest::newRow("italiano") << "Anna" << 0 << QStringList{"ANNA", "Chiamata in arrivo da", "Accetta", "Rifiuta"};
    // The name is upper-cased, non-ASCII letters included, and shown as plain text, so markup
    // appears literally.
    QTest::newRow("english, markup") << "<b>bò</b>" << 1
                                     << QStringList{"<B>BÒ</B>", "Call from", "Accept", "Refuse"};
}

void TestChiamate::richiestaTesti()
{
    QFETCH(QString, nome);
    QFETCH(int, lingua);
    QFETCH(QStringList, testi);
    Lato lato(0, QStringLiteral("Bruno"), QStringLiteral("1"), lingua);
    lato.stato.NomeAvv = nome;
    auto *r = new frmRequest(lato.stato, lato.collegamento, lato.suoni, &lato.principale);
    const QStringList visti{r->lblReqName->text(), r->lblTopic->text(), r->cmdAccetto->text(),
                            r->cmdRifiuto->text()};
    QCOMPARE(visti, testi);
    QCOMPARE(r->lblReqName->textFormat(), Qt::PlainText);
    QVERIFY(r->lblReqName->font().bold());
    QVERIFY(r->windowFlags() & Qt::FramelessWindowHint);
    delete r;
}

void TestChiamate::squillo_data()
{
    QTest::addColumn<QString>("suoni");
    QTest::addColumn<QString>("suoneria");
    QTest::addColumn<bool>("squilla");
    // Ringing needs both Suoni and Suoneria at "1".
    QTest::newRow("suoni e suoneria") << "1" << "1" << true;
    QTest::newRow("senza suoneria") << "1" << "0" << false;
    QTest::newRow("senza suoni") << "0" << "1" << false;
    QTest::newRow("niente") << "0" << "0" << false;
}

void TestChiamate::squillo()
{
    QFETCH(QString, suoni);
    QFETCH(QString, suoneria);
    QFETCH(bool, squilla);
    Lato lato(0);
    lato.stato.Suoni = suoni;
    lato.stato.Suoneria = suoneria;
    QPointer<frmRequest> r = new frmRequest(lato.stato, lato.collegamento, lato.suoni, &lato.principale);
    // The constructor plays sound 103 once and starts the 5000 ms ring timer. No event loop runs
    // before close, so the timer cannot add plays of its own.
    QCOMPARE(lato.suoni.suonati, squilla ? QList<int>{103} : QList<int>{});
    QVERIFY(r->ring->isActive());
    QCOMPARE(r->ring->interval(), 5000);
    r->open();
    r->tickRing();
    r->tickRing();
    // One play from the constructor plus one per tickRing.
    const QList<int> tre{103, 103, 103};
    QCOMPARE(lato.suoni.suonati, squilla ? tre : QList<int>{});
    QCOMPARE(lato.suoni.fermate, 0);
    r->close();
    // Closing stops the sound once even when nothing rang, and deleting the dialog afterwards adds
    // no second stop.
    QCOMPARE(lato.suoni.fermate, 1);
    QCOMPARE(lato.suoni.inCorso, 0);
    QVERIFY(!r->ring->isActive());
    QTRY_VERIFY(r.isNull());
    QCOMPARE(lato.suoni.fermate, 1);
}

void TestChiamate::posizione_data()
{
    QTest::addColumn<QPoint>("dove"); // of the main window: it does not enter the rule
    QTest::newRow("in alto a sinistra") << QPoint(0, 0);
    QTest::newRow("spostata") << QPoint(700, 450);
}

void TestChiamate::posizione()
{
    QFETCH(QPoint, dove);
    Lato lato(0);
    lato.principale.move(dove);
    lato.principale.resize(900, 640);
    lato.principale.show();
    auto *r = new frmRequest(lato.stato, lato.collegamento, lato.suoni, &lato.principale);
    r->open();
    const QSize principale = lato.principale.frameGeometry().size();
    // The dialog is centred on the main window's frame size, with the top-left taken from sizes
    // alone. A 900x640 frame and a 300x200 dialog give (300, 220), wherever the main window sits.
    QCOMPARE(r->frameGeometry().topLeft(), QPoint((principale.width() - r->frameGeometry().width()) / 2,
                                                  (principale.height() - r->frameGeometry().height()) / 2));
}

void TestChiamate::ripristinaPrincipale()
{
    Lato lato(0);
    lato.principale.showMinimized();
    QVERIFY(lato.principale.isMinimized());
    // Just building the request dialog restores a minimized main window; the dialog is freed along
    // with its parent.
    new frmRequest(lato.stato, lato.collegamento, lato.suoni, &lato.principale);
    QVERIFY(!lato.principale.isMinimized());
}

// The callee side with a caller that has greeted as "Mario"; the dialog is open.
struct Chiamato {
    // Connects to the listening element 0 and writes the greeting at once; QTcpSocket holds the
    // bytes until the connection is made.
    Chiamato()
    {
        chiamante.connectToHost(QHostAddress::LocalHost, lato.winsock.LocalPort(0));
        chiamante.write(QByteArray("z4\x0B") + "Mario\r\n");
    }
    QByteArray ricevuto()
    {
        // Accumulates across calls, so a QTRY_COMPARE sees everything received so far rather than
        // only the latest chunk.
        dati += chiamante.readAll();
        return dati;
    }

    // Nickname "Bruno", listening, Italian texts; the remote port is 0 because this side is only
    // ever called.
    Lato lato{0, QStringLiteral("Bruno")};
    QTcpSocket chiamante;
    QByteArray dati;
};

void TestChiamate::accettaConnesso()
{
    Chiamato c;
    QTRY_VERIFY(c.lato.richiesta);
    QCOMPARE(c.lato.richiesta->lblReqName->text(), QStringLiteral("MARIO"));
    QCOMPARE(c.lato.suoni.suonati, QList<int>{103});
    QSignalSpy inizio(&c.lato.collegamento, &Collegamento::partitaIniziata);
    c.lato.richiesta->cmdAccetto->click();
    QCOMPARE(inizio.size(), 1);
    QCOMPARE(c.lato.stato.Stato, qint16(StatoGioco));
    // Accepting closes the listener, so no other call is taken during the game.
    QCOMPARE(c.lato.winsock.State(0), Winsock::StatoChiuso);
    QCOMPARE(c.lato.suoni.fermate, 1);
    QTRY_VERIFY(c.lato.richiesta.isNull());
    // The callee's answer is its nickname and CRLF, without the prefix that the caller's greeting
    // carries.
    QTRY_COMPARE(c.ricevuto(), QByteArray("Bruno\r\n"));
}

void TestChiamate::accettaInRitardo()
{
    Chiamato c;
    QTRY_VERIFY(c.lato.richiesta);
    QPointer<frmRequest> r = c.lato.richiesta;
    c.chiamante.disconnectFromHost();
    QTRY_COMPARE(c.lato.stato.Stato, qint16(StatoInattivo));
    QVERIFY(r->isVisible()); // a close without withdrawal leaves it ringing
    r->cmdAccetto->click();
    auto *tardi = c.lato.principale.findChild<frmTardi *>();
    QVERIFY(tardi);
    QVERIFY(tardi->isVisible());
    // These texts are English even though this side's Linguaggio is 0.
    QCOMPARE(tardi->lblErrore->text(), QStringLiteral("CONNECT ERROR"));
    QCOMPARE(tardi->lblMessaggio->text(),
             QStringLiteral("Maybe your opponent close link before you are connected. "));
    QCOMPARE(tardi->cmdOk->text(), QStringLiteral("&OK"));
    QVERIFY(tardi->cmdOk->isDefault());
    QVERIFY(!r->isVisible());
    QCOMPARE(c.lato.suoni.fermate, 1);
    QCOMPARE(c.lato.stato.Stato, qint16(StatoInattivo));
    // The late accept leaves the link idle with the listener still open, and nothing is sent to
    // the departed caller.
    QCOMPARE(c.lato.winsock.State(0), Winsock::StatoInAscolto);
    QTRY_VERIFY(r.isNull());
    QPointer<frmTardi> t = tardi;
    tardi->cmdOk->click();
    QTRY_VERIFY(t.isNull());
    QCOMPARE(c.ricevuto(), QByteArray());
}

void TestChiamate::rifiutaConnesso()
{
    Chiamato c;
    QTRY_VERIFY(c.lato.richiesta);
    c.lato.richiesta->cmdRifiuto->click();
    QCOMPARE(c.lato.stato.Stato, qint16(StatoInattivo));
    QCOMPARE(c.lato.suoni.fermate, 1);
    QCOMPARE(c.lato.winsock.State(0), Winsock::StatoInAscolto);
    QTRY_VERIFY(c.lato.richiesta.isNull());
    // The refusal line goes out before the callee closes the connection.
    QTRY_COMPARE(c.chiamante.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(c.ricevuto(), QByteArray(" \r\n"));
}

void TestChiamate::ritiroChiudeRichiesta()
{
    Chiamato c;
    QTRY_VERIFY(c.lato.richiesta);
    // The withdrawal reaches chiamataRitirata, whose Lato handler closes the dialog and so stops
    // the ring.
    c.chiamante.write(Ritiro);
    QTRY_VERIFY(c.lato.richiesta.isNull());
    QCOMPARE(c.lato.suoni.fermate, 1);
    QCOMPARE(c.lato.stato.Stato, qint16(StatoHandshake)); // until the caller closes
}

// ---- Two copies -------------------------------------------------------------------------------

void TestChiamate::dueCopie_data()
{
    QTest::addColumn<QString>("esito");
    QTest::newRow("accetta") << "accetta";
    QTest::newRow("rifiuta") << "rifiuta";
    QTest::newRow("il chiamante rinuncia") << "scadenza";
}

void TestChiamate::dueCopie()
{
    QFETCH(QString, esito);
    Lato chiamato(0, QStringLiteral("Bruno"));
    // The caller dials the callee's listening port at the test address and uses English, which is
    // why the status texts below are English.
    Lato chiamante(chiamato.winsock.LocalPort(0), QStringLiteral("Anna"), QStringLiteral("1"), 1);
    QPointer<frmIP> f = chiamante.chiama();
    QTRY_VERIFY(chiamato.richiesta);
    QCOMPARE(chiamato.richiesta->lblReqName->text(), QStringLiteral("ANNA"));
    if (esito == "accetta") {
        chiamato.richiesta->cmdAccetto->click();
        QTRY_VERIFY(f.isNull());
        QCOMPARE(chiamante.stato.Stato, qint16(StatoGioco));
        QCOMPARE(chiamante.stato.NomeAvv, QStringLiteral("Bruno"));
        QCOMPARE(chiamato.stato.Stato, qint16(StatoGioco));
        QCOMPARE(chiamato.stato.NomeAvv, QStringLiteral("Anna"));
    } else if (esito == "rifiuta") {
        chiamato.richiesta->cmdRifiuto->click();
        QTRY_COMPARE(stato(f), QStringLiteral("CONNECTION REFUSED"));
        QTRY_COMPARE(chiamante.stato.Stato, qint16(StatoInattivo)); // the callee's close
        // The dialog outlives the refusal and keeps its message after the link goes idle.
        QVERIFY(f);
        QCOMPARE(stato(f), QStringLiteral("CONNECTION REFUSED"));
    } else {
        // Giving up on a connected call sends the withdrawal, which closes the callee's request
        // before the caller's close makes the callee idle.
        chiamante.tick(18);
        QTRY_VERIFY(chiamato.richiesta.isNull());
        QCOMPARE(chiamato.suoni.fermate, 1);
        QTRY_COMPARE(chiamato.stato.Stato, qint16(StatoInattivo));
        QCOMPARE(stato(f), QStringLiteral("NO ANSWER"));
    }
}

// Creates the application object the widgets need and runs every test slot with its data rows.
QTEST_MAIN(TestChiamate)
#include "tst_chiamate.moc"
