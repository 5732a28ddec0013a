// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmStatistiche.h"

#include "core/Statistiche.h"
#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "motore/GiocatoreComputer.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"
#include "ui/frmAzzeraStatistiche.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Twips: the levels' column, then the three counts, right-aligned.
constexpr int RigaPrima = 840;
// Rows sit 330 twips apart but are 285 high, which leaves 45 between them; for example, row 2
// starts at 840 + 2 × 330 = 1500.
constexpr int PassoRiga = 330;
constexpr int AltezzaRiga = 285;
// Each count is 1080 wide. The one at 2040 ends at 3120, leaving 60 before 3180, and the last ends
// at 5400, which is 120 inside the 5520-twip dialog, matching the 120 left margin.
constexpr int SinistraConti[3] = {2040, 3180, 4320};
constexpr int LarghezzaConto = 1080;
} // namespace

frmStatistiche::frmStatistiche(const StatoCondiviso &stato, Statistiche &statistiche, QWidget *parent)
    : DialogoFisso(parent, "frmStatistiche", Testi::proprio(Testi::Proprio::Statistiche, stato.Linguaggio), 5520, 3180,
                   Bordo::Strumento)
    , m_stato(stato)
    , m_statistiche(statistiche)
{
    using Testi::Proprio;
    const int lingua = stato.Linguaggio;
    Aspetto::etichetta(this, "lblSpiegazione", Testi::proprio(Proprio::StatisticheSpiegazione, lingua),
                       twRect(120, 120, 5280, AltezzaRiga));

    // These two arrays and mostra's own list stay in the same order (won, drawn, lost), because
    // one index c picks heading, object name and count together.
    const Proprio intestazioni[3] = {Proprio::Vinti, Proprio::Pareggiati, Proprio::Persi};
    const char *nomiIntestazioni[3] = {"lblVinti", "lblPari", "lblPersi"};
    auto *lblLivello = Aspetto::etichetta(this, "lblLivello", Testi::proprio(Proprio::LivelloColonna, lingua),
                                          twRect(120, 480, 1860, AltezzaRiga));
    lblLivello->setFont(Aspetto::sansSerif(8.25, true));
    for (size_t c = 0; c < 3; ++c) {
        auto *l = Aspetto::etichetta(this, nomiIntestazioni[c], Testi::proprio(intestazioni[c], lingua),
                                     twRect(SinistraConti[c], 480, LarghezzaConto, AltezzaRiga));
        l->setFont(Aspetto::sansSerif(8.25, true));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int livello = 0; livello < Livelli; ++livello) {
        const int alto = RigaPrima + livello * PassoRiga;
        // Gives lblLivello0 to lblLivello4, apart from the column heading, which is named plain
        // lblLivello.
        const QByteArray nome = "lblLivello" + QByteArray::number(livello);
        Aspetto::etichetta(this, nome.constData(), GiocatoreComputer::nomeLivello(livello, lingua),
                           twRect(120, alto, 1860, AltezzaRiga));
        for (size_t c = 0; c < 3; ++c) {
            const QByteArray nomeValore = nomiIntestazioni[c] + QByteArray::number(livello);
            // Starts empty; mostra writes the number in later.
            auto *l = Aspetto::etichetta(this, nomeValore.constData(), QString(),
                                         twRect(SinistraConti[c], alto, LarghezzaConto, AltezzaRiga));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Kept so mostra can rewrite each value in place without looking it up.
            m_valori[static_cast<size_t>(livello)][c] = l;
        }
    }

    // Placed below the last row: 840 + 5 × 330 + 120 = 2610. The 420-high buttons therefore end at
    // 3030, inside the 3180 height.
    const int altoPulsanti = RigaPrima + Livelli * PassoRiga + 120;
    auto *cmdAzzera = new QPushButton(Testi::proprio(Proprio::Azzera, lingua), this);
    cmdAzzera->setObjectName(QStringLiteral("cmdAzzera"));
    cmdAzzera->setGeometry(twRect(120, altoPulsanti, 1560, 420));
    auto *cmdChiudi = new QPushButton(TestoRisorsa(Testi::Chiudi, lingua), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdChiudi->setGeometry(twRect(3840, altoPulsanti, 1560, 420));
    cmdChiudi->setDefault(true);
    cmdChiudi->setFocus();
    // Tab moves from the default Close button to Reset.
    setTabOrder(cmdChiudi, cmdAzzera);

    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAzzera, &QPushButton::clicked, this, [this] {
        // open() shows the question window-modal without blocking, and a yes goes straight to
        // Statistiche::azzera.
        auto *domanda = new frmAzzeraStatistiche(m_stato, this);
        connect(domanda, &frmAzzeraStatistiche::si, &m_statistiche, &Statistiche::azzera);
        domanda->open();
    });
    setPulsanteEsc(cmdChiudi);
    // Any later cambiate signal redraws every count, so the table follows changes for as long as
    // it stays open.
    connect(&m_statistiche, &Statistiche::cambiate, this, &frmStatistiche::mostra);
    // The first fill, since the value labels start empty.
    mostra();
}

void frmStatistiche::mostra()
{
    using Testi::Proprio;
    const int lingua = m_stato.Linguaggio;
    const Proprio intestazioni[3] = {Proprio::Vinti, Proprio::Pareggiati, Proprio::Persi};
    for (int livello = 0; livello < Livelli; ++livello) {
        // conti is read with the same c that picks the label and the heading, so its order must be
        // won, drawn, lost.
        const auto &conti = m_statistiche.livello(livello);
        for (size_t c = 0; c < 3; ++c) {
            const QString n = QString::number(conti[c]);
            QLabel *l = m_valori[static_cast<size_t>(livello)][c];
            l->setText(n);
            // Read by its value, with the level and the heading it stands under.
            l->setAccessibleName(
                Testi::proprio(Proprio::StatisticheValore, lingua)
                    .arg(GiocatoreComputer::nomeLivello(livello, lingua), Testi::proprio(intestazioni[c], lingua), n));
        }
    }
}
