// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/RigaStato.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {
constexpr qreal Punti = 8.25;
}

RigaStato::RigaStato(const StatoCondiviso &stato, QWidget *parent)
    : QStatusBar(parent)
    , m_stato(stato)
{
    setObjectName(QStringLiteral("rigaStato"));
    setSizeGripEnabled(false);
    setFixedHeight(tw(Altezza));
    m_lblStato = new QLabel(this);
    m_lblStato->setObjectName(QStringLiteral("lblStato"));
    // Peer nicknames go into the sentence: never markup.
    m_lblStato->setTextFormat(Qt::PlainText);
    m_lblStato->setFont(Aspetto::sansSerif(Punti));
    // The line's width is fixed; a long sentence gets a smaller font, not a wider window.
    m_lblStato->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(m_lblStato, 1);
}

void RigaStato::mostra(const QString &testo)
{
    if (testo == m_lblStato->text())
        return;
    m_lblStato->setText(testo);
    adatta();
    emit testoCambiato(testo);
}

QString RigaStato::testo() const { return m_lblStato->text(); }

void RigaStato::offriScheda(bool on)
{
    const bool nuovo = !m_cmdScheda;
    if (nuovo) {
        if (!on)
            return;
        m_cmdScheda = new QPushButton(this);
        m_cmdScheda->setObjectName(QStringLiteral("cmdScheda"));
        m_cmdScheda->setFont(Aspetto::sansSerif(Punti));
        m_cmdScheda->setAutoDefault(false);
        m_cmdScheda->setFixedHeight(tw(Altezza) - 2);
        connect(m_cmdScheda, &QPushButton::clicked, this, &RigaStato::schedaChiesta);
        addPermanentWidget(m_cmdScheda);
        ApplicaLingua();
    }
    if (!nuovo && m_cmdScheda->isVisibleTo(this) == on)
        return;
    m_cmdScheda->setVisible(on);
    // The label's room depends on the button's: lay them out now, then fit the sentence.
    layout()->activate();
    adatta();
}

void RigaStato::ApplicaLingua()
{
    const int l = m_stato.Linguaggio;
    setAccessibleName(Testi::proprio(Testi::Proprio::RigaDiStato, l));
    m_lblStato->setAccessibleDescription(Testi::proprio(Testi::Proprio::RigaDiStato, l));
    if (m_cmdScheda)
        m_cmdScheda->setText(Testi::proprio(Testi::Proprio::ApriScheda, l));
}

void RigaStato::resizeEvent(QResizeEvent *evento)
{
    QStatusBar::resizeEvent(evento);
    adatta();
}

// Each sentence gets the largest font it fits, from the line's own down.
void RigaStato::adatta()
{
    m_lblStato->setFont(Aspetto::sansSerif(Punti));
    Aspetto::adatta({m_lblStato});
}
