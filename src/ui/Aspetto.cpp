// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/Aspetto.h"

#include "ui/PulsanteGrafico.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
const QString Stretto = QStringLiteral("DejaVu Sans Condensed");
// Below this a text is no longer worth reading: it is left to overflow.
constexpr qreal PuntiMinimi = 6;

// Whether the control's text fits it in the font: a label's within its contents (wrapped when
// it wraps), a push button's with the margins its style draws around it, a graphical
// button's wrapped within its caption's room.
bool entra(const QWidget *c, const QFont &font)
{
    const QFontMetrics fm(font);
    if (const auto *l = qobject_cast<const QLabel *>(c)) {
        const int m = l->margin();
        const QRect spazio = l->contentsRect().adjusted(m, m, -m, -m);
        const int bandiere = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QSize serve = fm.boundingRect(QRect(0, 0, spazio.width(), 1 << 20), bandiere, l->text()).size();
        return serve.width() <= spazio.width() && serve.height() <= spazio.height();
    }
    if (const auto *b = qobject_cast<const QPushButton *>(c)) {
        QStyleOptionButton o;
        o.initFrom(b);
        const QStyle *stile = b->style();
        int attorno = stile->pixelMetric(QStyle::PM_ButtonMargin, &o, b)
            + 2 * stile->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, b);
        if (b->autoDefault())
            attorno += 2 * stile->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &o, b);
        const QSize serve = fm.size(Qt::TextShowMnemonic, b->text()) + QSize(attorno, attorno);
        return serve.width() <= b->width() && serve.height() <= b->height();
    }
    if (const auto *g = qobject_cast<const PulsanteGrafico *>(c)) {
        const QRect spazio = g->spazioTesto();
        const QSize serve = fm.boundingRect(spazio, Qt::AlignCenter | Qt::TextWordWrap, g->text()).size();
        return serve.width() <= spazio.width() && serve.height() <= spazio.height();
    }
    return true;
}
} // namespace

QFont Aspetto::sansSerif(qreal punti, bool grassetto)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    return f;
}

QFont Aspetto::sansSerifStretto(qreal punti, bool grassetto)
{
    QFont f = sansSerif(punti, grassetto);
    f.setFamily(Stretto);
    return f;
}

void Aspetto::adatta(const QList<QWidget *> &controlli)
{
    if (controlli.isEmpty())
        return;
    const auto entrano = [&](const QFont &f) {
        return std::all_of(controlli.begin(), controlli.end(), [&](const QWidget *c) { return entra(c, f); });
    };
    const QFont proprio = controlli.first()->font();
    if (proprio.pointSizeF() <= 0 || entrano(proprio))
        return;
    // When nothing fits, the last try, the smallest narrow one, is the nearest miss.
    QFont scelto = proprio;
    for (qreal punti = proprio.pointSizeF(); punti >= PuntiMinimi; punti -= 0.25) {
        QFont f = proprio;
        f.setPointSizeF(punti);
        QFont stretto = f;
        stretto.setFamily(Stretto);
        scelto = entrano(f) ? f : stretto;
        if (entrano(scelto))
            break;
    }
    for (QWidget *c : controlli)
        c->setFont(scelto);
}

QFont Aspetto::fisso(qreal punti, qreal passo)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(punti);
    f.setLetterSpacing(QFont::AbsoluteSpacing, passo - QFontMetricsF(f).horizontalAdvance(QLatin1Char('0')));
    return f;
}

// A palette, not a style sheet: one style sheet anywhere brings up the style-sheet engine
// for the whole window, a cost at every start.
void Aspetto::colora(QLabel *l, const QColor &sfondo, const QColor &testo, bool bordo)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, testo);
    if (sfondo.alpha() != 0)
        p.setColor(QPalette::Window, sfondo);
    l->setAutoFillBackground(sfondo.alpha() != 0);
    l->setPalette(p);
    // A plain box is drawn in the text's colour.
    if (bordo)
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
}

qreal Aspetto::contrasto(const QColor &a, const QColor &b)
{
    const auto luce = [](const QColor &c) {
        const auto lineare = [](qreal v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lineare(c.redF()) + 0.7152 * lineare(c.greenF()) + 0.0722 * lineare(c.blueF());
    };
    const qreal la = luce(a);
    const qreal lb = luce(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void Aspetto::testoColorato(QWidget *w, const QColor &colore)
{
    QPalette p = w->palette();
    const QColor sfondo = p.color(QPalette::Window);
    const bool scuro = sfondo.lightnessF() < 0.5;
    QColor c = colore;
    for (int passo = 0; passo < 20 && contrasto(c, sfondo) < 4.5; ++passo)
        c = scuro ? c.lighter(115) : c.darker(115);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void Aspetto::trascrizione(QPlainTextEdit *box)
{
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFont(sansSerif(8.25, true));
    // Selection stays visible without focus, like the classic box. The text is set with the
    // background: a dark colour scheme would write white on the pale one.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xC0));
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    box->setPalette(p);
}

void Aspetto::rigaChat(QLineEdit *riga)
{
    riga->setFont(sansSerif(8.25, true));
    QPalette p = riga->palette();
    p.setColor(QPalette::Base, QColor(0xF8, 0xF2, 0xC0));
    p.setColor(QPalette::Text, Qt::black);
    riga->setPalette(p);
}

QLabel *Aspetto::etichetta(QWidget *genitore, const char *nome, const QString &testo, const QRect &dove)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(dove);
    return l;
}

void Aspetto::avviso(QWidget *genitore, const QString &nome, const QString &testo)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Zelto 4"), testo, QMessageBox::Ok, genitore);
    box->setObjectName(nome);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    QTimer::singleShot(0, box, &QWidget::show);
}
