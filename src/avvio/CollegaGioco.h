#pragma once

class Collegamento;
class Partita;

// The game speaks to the peer through the link, and the peer's game messages reach the game,
// with the continue check after each one.
void collegaGioco(Partita &partita, Collegamento &collegamento);
