#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// Link states.
enum : qint16 { StatoHandshake = 1, StatoGioco = 2, StatoInattivo = 3 };

// The record every part of one running copy shares. Plain data: each room reads and
// writes the fields it owns; one instance per Applicazione, never a global.
struct StatoCondiviso {
    // Link (net/)
    qint16 Stato = 0;
    bool Chiamante = false;
    qint16 IndiceSock = 0;
    QString NomeAvv;
    QString PezzoMio;
    QString PezzoAvv;

    // Main window
    bool TavolaAttiva = false;

    // Game (game/)
    qint16 Mosse = 0;
    std::array<qint16, 4> Vincenti{0, 0, 0, 0};
    qint16 Secondi = 0;
    qint16 NumRound = 0;
    qint16 Lampeggia = 0;
    QString Storico;

    // Chat
    QString TestoChat;

    QString InChiusura;
    QByteArray DatiSuono;

    // Copies of the eleven settings, kept equal to the store by whoever changes them.
    QString Nome;
    QString Nomignolo;
    QString Eta;
    QString Email;
    QString Descrizione;
    QString Chat;
    QString Ascolta;
    QString AutRisp;
    QString Suoneria;
    QString Suoni;
    qint16 Linguaggio = 0;

    bool suoniAttivi() const { return Suoni == QLatin1String("1"); }
    bool suoneriaAttiva() const { return suoniAttivi() && Suoneria == QLatin1String("1"); }
    bool chatSeparata() const { return Chat == QLatin1String("1"); }
    bool ascolta() const { return Ascolta == QLatin1String("1"); }
    bool rispostaAutomatica() const { return AutRisp != QLatin1String("0"); }
};
