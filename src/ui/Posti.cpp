// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/Posti.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
// restoreGeometry reads past the end of a value cut short as zeros and takes it: the value is
// read here first, as saveGeometry writes it (versions 1 to 3).
bool valida(const QByteArray &geometria)
{
    // The stream version is fixed so that the integers and rectangles below decode field by field
    // in one known layout.
    QDataStream d(geometria);
    d.setVersion(QDataStream::Qt_4_0);
    quint32 magia = 0;
    quint16 maggiore = 0, minore = 0;
    d >> magia >> maggiore >> minore;
    // A value shorter than this header leaves the status other than Ok. A first field other than
    // this constant, or a major version outside 1 to 3, is a format this reading does not know.
    if (d.status() != QDataStream::Ok || magia != 0x1D9D0CB || maggiore < 1 || maggiore > 3)
        return false;
    QRect cornice, normale, interna;
    qint32 schermo = 0, larghezza = 0;
    quint8 massima = 0, piena = 0;
    d >> cornice >> normale >> schermo >> massima >> piena;
    // Version 2 adds one qint32 and version 3 a third rectangle, so each is read only when the
    // version has it.
    if (maggiore > 1)
        d >> larghezza;
    if (maggiore > 2)
        d >> interna;
    constexpr int Enorme = 1 << 16;
    const auto sensato = [](const QRect &r) {
        return r.isValid() && r.width() < Enorme && r.height() < Enorme && qAbs(r.x()) < Enorme && qAbs(r.y()) < Enorme;
    };
    // The status is checked after every read, so a value cut short anywhere in its body fails here
    // too.
    return d.status() == QDataStream::Ok && sensato(normale) && (maggiore < 3 || sensato(interna)) && schermo >= 0;
}
} // namespace

namespace Posti {
bool ripristina(QWidget *finestra, const QByteArray &geometria)
{
    // The && stops at a rejected value, so restoreGeometry never sees it.
    return valida(geometria) && finestra->restoreGeometry(geometria);
}

void tuttaVisibile(QWidget *finestra)
{
    if (finestra->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect g = finestra->frameGeometry();
    const QList<QScreen *> schermi = QGuiApplication::screens();
    if (std::any_of(schermi.begin(), schermi.end(), [&](QScreen *s) { return s->availableGeometry().contains(g); }))
        return;
    const QScreen *primo = QGuiApplication::primaryScreen();
    if (!primo)
        return;
    const QRect a = primo->availableGeometry();
    // This is the frame's thickness, since frameGeometry includes the frame and size() does not.
    const QSize cornice = g.size() - finestra->size();
    const QSize d = g.size().boundedTo(a.size());
    // The client size is the bounded outer size less the frame. It never goes below the minimum
    // size, so the window may still overflow, and the move below then pins its top left.
    if (d != g.size())
        finestra->resize((d - cornice).expandedTo(finestra->minimumSize()));
    const QSize fuori = finestra->frameGeometry().size();
    // The max keeps the upper bound of std::clamp at or above the lower one when the window is
    // larger than the screen. For example, an area 0..1919 wide and a window 800 wide at x=1500
    // gives x=1120.
    finestra->move(std::clamp(g.left(), a.left(), std::max(a.left(), a.right() + 1 - fuori.width())),
                   std::clamp(g.top(), a.top(), std::max(a.top(), a.bottom() + 1 - fuori.height())));
}
} // namespace Posti
