// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Controlli.h"
#include "Coppia.h"
#include "PartiPartita.h"

#include "game/Partita.h"
#include "media/Pezzi.h"
#include "net/Collegamento.h"
#include "net/Protocollo.h"
#include "net/Winsock.h"
#include "ui/PulsanteGrafico.h"
#include "ui/StartWin.h"
#include "ui/frmLink.h"
#include "ui/frmRequest.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

namespace {
// Milliseconds: the upper bound for every QTRY wait and every blocking socket wait in this file.
constexpr int Attesa = 10000;

// Reads back the port that the copy's socket 0 listens on, since each copy binds an ephemeral port
// that no test can know in advance.
quint16 portaDi(Copia &c) { return c.app->winsock().LocalPort(0); }

// Counts the column buttons that would be shown with the window, using isVisibleTo so it works on
// a hidden window; 9 means every column is offered (our turn), 0 means none (the other side's turn
// or no game).
int pulsantiVisibili(StartWin *w)
{
    int n = 0;
    for (auto *b : colonne(w))
        n += b->isVisibleTo(w) ? 1 : 0;
    return n;
}

// A raw TCP peer that speaks to a copy by hand.
struct PeerGrezzo {
    // The connection is only started here; nothing is known about it until connesso is asked.
    explicit PeerGrezzo(quint16 porta) { s.connectToHost(QStringLiteral("127.0.0.1"), porta); }
    // Returns true at once when already connected, otherwise blocks up to Attesa for the
    // connection to complete.
    bool connesso() { return s.state() == QAbstractSocket::ConnectedState || s.waitForConnected(Attesa); }
    QTcpSocket s;
};
} // namespace

// Two complete copies in one process, talking over loopback on ephemeral ports.
class TestCollegamento : public QObject {
    Q_OBJECT
private slots:
    void rispostaAutomatica();
    void primaMossaArriva();
    void chiamataIPv6();
    void nessunSaluto();
    void salutoMancatoScade();
    void terzaChiamataRifiutata();
    void ritiroChiudeLaRichiesta();
    void rifiutoVistoDalChiamante();
    void chiusuraDuranteIlGioco();
    void incustoditaRiprende();
    void concludiRiarmaAscolto();
    void chiusuraDaInattivo();
    void ascoltoFallitoAvvisaERiprova();

private:
    // The Coppia is a local here, so only the two copies moved out of it outlive the call; autRisp
    // "1" lets the callee answer by itself, while "0" leaves it waiting on the request dialog.
    static void prepara(std::unique_ptr<Copia> &a, std::unique_ptr<Copia> &b, const QString &autRisp)
    {
        Coppia c(autRisp);
        a = std::move(c.a);
        b = std::move(c.b);
    }
};

void TestCollegamento::rispostaAutomatica()
{
    std::unique_ptr<Copia> a, b;
    prepara(a, b, QStringLiteral("1"));
    // Only the caller is waited for; the callee is then checked without retry, so it must already
    // be in Gioco by the time the caller gets there.
    QTRY_COMPARE_WITH_TIMEOUT(b->app->stato().Stato, StatoLink::Gioco, Attesa);
    QCOMPARE(a->app->stato().Stato, StatoLink::Gioco);
    for (Copia *c : {a.get(), b.get()}) {
        StartWin *w = c->app->finestra();
        QVERIFY(c->app->stato().TavolaAttiva);
        QCOMPARE(etichetta(w, "lblPlayer1")->text(), QStringLiteral("Bea"));
        QCOMPARE(etichetta(w, "lblPlayer2")->text(), QStringLiteral("Anna"));
    }
    QVERIFY(b->app->stato().Chiamante);
    QVERIFY(!a->app->stato().Chiamante);
    QCOMPARE(a->app->stato().NomeAvv, QStringLiteral("Bea"));
    QCOMPARE(b->app->stato().NomeAvv, QStringLiteral("Anna"));
    // The caller moves first, so it alone is offered all 9 columns.
    QCOMPARE(pulsantiVisibili(b->app->finestra()), 9);
    QCOMPARE(pulsantiVisibili(a->app->finestra()), 0);
    // The callee takes no further calls; no dialog and no ring.
    QCOMPARE(a->app->winsock().State(0), Winsock::Stato::Chiuso);
    QVERIFY(!a->app->finestra()->aperta<frmRequest>());
    QVERIFY(a->suoni->suonati.isEmpty());
}

