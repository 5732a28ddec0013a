// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "core/Testi.h"

#include <array>
#include <iterator>

namespace {
// The texts that the resource ids name, kept in a function-local static so the table is built
// once, on the first call, and then lives for the rest of the run; the language guarantees that
// this first build happens only once, even if several threads ask for a text at the same moment.
const std::array<QString, Testi::UltimoId> &tabella()
{
    // Slot i holds the text for id PrimoId + i, which is how voce reads it. Each Italian text is
    // followed directly by its English one, so the two texts of a pair are one id apart, the step
    // TestoRisorsa takes. Ids are plain positions: inserting or removing any entry moves the id of
    // every text after it, and anything that names a text by its number would then get another
    // text. The "#####" entry counts as a position like any other.
    static const std::array<QString, Testi::UltimoId> t = {
        /*   1 */ QStringLiteral("Nuovo gioco"),
        /*   2 */ QStringLiteral("New game"),
        /*   3 */ QStringLiteral("Chiudi gioco"),
        /*   4 */ QStringLiteral("Close game"),
        /*   5 */ QStringLiteral("Esci"),
        /*   6 */ QStringLiteral("Exit"),
        /*   7 */ QStringLiteral("Dati personali"),
        /*   8 */ QStringLiteral("Personal info"),
        /*   9 */ QStringLiteral("Configurazione"),
        /*  10 */ QStringLiteral("Configure"),
        /*  11 */ QStringLiteral("Attendi chiamate"),
        /*  12 */ QStringLiteral("Wait calls"),
        /*  13 */ QStringLiteral("&Impostazioni"),
        /*  14 */ QStringLiteral("&Settings"),
        /*  15 */ QStringLiteral("&Visualizza"),
        /*  16 */ QStringLiteral("&View"),
        /*  17 */ QStringLiteral("Punteggio"),
        /*  18 */ QStringLiteral("Score table"),
        /*  19 */ QStringLiteral("Dati avversario"),
        /*  20 */ QStringLiteral("Opponent info"),
        /*  21 */ QStringLiteral("Indirizzo Internet"),
        /*  22 */ QStringLiteral("Internet address"),
        /*  23 */ QStringLiteral("&Aiuto"),
        /*  24 */ QStringLiteral("&Help"),
        /*  25 */ QStringLiteral("Guida in linea"),
        /*  26 */ QStringLiteral("Contents"),
        /*  27 */ QStringLiteral("Informazioni su..."),
        /*  28 */ QStringLiteral("About Zelto 4..."),
        /*  29 */ QStringLiteral("#####"),
        /*  30 */ QStringLiteral("NESSUNA RISPOSTA"),
        /*  31 */ QStringLiteral("NO ANSWER"),
        /*  32 */ QStringLiteral("ATTESA INDIRIZZO"),
        /*  33 */ QStringLiteral("WAITING ADDRESS"),
        /*  34 */ QStringLiteral("CONNESSIONE RIFIUTATA"),
        /*  35 */ QStringLiteral("CONNECTION REFUSED"),
        /*  36 */ QStringLiteral("Partenza!"),
        /*  37 */ QStringLiteral("Start!"),
        /*  38 */ QStringLiteral("Annulla"),
        /*  39 */ QStringLiteral("Cancel"),
        /*  40 */ QStringLiteral("Sei sicuro di voler concludere la partita?"),
        /*  41 */ QStringLiteral("Are you sure to end this play?"),
        /*  42 */ QStringLiteral("I Tuoi Dati..."),
        /*  43 */ QStringLiteral("Personal informations"),
        /*  44 */ QStringLiteral("Nome reale:"),
        /*  45 */ QStringLiteral("Real name:"),
        /*  46 */ QStringLiteral("Età:"),
        /*  47 */ QStringLiteral("Age:"),
        /*  48 */ QStringLiteral("Posta elettronica:"),
        /*  49 */ QStringLiteral("Electronic Mail:"),
        /*  50 */ QStringLiteral("Altro..."),
        /*  51 */ QStringLiteral("Other..."),
        /*  52 */ QStringLiteral("<- Necessario"),
        /*  53 */ QStringLiteral("<- Necessary"),
        /*  54 */ QStringLiteral("anni"),
        /*  55 */ QStringLiteral("years old"),
        /*  56 */ QStringLiteral("Configurazione"),
        /*  57 */ QStringLiteral("Configuration"),
        /*  58 */ QStringLiteral("Finestra Singola"),
        /*  59 */ QStringLiteral("Single Window"),
        /*  60 */ QStringLiteral("Finestra Integrata"),
        /*  61 */ QStringLiteral("Merged Window"),
        /*  62 */ QStringLiteral("Lingua:"),
        /*  63 */ QStringLiteral("Language:"),
        /*  64 */ QStringLiteral("Rete"),
        /*  65 */ QStringLiteral("Net"),
        /*  66 */ QStringLiteral("Attendi per chiamate"),
        /*  67 */ QStringLiteral("Wait for calls"),
        /*  68 */ QStringLiteral("Risposta automatica"),
        /*  69 */ QStringLiteral("Auto-accept on calls"),
        /*  70 */ QStringLiteral("Suoneria"),
        /*  71 */ QStringLiteral("Ring"),
        /*  72 */ QStringLiteral("Suoni Attivati"),
        /*  73 */ QStringLiteral("Sound ON"),
        /*  74 */ QStringLiteral("Suoni Disattivati"),
        /*  75 */ QStringLiteral("Sound OFF"),
        /*  76 */ QStringLiteral("Vincitore"),
        /*  77 */ QStringLiteral("Winner"),
        /*  78 */ QStringLiteral("Mosse"),
        /*  79 */ QStringLiteral("Move"),
        /*  80 */ QStringLiteral("Secondi"),
        /*  81 */ QStringLiteral("Seconds"),
        /*  82 */ QStringLiteral("Chiudi"),
        /*  83 */ QStringLiteral("Close"),
        /*  84 */ QStringLiteral("Chi è il tuo avversario..."),
        /*  85 */ QStringLiteral("Who's your opponent..."),
        /*  86 */ QStringLiteral("Interessante... adesso puoi chiudere"),
        /*  87 */ QStringLiteral("Close this window..."),
        /*  88 */ QStringLiteral("Il tuo indirizzo Internet"),
        /*  89 */ QStringLiteral("Your Internet address"),
        /*  90 */ QStringLiteral("NON CONNESSO"),
        /*  91 */ QStringLiteral("NOT CONNECTED"),
        /*  92 */ QStringLiteral("Impossibile stabilirlo"),
        /*  93 */ QStringLiteral("Can't know it"),
        /*  94 */ QStringLiteral("Indirizzo IP"),
        /*  95 */ QStringLiteral("IP Address"),
        /*  96 */ QStringLiteral("Con chi vuoi giocare?"),
        /*  97 */ QStringLiteral("Who's your opponent?"),
        /*  98 */ QStringLiteral("Sì"),
        /*  99 */ QStringLiteral("Yes"),
        /* 100 */ QStringLiteral("Ultima mossa"),
        /* 101 */ QStringLiteral("Last move"),
        /* 102 */ QStringLiteral("Informazioni su Zelto 4"),
        /* 103 */ QStringLiteral("About Zelto 4"),
        /* 104 */ QStringLiteral("Il Nickname è indispensabile per poter andare avanti"),
        /* 105 */ QStringLiteral("Nickname field is empty"),
        /* 106 */ QStringLiteral("Collegamento terminato"),
        /* 107 */ QStringLiteral("Link closed"),
        /* 108 */ QStringLiteral("Il collegamento è stato chiuso e quindi la partita è stata terminata"),
        /* 109 */ QStringLiteral("The link was closed and the game stopped"),
        /* 110 */ QStringLiteral("Chiamata in arrivo da"),
        /* 111 */ QStringLiteral("Call from"),
        /* 112 */ QStringLiteral("Accetta"),
        /* 113 */ QStringLiteral("Accept"),
        /* 114 */ QStringLiteral("Rifiuta"),
        /* 115 */ QStringLiteral("Refuse"),
        /* 116 */ QStringLiteral("Sei sicuro?"),
        /* 117 */ QStringLiteral("Are you sure?"),
        /* 118 */ QStringLiteral("Se inizi un nuovo gioco concluderai la partita in corso"),
        /* 119 */ QStringLiteral("If you start a new game current game will close"),
    };
    // A reference to the single static table, so a lookup builds nothing; voce then returns one
    // QString from it.
    return t;
}
} // namespace

