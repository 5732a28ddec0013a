// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/PulsanteGrafico.h"

#include <QKeyEvent>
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

void PulsanteGrafico::setEvidenziato(bool on)
{
    if (on == m_evidenziato)
        return;
    m_evidenziato = on;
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
    if (m_evidenziato) {
        // White then black, seen on the black window and on the green face alike.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
    }
    if (hasFocus()) {
        // Two pixels in the highlight's colour, seen on the black window and on the button's face.
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void PulsanteGrafico::keyPressEvent(QKeyEvent *evento)
{
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && !evento->isAutoRepeat()) {
        click();
        evento->accept();
        return;
    }
    QAbstractButton::keyPressEvent(evento);
}
