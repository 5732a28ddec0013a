// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmImpostazioni.h"

#include "core/Impostazioni.h"
#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {
// T must be constructible from a text and a parent; each control is named for lookup and placed at
// the given rectangle, and its parent owns it.
template<typename T> T *controllo(QWidget *padre, const char *nome, const QString &testo, const QRect &r)
{
    auto *c = new T(testo, padre);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(r);
    return c;
}

} // namespace

frmImpostazioni::frmImpostazioni(StatoCondiviso &stato, Impostazioni &impostazioni, QWidget *parent)
    : DialogoFisso(parent, "frmImpostazioni", TestoRisorsa(Testi::Configurazione, stato.Linguaggio), 5400, 4110)
    , m_stato(stato)
    , m_impostazioni(impostazioni)
    , m_lingua(stato.Linguaggio)
{

    auto *image1 = controllo<QLabel>(this, "Image1", QString(), twRect(120, 120, 480, 480));
    // The picture is the current style's standard computer icon, scaled to the label's size in
    // twips.
    image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(tw(480), tw(480)));
    auto *lblTopic =
        controllo<QLabel>(this, "lblTopic", TestoRisorsa(Testi::Configurazione, m_lingua), twRect(720, 120, 4560, 480));
    lblTopic->setTextFormat(Qt::PlainText);
    lblTopic->setFont(Aspetto::sansSerif(18, true));

    // The CHAT caption is fixed text and does not come from the resource table, so it stays the
    // same in both languages.
    auto *frame1 = controllo<QGroupBox>(this, "Frame1", QStringLiteral("CHAT"), twRect(120, 720, 2400, 1260));
    m_optSingola = controllo<QRadioButton>(frame1, "optSingola", TestoRisorsa(Testi::FinestraSingola, m_lingua),
                                           twRect(120, 330, 2160, 300));
    m_optUnita = controllo<QRadioButton>(frame1, "optUnita", TestoRisorsa(Testi::FinestraUnita, m_lingua),
                                         twRect(120, 750, 2160, 300));

    auto *frame2 =
        controllo<QGroupBox>(this, "Frame2", TestoRisorsa(Testi::Rete, m_lingua), twRect(2640, 720, 2640, 1260));
    m_chkAttendi = controllo<QCheckBox>(frame2, "chkAttendi", TestoRisorsa(Testi::AttendiPerChiamate, m_lingua),
                                        twRect(120, 270, 2400, 285));
    m_chkAccetta = controllo<QCheckBox>(frame2, "chkAccetta", TestoRisorsa(Testi::RispostaAutomatica, m_lingua),
                                        twRect(120, 600, 2400, 285));
    m_chkSuoneria = controllo<QCheckBox>(frame2, "chkSuoneria", TestoRisorsa(Testi::Suoneria, m_lingua),
                                         twRect(120, 930, 2400, 285));

    auto *lblLing =
        controllo<QLabel>(this, "lblLing", TestoRisorsa(Testi::Lingua, m_lingua), twRect(120, 2160, 1140, 255));
    lblLing->setTextFormat(Qt::PlainText);
    lblLing->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cmbLing = new QComboBox(this);
    m_cmbLing->setObjectName(QStringLiteral("cmbLing"));
    m_cmbLing->setGeometry(twRect(1320, 2100, 1440, 345));
    lblLing->setBuddy(m_cmbLing);
    // ok matches the item's text, not its index, so the order of these items does not change the
    // stored value.
    m_cmbLing->addItems({QStringLiteral("English"), QStringLiteral("Italiano")});

    // A checkable push button stands in for a check box; didascaliaSuoni keeps its caption in step
    // with its checked state.
    m_chkSuoni = controllo<QPushButton>(this, "chkSuoni", QString(), twRect(2880, 2085, 2400, 375));
    m_chkSuoni->setCheckable(true);
    // Not auto-default, so Enter keeps going to cmdOk even after this button has had the focus.
    m_chkSuoni->setAutoDefault(false);

    auto *cmdOk = controllo<QPushButton>(this, "cmdOk", QStringLiteral("OK"), twRect(1380, 2760, 1200, 420));
    cmdOk->setDefault(true);
    auto *cmdAnnulla = controllo<QPushButton>(this, "cmdAnnulla", TestoRisorsa(Testi::Annulla, m_lingua),
                                              twRect(2820, 2760, 1200, 420));
    // Below every older control, which all keep their places: the dialog grew for it.
    m_chkAnnuncia = controllo<QCheckBox>(this, "chkAnnuncia", Testi::proprio(Testi::Proprio::Annuncia, m_lingua),
                                         twRect(120, 3330, 5160, 285));
    m_chkRouter = controllo<QCheckBox>(this, "chkRouter", Testi::proprio(Testi::Proprio::Router, m_lingua),
                                       twRect(120, 3660, 5160, 285));

    // Load: the ticks from the shared state, then the enabled states they imply.
    (stato.Chat == DisposizioneChat::Unita ? m_optUnita : m_optSingola)->setChecked(true);
    m_chkAttendi->setChecked(stato.Ascolta);
    m_chkAccetta->setChecked(stato.AutRisp);
    m_chkSuoneria->setChecked(stato.Suoneria);
    m_chkAnnuncia->setChecked(stato.Annuncia);
    m_chkRouter->setChecked(stato.Router);
    // The automatic-answer and ring boxes can be used only while waiting for calls is ticked.
    m_chkAccetta->setEnabled(m_chkAttendi->isChecked());
    m_chkSuoneria->setEnabled(m_chkAttendi->isChecked());
    m_chkSuoni->setChecked(stato.Suoni);
    // The sound switch has the last word on the ring box at load.
    m_chkSuoneria->setEnabled(stato.Suoni);
    didascaliaSuoni();
    // Index -1 shows no language, so OK keeps the stored language unless the user picks one.
    m_cmbLing->setCurrentIndex(-1);

    // Each box sets the ring box's state when clicked; the last click wins.
    connect(m_chkAttendi, &QCheckBox::clicked, this, [this](bool spuntato) {
        // Unticking the wait box disables the two dependent boxes but keeps their ticks, and ok
        // still stores those ticks.
        m_chkAccetta->setEnabled(spuntato);
        m_chkSuoneria->setEnabled(spuntato);
    });
    connect(m_chkSuoni, &QPushButton::clicked, this, [this](bool spuntato) {
        // This can re-enable the ring box even while the wait box is unticked, because the last
        // click decides.
        m_chkSuoneria->setEnabled(spuntato);
        didascaliaSuoni();
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmImpostazioni::ok);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    setPulsanteEsc(cmdAnnulla);
}

