// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/PulsanteGrafico.h"

#include <QPainter>
#include <QStyleOptionButton>

PulsanteGrafico::PulsanteGrafico(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PulsanteGrafico::setImmagini(const QPixmap &faccia, const QPixmap &premuta)
{
    m_faccia = faccia;
    m_premuta = premuta;
    update();
}

void PulsanteGrafico::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap &immagine = isDown() && !m_premuta.isNull() ? m_premuta : m_faccia;
    if (!immagine.isNull()) {
        p.drawPixmap(rect(), immagine);
    } else {
        QStyleOptionButton opzione;
        opzione.initFrom(this);
        opzione.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &opzione, &p, this);
        // A caption wider than the button wraps, as classic graphical buttons did.
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(spazioTesto(), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
}
