// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "game/Avversario.h"
#include "game/Sessione.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// Checks how the session picks the opponent: the peer given at construction is the default, a
// computer opponent comes from the factory passed in, and ending the game or starting with the
// peer destroys the computer and hands the peer back.
class TestSessione : public QObject {
    Q_OBJECT
private slots:
    void conIlPeer();
    void controIlComputer();
    void ilPeerSostituisceIlComputer();
    void senzaComputer();
};

namespace {
// Whoever plays the other side, as plain as it gets: the session only passes it around.
class Muto : public Avversario {
public:
    using Avversario::Avversario;
    // Every hook is empty, so any state seen in these tests comes from the session alone.
    void mossa(int) override {}
    void vittoria(int, const std::array<qint16, 4> &, int) override {}
    void pareggio(int) override {}
    void continua() override {}
};

// Remembers what the session asked of it.
struct Fabbrica {
    // Stays -1 until the session calls the factory, so a factory never called shows up.
    int livello = -1;
    bool iniziaComputer = false;
    QString nomeComputer;
    QString nomignolo;
    // Guarded pointer: it turns null once the opponent handed to the session is destroyed, which
    // is how the tests see the computer go away.
    QPointer<Avversario> fatto;

    Sessione::FabbricaComputer funzione()
    {
        // The lambda captures this, so the Fabbrica must outlive the Sessione holding the
        // function; each test declares f before s, so s is destroyed first.
        return [this](int l, bool inizia, const QString &nome, const QString &nostro) {
            livello = l;
            iniziaComputer = inizia;
            nomeComputer = nome;
            nomignolo = nostro;
            auto a = std::make_unique<Muto>();
            // Taken before the move, since after it a is empty; only this non-owning pointer stays
            // here.
            fatto = a.get();
            return std::unique_ptr<Avversario>(std::move(a));
        };
    }
};

// Reads the first argument of the i-th recorded emission as an opponent pointer.
Avversario *avversarioDi(const QSignalSpy &spia, int i) { return spia.at(i).at(0).value<Avversario *>(); }
} // namespace

void TestSessione::conIlPeer()
{
    Muto peer;
    // No factory given: before any start the session is not running yet already reports the peer
    // as its opponent.
    Sessione s(&peer);
    QVERIFY(!s.inCorso());
    QCOMPARE(s.avversario(), &peer);
    QSignalSpy iniziata(&s, &Sessione::partitaIniziata);

    // True makes us the opener, as apre() then reports.
    s.iniziaConPeer(true, QStringLiteral("Bea"));
    QCOMPARE(iniziata.size(), 1);
    QCOMPARE(s.contro(), Sessione::Contro::Peer);
    QVERIFY(s.apre());
    QCOMPARE(s.nomeAvversario(), QStringLiteral("Bea"));
    QCOMPARE(s.avversario(), &peer);
    QVERIFY(!s.computer());

    // The link's end is the game's end.
    s.collegamentoFinito();
    QVERIFY(!s.inCorso());
}

void TestSessione::controIlComputer()
{
    Muto peer;
    Fabbrica f;
    Sessione s(&peer, f.funzione());
    QSignalSpy cambiato(&s, &Sessione::avversarioCambiato);
    QStringList ordine;
    connect(&s, &Sessione::avversarioCambiato, this, [&] { ordine << QStringLiteral("avversario"); });
    connect(&s, &Sessione::partitaIniziata, this, [&] { ordine << QStringLiteral("iniziata"); });

    // True here means the computer opens, so apre() is false below; the factory receives the same
    // four values unchanged.
    QVERIFY(s.iniziaConComputer(3, true, QStringLiteral("Computer"), QStringLiteral("Anna")));
    QCOMPARE(f.livello, 3);
    QVERIFY(f.iniziaComputer);
    QCOMPARE(f.nomeComputer, QStringLiteral("Computer"));
    QCOMPARE(f.nomignolo, QStringLiteral("Anna"));
    // The game hears of its new opponent before the board comes on.
    QCOMPARE(ordine, QStringList({QStringLiteral("avversario"), QStringLiteral("iniziata")}));
    QCOMPARE(avversarioDi(cambiato, 0), f.fatto.data());
    QCOMPARE(s.contro(), Sessione::Contro::Computer);
    QVERIFY(!s.apre()); // the computer opens
    QCOMPARE(s.nomeAvversario(), QStringLiteral("Computer"));
    QCOMPARE(s.livelloComputer(), 3);
    QCOMPARE(s.avversario(), f.fatto.data());
    // The computer is a child of the session named "computer", so the session holds it.
    QCOMPARE(s.findChild<Avversario *>(QStringLiteral("computer")), f.fatto.data());

    // The link ending does not end a game that does not use it.
    s.collegamentoFinito();
    QCOMPARE(s.contro(), Sessione::Contro::Computer);
    // The computer object still exists.
    QVERIFY(f.fatto);

    // The end stops it at once and gives the game back to the peer.
    s.termina();
    QVERIFY(!f.fatto);
    QVERIFY(!s.inCorso());
    QVERIFY(!s.computer());
    // One change for the computer coming in, one for the peer coming back.
    QCOMPARE(cambiato.size(), 2);
    QCOMPARE(avversarioDi(cambiato, 1), &peer);
}

void TestSessione::ilPeerSostituisceIlComputer()
{
    Muto peer;
    Fabbrica f;
    Sessione s(&peer, f.funzione());
    // Level 0 and false: the computer does not open, so we do.
    QVERIFY(s.iniziaConComputer(0, false, QStringLiteral("Computer"), QStringLiteral("Anna")));
    QVERIFY(s.apre());
    // Spying starts after the computer game began, so only the switch back is counted.
    QSignalSpy cambiato(&s, &Sessione::avversarioCambiato);

    // Starting with the peer while the computer plays destroys the computer, emits one change to
    // the peer, and false makes the peer the opener.
    s.iniziaConPeer(false, QStringLiteral("Bea"));
    QVERIFY(!f.fatto);
    QCOMPARE(cambiato.size(), 1);
    QCOMPARE(avversarioDi(cambiato, 0), &peer);
    QCOMPARE(s.contro(), Sessione::Contro::Peer);
    QVERIFY(!s.apre());
    QCOMPARE(s.nomeAvversario(), QStringLiteral("Bea"));
}

void TestSessione::senzaComputer()
{
    Muto peer;
    Sessione s(&peer);
    QSignalSpy iniziata(&s, &Sessione::partitaIniziata);
    // Without a factory the call fails and nothing starts: no running game and no partitaIniziata.
    QVERIFY(!s.iniziaConComputer(2, false, QStringLiteral("Computer"), QStringLiteral("Anna")));
    QVERIFY(!s.inCorso());
    QCOMPARE(iniziata.size(), 0);

    // A factory that returns an empty pointer is refused the same way, and the opponent stays the
    // peer.
    Sessione nulla(&peer, [](int, bool, const QString &, const QString &) { return std::unique_ptr<Avversario>(); });
    QVERIFY(!nulla.iniziaConComputer(2, false, QStringLiteral("Computer"), QStringLiteral("Anna")));
    QVERIFY(!nulla.inCorso());
    QCOMPARE(nulla.avversario(), &peer);
}

QTEST_GUILESS_MAIN(TestSessione)
#include "tst_sessione.moc"
