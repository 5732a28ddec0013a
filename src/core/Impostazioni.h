// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <array>
#include <bitset>
#include <functional>
#include <memory>

struct StatoCondiviso;

// The per-user settings store: application Zelto4, sections "Info Utente" and "Impostazioni".
// It is the one writer of the settings' copies in the shared state: each setter
// changes the copy and the store together, and every write is synced at once so a killed
// program loses nothing.
class Impostazioni {
public:
    static inline const QString InfoUtente = QStringLiteral("Info Utente");
    static inline const QString Sezione = QStringLiteral("Impostazioni");

    // The keys, in the order start-up reads them.
    enum class Chiave {
        Nome,
        Nomignolo,
        Eta,
        Email,
        Descrizione,
        Chat,
        Ascolta,
        AutRisp,
        Suoneria,
        Suoni,
        Linguaggio,
        Annuncia, // announce this copy on the local network while it waits for calls
        Router,   // ask the home router to forward port 911 while this copy waits for calls
    };
    static constexpr size_t NumeroChiavi = static_cast<size_t>(Chiave::Router) + 1;
    struct Voce {
        Chiave chiave;
        QString sezione;
        QString nome;        // as the store spells it
        QString predefinito; // read when the store has none; never written back
        // The longest text the key takes, in UTF-16 units as the card dialog counts them (a
        // line end is two); 0 for no limit. Longer stored texts are read cut to it.
        int lunghezza = 0;
    };
    static const std::array<Voce, NumeroChiavi> &voci();
    static const Voce &voce(Chiave chiave);

    // The personal card, as the personal-data dialog stores it.
    struct Scheda {
        QString nome;
        QString nomignolo;
        QString eta;
        QString email;
        QString descrizione;
    };

    // The user's own store ($XDG_CONFIG_HOME/Zelto4/Zelto4.conf).
    explicit Impostazioni(StatoCondiviso &stato);
    // A store in the given file; tests and side-by-side copies use this.
    Impostazioni(StatoCondiviso &stato, const QString &file);

    // Reads the settings into the shared state, in their order.
    void carica();

    // Each changes the shared state's copy and the store together. A value that cannot be
    // stored lasts until the program closes; the first such failure is reported, once,
    // through the notice given here. False when the value was not stored. A text longer than
    // its key's length is cut first, in the copy and the store alike.
    bool imposta(Chiave chiave, const QString &valore);
    bool setScheda(const Scheda &scheda);
    bool setChat(bool separata); // stored as 1, or 2 when merged into the main window
    bool setAscolta(bool on);
    bool setAutRisp(bool on);
    bool setSuoneria(bool on);
    bool setSuoni(bool on);
    bool setLinguaggio(int lingua); // 0 Italian, 1 English
    bool setAnnuncia(bool on);
    // A value for this run only (the command line's): the shared state's copy takes it, the
    // store keeps its own. Its setter stores as usual, and the run then follows the store.
    void soloPerQuestaEsecuzione(Chiave chiave, const QString &valore);
    bool soloPerQuestaEsecuzione(Chiave chiave) const;
    bool setRouter(bool on);
    void setAvvisoErrore(std::function<void(const QString &file)> avviso) { m_avviso = std::move(avviso); }

    // What the store holds for a key, its default if nothing, as the program takes it: a value
    // QSettings splits at its commas joined back, and cut to the key's length. Reading never
    // writes the cleaned value back; only the setters write.
    QString leggi(Chiave chiave) const;
    QString percorsoFile() const { return m_settings->fileName(); }

    // The windows whose place and size are kept from run to run, each under a key of our own in
    // a section of our own, as base64 of what QWidget::saveGeometry gives.
    enum class Finestra { Principale, Chat };
    static inline const QString SezioneFinestre = QStringLiteral("Finestre");
    static QString nomeChiave(Finestra finestra);
    // What is kept for the window; empty when nothing, or nothing readable, is.
    QByteArray geometria(Finestra finestra) const;
    // Keeps it, every other byte of the file as it was. False when the file could not be written.
    bool setGeometria(Finestra finestra, const QByteArray &geometria);

private:
    void assegna(Chiave chiave, const QString &valore); // the shared state's copy only
    // The text cut to the key's length, never inside a surrogate pair or a CR LF.
    static QString taglia(Chiave chiave, const QString &testo);

    StatoCondiviso &m_stato;
    std::unique_ptr<QSettings> m_settings;
    std::function<void(const QString &)> m_avviso;
    bool m_avvisato = false;
    std::bitset<NumeroChiavi> m_soloQuesta; // by key: holds a value for this run only
};
