// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmTardi.h"

#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// The dialog's size in twips; the image and the button are centred on Larghezza.
constexpr int Larghezza = 4320;
constexpr int Altezza = 2160;
constexpr int LatoImmagine = 540;

// A link that broke: two chain rings apart, a spark between them.
QPixmap disegnaRottura(int lato)
{
    // Transparent fill, so only the strokes show over the dialog.
    QPixmap pm(lato, lato);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate is a fraction of the side. The rings span 0.06–0.40 and 0.60–0.94, leaving
    // a middle gap where the red spark strokes are drawn.
    const qreal l = lato;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 90, 90), 0.08 * l, Qt::SolidLine, Qt::RoundCap));
    p.drawRoundedRect(QRectF(0.06 * l, 0.36 * l, 0.34 * l, 0.28 * l), 0.12 * l, 0.12 * l);
    p.drawRoundedRect(QRectF(0.60 * l, 0.36 * l, 0.34 * l, 0.28 * l), 0.12 * l, 0.12 * l);
    p.setPen(QPen(QColor(210, 30, 30), 0.05 * l, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.5 * l, 0.12 * l), QPointF(0.5 * l, 0.3 * l));
    p.drawLine(QPointF(0.5 * l, 0.7 * l), QPointF(0.5 * l, 0.88 * l));
    p.drawLine(QPointF(0.36 * l, 0.18 * l), QPointF(0.44 * l, 0.3 * l));
    p.drawLine(QPointF(0.64 * l, 0.82 * l), QPointF(0.56 * l, 0.7 * l));
    return pm;
}

} // namespace

// No border and no title; the red frame is drawn by paintEvent instead.
frmTardi::frmTardi(QWidget *parent, QDialog *daChiudere)
    : DialogoFisso(parent, "frmTardi", QString(), Larghezza, Altezza, Bordo::Nessuno)
{

    imgErrore = new QLabel(this);
    imgErrore->setObjectName(QStringLiteral("imgErrore"));
    // Centred: (4320 − 540) / 2 = 1890 twips from the left.
    imgErrore->setGeometry(twRect((Larghezza - LatoImmagine) / 2, 120, LatoImmagine, LatoImmagine));
    // Drawn at the label's own side in pixels, so the picture fills the label exactly.
    imgErrore->setPixmap(disegnaRottura(tw(LatoImmagine)));

    // These texts are fixed English literals rather than resource texts, so they do not follow the
    // language setting.
    lblErrore = new QLabel(QStringLiteral("CONNECT ERROR"), this);
    lblErrore->setObjectName(QStringLiteral("lblErrore"));
    lblErrore->setAlignment(Qt::AlignCenter);
    lblErrore->setFont(Aspetto::sansSerif(9.75, true));
    lblErrore->setGeometry(twRect(120, 720, Larghezza - 240, 285));

    lblMessaggio = new QLabel(QStringLiteral("Maybe your opponent close link before you are connected. "), this);
    lblMessaggio->setObjectName(QStringLiteral("lblMessaggio"));
    lblMessaggio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMessaggio->setWordWrap(true);
    lblMessaggio->setGeometry(twRect(240, 1050, Larghezza - 480, 480));

    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(twRect((Larghezza - 1200) / 2, 1590, 1200, 405));
    cmdOk->setDefault(true);
    cmdOk->setFocus();
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // The given dialog is closed only after this notice is fully built; a null pointer is skipped.
    if (daChiudere)
        daChiudere->close();
}

void frmTardi::paintEvent(QPaintEvent *evento)
{
    QDialog::paintEvent(evento);
    QPainter p(this);
    // At least one pixel, so the frame is still drawn at a small scale.
    const int spessore = qMax(1, tw(30));
    p.setPen(QPen(Qt::red, spessore));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so insetting by half its width keeps the whole stroke
    // inside. With a 2-pixel pen, for example, the rectangle starts at 1 and is 2 narrower than
    // the window.
    const int m = spessore / 2;
    p.drawRect(QRect(m, m, width() - spessore, height() - spessore));
}
