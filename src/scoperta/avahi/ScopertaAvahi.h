// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "scoperta/MotoreScoperta.h"
#include "scoperta/Scoperta.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

struct AvahiClient;
struct AvahiEntryGroup;
class CicloAvahi;
class Ricerca;

Q_DECLARE_LOGGING_CATEGORY(lcScoperta)

// The discovery module's engine on libavahi-client: the client's life, the announcement, and
// browsing through Ricerca. The constants are Scoperta's.
class ScopertaAvahi : public QObject, public MotoreScoperta {
    Q_OBJECT
public:
    // Touches neither D-Bus nor Avahi: avvia() does.
    explicit ScopertaAvahi(QObject *parent = nullptr);
    ~ScopertaAvahi() override;

    QObject *oggetto() override { return this; }

    // Connects to the daemon (once; later calls do nothing). Announcing and browsing asked for
    // before take effect now.
    void avvia() override;

    // Announce (or change the announcement to) this nickname on this port. The service is named
    // after the nickname (cleaned, at most 63 bytes; "Zelto 4" if nothing is left), and on a
    // clash after Avahi's alternative ("Casa #2"): nomeAnnunciato() tells.
    void annuncia(const QString &nomignolo, quint16 porta, const QString &lingua) override;
    void ritira() override;

    // Browse while on; off empties the list.
    void cerca(bool attiva) override;

    // Players found (never this object's own announcement), most recently seen first.
    QList<Giocatore> giocatori() const override;
    // The daemon is there and running.
    bool collegata() const override { return m_collegata; }
    // The name the announcement is established under; empty while there is none.
    QString nomeAnnunciato() const override { return m_nomeAnnunciato; }

    // For tests: services followed, pushed out of the full table by newer ones, resolvers
    // running, Avahi watches and timeouts alive.
    int serviziSeguiti() const override;
    int serviziSfrattati() const override;
    int risolutoriAttivi() const override;
    int oggettiCiclo() const override;

signals:
    void giocatoriCambiati();
    void annuncioCambiato(const QString &nome);
    void collegataCambiata(bool collegata);

private:
    friend struct ChiamateScoperta;
    void collega();
    void ricollega();
    void chiudiClient();
    bool inFunzione() const;
    void pubblica();
    void togliAnnuncio();
    void rinomina();
    void impostaNome(const QString &nome);
    void impostaCollegata(bool collegata);
    void collegamentoRiuscito();
    void perdita(const char *motivo);

    std::unique_ptr<CicloAvahi> m_ciclo;
    Ricerca *m_ricerca;
    AvahiClient *m_client = nullptr;
    AvahiEntryGroup *m_gruppo = nullptr;
    QTimer m_riprova;
    int m_ritardo = 0;
    bool m_perso = false;
    bool m_collegata = false;

    bool m_annuncioVoluto = false;
    bool m_cercaVoluta = false;
    QByteArray m_nomignolo; // the name asked for
    QByteArray m_nome;      // the name tried or held (may be Avahi's alternative)
    quint16 m_porta = 0;
    QByteArray m_lingua;
    bool m_aggiunto = false; // the service is in the group
    QString m_nomeAnnunciato;
};
