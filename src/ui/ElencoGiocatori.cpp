// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/ElencoGiocatori.h"

#include "core/Testi.h"
#include "scoperta/Scoperta.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace {
// Holds the address a choice puts in the box, apart from the "nickname — host" text shown.
constexpr int RuoloIndirizzo = Qt::UserRole + 1;

// A small arrow pointing down: the list opens below the box.
QIcon freccia()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(13, 6), QPointF(8, 11)}));
    return QIcon(pm);
}
} // namespace

// Parented to the address box, so it goes with the dialog. The destructor then stops the search
// this constructor starts.
ElencoGiocatori::ElencoGiocatori(Scoperta &scoperta, QLineEdit *indirizzo, int linguaggio)
    : QObject(indirizzo)
    , m_scoperta(scoperta)
    , m_indirizzo(indirizzo)
    , m_completer(new QCompleter(&m_modello, this))
    , m_pulsante(indirizzo->addAction(freccia(), QLineEdit::TrailingPosition))
{
    setObjectName(QStringLiteral("elencoGiocatori"));
    // Not the box's own completer: typing must not bring the list up.
    m_completer->setWidget(m_indirizzo);
    // Every row is shown whatever the box holds, because the list is not filtered by the text.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCompletionRole(RuoloIndirizzo);
    // While the box is read-only, that is while a call is placed, a choice is ignored.
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this, [this](const QModelIndex &i) {
        if (!m_indirizzo->isReadOnly())
            m_indirizzo->setText(i.data(RuoloIndirizzo).toString());
    });
    m_pulsante->setObjectName(QStringLiteral("apriGiocatori"));
    m_pulsante->setToolTip(Testi::proprio(Testi::Proprio::GiocatoriInRete, linguaggio));
    connect(m_pulsante, &QAction::triggered, this, &ElencoGiocatori::apri);
    m_indirizzo->installEventFilter(this);
    auto *cerca = new QStandardItem(Testi::proprio(Testi::Proprio::CercoGiocatori, linguaggio));
    // Shown, never chosen.
    cerca->setFlags(Qt::NoItemFlags);
    m_cerca.appendRow(cerca);
    connect(&m_scoperta, &Scoperta::giocatoriCambiati, this, &ElencoGiocatori::aggiorna);
    connect(&m_scoperta, &Scoperta::collegataCambiata, this, &ElencoGiocatori::aggiorna);
    // The search starts with the list, and the list is filled at once from what Scoperta already
    // knows.
    m_scoperta.cerca(true);
    aggiorna();
}

ElencoGiocatori::~ElencoGiocatori() { m_scoperta.cerca(false); }

// Rebuilt whole on each change of the players or of the daemon link. A host-less player shows only
// the nickname.
void ElencoGiocatori::aggiorna()
{
    m_modello.clear();
    const int massimo = m_indirizzo->maxLength();
    for (const Giocatore &g : m_scoperta.giocatori()) {
        auto *voce =
            new QStandardItem(g.host.isEmpty() ? g.nomignolo : g.nomignolo + QStringLiteral(" \u2014 ") + g.host);
        // An address the box cannot hold whole (a long IPv6 one) would be cut: the host name then.
        voce->setData(g.indirizzo.size() <= massimo ? g.indirizzo : g.host.left(massimo), RuoloIndirizzo);
        voce->setEditable(false);
        m_modello.appendRow(voce);
    }
    // The model is swapped only when the other one is needed, so the completer is not reset on
    // every update.
    QAbstractItemModel *mostrato = m_modello.rowCount() > 0 ? &m_modello : &m_cerca;
    if (m_completer->model() != mostrato)
        m_completer->setModel(mostrato);
    // The button is hidden when there is nothing to open: no players and no search running.
    m_pulsante->setVisible(aperto());
}

bool ElencoGiocatori::aperto() const { return m_modello.rowCount() > 0 || m_scoperta.collegata(); }

void ElencoGiocatori::apri()
{
    // While a call is being placed the box is read-only: the address called stays in it.
    if (aperto() && !m_indirizzo->isReadOnly())
        m_completer->complete();
}

// Down opens the list only while it is closed, and the key is consumed. With the list open, Down
// goes on to the completer for moving through the rows.
bool ElencoGiocatori::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == m_indirizzo && evento->type() == QEvent::KeyPress && aperto() && !m_indirizzo->isReadOnly()
        && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Down && !m_completer->popup()->isVisible()) {
        apri();
        return true;
    }
    return QObject::eventFilter(oggetto, evento);
}