void frmImpostazioni::didascaliaSuoni()
{
    // The caption is chosen from the button's current checked state, so it must be called again
    // after every change, as both the load and the click handler do.
    m_chkSuoni->setText(TestoRisorsa(m_chkSuoni->isChecked() ? Testi::SuonoAcceso : Testi::SuonoSpento, m_lingua));
}

void frmImpostazioni::ok()
{
    // setChat receives true for the single window and false for the unified one.
    m_impostazioni.setChat(m_optSingola->isChecked());
    // Listening is not switched here; the new value counts the next time it is decided. A run
    // started without waiting stores nothing unless the box was changed.
    if (m_chkAttendi->isChecked() != m_stato.Ascolta
        || !m_impostazioni.soloPerQuestaEsecuzione(Impostazioni::Chiave::Ascolta))
        m_impostazioni.setAscolta(m_chkAttendi->isChecked());
    // These values are stored on every OK, whether or not they were changed, including boxes that
    // are disabled.
    m_impostazioni.setSuoneria(m_chkSuoneria->isChecked());
    m_impostazioni.setSuoni(m_chkSuoni->isChecked());
    m_impostazioni.setAutRisp(m_chkAccetta->isChecked());
    m_impostazioni.setAnnuncia(m_chkAnnuncia->isChecked());
    m_impostazioni.setRouter(m_chkRouter->isChecked());
    const QString lingua = m_cmbLing->currentText();
    // With no selection the text is empty and fails both tests, so the language is left untouched;
    // Italiano stores 0 and English stores 1.
    if (lingua == QLatin1String("Italiano") || lingua == QLatin1String("English"))
        m_impostazioni.setLinguaggio(lingua == QLatin1String("Italiano") ? 0 : 1);
    // The window is accepted before confermato is emitted, so receivers see the dialog already
    // closed.
    accept();
    emit confermato();
}
