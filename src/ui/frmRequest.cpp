// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmRequest.h"

#include "core/Risorse.h"
#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "media/Suoni.h"
#include "net/Collegamento.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"
#include "ui/frmTardi.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int Larghezza = 3840;
constexpr int Altezza = 2280;
constexpr int LatoImmagine = 600;

// A ringing bell.
QPixmap disegnaCampana(int lato)
{
    // Drawn on a transparent square so only the bell and waves show over the dialog; every
    // coordinate is a fraction of the side, so the drawing scales with it.
    QPixmap pm(lato, lato);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal l = lato;

    QPainterPath campana;
    campana.moveTo(0.17 * l, 0.76 * l);
    campana.quadTo(0.27 * l, 0.68 * l, 0.29 * l, 0.46 * l);
    campana.cubicTo(0.30 * l, 0.18 * l, 0.70 * l, 0.18 * l, 0.71 * l, 0.46 * l);
    campana.quadTo(0.73 * l, 0.68 * l, 0.83 * l, 0.76 * l);
    campana.closeSubpath();

    QLinearGradient oro(0, 0, l, 0);
    oro.setColorAt(0, QColor(150, 105, 10));
    oro.setColorAt(0.4, QColor(255, 215, 80));
    oro.setColorAt(1, QColor(150, 105, 10));
    p.setPen(QPen(QColor(95, 65, 5), 1.2));
    p.setBrush(oro);
    // The clapper is painted before the bell body, which covers it down to the rim at 0.76, so
    // only its lower part shows.
    p.drawEllipse(QPointF(0.5 * l, 0.82 * l), 0.07 * l, 0.07 * l); // clapper
    p.drawPath(campana);
    p.drawEllipse(QPointF(0.5 * l, 0.2 * l), 0.05 * l, 0.05 * l); // knob

    // The sound waves on both sides.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 60, 60), 0.035 * l, Qt::SolidLine, Qt::RoundCap));
    for (const qreal r : {0.12, 0.2}) {
        // Each arc's square is centred on the picture with side (0.5 + 2r) times the side: for a
        // side of 600 and r = 0.12 it runs from 78 to 522. Angles are in sixteenths of a degree,
        // so each arc spans 40 degrees, left from 160 to 200, right from -20 to 20.
        const QRectF arco(0.5 * l - (0.25 + r) * l, 0.5 * l - (0.25 + r) * l, (0.5 + 2 * r) * l, (0.5 + 2 * r) * l);
        p.drawArc(arco, 160 * 16, 40 * 16);
        p.drawArc(arco, -20 * 16, 40 * 16);
    }
    return pm;
}

} // namespace

