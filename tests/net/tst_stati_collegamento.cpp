// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/StatoCondiviso.h"
#include "net/Collegamento.h"
#include "net/Protocollo.h"
#include "net/Winsock.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

// The life of the link, row by row of its state table, in both roles: the link under test over
// loopback, the other copy played by hand with a raw socket. No window: the link's signals stand
// for what the windows would do.
namespace {

// Milliseconds each wait may take before a row fails.
constexpr int Attesa = 10000;

// One fixture per table row. Members declared before c are built before it, since its constructor
// takes stato, winsock and the port altro listens on.
struct Banco {
    StatoCondiviso stato;
    Winsock winsock{0};
    // Listens for the link's outgoing call, so this side can act as the callee.
    QTcpServer altro; // the other copy, when this side calls
    std::unique_ptr<Collegamento> c;
    std::unique_ptr<QTcpSocket> pari; // the other copy's end of the link
    QByteArray ricevuti;              // what reached the other copy
    // How many times each link signal fired, by name.
    std::map<QByteArray, int> segnali;

    explicit Banco(bool autRisp = true)
    {
        // Port 0 lets the system choose a free loopback port. The link is then told to call that
        // port.
        altro.listen(QHostAddress::LocalHost, 0);
        // The nickname, listening and automatic-answer settings are put in place before the link
        // is created and armed.
        stato.Nomignolo = QStringLiteral("Anna");
        stato.Ascolta = true;
        stato.AutRisp = autRisp;
        c = std::make_unique<Collegamento>(stato, winsock, 0, altro.serverPort());
        // Arming at start-up gives the first row's state: idle and listening.
        c->armaAllAvvio();
        // conta returns a slot that increments the counter for its name. Using c as the context
        // ties each connection's life to the link.
        const auto conta = [this](const char *nome) { return [this, nome] { ++segnali[nome]; }; };
        QObject::connect(c.get(), &Collegamento::partitaIniziata, c.get(), conta("partitaIniziata"));
        QObject::connect(c.get(), &Collegamento::chiamataInArrivo, c.get(), conta("chiamataInArrivo"));
        QObject::connect(c.get(), &Collegamento::chiamataRitirata, c.get(), conta("chiamataRitirata"));
        QObject::connect(c.get(), &Collegamento::rifiutato, c.get(), conta("rifiutato"));
        QObject::connect(c.get(), &Collegamento::collegamentoChiuso, c.get(), conta("collegamentoChiuso"));
    }

    // Runs the event loop until the condition holds or Attesa runs out. It returns false on
    // timeout.
    bool attendi(const std::function<bool()> &condizione) { return QTest::qWaitFor(condizione, Attesa); }
    bool inAscolto() const { return winsock.State(0) == Winsock::Stato::InAscolto; }

    // Takes ownership of the peer's socket. Bytes that were already buffered are read at once,
    // because readyRead will not fire again for them.
    void segui(QTcpSocket *s)
    {
        pari.reset(s);
        QObject::connect(s, &QIODevice::readyRead, s, [this] { ricevuti += pari->readAll(); });
        ricevuti += s->readAll();
    }

