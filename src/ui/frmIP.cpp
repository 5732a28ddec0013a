// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmIP.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "net/Collegamento.h"
#include "ui/Aspetto.h"
#include "ui/ElencoGiocatori.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadialGradient>
#include <QTextEdit>
#include <QTimer>

namespace {

// Two pieces, red and gold, joined by a link.
QPixmap disegnaCollegamento(int lato)
{
    QPixmap pm(lato, lato);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = lato * 0.21;
    const QPointF a(lato * 0.28, lato * 0.32);
    const QPointF b(lato * 0.72, lato * 0.68);
    p.setPen(QPen(QColor(80, 80, 80), lato * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    const auto disco = [&](const QPointF &c, const QColor &colore) {
        QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
        g.setColorAt(0, colore.lighter(170));
        g.setColorAt(1, colore.darker(130));
        p.setBrush(g);
        p.setPen(QPen(colore.darker(190), 1.5));
        p.drawEllipse(c, r, r);
    };
    disco(a, QColor(200, 30, 30));
    disco(b, QColor(225, 175, 30));
    return pm;
}

} // namespace

frmIP::frmIP(StatoCondiviso &stato, Collegamento &collegamento, QWidget *parent, Scoperta *scoperta)
    : DialogoFisso(parent, "frmIP", QString(), 5520, 2760)
    , m_stato(stato)
    , m_collegamento(collegamento)
{

    imgCollegamento = new QLabel(this);
    imgCollegamento->setObjectName(QStringLiteral("imgCollegamento"));
    imgCollegamento->setGeometry(twRect(120, 240, 1080, 1080));
    imgCollegamento->setPixmap(disegnaCollegamento(tw(1080)));

    lblTopic = new QLabel(this);
    lblTopic->setObjectName(QStringLiteral("lblTopic"));
    lblTopic->setTextFormat(Qt::PlainText);
    lblTopic->setFont(Aspetto::sansSerif(9.75, true));
    lblTopic->setGeometry(twRect(1320, 120, 4080, 300));

    lblInd = new QLabel(this);
    lblInd->setObjectName(QStringLiteral("lblInd"));
    lblInd->setTextFormat(Qt::PlainText);
    lblInd->setGeometry(twRect(1320, 480, 4080, 240));

    txtIP = new QLineEdit(this);
    txtIP->setObjectName(QStringLiteral("txtIP"));
    txtIP->setMaxLength(30);
    txtIP->setGeometry(twRect(1320, 720, 4080, 315));
    lblInd->setBuddy(txtIP);
    // The list is built only when a Scoperta is given, and the new object is not kept in any
    // member of this dialog.
    if (scoperta)
        new ElencoGiocatori(*scoperta, txtIP, stato.Linguaggio);

    lblStatus = new QLabel(QStringLiteral("STATUS"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setGeometry(twRect(1320, 1140, 4080, 240));

    txtStatus = new QTextEdit(this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    txtStatus->setAcceptRichText(false);
    txtStatus->setFocusPolicy(Qt::NoFocus);
    txtStatus->setFont(Aspetto::sansSerif(9.75, true));
    txtStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption centrato = txtStatus->document()->defaultTextOption();
    centrato.setAlignment(Qt::AlignHCenter);
    txtStatus->document()->setDefaultTextOption(centrato);
    // The status text and the progress bar below share this rectangle; SetStatus and
    // mostraAvanzamento each hide one and show the other, so only one is visible at a time.
    txtStatus->setGeometry(twRect(1320, 1380, 4080, 540));

    prgStatus = new QProgressBar(this);
    prgStatus->setObjectName(QStringLiteral("prgStatus"));
    prgStatus->setRange(0, MassimoPrg);
    prgStatus->setTextVisible(false);
    prgStatus->setGeometry(twRect(1320, 1380, 4080, 540));
    prgStatus->hide();

    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(twRect(1320, 2160, 1920, 420));
    cmdOk->setDefault(true);

    cmdAnnulla = new QPushButton(this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setGeometry(twRect(3480, 2160, 1920, 420));

    TimerPrg = new QTimer(this);
    TimerPrg->setObjectName(QStringLiteral("TimerPrg"));
    // Each timeout advances the bar one step in tickPrg, so the wait lasts about MassimoPrg + 1
    // intervals before giving up.
    TimerPrg->setInterval(IntervalloPrg);

    connect(TimerPrg, &QTimer::timeout, this, &frmIP::tickPrg);
    connect(cmdOk, &QPushButton::clicked, this, &frmIP::parti);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmIP::annulla);
    setPulsanteEsc(cmdAnnulla);
    // Any real change of the status text unlocks the address box and the start button, so every
    // status message, such as a refusal or no answer, lets the user try again.
    connect(txtStatus, &QTextEdit::textChanged, this, &frmIP::statoCambiato);
    // Editing the address puts back the waiting text, and through SetStatus this also stops any
    // running progress.
    connect(txtIP, &QLineEdit::textChanged, this, [this] { SetStatus(testo(Testi::AttesaIndirizzo)); });
    // A refusal from the callee replaces the wait with its message; SetStatus stops the timer, so
    // no later tick reaches nessunaRisposta.
    connect(&m_collegamento, &Collegamento::rifiutato, this, [this] { SetStatus(testo(Testi::ConnessioneRifiutata)); });

    setWindowTitle(testo(Testi::NuovoGioco));
    lblTopic->setText(testo(Testi::ConChiVuoiGiocare));
    lblInd->setText(testo(Testi::IndirizzoIp));
    cmdOk->setText(testo(Testi::Partenza));
    cmdAnnulla->setText(testo(Testi::Annulla));
    // The bar starts empty, so the first wait counts from its minimum.
    prgStatus->setValue(prgStatus->minimum());
    SetStatus(testo(Testi::AttesaIndirizzo));
    txtIP->setFocus();
    if (parent)
        parent->window()->activateWindow();
}

// Each call reads the language from the shared state again, so a text is always fetched in the
// current language.
QString frmIP::testo(int id) const { return TestoRisorsa(id, m_stato.Linguaggio); }

void frmIP::SetStatus(const QString &testo)
{
    // The timer is stopped before the text comes back, so a pending tick cannot run
    // nessunaRisposta after the status has been restored.
    TimerPrg->stop();
    prgStatus->hide();
    // The value is reset here so the next call starts its wait from zero rather than from where
    // the last one stopped.
    prgStatus->setValue(0);
    mostraTesto(testo);
    txtStatus->show();
}

void frmIP::mostraAvanzamento()
{
    // The text is blanked while hidden, so the next SetStatus with any non-empty text counts as a
    // change and fires statoCambiato.
    mostraTesto(QString());
    txtStatus->hide();
    prgStatus->show();
    TimerPrg->start();
}

void frmIP::mostraTesto(const QString &testo)
{
    // Like the classic text box, the status reports a change only when the text differs.
    if (txtStatus->toPlainText() != testo)
        txtStatus->setPlainText(testo);
}

void frmIP::statoCambiato()
{
    txtIP->setReadOnly(false);
    cmdOk->setEnabled(true);
}

void frmIP::parti()
{
    const QString indirizzo = txtIP->text();
    // Addresses of three characters or fewer are ignored: there is no status change and no call.
    if (indirizzo.size() <= 3)
        return;
    // Calling oneself would only ring here.
    if (Collegamento::eQuestaMacchina(indirizzo)) {
        // The message comes from Testi::proprio rather than the resource table used by testo.
        SetStatus(Testi::proprio(Testi::Proprio::NonChiamareTeStesso, m_stato.Linguaggio));
        return;
    }
    // A call that cannot be placed says so at once, not after the wait.
    if (!m_collegamento.chiama(indirizzo)) {
        // A failed call ends the same way as a wait that timed out: the no-answer text, then the
        // link reset.
        nessunaRisposta();
        return;
    }
    // The order matters: blanking the text here fires statoCambiato, which unlocks the controls,
    // so they must be locked after this call to stay locked during the wait.
    mostraAvanzamento();
    txtIP->setReadOnly(true);
    cmdOk->setEnabled(false);
}

void frmIP::tickPrg()
{
    // With MassimoPrg 17 and 1250 ms per step, the bar is full after 17 ticks (21.25 s), and the
    // 18th tick (22.5 s) gives up.
    if (prgStatus->value() < prgStatus->maximum()) {
        prgStatus->setValue(prgStatus->value() + 1);
        return;
    }
    nessunaRisposta();
}

void frmIP::nessunaRisposta()
{
    TimerPrg->stop();
    SetStatus(testo(Testi::NessunaRisposta));
    // The call is dropped before riarmaSeNonInAscolto, the same order annulla uses.
    m_collegamento.abbandonaChiamata();
    m_collegamento.riarmaSeNonInAscolto();
}

void frmIP::annulla()
{
    m_collegamento.abbandonaChiamata();
    m_collegamento.riarmaSeNonInAscolto();
    // reject goes through done, which runs chiusura, so cancelling also stops the timer and ends
    // the call.
    reject();
}

void frmIP::chiusura()
{
    TimerPrg->stop();
    // chiusura runs from both done and closeEvent, so every way of leaving the dialog reaches
    // chiamataConclusa; if both happen, it runs twice.
    m_collegamento.chiamataConclusa();
}

void frmIP::done(int risultato)
{
    chiusura();
    QDialog::done(risultato);
}

void frmIP::closeEvent(QCloseEvent *evento)
{
    chiusura();
    QDialog::closeEvent(evento);
}
