// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// The floor for the start-up figures: the least a Qt Widgets program does to show a window of
// the main window's size (530 x 337) with one picture. Built a second time with CON_MENU, it
// also has a menu bar of four menus above the picture, as the main window has: the part of the
// gap that any window with text in it pays (fonts).
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#ifdef CON_MENU
#include <QMainWindow>
#include <QMenuBar>
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    auto *immagine = new QLabel;
    immagine->setAlignment(Qt::AlignCenter);
    immagine->setPixmap(QPixmap(QStringLiteral(":/bitmap101.bmp")));
#ifdef CON_MENU
    QMainWindow finestra;
    for (const char *menu : {"&File", "&Impostazioni", "&Visualizza", "&Aiuto"})
        finestra.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Nuovo gioco"));
    finestra.setCentralWidget(immagine);
    finestra.setFixedSize(530, 337 + finestra.menuBar()->sizeHint().height());
#else
    QWidget finestra;
    immagine->setParent(&finestra);
    immagine->setGeometry(0, 0, 530, 337);
    finestra.setFixedSize(530, 337);
#endif
    finestra.setWindowTitle(QStringLiteral("Pavimento"));
    finestra.show();
    return QApplication::exec();
}
