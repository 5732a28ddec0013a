// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "avvio/Applicazione.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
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

    Applicazione zelto4(Applicazione::opzioniUtente());
    if (zelto4.Main() == Applicazione::Avvio::AltraCopia)
        return 0;
    // Exit ends at once: no window gets its closing steps.
    QObject::connect(&zelto4, &Applicazione::esci, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&zelto4, &Applicazione::finito, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
