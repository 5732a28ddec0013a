// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

// The program's command line, read before anything needs a display, and the one line a later
// launch hands to the copy already running.
namespace RigaDiComando {

// What the command line asks of this run.
struct Richiesta {
    std::optional<qint16> lingua; // 0 Italian, 1 English, for this run only
    bool nonAttendere = false;    // no waiting for calls, for this run only
    QString chiama;               // the call dialog opens with this address typed in; null: not
    std::optional<int> livello;   // a game against the computer at this level, 0 the weakest

    bool operator==(const Richiesta &) const = default;
};

struct Esito {
    // Set when the program goes on with this; otherwise it ends with codice, after printing
    // testo on standard output (help, version) and errore on standard error.
    std::optional<Richiesta> richiesta;
    int codice = 0;
    QString testo;
    QString errore;
};

// No host name is longer; the address box takes far less.
constexpr int LunghezzaIndirizzo = 255;

// argomenti: as main receives them, the program's own name first.
Esito analizza(const QStringList &argomenti);
QString aiuto();
QString versione();

// How a request handed to the running copy went.
enum class Consegna { Fatta, Occupata, Irraggiungibile };

// A later launch's lines on standard error: first, about the options a running copy does not
// take; then, once it is over, about the hand-over. Empty: nothing to say.
QStringList soloPerCopiaNuova(const Richiesta &richiesta);
QString esitoConsegna(Consegna consegna, const Richiesta &richiesta);
int codiceConsegna(Consegna consegna);

// The line a later launch sends: what the running copy can take of the request (a call or a
// game; nothing else but bringing its window forward), newline ended.
QByteArray perCopiaAperta(const Richiesta &richiesta);
// The running copy's reading of such a line, which may come from anyone of the user's: nothing
// when it is not exactly one of them.
std::optional<Richiesta> daCopiaNuova(QByteArrayView riga);
// The running copy's answer, one line, and the later launch's reading of it: nothing for junk.
QByteArray risposta(Consegna consegna);
std::optional<Consegna> leggiRisposta(QByteArrayView riga);

} // namespace RigaDiComando