frmRequest::frmRequest(StatoCondiviso &stato, Collegamento &collegamento, Suoni &suoni, QWidget *finestraPrincipale)
    : DialogoFisso(finestraPrincipale, "frmRequest", QString(), Larghezza, Altezza, Bordo::Nessuno)
    , m_stato(stato)
    , m_collegamento(collegamento)
    , m_suoni(suoni)
    , m_principale(finestraPrincipale)
{
    const int lingua = stato.Linguaggio;

    imgTelefono = new QLabel(this);
    imgTelefono->setObjectName(QStringLiteral("imgTelefono"));
    // (3840 - 600) / 2 = 1620 puts the picture in the horizontal middle.
    imgTelefono->setGeometry(twRect((Larghezza - LatoImmagine) / 2, 120, LatoImmagine, LatoImmagine));
    imgTelefono->setPixmap(disegnaCampana(tw(LatoImmagine)));

    lblTopic = new QLabel(this);
    lblTopic->setObjectName(QStringLiteral("lblTopic"));
    lblTopic->setTextFormat(Qt::PlainText);
    lblTopic->setAlignment(Qt::AlignCenter);
    lblTopic->setGeometry(twRect(120, 780, Larghezza - 240, 255));

    lblReqName = new QLabel(this);
    lblReqName->setObjectName(QStringLiteral("lblReqName"));
    lblReqName->setTextFormat(Qt::PlainText); // the caller chose this text
    lblReqName->setAlignment(Qt::AlignCenter);
    lblReqName->setFont(Aspetto::sansSerif(12, true));
    lblReqName->setGeometry(twRect(120, 1050, Larghezza - 240, 360));

    cmdAccetto = new QPushButton(this);
    cmdAccetto->setObjectName(QStringLiteral("cmdAccetto"));
    cmdAccetto->setGeometry(twRect(360, 1620, 1440, 420));

    cmdRifiuto = new QPushButton(this);
    cmdRifiuto->setObjectName(QStringLiteral("cmdRifiuto"));
    // 3840 - 360 - 1440 = 2040 mirrors the accept button, which sits 360 in from the left edge.
    cmdRifiuto->setGeometry(twRect(Larghezza - 360 - 1440, 1620, 1440, 420));

    ring = new QTimer(this);
    ring->setObjectName(QStringLiteral("ring"));
    ring->setInterval(IntervalloRing);

    connect(ring, &QTimer::timeout, this, &frmRequest::tickRing);
    connect(cmdAccetto, &QPushButton::clicked, this, &frmRequest::accetto);
    connect(cmdRifiuto, &QPushButton::clicked, this, &frmRequest::rifiuto);

    lblReqName->setText(stato.NomeAvv.toUpper());
    // A minimised main window is restored before the dialog is placed, so the size read below is
    // its normal one and the call is seen.
    if (m_principale && m_principale->isMinimized())
        m_principale->showNormal();
    lblTopic->setText(TestoRisorsa(Testi::ChiamataDa, lingua));
    cmdAccetto->setText(TestoRisorsa(Testi::Accetto, lingua));
    cmdRifiuto->setText(TestoRisorsa(Testi::Rifiuto, lingua));
    if (m_principale) {
        m_principale->activateWindow();
        // Centred on the main window's size, not on where that window stands.
        const QRect principale = m_principale->frameGeometry();
        move((principale.width() - width()) / 2, (principale.height() - height()) / 2);
    }
    // One ring sounds at once; the timer then repeats every IntervalloRing, 5000 ms, and each tick
    // checks suoneriaAttiva again, so turning the ringer off silences later rings.
    if (m_stato.suoneriaAttiva())
        m_suoni.SuonaRisorsa(Risorse::SuonoSquillo);
    ring->start();
}

void frmRequest::tickRing()
{
    if (m_stato.suoneriaAttiva())
        m_suoni.SuonaRisorsa(Risorse::SuonoSquillo);
}

void frmRequest::accetto()
{
    // A failed accetta leaves this dialog open here with no result; it ends only through the
    // frmTardi notice.
    if (!m_collegamento.accetta()) {
        // The notice closes this dialog as it loads.
        auto *tardi = new frmTardi(m_principale, this);
        tardi->open();
        return;
    }
    accept();
}

void frmRequest::rifiuto()
{
    // The refusal goes to the link before the dialog closes; reject then stops the ringing through
    // done.
    m_collegamento.rifiuta();
    reject();
}

void frmRequest::chiusura()
{
    // done and closeEvent both lead here; the flag makes the timer and sound stop only once.
    if (m_chiuso)
        return;
    m_chiuso = true;
    ring->stop();
    m_suoni.FermaSuono();
}

void frmRequest::done(int risultato)
{
    // Ringing stops before QDialog::done hides the window, so no ring sounds after it is gone.
    chiusura();
    QDialog::done(risultato);
}

void frmRequest::closeEvent(QCloseEvent *evento)
{
    chiusura();
    QDialog::closeEvent(evento);
}

void frmRequest::paintEvent(QPaintEvent *evento)
{
    QDialog::paintEvent(evento);
    QPainter p(this);
    // The border is at least one pixel thick. Each line sits half its thickness in from the edge
    // so the whole stroke stays inside: with thickness 4, m is 2 and the top line covers rows 0 to
    // 3.
    const int spessore = qMax(1, tw(30));
    p.setPen(QPen(QColor(0xFF, 0xFF, 0x80), spessore, Qt::SolidLine, Qt::SquareCap));
    const int m = spessore / 2;
    const int destra = width() - 1 - m;
    const int basso = height() - 1 - m;
    p.drawLine(m, m, destra, m);
    p.drawLine(m, basso, destra, basso);
    p.drawLine(m, m, m, basso);
    p.drawLine(destra, m, destra, basso);
}
