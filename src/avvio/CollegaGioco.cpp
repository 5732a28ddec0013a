/*
 * Ties a game to its peer link both ways. Each outgoing signal of Partita is turned into a
 * Protocollo message and sent through Collegamento, and each game message Collegamento reads calls
 * the matching Partita slot, followed by controlloContinua after every message.
 */
#include "avvio/CollegaGioco.h"

#include "game/Partita.h"
#include "net/Collegamento.h"
#include "net/Protocollo.h"

void collegaGioco(Partita &partita, Collegamento &collegamento)
{
    // Using c and p as connection contexts makes each connection go away when either object is
    // destroyed.
    Partita *p = &partita;
    Collegamento *c = &collegamento;
    QObject::connect(p, &Partita::inviaMossa, c, [c](int cella) { c->invia(Protocollo::bal(cella)); });
    QObject::connect(p, &Partita::inviaVittoria, c, [c](int cella, std::array<qint16, 4> linea, int secondi) {
        c->invia(Protocollo::win(cella, linea, secondi));
    });
    QObject::connect(p, &Partita::inviaPareggio, c, [c](int secondi) { c->invia(Protocollo::par(secondi)); });
    QObject::connect(p, &Partita::inviaContinua, c, [c] { c->invia(Protocollo::cnt()); });
    QObject::connect(c, &Collegamento::mossa, p, &Partita::riceviMossa);
    QObject::connect(c, &Collegamento::vittoria, p, &Partita::riceviVittoria);
    QObject::connect(c, &Collegamento::pareggio, p, &Partita::riceviPareggio);
    QObject::connect(c, &Collegamento::continua, p, &Partita::riceviContinua);
    QObject::connect(c, &Collegamento::dopoMessaggio, p, &Partita::controlloContinua);
}
