#pragma once

#include <QSettings>
#include <QString>
#include <functional>
#include <memory>

struct StatoCondiviso;

// The per-user settings store: application Zelto4, sections "Info Utente" and
// "Impostazioni". Every write is synced at once so a killed program loses nothing.
class Impostazioni {
public:
    static inline const QString InfoUtente = QStringLiteral("Info Utente");
    static inline const QString Sezione = QStringLiteral("Impostazioni");

    // The user's own store ($XDG_CONFIG_HOME/Zelto4/Zelto4.conf).
    Impostazioni();
    // A store in the given file; tests and side-by-side copies use this.
    explicit Impostazioni(const QString &file);

    QString leggi(const QString &sezione, const QString &chiave, const QString &predefinito) const;
    // False when the value could not be stored; the first failure is reported once.
    bool scrivi(const QString &sezione, const QString &chiave, const QString &valore);
    // Told, once, the file that could not be written.
    void setAvvisoErrore(std::function<void(const QString &file)> avviso) { m_avviso = std::move(avviso); }

    // Reads the eleven settings into the shared state, in their fixed order.
    void caricaIn(StatoCondiviso &stato) const;

    QString percorsoFile() const { return m_settings->fileName(); }

private:
    std::unique_ptr<QSettings> m_settings;
    std::function<void(const QString &)> m_avviso;
    bool m_avvisato = false;
};