// Looks a text up by its id. An id below PrimoId or above UltimoId gives a null QString instead of
// an index outside the table, so a wrong id shows up as an empty label rather than as a read out
// of bounds.
QString Testi::voce(int id)
{
    if (id < PrimoId || id > UltimoId)
        return {};
    // Subtracting PrimoId turns the first id into slot 0; the check above keeps the result from
    // going negative.
    return tabella()[static_cast<size_t>(id - PrimoId)];
}

// The caller always passes the Italian id, and English is found one slot further on: linguaggio 1
// reads idItaliano + 1, while any other value, 0 or one the table has no texts for such as 2,
// reads idItaliano itself and so gives Italian. For example, with the id of "Chiamata in arrivo
// da", language 1 returns the entry after it, "Call from", and language 0 returns the Italian text
// unchanged.
QString TestoRisorsa(int idItaliano, int linguaggio) { return Testi::voce(idItaliano + (linguaggio == 1 ? 1 : 0)); }

// Texts that have no resource id, named by the Proprio enum rather than by a number. The language
// rule is the same as TestoRisorsa's: 1 gives English and any other value gives Italian.
QString Testi::proprio(Proprio testo, int linguaggio)
{
    // One Italian and one English text for a single Proprio value. Plain char16_t pointers let the
    // whole table be constexpr, so no QString is built until a text is actually asked for.
    struct Coppia {
        // A null-terminated UTF-16 literal; QString::fromUtf16 reads it up to its terminator.
        const char16_t *italiano;
        // Same form as the Italian text. Markers %1, %2 and %3 stand where English grammar puts
        // them, which need not be the Italian order: "pezzo %1 di %2" becomes "%1 piece of %2",
        // and the numbered markers let each language place the same arguments in its own order.
        const char16_t *inglese;
    };
    // In the order of Proprio.
    static constexpr Coppia tabella[] = {
        {u"Pareggio!", u"Draw!"},
        {u"vuota", u"empty"},
        {u"pezzo %1 di %2", u"%1 piece of %2"},
        {u"rosso", u"red"},
        {u"giallo", u"gold"},
        {u"Riga %1, colonna %2: %3", u"Row %1, column %2: %3"},
        {u"Colonna %1", u"Column %1"},
        {u"Tavola di gioco", u"Game board"},
        {u"Numero del round", u"Round number"},
        {u"Durata del round", u"Round time"},
        {u"Giocatore rosso", u"Red player"},
        {u"Giocatore giallo", u"Gold player"},
        {u"Punti del giocatore rosso", u"Red player's points"},
        {u"Punti del giocatore giallo", u"Gold player's points"},
        {u"Continua al prossimo round", u"Continue to the next round"},
        {u"Conversazione", u"Chat transcript"},
        {u"Scrivi un messaggio", u"Type a message"},
        {u"Non posso scrivere le immagini dei pezzi: i pezzi non si vedranno sulla tavola. Controlla di poter "
         u"scrivere in %1.",
         u"Cannot write the piece pictures: pieces will not show on the board. Check that %1 can be written."},
        {u"Non posso salvare le impostazioni in %1: le modifiche valgono solo fino alla chiusura del programma.",
         u"Cannot save the settings in %1: changes last only until the program closes."},
        {u"Non posso attendere chiamate sulla porta %1.", u"Cannot wait for calls on port %1."},
        {u"Le porte sotto la 1024 sono riservate. Avvia Zelto 4 come amministratore, oppure concedigli la "
         u"capacità di usarle: setcap cap_net_bind_service=+ep zelto4",
         u"Ports below 1024 are reserved. Start Zelto 4 as administrator, or grant it the capability to use "
         u"them: setcap cap_net_bind_service=+ep zelto4"},
        {u"La porta è già usata da un altro programma.", u"The port is already in use by another program."},
        {u"Il sistema non lo permette in questo momento.", u"The system does not allow it at the moment."},
        {u"Finché \"Attendi chiamate\" è attivo, riprovo da solo ogni 10 secondi.",
         u"While \"Wait calls\" is on, I try again by myself every 10 seconds."},
        {u"Fatti trovare dai giocatori della rete locale", u"Let players on the local network find me"},
        {u"Giocatori sulla rete locale", u"Players on the local network"},
        {u"Gioca contro il &computer", u"Play against the &computer"},
        {u"&Livello", u"&Level"},
        {u"Chi inizia", u"Who starts"},
        {u"&Io", u"&Me"},
        {u"Il c&omputer", u"The c&omputer"},
        {u"Computer", u"Computer"},
        {u"Zelto 4, livello %1", u"Zelto 4, level %1"},
        {u"Il motore di Zelto 4 al livello %1. Pensa sul tuo computer: niente rete, niente chat.",
         u"Zelto 4's engine at level %1. It thinks on your computer: no network, no chat."},
        {u"Apri la porta 911 sul router per le chiamate da Internet",
         u"Open port 911 on the router for calls from the internet"},
        {u"Da Internet ti chiamano a:", u"From the internet, call:"},
        {u"Indirizzo da chiamare da Internet", u"Address to call from the internet"},
        {u"&Copia", u"&Copy"},
        {u"Chiedo al router di aprire la porta 911...", u"Asking the router to open port 911..."},
        {u"Il router (%1) apre la porta 911 per te finché attendi chiamate.",
         u"The router (%1) opens port 911 for you while you wait for calls."},
        {u"Il router non apre la porta 911: %1.", u"The router does not open port 911: %1."},
        {u"Sul router la porta 911 porta già a un altro computer (%1).",
         u"On the router, port 911 already leads to another computer (%1)."},
        {u"Sul router la porta 911 è già di un altro computer.",
         u"On the router, port 911 already belongs to another computer."},
        {u"Nessun router ha risposto: da Internet ti chiamano solo se la porta 911 è aperta a mano.",
         u"No router answered: calls from the internet arrive only if port 911 is opened by hand."},
        {u"Il router è dietro un altro router o un indirizzo condiviso (%1): da Internet non ti chiamano. "
         u"Usa IPv6, o chiama tu l'altro giocatore.",
         u"The router is behind another router or a shared address (%1): calls from the internet cannot "
         u"arrive. Use IPv6, or call the other player yourself."},
        {u"Il router è dietro un altro router o un indirizzo condiviso: da Internet non ti chiamano. Usa "
         u"IPv6, o chiama tu l'altro giocatore.",
         u"The router is behind another router or a shared address: calls from the internet cannot arrive. "
         u"Use IPv6, or call the other player yourself."},
        {u"La porta 911 sul router si apre mentre attendi chiamate.",
         u"Port 911 on the router opens while you wait for calls."},
        {u"Per le chiamate da Internet: Impostazioni, Configurazione, apri la porta 911 sul router.",
         u"For calls from the internet: Settings, Configure, open port 911 on the router."},
    };
    // Ties the table to the enum: adding a Proprio value without its pair, or a pair without its
    // value, stops the build here instead of letting every later lookup land one text off. Only
    // the count is checked; the rows must still follow the enum's order by hand, since a swapped
    // pair compiles and simply shows the wrong text.
    static_assert(std::size(tabella) == static_cast<size_t>(Proprio::RouterImpostazione) + 1);
    // The enum's underlying number is the row index, with no range check here, so testo must be
    // one of Proprio's declared values for the lookup to stay inside the table.
    const Coppia &c = tabella[static_cast<size_t>(testo)];
    // Each call builds a new QString from the chosen literal. Placeholders such as %1 stay in the
    // returned text, to be filled with QString::arg.
    return QString::fromUtf16(linguaggio == 1 ? c.inglese : c.italiano);
}
