// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/Proporzioni.h"

#include <QFrame>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
// Children are laid out with their parent only inside plain containers: a bare widget or frame,
// or a widget of ours made straight on QWidget (Qt's own, such as a line edit, are named Q...).
// Others (a text box's scroll bars and viewport) keep their own layouts.
bool contenitore(const QWidget *w)
{
    const QMetaObject *m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject
        || (m->superClass() == &QWidget::staticMetaObject && m->className()[0] != 'Q');
}

QFont ingrandito(QFont f, qreal s)
{
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * s);
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, qRound(f.pixelSize() * s)));
    if (f.letterSpacingType() == QFont::AbsoluteSpacing)
        f.setLetterSpacing(QFont::AbsoluteSpacing, f.letterSpacing() * s);
    return f;
}
} // namespace

Proporzioni::Proporzioni(QWidget *area)
    : m_area(area)
{
}

qreal Proporzioni::fattore(QSize area, QSize naturale)
{
    if (naturale.isEmpty() || area.isEmpty())
        return 1;
    return std::min(qreal(area.width()) / naturale.width(), qreal(area.height()) / naturale.height());
}

QRect Proporzioni::scala(const QRect &r, qreal s)
{
    if (s == 1)
        return r;
    // Sizes from sizes, so that controls of one size stay of one size.
    return QRect(qRound(r.x() * s), qRound(r.y() * s), qRound(r.width() * s), qRound(r.height() * s));
}

void Proporzioni::leggi(QWidget *genitore, bool diretti)
{
    for (QWidget *w : genitore->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        const auto i = m_voci.constFind(w);
        if (i == m_voci.cend() || !i->w)
            m_voci.insert(w, {w, w->geometry(), w->font(), w->testAttribute(Qt::WA_SetFont), diretti});
        if (contenitore(w))
            leggi(w, false);
    }
}

bool Proporzioni::applica(QSize naturale)
{
    const QSize area = m_area->size();
    const qreal s = fattore(area, naturale);
    const bool naturali = area == naturale;
    if (naturali && m_naturali)
        return false;
    // Leaving the natural layout, every control stands where its window put it: read them anew.
    if (m_naturali)
        m_voci.clear();
    m_voci.removeIf([](const auto &voce) { return !voce.value().w; });
    const qsizetype lette = m_voci.size();
    leggi(m_area, true);
    if (!m_naturali && m_voci.size() == lette && s == m_fattore && area == m_dimensione && naturale == m_naturale)
        return false;

    const QSize disegno = QSize(qRound(naturale.width() * s), qRound(naturale.height() * s));
    const QPoint origine((area.width() - disegno.width()) / 2, (area.height() - disegno.height()) / 2);
    for (const Voce &v : std::as_const(m_voci)) {
        QRect r = scala(v.naturale, s);
        if (v.diretta) {
            // What lies below the layout (the chat strip of a shorter window) stays below the area;
            // what lies in it stays in it, half pixels rounded up at its edge.
            if (v.naturale.top() >= naturale.height())
                r.moveTop(area.height() - origine.y() + qRound((v.naturale.top() - naturale.height()) * s));
            else
                r = r.intersected(QRect(QPoint(), disegno));
            r.translate(origine);
        }
        v.w->setGeometry(r);
        if (v.fontProprio)
            v.w->setFont(ingrandito(v.font, s));
    }
    m_fattore = s;
    m_origine = origine;
    m_naturale = naturale;
    m_dimensione = area;
    m_naturali = naturali;
    return true;
}