    // ---- Ways into each state ----
    void chiamatoInHandshake()
    {
        // A raw socket plays the caller, connecting to the port element 0 listens on.
        auto *s = new QTcpSocket;
        segui(s);
        s->connectToHost(QStringLiteral("127.0.0.1"), winsock.LocalPort(0));
        QVERIFY(attendi([this] { return stato.Stato == StatoLink::Handshake; }));
    }
    void chiamatoSalutato()
    {
        chiamatoInHandshake();
        pari->write(Protocollo::saluto(QStringLiteral("Bea")));
        // Two outcomes end the wait: with automatic answer the link goes straight to playing, and
        // otherwise it rings.
        QVERIFY(attendi([this] { return segnali["chiamataInArrivo"] == 1 || stato.Stato == StatoLink::Gioco; }));
    }
    void inChiamata() { QVERIFY(c->chiama(QStringLiteral("127.0.0.1"))); }
    void chiamanteInHandshake()
    {
        inChiamata();
        // Both conditions are needed: the link must be in the handshake, and the connection must
        // be waiting on the other copy's server.
        QVERIFY(attendi([this] { return stato.Stato == StatoLink::Handshake && altro.hasPendingConnections(); }));
        segui(altro.nextPendingConnection());
        // The link sends its greeting first. It is cleared so that rows compare only what follows.
        QVERIFY(attendi([this] { return ricevuti.endsWith("\r\n"); }));
        ricevuti.clear();
    }
    void inGioco(bool chiamante)
    {
        if (chiamante) {
            chiamanteInHandshake();
            pari->write(Protocollo::accetta(QStringLiteral("Bea")));
        } else {
            chiamatoSalutato();
            // On the callee side, the link itself sends the accept answer. Waiting for its CR LF
            // keeps it out of what the row later compares.
            QVERIFY(attendi([this] { return ricevuti.endsWith("\r\n"); })); // the accept answer
        }
        QVERIFY(attendi([this] { return stato.Stato == StatoLink::Gioco; }));
        // The setup's bytes and signals are cleared, so a row counts only what its event causes.
        ricevuti.clear();
        segnali.clear();
    }
};

// One row of the state table: how to get into the starting state, the event, the automatic-answer
// setting, a condition to wait for, and the expected results.
struct Riga {
    const char *nome;
    std::function<void(Banco &)> prima; // into the From state
    std::function<void(Banco &)> evento;
    bool autRisp;
    // After the event, once fatto holds.
    std::function<bool(Banco &)> fatto;
    StatoLink stato;
    bool chiamante;
    // Expected state of the listening socket after the event.
    bool ascolto;        // element 0 listens
    QByteArray ricevuto; // what the other copy got
    // Expected count for each signal. Any signal not listed must not fire at all.
    std::map<QByteArray, int> segnali;
};

const bool Vero = true, Falso = false;

// Built once on first use. tabella_data and tabella then read the same rows by index.
const std::vector<Riga> &righe()
{
    // A row in a few lines reads better than a field per line.
    // clang-format off
    static const std::vector<Riga> r{
        {"start-up: idle and listening", [](Banco &) {}, [](Banco &) {}, Vero, [](Banco &) { return true; },
         StatoLink::Inattivo, Falso, Vero, {}, {}},
        {"idle, a request: callee handshake with the callee's pieces", [](Banco &) {},
         [](Banco &b) { b.chiamatoInHandshake(); }, Vero, [](Banco &) { return true; }, StatoLink::Handshake, Falso, Vero, {},
         {}},
        {"idle, a call: element 0 closed, calling", [](Banco &) {}, [](Banco &b) { b.inChiamata(); }, Vero,
         [](Banco &) { return true; }, StatoLink::Inattivo, Vero, Falso, {}, {}},
        {"calling, connected: the greeting, caller handshake", [](Banco &b) { b.inChiamata(); }, [](Banco &) {}, Vero,
         [](Banco &b) { return b.stato.Stato == StatoLink::Handshake && b.altro.hasPendingConnections(); }, StatoLink::Handshake,
         Vero, Falso, {}, {}},
        {"calling, given up before connecting: idle, listening again",
         [](Banco &b) { b.inChiamata(); },
         [](Banco &b) {
             // The give-up sequence of calls on the link, in this order. The row expects idle,
             // listening, and no caller flag.
             b.c->abbandonaChiamata();
             b.c->riarmaSeNonInAscolto();
             b.c->chiamataConclusa();
         },
         Vero, [](Banco &) { return true; }, StatoLink::Inattivo, Falso, Vero, {}, {}},
        {"caller handshake, accepted: playing", [](Banco &b) { b.chiamanteInHandshake(); },
         [](Banco &b) { b.pari->write(Protocollo::accetta(QStringLiteral("Bea"))); }, Vero,
         [](Banco &b) { return b.stato.Stato == StatoLink::Gioco; }, StatoLink::Gioco, Vero, Falso, {}, {{"partitaIniziata", 1}}},
        {"caller handshake, refused: still in the handshake", [](Banco &b) { b.chiamanteInHandshake(); },
         [](Banco &b) { b.pari->write(Protocollo::rifiuta()); }, Vero,
         [](Banco &b) { return b.segnali["rifiutato"] == 1; }, StatoLink::Handshake, Vero, Falso, {}, {{"rifiutato", 1}}},
        {"caller handshake, given up: the withdrawal, idle, listening again",
         [](Banco &b) { b.chiamanteInHandshake(); },
         [](Banco &b) {
             // The same give-up, but after the handshake has begun, so the other copy must receive
             // the withdrawal.
             b.c->abbandonaChiamata();
             b.c->riarmaSeNonInAscolto();
             b.c->chiamataConclusa();
         },
         Vero, [](Banco &b) { return b.ricevuti == Protocollo::ritiro(); }, StatoLink::Inattivo, Falso, Vero,
         Protocollo::ritiro(), {}},
        {"caller handshake, the callee hangs up: idle", [](Banco &b) { b.chiamanteInHandshake(); },
         [](Banco &b) { b.pari->disconnectFromHost(); }, Vero,
         [](Banco &b) { return b.stato.Stato == StatoLink::Inattivo; }, StatoLink::Inattivo, Falso, Falso, {}, {}},
        {"callee handshake, no greeting: idle", [](Banco &b) { b.chiamatoInHandshake(); },
         [](Banco &b) { b.pari->write("GET / HTTP/1.0\r\n"); }, Vero,
         [](Banco &b) { return b.stato.Stato == StatoLink::Inattivo; }, StatoLink::Inattivo, Falso, Vero, {}, {}},
        {"callee handshake, a greeting with automatic answer: playing", [](Banco &b) { b.chiamatoInHandshake(); },
         [](Banco &b) { b.pari->write(Protocollo::saluto(QStringLiteral("Bea"))); }, Vero,
         [](Banco &b) { return b.stato.Stato == StatoLink::Gioco && b.ricevuti.endsWith("\r\n"); }, StatoLink::Gioco, Falso, Falso,
         Protocollo::accetta(QStringLiteral("Anna")), {{"partitaIniziata", 1}, {"chiamataRitirata", 1}}},
        {"callee handshake, a greeting to ask about: the ring", [](Banco &b) { b.chiamatoInHandshake(); },
         [](Banco &b) { b.pari->write(Protocollo::saluto(QStringLiteral("Bea"))); }, Falso,
         [](Banco &b) { return b.segnali["chiamataInArrivo"] == 1; }, StatoLink::Handshake, Falso, Vero, {},
         {{"chiamataInArrivo", 1}, {"chiamataRitirata", 1}}},
        {"callee handshake, the withdrawal: the ring stops", [](Banco &b) { b.chiamatoSalutato(); },
         [](Banco &b) {
             // Cleared so that only the withdrawal's chiamataRitirata is counted, not the ring
             // from the setup.
             b.segnali.clear();
             b.pari->write(Protocollo::ritiro());
         },
         Falso, [](Banco &b) { return b.segnali["chiamataRitirata"] == 1; }, StatoLink::Handshake, Falso, Vero, {},
         {{"chiamataRitirata", 1}}},
        {"callee handshake, the user accepts: playing", [](Banco &b) { b.chiamatoSalutato(); },
         [](Banco &b) { QVERIFY(b.c->accetta()); }, Falso, [](Banco &b) { return b.ricevuti.endsWith("\r\n"); },
         StatoLink::Gioco, Falso, Falso, Protocollo::accetta(QStringLiteral("Anna")),
         {{"chiamataInArrivo", 1}, {"chiamataRitirata", 1}, {"partitaIniziata", 1}}},
        {"callee handshake, the user accepts a caller gone: idle",
         [](Banco &b) {
             // The caller drops before the user answers. Waiting for idle makes sure accetta sees
             // the call already gone and returns false.
             b.chiamatoSalutato();
             b.pari->abort();
             QVERIFY(b.attendi([&b] { return b.stato.Stato == StatoLink::Inattivo; }));
         },
         [](Banco &b) { QVERIFY(!b.c->accetta()); }, Falso, [](Banco &) { return true; }, StatoLink::Inattivo, Falso, Vero,
         {}, {{"chiamataInArrivo", 1}, {"chiamataRitirata", 1}}},
        {"callee handshake, the user refuses: the refusal, idle", [](Banco &b) { b.chiamatoSalutato(); },
         [](Banco &b) { b.c->rifiuta(); }, Falso, [](Banco &b) { return b.ricevuti == Protocollo::rifiuta(); },
         StatoLink::Inattivo, Falso, Vero, Protocollo::rifiuta(), {{"chiamataInArrivo", 1}, {"chiamataRitirata", 1}}},
        {"callee handshake, the caller hangs up: idle", [](Banco &b) { b.chiamatoInHandshake(); },
         [](Banco &b) { b.pari->disconnectFromHost(); }, Vero,
         [](Banco &b) { return b.stato.Stato == StatoLink::Inattivo; }, StatoLink::Inattivo, Falso, Vero, {}, {}},
        {"playing (callee), a new game: idle, listening again", [](Banco &b) { b.inGioco(false); },
         [](Banco &b) {
             // A new game is ended the same way as a user ending one: termina, then re-arming the
             // listener.
             b.c->termina();
             b.c->riarmaSeNonInAscolto();
         },
         Vero, [](Banco &) { return true; }, StatoLink::Inattivo, Falso, Vero, {}, {}},
        {"handshake (caller), a new game: idle, listening again", [](Banco &b) { b.chiamanteInHandshake(); },
         [](Banco &b) {
             b.c->termina();
             b.c->riarmaSeNonInAscolto();
         },
         Vero, [](Banco &) { return true; }, StatoLink::Inattivo, Vero, Vero, {}, {}},
        {"playing (caller), the peer hangs up: the notice, then idle and listening",
         [](Banco &b) { b.inGioco(true); },
         [](Banco &b) {
             // Without automatic answer, the link stays in the playing state and not listening
             // until notiziaChiusa is called.
             b.pari->disconnectFromHost();
             QVERIFY(b.attendi([&b] { return b.segnali["collegamentoChiuso"] == 1; }));
             // The state stays "playing" while the notice is open.
             QCOMPARE(b.stato.Stato, StatoLink::Gioco);
             QVERIFY(!b.inAscolto());
             b.c->notiziaChiusa();
         },
         Falso, [](Banco &) { return true; }, StatoLink::Inattivo, Falso, Vero, {}, {{"collegamentoChiuso", 1}}},
        {"playing (caller) answering by itself, the peer hangs up: idle and listening at once, under the notice",
         [](Banco &b) { b.inGioco(true); },
         [](Banco &b) {
             // With automatic answer, the link is already idle and listening when the notice
             // appears. Closing the notice afterwards changes nothing.
             b.pari->disconnectFromHost();
             QVERIFY(b.attendi([&b] { return b.segnali["collegamentoChiuso"] == 1; }));
             QCOMPARE(b.stato.Stato, StatoLink::Inattivo);
             QVERIFY(b.inAscolto());
             b.c->notiziaChiusa(); // dismissed later: nothing more happens
         },
         Vero, [](Banco &) { return true; }, StatoLink::Inattivo, Falso, Vero, {}, {{"collegamentoChiuso", 1}}},
        {"playing (callee), the user ends the game: idle, listening again", [](Banco &b) { b.inGioco(false); },
         [](Banco &b) {
             // The row waits until the other copy's socket is unconnected, showing that ending the
             // game closed the link.
             b.c->termina();
             b.c->riarmaSeNonInAscolto();
         },
         Vero, [](Banco &b) { return b.pari->state() == QAbstractSocket::UnconnectedState; }, StatoLink::Inattivo, Falso, Vero,
         {}, {}},
        {"idle, a close: only the caller flag clears", [](Banco &b) { b.inChiamata(); },
         [](Banco &b) { emit b.winsock.CloseEvent(b.stato.IndiceSock); }, Vero, [](Banco &) { return true; },
         StatoLink::Inattivo, Falso, Falso, {}, {}},
    };
    // clang-format on
    return r;
}

} // namespace