void TestCollegamento::primaMossaArriva()
{
    std::unique_ptr<Copia> a, b;
    prepara(a, b, QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(b->app->stato().Stato, StatoLink::Gioco, Attesa);
    // The offers vanish as soon as the click is handled, before anything reaches the peer.
    colonna(b->app->finestra(), 4)->click();
    QCOMPARE(pulsantiVisibili(b->app->finestra()), 0);
    // Column 4's lowest cell is 49, so the first piece shows there on the callee's board.
    QTRY_VERIFY_WITH_TIMEOUT(cella(a->app->finestra(), 49)->isVisible(), Attesa);
    QVERIFY(!cella(a->app->finestra(), 49)->pixmap().isNull());
    QCOMPARE(a->app->stato().Mosse, qint16(1));
    QCOMPARE(pulsantiVisibili(a->app->finestra()), 9);

    // The caller plays red on both boards, the callee gold, each drawn from its own copy's files.
    const auto figura = [](Copia &c, int k) {
        // Both sides are brought to ARGB32 so a difference in pixel format between the pixmap and
        // the loaded file cannot make equal images compare unequal.
        return cella(c.app->finestra(), k)->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const auto file = [](const QString &f) { return QPixmap(f).toImage().convertToFormat(QImage::Format_ARGB32); };
    QCOMPARE(figura(*a, 49), file(a->app->pezzi().rosso()));
    QCOMPARE(figura(*b, 49), file(b->app->pezzi().rosso()));
    colonna(a->app->finestra(), 4)->click();
    // The second piece in column 4 stacks one row up, at 40, nine cells before 49.
    QTRY_VERIFY_WITH_TIMEOUT(cella(b->app->finestra(), 40)->isVisible(), Attesa);
    QCOMPARE(figura(*a, 40), file(a->app->pezzi().oro()));
    QCOMPARE(figura(*b, 40), file(b->app->pezzi().oro()));
    // Without this the colour checks would prove nothing, because identical red and gold files
    // would pass even with the colours swapped.
    QVERIFY(file(a->app->pezzi().rosso()) != file(a->app->pezzi().oro()));
}

void TestCollegamento::chiamataIPv6()
{
    // The loopback written long: the call dialog's address rule refuses "::1" as too short.
    Coppia p(QStringLiteral("1"), {}, QStringLiteral("0:0:0:0:0:0:0:1"));
    QVERIFY(p.inGioco());
    QCOMPARE(etichetta(p.a->app->finestra(), "lblPlayer1")->text(), QStringLiteral("Bea"));
    colonna(p.b->app->finestra(), 2)->click();
    // A click on the caller's column 2 has to reach the callee over IPv6 and fill that column's
    // lowest cell, 47.
    QTRY_VERIFY_WITH_TIMEOUT(p.a->app->partita().tavola().occupata(47), Attesa);
}

void TestCollegamento::nessunSaluto()
{
    Copia a;
    a.app->Main();
    PeerGrezzo p(portaDi(a));
    QVERIFY(p.connesso());
    // The connection alone puts the copy into Handshake, before any byte is sent.
    QTRY_COMPARE_WITH_TIMEOUT(a.app->stato().Stato, StatoLink::Handshake, Attesa);
    // Bytes that are not a greeting make the copy drop the peer, go back to Inattivo and listen
    // again on the same socket.
    p.s.write("GET / HTTP/1.0\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(p.s.state(), QAbstractSocket::UnconnectedState, Attesa);
    QCOMPARE(a.app->stato().Stato, StatoLink::Inattivo);
    QCOMPARE(a.app->winsock().State(0), Winsock::Stato::InAscolto);
}

void TestCollegamento::salutoMancatoScade()
{
    Copia a;
    a.app->Main();
    PeerGrezzo muto(portaDi(a));
    QVERIFY(muto.connesso());
    QTRY_COMPARE_WITH_TIMEOUT(a.app->stato().Stato, StatoLink::Handshake, Attesa);
    // The expiry is triggered by hand, so the test runs the timeout path without waiting for it.
    a.app->collegamento().scadenzaSaluto();
    QCOMPARE(a.app->stato().Stato, StatoLink::Inattivo);
    QTRY_COMPARE_WITH_TIMEOUT(muto.s.state(), QAbstractSocket::UnconnectedState, Attesa);

    // The next caller gets through.
    PeerGrezzo dopo(portaDi(a));
    QVERIFY(dopo.connesso());
    QTRY_COMPARE_WITH_TIMEOUT(a.app->stato().Stato, StatoLink::Handshake, Attesa);
}

void TestCollegamento::terzaChiamataRifiutata()
{
    std::unique_ptr<Copia> a, b;
    prepara(a, b, QStringLiteral("0"));
    QTRY_VERIFY_WITH_TIMEOUT(a->app->finestra()->aperta<frmRequest>(), Attesa);
    // The index of the pending call is kept, so the check can show that the intruder neither
    // replaced it nor changed the opponent's name.
    const qint16 indice = a->app->stato().IndiceSock;

    PeerGrezzo intruso(portaDi(*a));
    QVERIFY(intruso.connesso());
    QTRY_COMPARE_WITH_TIMEOUT(intruso.s.state(), QAbstractSocket::UnconnectedState, Attesa);
    QCOMPARE(a->app->stato().IndiceSock, indice);
    QCOMPARE(a->app->stato().NomeAvv, QStringLiteral("Bea"));

    // The call in progress goes on.
    a->app->finestra()->aperta<frmRequest>()->cmdAccetto->click();
    QTRY_COMPARE_WITH_TIMEOUT(b->app->stato().Stato, StatoLink::Gioco, Attesa);
    QCOMPARE(a->app->stato().Stato, StatoLink::Gioco);
}

void TestCollegamento::ritiroChiudeLaRichiesta()
{
    std::unique_ptr<Copia> a, b;
    prepara(a, b, QStringLiteral("0"));
    QTRY_VERIFY_WITH_TIMEOUT(a->app->finestra()->aperta<frmRequest>(), Attesa);
    // The caller is only made to give up after its socket is connected, so the callee has a live
    // link to see closed.
    QTRY_VERIFY_WITH_TIMEOUT(b->app->collegamento().correnteConnesso(), Attesa);
    b->app->collegamento().abbandonaChiamata();
    QTRY_VERIFY_WITH_TIMEOUT(!a->app->finestra()->aperta<frmRequest>(), Attesa);
    QTRY_COMPARE_WITH_TIMEOUT(a->app->stato().Stato, StatoLink::Inattivo, Attesa);
    // After a withdrawn call the opponent's name goes back to a single space, and no link-closed
    // notice appears because no game was played.
    QCOMPARE(a->app->stato().NomeAvv, QStringLiteral(" "));
    QVERIFY(!a->app->finestra()->aperta<frmLink>());
}

void TestCollegamento::rifiutoVistoDalChiamante()
{
    std::unique_ptr<Copia> a, b;
    prepara(a, b, QStringLiteral("0"));
    // The spy is attached before the refusal, so the signal is counted however soon it arrives.
    QSignalSpy rifiuti(&b->app->collegamento(), &Collegamento::rifiutato);
    QTRY_VERIFY_WITH_TIMEOUT(a->app->finestra()->aperta<frmRequest>(), Attesa);
    a->app->finestra()->aperta<frmRequest>()->cmdRifiuto->click();
    // Refusing puts the callee straight into Inattivo, with no wait on the network.
    QCOMPARE(a->app->stato().Stato, StatoLink::Inattivo);
    QTRY_COMPARE_WITH_TIMEOUT(rifiuti.count(), 1, Attesa);
    // The refusal is read before the close ends the caller's handshake.
    QTRY_COMPARE_WITH_TIMEOUT(b->app->stato().Stato, StatoLink::Inattivo, Attesa);
    QVERIFY(!b->app->stato().Chiamante);
    QVERIFY(!b->app->finestra()->aperta<frmLink>());
}

void TestCollegamento::chiusuraDuranteIlGioco()
{
    std::unique_ptr<Copia> a, b;
    prepara(a, b, QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(b->app->stato().Stato, StatoLink::Gioco, Attesa);
    colonna(b->app->finestra(), 0)->click();
    // One move has to reach the callee so that its clock is running and a game is really in
    // progress when the link closes.
    QTRY_COMPARE_WITH_TIMEOUT(a->app->stato().Mosse, qint16(1), Attesa);
    QVERIFY(cronometro(a->app->partita()).attivo());

    // Someone answers by hand here: the notice holds the link until it is dismissed.
    a->app->stato().AutRisp = false;
    b->app->collegamento().termina();
    QTRY_VERIFY_WITH_TIMEOUT(a->app->finestra()->aperta<frmLink>(), Attesa);
    frmLink *notizia = a->app->finestra()->aperta<frmLink>();
    QCOMPARE(notizia->windowTitle(), QStringLiteral("Collegamento terminato"));
    QCOMPARE(notizia->lblMessaggio->text(),
             QString::fromUtf8("Il collegamento è stato chiuso e quindi la partita è stata terminata"));
    QVERIFY(!cronometro(a->app->partita()).attivo());
    // Until the notice is dismissed the game is still on screen.
    QCOMPARE(a->app->stato().Stato, StatoLink::Gioco);
    QVERIFY(a->app->stato().TavolaAttiva);

    // Dismissing the notice clears the board, makes the copy idle, listens again and shows the
    // logo.
    notizia->Command1->click();
    QVERIFY(!a->app->stato().TavolaAttiva);
    QCOMPARE(a->app->stato().Stato, StatoLink::Inattivo);
    QCOMPARE(a->app->winsock().State(0), Winsock::Stato::InAscolto);
    QVERIFY(etichetta(a->app->finestra(), "zelto")->isVisible());
}

void TestCollegamento::incustoditaRiprende()
{
    // Answering by itself, a copy nobody watches takes the next call while the notice is up.
    std::unique_ptr<Copia> a, b;
    prepara(a, b, QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(b->app->stato().Stato, StatoLink::Gioco, Attesa);
    colonna(b->app->finestra(), 0)->click();
    QTRY_COMPARE_WITH_TIMEOUT(a->app->stato().Mosse, qint16(1), Attesa);
    // Auto-answer is still on from prepara, so the copy goes to Inattivo and listens at once, even
    // with the notice still open.
    b->app->collegamento().termina();
    QTRY_VERIFY_WITH_TIMEOUT(a->app->finestra()->aperta<frmLink>(), Attesa);
    QCOMPARE(a->app->stato().Stato, StatoLink::Inattivo);
    QCOMPARE(a->app->winsock().State(0), Winsock::Stato::InAscolto);
    QVERIFY(a->app->stato().TavolaAttiva); // the last game stays on screen under the notice

    PeerGrezzo nuovo(portaDi(*a));
    QVERIFY(nuovo.connesso());
    // A raw peer greets by hand as Cleo; the copy has to accept, close the notice, start a fresh
    // board (no moves, cell 45 empty) and stop listening.
    nuovo.s.write(Protocollo::saluto(QStringLiteral("Cleo")));
    QTRY_COMPARE_WITH_TIMEOUT(a->app->stato().Stato, StatoLink::Gioco, Attesa);
    QVERIFY(!a->app->finestra()->aperta<frmLink>());
    QVERIFY(a->app->stato().TavolaAttiva);
    QCOMPARE(a->app->stato().Mosse, qint16(0));
    QVERIFY(!a->app->partita().tavola().occupata(45));
    QCOMPARE(etichetta(a->app->finestra(), "lblPlayer1")->text(), QStringLiteral("Cleo"));
    QCOMPARE(a->app->winsock().State(0), Winsock::Stato::Chiuso);
    // Either the reply is already buffered or a short read wait is tried again, up to Attesa,
    // before the whole reply is compared.
    QTRY_VERIFY_WITH_TIMEOUT(nuovo.s.bytesAvailable() > 0 || nuovo.s.waitForReadyRead(100), Attesa);
    QCOMPARE(nuovo.s.readAll(), Protocollo::accetta(QStringLiteral("Anna")));
}

void TestCollegamento::concludiRiarmaAscolto()
{
    std::unique_ptr<Copia> a, b;
    prepara(a, b, QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(a->app->stato().Stato, StatoLink::Gioco, Attesa);
    // Ending the game from the menu needs the confirmation dialog's cmdChiudi; after it the copy
    // is idle, its board is cleared and it listens again.
    azione(a->app->finestra(), "mnuFileConcludiPartita")->trigger();
    QWidget *conferma = a->app->finestra()->findChild<QWidget *>(QStringLiteral("frmChiudiPartita"));
    QVERIFY(conferma);
    conferma->findChild<QPushButton *>(QStringLiteral("cmdChiudi"))->click();
    QCOMPARE(a->app->stato().Stato, StatoLink::Inattivo);
    QVERIFY(!a->app->stato().TavolaAttiva);
    QCOMPARE(a->app->winsock().State(0), Winsock::Stato::InAscolto);
    // The caller sees the link-closed notice.
    QTRY_VERIFY_WITH_TIMEOUT(b->app->finestra()->aperta<frmLink>(), Attesa);
}

void TestCollegamento::chiusuraDaInattivo()
{
    Copia a;
    a.app->Main();
    // Chiamante is set by hand to show that a drop during the handshake clears it too, and that no
    // notice appears when no game was on.
    a.app->stato().Chiamante = true;
    PeerGrezzo p(portaDi(a));
    QVERIFY(p.connesso());
    QTRY_COMPARE_WITH_TIMEOUT(a.app->stato().Stato, StatoLink::Handshake, Attesa);
    p.s.disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(a.app->stato().Stato, StatoLink::Inattivo, Attesa);
    QVERIFY(!a.app->stato().Chiamante);
    QVERIFY(!a.app->finestra()->aperta<frmLink>());
}

void TestCollegamento::ascoltoFallitoAvvisaERiprova()
{
    auto a = std::make_unique<Copia>();
    a->app->Main();
    const quint16 porta = portaDi(*a);
    Copia occupata;
    // The second copy gets the first copy's port in its options and a new Applicazione built from
    // them, so its listen has to fail with PortaOccupata.
    Applicazione::Opzioni o = occupata.app->opzioni();
    o.portaAscolto = porta;
    occupata.app = std::make_unique<Applicazione>(o);
    // The reference is taken after the replacement, so it belongs to the new application; both
    // spies are attached before Main because the failure is signalled during Main.
    Collegamento &c = occupata.app->collegamento();
    QSignalSpy avvisi(&c, &Collegamento::ascoltoFallito);
    QSignalSpy ascolto(&c, &Collegamento::ascoltoCambiato);
    occupata.app->Main();
    QCOMPARE(avvisi.count(), 1);
    QCOMPARE(avvisi.at(0).at(0).value<Collegamento::MotivoAscolto>(), Collegamento::MotivoAscolto::PortaOccupata);
    QCOMPARE(avvisi.at(0).at(1).value<quint16>(), porta);
    QMessageBox *avviso = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (avviso = occupata.app->finestra()->findChild<QMessageBox *>(QStringLiteral("avvisoAscolto"))), Attesa);
    // In the interface's own words, with the port: nothing of the system's English.
    QCOMPARE(avviso->text(),
             QString::fromUtf8("Non posso attendere chiamate sulla porta %1.\n\nLa porta è già usata da un altro "
                               "programma.\n\nFinché \"Attendi chiamate\" è attivo, riprovo da solo ogni 10 secondi.")
                 .arg(porta));
    // The setting is kept; a user's action that fails again says so again, in one notice.
    QVERIFY(occupata.app->stato().Ascolta);
    // Asking to listen again while the port is still taken signals a second failure, yet only one
    // notice stays open.
    c.riarmaSeChiuso();
    QCOMPARE(avvisi.count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(
        occupata.app->finestra()->findChildren<QMessageBox *>(QStringLiteral("avvisoAscolto")).size(), 1, Attesa);
    // The retries in the background say nothing, and take the port once it is free.
    c.riprovaAscolto();
    QCOMPARE(avvisi.count(), 2);
    QCOMPARE(occupata.app->winsock().State(0), Winsock::Stato::Chiuso);
    // Destroying the first copy frees the port, so the next retry binds it.
    a.reset();
    c.riprovaAscolto();
    QCOMPARE(occupata.app->winsock().State(0), Winsock::Stato::InAscolto);
    // ascoltoCambiato fired only for the one successful listen, carrying true; none of the failed
    // attempts emitted it.
    QCOMPARE(ascolto.count(), 1);
    QCOMPARE(ascolto.at(0).at(0).toBool(), true);
    QCOMPARE(avvisi.count(), 2);
}

QTEST_MAIN(TestCollegamento)
#include "tst_collegamento.moc"
