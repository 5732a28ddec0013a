// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QString>

// The numbered string table: the Italian text at id N, its English text at N + 1
// (id 29 is a lone filler). Ids run from 1 to 119.
namespace Testi {
constexpr int PrimoId = 1;
constexpr int UltimoId = 119;

// The Italian ids, by what each text is.
enum Id : int {
    NuovoGioco = 1,
    ChiudiGioco = 3,
    Esci = 5,
    DatiPersonali = 7,
    Configurazione = 9,
    AttendiChiamate = 11,
    MenuImpostazioni = 13,
    MenuVisualizza = 15,
    Punteggio = 17,
    DatiAvversario = 19,
    IndirizzoInternet = 21,
    MenuAiuto = 23,
    GuidaInLinea = 25,
    InformazioniSu = 27,
    NessunaRisposta = 30,
    AttesaIndirizzo = 32,
    ConnessioneRifiutata = 34,
    Partenza = 36,
    Annulla = 38,
    DomandaFinePartita = 40,
    ITuoiDati = 42,
    NomeReale = 44,
    Eta = 46,
    PostaElettronica = 48,
    Altro = 50,
    Necessario = 52,
    Anni = 54,
    TitoloConfigurazione = 56,
    FinestraSingola = 58,
    FinestraUnita = 60,
    Lingua = 62,
    Rete = 64,
    AttendiPerChiamate = 66,
    RispostaAutomatica = 68,
    Suoneria = 70,
    SuonoAcceso = 72,
    SuonoSpento = 74,
    Vincitore = 76,
    Mosse = 78,
    Secondi = 80,
    Chiudi = 82,
    ChiEAvversario = 84,
    OraPuoiChiudere = 86,
    IlTuoIndirizzo = 88,
    NonCollegato = 90,
    NonSiSa = 92,
    IndirizzoIp = 94,
    ConChiVuoiGiocare = 96,
    Si = 98,
    UltimaMossa = 100,
    InformazioniZelto = 102,
    NomignoloVuoto = 104,
    CollegamentoTerminato = 106,
    CollegamentoChiuso = 108,
    ChiamataDa = 110,
    Accetto = 112,
    Rifiuto = 114,
    SeiSicuro = 116,
    NuovoGiocoConclude = 118,
};

// The raw entry, or an empty text for an id outside the table.
QString voce(int id);

// The program's own texts, beside the numbered table: its notices and what a screen reader
// says of the main window's controls. "%1" and "%2" take the details.
enum class Proprio {
    Pareggio,
    CellaVuota,
    PezzoDi, // %1 the colour, %2 whose
    PezzoRosso,
    PezzoGiallo,
    RigaColonna, // %1 row, %2 column, %3 what is there
    Colonna,     // %1 the column
    TavolaDiGioco,
    NumeroRound,
    DurataRound,
    GiocatoreRosso,
    GiocatoreGiallo,
    PuntiRosso,
    PuntiGiallo,
    ContinuaProssimo,
    Conversazione,
    ScriviMessaggio,
    PezziNonScritti,        // %1 the folder
    ImpostazioniNonSalvate, // %1 the file
    AscoltoFallito,         // %1 the port
    PorteRiservate,
    PortaOccupata,
    AscoltoNonPossibile, // any other reason
    RiprovoAscolto,
    Annuncia,
    GiocatoriInRete,
    // Playing against the computer.
    GiocaControComputer, // the File menu's entry, with its access key
    Livello,
    ChiInizia,
    InizioIo,
    IniziaComputer,
    Computer,            // its nickname
    NomeComputer,        // %1 the level: the card's name
    DescrizioneComputer, // %1 the level: the card's free text
    // The home router's port for calls from the internet.
    Router,              // the settings' check box
    DaInternet,          // the heading of the address to call from the internet
    IndirizzoDaInternet, // a screen reader's name for that address
    CopiaIndirizzo,      // the button, with its access key
    RouterInCorso,
    RouterMappato,       // %1 how (UPnP IGD, NAT-PMP)
    RouterRifiutato,     // %1 the router's reason
    RouterPortaOccupata, // %1 the other computer's address
    RouterPortaOccupataSenzaChi,
    RouterNessuno,
    RouterCondiviso, // %1 the router's outside address
    RouterSenzaIndirizzo,
    RouterSenzaAscolto,
    RouterImpostazione,
    // The status line under the board, which a screen reader follows.
    RigaDiStato,
    ToccaATe,
    ToccaA, // %1 the opponent
    ComputerPensa,
    VinceRound, // %1 the winner
    PareggioRound,
    PuntiRound,       // %1 %2 the red player and points, %3 %4 the gold one
    AttesaContinua,   // %1 the opponent
    InAttesaChiamate, // %1 the port
    NonInAttesa,
    AscoltoImpossibile, // %1 the port, %2 why
    PerchePortaOccupata,
    PercheNegato,
    PercheAltro,
    SenzaNomignolo,
    ApriScheda,
    // The call dialog.
    NonChiamareTeStesso,
    CercoGiocatori,
    // Help in games against the computer, and the record of them.
    Suggerimento,           // the menu entry, with its access key
    AnnullaMossa,           // the menu entry, with its access key
    SuggerimentoColonna,    // %1 the column: the status line's sentence
    Statistiche,            // the View menu's entry and the window's title
    StatisticheSpiegazione, // over the table
    LivelloColonna,         // the table's first heading
    Vinti,
    Pareggiati,
    Persi,
    StatisticheValore, // %1 the level, %2 the heading, %3 the count: a screen reader's name
    Azzera,            // the button, with its access key
    AzzeraDomanda,
};
QString proprio(Proprio testo, int linguaggio);
} // namespace Testi

// Entry N + linguaggio, where N is the Italian id and linguaggio is 0 (Italian) or 1 (English).
QString TestoRisorsa(int idItaliano, int linguaggio);
