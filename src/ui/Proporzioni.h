// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QFont>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// A classic layout, fixed in place and size, drawn in a larger area: every control at its own
// rectangle times one factor, its font too, the whole centred. Controls are laid out again, not
// painted enlarged, so screen readers and the keyboard find them as they are. The controls are
// read the first time the area leaves its natural size: each is taken to stand where its window
// put it then (the natural layout), and so is each control made later.
class Proporzioni {
public:
    explicit Proporzioni(QWidget *area);

    // The factor for an area of this size over a layout of that one: the largest that fits.
    static qreal fattore(QSize area, QSize naturale);
    // A rectangle times the factor, each edge on a whole pixel.
    static QRect scala(const QRect &r, qreal s);

    // Lays the area's controls out for its present size and a layout of this natural size.
    // False when nothing moved.
    bool applica(QSize naturale);
    qreal fattore() const { return m_fattore; }
    // Where the layout's top left corner lies in the area.
    QPoint origine() const { return m_origine; }

private:
    struct Voce {
        QPointer<QWidget> w;
        QRect naturale; // in its parent, as laid out at the natural size
        QFont font;
        bool fontProprio = false; // a font of its own, not its parent's
        bool diretta = false;     // a child of the area itself
    };
    // Reads the children of `genitore` not read yet, and theirs inside plain containers.
    void leggi(QWidget *genitore, bool diretti);

    QWidget *m_area;
    QHash<QWidget *, Voce> m_voci;
    qreal m_fattore = 1;
    QPoint m_origine;
    QSize m_naturale;
    QSize m_dimensione;
    bool m_naturali = true; // every control stands where its window put it
};
