// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "scoperta/Giocatore.h"

#include <QLibrary>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class MotoreScoperta;

// Players on the local network through the system's DNS-SD daemon (Avahi, over D-Bus): this
// copy announced as a _zelto4._tcp service while it waits for calls, and the others found while
// the call dialog is open. The object keeps what is wanted (announced or not, browsing or not)
// and applies it whenever the daemon is there: a daemon that is missing, stops or restarts costs
// one line in the log per loss and nothing else, and everything comes back with it.
//
// The Avahi and D-Bus libraries live in a module opened by avvia(), so a copy starts without
// them. Signals are always emitted from the event loop, never from inside Avahi, so a slot may
// do anything, deleting this object included.
class Scoperta : public QObject {
    Q_OBJECT
public:
    static constexpr char TipoServizio[] = "_zelto4._tcp";
    // TXT record: versione=<VersioneProtocollo>, lingua=<as given to annuncia>.
    static constexpr char ChiaveVersione[] = "versione";
    static constexpr char ChiaveLingua[] = "lingua";
    static constexpr int VersioneProtocollo = 1;
    static constexpr int MassimaLunghezzaNome = 63; // bytes: one DNS label
    static constexpr int MassimaLunghezzaLingua = 8;
    // Reconnecting to a system bus that is not there: 1 s, doubling up to this.
    static constexpr int RitardoMassimoMs = 60000;

    // Touches neither the module, D-Bus nor Avahi: avvia() does. modulo: the module's file;
    // empty: the one this build made.
    explicit Scoperta(const QString &modulo = QString(), QObject *parent = nullptr);
    ~Scoperta() override;

    // Opens the module and connects to the daemon (once; later calls do nothing). Announcing and
    // browsing asked for before take effect now. Without the module the copy goes on without
    // discovery, after one line in the log.
    void avvia();

    // Announce (or change the announcement to) this nickname on this port. The service is named
    // after the nickname (cleaned, at most 63 bytes; "Zelto 4" if nothing is left), and on a
    // clash after Avahi's alternative ("Casa #2"): nomeAnnunciato() tells.
    void annuncia(const QString &nomignolo, quint16 porta, const QString &lingua);
    void ritira();

    // Browse while on; off empties the list.
    void cerca(bool attiva);

    // Players found (never this object's own announcement), most recently seen first.
    QList<Giocatore> giocatori() const;
    // The daemon is there and running.
    bool collegata() const;
    // The name the announcement is established under; empty while there is none.
    QString nomeAnnunciato() const;

    // For tests: the module is open; services followed, pushed out of the full table by newer
    // ones, resolvers running, Avahi watches and timeouts alive.
    bool moduloCaricato() const { return m_motore != nullptr; }
    int serviziSeguiti() const;
    int serviziSfrattati() const;
    int risolutoriAttivi() const;
    int oggettiCiclo() const;

    static QString moduloCompilato();

signals:
    void giocatoriCambiati();
    void annuncioCambiato(const QString &nome);
    void collegataCambiata(bool collegata);

private:
    QLibrary m_modulo;
    std::unique_ptr<MotoreScoperta> m_motore;
    bool m_avviata = false;

    // Wishes made before the module is open.
    bool m_annuncioVoluto = false;
    QString m_nomignolo;
    quint16 m_porta = 0;
    QString m_lingua;
    bool m_cercaVoluta = false;
};