// A single data-driven test that runs every row of the state table.
class TestStatiCollegamento : public QObject {
    Q_OBJECT
private slots:
    void tabella_data();
    void tabella();
};

void TestStatiCollegamento::tabella_data()
{
    QTest::addColumn<int>("riga");
    // Rows are passed by index, because a Riga holds std::function members that a QTest column
    // could not carry.
    for (size_t i = 0; i < righe().size(); ++i)
        QTest::newRow(righe()[i].nome) << int(i);
}

void TestStatiCollegamento::tabella()
{
    QFETCH(int, riga);
    const Riga &r = righe()[static_cast<size_t>(riga)];
    Banco b(r.autRisp);
    r.prima(b);
    // A failed QVERIFY inside a helper only returns from that helper. The failure is checked here,
    // so the row stops before running on from a wrong state.
    if (QTest::currentTestFailed())
        return;
    r.evento(b);
    if (QTest::currentTestFailed())
        return;
    // Effects arrive through the event loop, so the row waits until its condition holds before
    // comparing anything.
    QVERIFY(b.attendi([&] { return r.fatto(b); }));
    QCOMPARE(b.stato.Stato, r.stato);
    QCOMPARE(b.stato.Chiamante, r.chiamante);
    QCOMPARE(b.inAscolto(), r.ascolto);
    QCOMPARE(b.ricevuti, r.ricevuto);
    // operator[] on b.segnali adds a zero entry for a listed signal that never fired. That leaves
    // the totals below unchanged.
    for (const auto &[nome, volte] : r.segnali)
        QCOMPARE(b.segnali[nome], volte);
    // Matching totals show that no signal outside the row's list fired.
    int tutti = 0;
    for (const auto &[nome, volte] : b.segnali)
        tutti += volte;
    int attesi = 0;
    for (const auto &[nome, volte] : r.segnali)
        attesi += volte;
    QCOMPARE(tutti, attesi);
}

// Creates a core application without a GUI, which gives the event loop that the sockets and
// qWaitFor need.
QTEST_GUILESS_MAIN(TestStatiCollegamento)
#include "tst_stati_collegamento.moc"
