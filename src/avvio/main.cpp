// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "avvio/Applicazione.h"
#include "avvio/RigaDiComando.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace {
void scrivi(FILE *dove, const QString &testo)
{
    if (testo.isEmpty())
        return;
    const QByteArray byte = testo.toLocal8Bit();
    std::fwrite(byte.constData(), 1, size_t(byte.size()), dove);
    std::fflush(dove);
}
} // namespace

int main(int argc, char *argv[])
{
    // Before anything needs a display: help, version and wrong options work without one.
    QStringList argomenti;
    for (int i = 0; i < argc; ++i)
        argomenti << QString::fromLocal8Bit(argv[i]);
    const RigaDiComando::Esito riga = RigaDiComando::analizza(argomenti);
    if (!riga.richiesta) {
        scrivi(stdout, riga.testo);
        scrivi(stderr, riga.errore);
        return riga.codice;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zelto4"));
    QApplication::setApplicationName(QStringLiteral("Zelto4"));
    // Every size given is decoded now and sent to the window manager; the large ones serve
    // only launchers, which take them from the installed icon theme.
    QIcon icona;
    for (int lato : {16, 32, 48, 64})
        icona.addFile(QStringLiteral(":/icons/zelto4-%1.png").arg(lato));
    QApplication::setWindowIcon(icona);
    // The first run passes from window to window; only the main window's close-down ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    Applicazione::Opzioni opzioni = Applicazione::opzioniUtente();
    opzioni.richiesta = *riga.richiesta;
    Applicazione zelto4(opzioni);
    if (zelto4.Main() == Applicazione::Avvio::AltraCopia) {
        for (const QString &avviso : RigaDiComando::soloPerCopiaNuova(opzioni.richiesta))
            scrivi(stderr, avviso + QLatin1Char('\n'));
        QObject::connect(&zelto4, &Applicazione::consegnata, &app, [&opzioni](RigaDiComando::Consegna consegna) {
            const QString esito = RigaDiComando::esitoConsegna(consegna, opzioni.richiesta);
            scrivi(stderr, esito.isEmpty() ? esito : esito + QLatin1Char('\n'));
            QCoreApplication::exit(RigaDiComando::codiceConsegna(consegna));
        });
        return QApplication::exec();
    }
    // Exit ends at once: no window gets its closing steps.
    QObject::connect(&zelto4, &Applicazione::esci, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&zelto4, &Applicazione::finito, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
