// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QString>
#include <array>

// The chat's layout as the settings file holds it: "1" a window of its own, "2" merged into the
// main window. Any other value lays it out merged, yet the settings dialog offers the window of
// its own for it, as it always has.
enum class DisposizioneChat : quint8 { Separata, Unita, Altra };

// Link states, with the numbers they have always had (0: before the link exists).
enum class StatoLink : qint16 { Nessuno = 0, Handshake = 1, Gioco = 2, Inattivo = 3 };

// The record every part of one running copy shares. Plain data that any part may read; each
// field has one writer, named beside it. One instance per Applicazione, never a global.
struct StatoCondiviso {
    // Written by the link (net/Collegamento).
    StatoLink Stato = StatoLink::Nessuno;
    bool Chiamante = false;
    qint16 IndiceSock = 0;
    QString NomeAvv;

    // Written by the main window (ui/StartWin).
    bool TavolaAttiva = false;
    bool InChiusura = false; // while the main window closes every other window

    // Written by the game (game/Partita) and its parts.
    qint16 Mosse = 0;
    std::array<qint16, 4> Vincenti{0, 0, 0, 0};
    qint16 Secondi = 0; // zeroed by the game, counted by its clock (game/Cronometro)
    qint16 NumRound = 0;
    qint16 Lampeggia = 0; // by its blink (game/Lampeggio)
    QString Storico;

    // Written by the chat (ui/Chat).
    QString TestoChat;

    // The settings, written by the settings store (core/Impostazioni), always together with the
    // store itself, but for a value the command line gives for one run only.
    QString Nome;
    QString Nomignolo;
    QString Eta;
    QString Email;
    QString Descrizione;
    // Off until the store is read.
    DisposizioneChat Chat = DisposizioneChat::Separata;
    bool Ascolta = false;
    bool AutRisp = false;
    bool Suoneria = false;
    bool Suoni = false;
    qint16 Linguaggio = 0;
    bool Annuncia = false;
    bool Router = false;

    bool chatSeparata() const { return Chat == DisposizioneChat::Separata; }
    bool suoneriaAttiva() const { return Suoni && Suoneria; }
};
