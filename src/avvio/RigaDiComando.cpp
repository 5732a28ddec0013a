// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "avvio/RigaDiComando.h"

#include <QCommandLineParser>
#include <QUrl>

#include <array>

namespace RigaDiComando {

namespace {

// One option: its names, its value's name in the help, and its description; voci feeds both aiuto
// and analizza.
struct Voce {
    QStringList nomi;
    const char *valore; // its name in the help; null: a switch
    const char *descrizione;
};

const std::array<Voce, 6> &voci()
{
    static const std::array<Voce, 6> tabella{{
        {{QStringLiteral("h"), QStringLiteral("help")}, nullptr, "Show this help and exit."},
        {{QStringLiteral("v"), QStringLiteral("version")}, nullptr, "Show the version and the licence, and exit."},
        {{QStringLiteral("lingua")},
         "it|en",
         "Speak Italian (it) or English (en) for this run; the language in the settings stays as it is."},
        {{QStringLiteral("non-attendere"), QStringLiteral("no-wait")},
         nullptr,
         "Start without waiting for calls, for this run; the setting stays as it is."},
        {{QStringLiteral("chiama"), QStringLiteral("call")},
         "address",
         "Open the New game dialog with this host name or IP address typed in, ready to call."},
        {{QStringLiteral("computer")},
         "level",
         "Start a game against the computer at this level, from 1 (Beginner) to 5 (Strongest); you open the "
         "first round."},
    }};
    return tabella;
}

// "h" gives "-h" and "help" gives "--help".
QString trattini(const QString &nome) { return (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome; }

QString errore(const QString &testo) { return QStringLiteral("zelto4: %1\nTry 'zelto4 --help'.\n").arg(testo); }

// Exit status 2 is a wrong option or value.
Esito sbagliato(const QString &testo)
{
    Esito e;
    e.codice = 2;
    e.errore = errore(testo);
    return e;
}

std::optional<int> livelloDaTesto(const QString &testo)
{
    // Only one character from '1' to '5' is taken: "3" gives 2, and "10" or "0" give nothing.
    if (testo.size() != 1 || testo.at(0) < QLatin1Char('1') || testo.at(0) > QLatin1Char('5'))
        return std::nullopt;
    return testo.at(0).unicode() - '1';
}

} // namespace

QString aiuto()
{
    QString t = QStringLiteral("Usage: zelto4 [options]\n"
                               "Four in a row between two computers, or against the computer.\n\nOptions:\n");
    // Descriptions in a column of their own, wrapped to fit a terminal of 80 columns.
    constexpr qsizetype Colonna = 30;
    constexpr qsizetype Larghezza = 79;
    for (const Voce &v : voci()) {
        QStringList nomi;
        for (const QString &n : v.nomi)
            nomi << trattini(n);
        QString riga = QStringLiteral("  ") + nomi.join(QStringLiteral(", "));
        if (v.valore)
            riga += QStringLiteral(" <%1>").arg(QLatin1String(v.valore));
        // Names are padded to 29 characters plus a space, so descriptions start at column 30; a
        // longer name part pushes its own description further right.
        riga = riga.leftJustified(Colonna - 1) + QLatin1Char(' ');
        qsizetype inizio = riga.size();
        for (const QString &parola : QString::fromLatin1(v.descrizione).split(QLatin1Char(' '))) {
            // A word that would pass column 79 starts a new line indented to column 30. The first
            // word on a line is never moved, so a word that cannot fit still stays.
            if (riga.size() > inizio && riga.size() + 1 + parola.size() > Larghezza) {
                t += riga + QLatin1Char('\n');
                riga = QString(Colonna, QLatin1Char(' '));
                inizio = riga.size();
            } else if (riga.size() > inizio) {
                riga += QLatin1Char(' ');
            }
            riga += parola;
        }
        t += riga + QLatin1Char('\n');
    }
    t += QStringLiteral("\nWhile a copy is running, a new launch hands it --chiama or --computer and\n"
                        "brings its window forward; --lingua and --non-attendere apply only to a copy\n"
                        "that starts anew.\n"
                        "\nExit status:\n"
                        "  0  done, or the help or version shown\n"
                        "  1  a copy is running, but it did not take the request\n"
                        "  2  a wrong option or value\n");
    return t;
}

QString versione()
{
    return QStringLiteral("zelto4 " ZELTO4_VERSIONE "\n"
                          "Copyright 2026 The Zelto 4 developers\n"
                          "License: GPL-3.0-or-later, the GNU GPL version 3 or any later version\n"
                          "<https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n");
}

Esito analizza(const QStringList &argomenti)
{
    QCommandLineParser p;
    for (const Voce &v : voci())
        p.addOption(QCommandLineOption(v.nomi, QString(), v.valore ? QString::fromLatin1(v.valore) : QString()));
    // The parser takes the first entry as the program's name, so an empty list is given one.
    if (!p.parse(argomenti.isEmpty() ? QStringList{QStringLiteral("zelto4")} : argomenti))
        return sbagliato(p.errorText());
    if (!p.positionalArguments().isEmpty())
        return sbagliato(QStringLiteral("unexpected argument '%1'; every option starts with --.")
                             .arg(p.positionalArguments().constFirst()));
    // Help and version are checked before any value, so "--help --computer 9" shows the help and
    // exits with 0.
    if (p.isSet(QStringLiteral("help"))) {
        Esito e;
        e.testo = aiuto();
        return e;
    }
    if (p.isSet(QStringLiteral("version"))) {
        Esito e;
        e.testo = versione();
        return e;
    }

    Richiesta r;
    if (p.isSet(QStringLiteral("lingua"))) {
        // Case does not matter, so "EN" is taken; the error quotes the value as typed.
        const QString lingua = p.value(QStringLiteral("lingua")).toLower();
        if (lingua != QLatin1String("it") && lingua != QLatin1String("en"))
            return sbagliato(
                QStringLiteral("--lingua takes it or en, not '%1'.").arg(p.value(QStringLiteral("lingua"))));
        r.lingua = lingua == QLatin1String("en") ? 1 : 0;
    }
    // "no-wait" and "non-attendere" are one option, so either name sets it.
    r.nonAttendere = p.isSet(QStringLiteral("no-wait"));
    if (p.isSet(QStringLiteral("chiama"))) {
        r.chiama = p.value(QStringLiteral("chiama"));
        // "--chiama=" gives an empty value and is refused.
        if (r.chiama.isEmpty())
            return sbagliato(QStringLiteral("--chiama needs an address."));
        if (r.chiama.size() > LunghezzaIndirizzo)
            return sbagliato(QStringLiteral("the address for --chiama is too long (at most %1 characters).")
                                 .arg(LunghezzaIndirizzo));
    }
    if (p.isSet(QStringLiteral("computer"))) {
        r.livello = livelloDaTesto(p.value(QStringLiteral("computer")));
        if (!r.livello)
            return sbagliato(QStringLiteral("--computer takes a level from 1 to 5, not '%1'.")
                                 .arg(p.value(QStringLiteral("computer"))));
    }
    // chiama stays null unless --chiama was given, and an empty value was refused above, so this
    // catches both options together.
    if (!r.chiama.isNull() && r.livello)
        return sbagliato(QStringLiteral("--chiama and --computer cannot go together: choose one game."));
    Esito e;
    e.richiesta = r;
    return e;
}

QStringList soloPerCopiaNuova(const Richiesta &richiesta)
{
    QStringList righe;
    if (richiesta.lingua)
        righe << QStringLiteral("zelto4: a copy is already running; --lingua applies only to a copy that starts anew.");
    if (richiesta.nonAttendere)
        righe << QStringLiteral(
            "zelto4: a copy is already running; --non-attendere (--no-wait) applies only to a copy that starts anew.");
    return righe;
}

QString esitoConsegna(Consegna consegna, const Richiesta &richiesta)
{
    const QString cosa = !richiesta.chiama.isNull() ? QStringLiteral("the call dialog")
        : richiesta.livello                         ? QStringLiteral("the game against the computer")
                                                    : QString();
    switch (consegna) {
    case Consegna::Fatta: return QString();
    case Consegna::Occupata:
        return QStringLiteral("zelto4: the running copy has a dialog open; its window came forward, but %1 did not "
                              "start: close the dialog and try again.")
            .arg(cosa);
    case Consegna::Irraggiungibile:
        return QStringLiteral("zelto4: a copy is already running for this user, but it did not answer.");
    }
    return QString();
}

// Only Fatta gives 0; Occupata and Irraggiungibile give 1, as the help says.
int codiceConsegna(Consegna consegna) { return consegna == Consegna::Fatta ? 0 : 1; }

// ---- The line between two launches --------------------------------------------------------------

QByteArray perCopiaAperta(const Richiesta &richiesta)
{
    if (!richiesta.chiama.isNull())
        return "chiama " + QUrl::toPercentEncoding(richiesta.chiama) + '\n';
    if (richiesta.livello)
        return "computer " + QByteArray::number(*richiesta.livello + 1) + '\n';
    // No call or game: the running copy only brings its window forward.
    return "davanti\n";
}

std::optional<Richiesta> daCopiaNuova(QByteArrayView testo)
{
    // Percent-encoded, so a whole address fits in this with room to spare.
    constexpr qsizetype Limite = 16 + 3 * 4 * LunghezzaIndirizzo;
    // The size is checked before the rest, and the line must end in its newline.
    if (testo.size() > Limite || !testo.endsWith('\n'))
        return std::nullopt;
    const QByteArray riga = testo.chopped(1).toByteArray();
    // Printable ASCII only; a newline before the end fails here, so a second line cannot hide
    // inside the first.
    for (const char c : riga)
        if (c < 0x20 || c > 0x7e)
            return std::nullopt;
    Richiesta r;
    // An empty Richiesta: only the window comes forward.
    if (riga == "davanti")
        return r;
    if (riga.startsWith("computer ")) {
        // "computer 3" gives livello 2; "computer 03" and "computer " give nothing.
        r.livello = livelloDaTesto(QString::fromLatin1(riga.mid(9)));
        return r.livello ? std::optional(r) : std::nullopt;
    }
    if (riga.startsWith("chiama ")) {
        const QByteArray codificato = riga.mid(7);
        // perCopiaAperta never sends a space after the keyword, since spaces are encoded.
        if (codificato.contains(' '))
            return std::nullopt;
        r.chiama = QString::fromUtf8(QByteArray::fromPercentEncoding(codificato));
        // Checked again once decoded: "chiama " decodes to an empty address and is refused.
        if (r.chiama.isEmpty() || r.chiama.size() > LunghezzaIndirizzo)
            return std::nullopt;
        return r;
    }
    return std::nullopt;
}

QByteArray risposta(Consegna consegna)
{
    switch (consegna) {
    case Consegna::Fatta: return "fatta\n";
    case Consegna::Occupata: return "occupata\n";
    case Consegna::Irraggiungibile: break;
    }
    // Every other Consegna is sent as "no\n", which leggiRisposta reads as nothing.
    return "no\n";
}

std::optional<Consegna> leggiRisposta(QByteArrayView riga)
{
    // The newline is part of the match, as riga returns a line with its newline.
    if (riga == "fatta\n")
        return Consegna::Fatta;
    if (riga == "occupata\n")
        return Consegna::Occupata;
    return std::nullopt;
}

} // namespace RigaDiComando
