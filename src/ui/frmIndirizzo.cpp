// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmIndirizzo.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "router/Router.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Addresses are shown read-only, centred and bold, so they can be selected and copied but not
// edited.
QLineEdit *riga(QWidget *padre, const char *nome, const QRect &r)
{
    auto *l = new QLineEdit(padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setReadOnly(true);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(Aspetto::sansSerif(9.75, true));
    l->setGeometry(r);
    return l;
}

QLabel *etichetta(QWidget *padre, const char *nome, const QRect &r)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nome));
    // Plain text, so a translated string containing markup-like characters is shown literally.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(r);
    return l;
}
} // namespace

frmIndirizzo::frmIndirizzo(const StatoCondiviso &stato, const QString &indirizzoLocale, QWidget *parent,
                           const Router *router)
    : DialogoFisso(parent, "frmIndirizzo", TestoRisorsa(Testi::IndirizzoIp, stato.Linguaggio), 3300, 4140,
                   Bordo::Strumento)
    , m_stato(stato)
{
    const int lingua = stato.Linguaggio;

    auto *label1 = etichetta(this, "Label1", twRect(120, 120, 3060, 255));
    label1->setText(TestoRisorsa(Testi::IlTuoIndirizzo, lingua));
    label1->setAlignment(Qt::AlignCenter);

    m_lblNum = riga(this, "lblNum", twRect(120, 450, 3060, 375));
    label1->setBuddy(m_lblNum);
    // A loopback address means no network; no address at all means it cannot be known.
    if (indirizzoLocale == QLatin1String("127.0.0.1")) {
        // In the loopback and unknown cases m_locale stays empty, so the copy button then copies
        // nothing unless the outside address is shown.
        m_lblNum->setText(TestoRisorsa(Testi::NonCollegato, lingua));
    } else if (!indirizzoLocale.isEmpty()) {
        m_lblNum->setText(indirizzoLocale);
        m_locale = indirizzoLocale;
    } else {
        m_lblNum->setText(TestoRisorsa(Testi::NonSiSa, lingua));
    }

    auto *command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(twRect(1050, 1005, 1200, 405));
    command1->setDefault(true);
    // OK takes the focus at opening, so Enter closes the window at once.
    command1->setFocus();
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    // Below what the window always showed: the router.
    m_lblRouter = etichetta(this, "lblRouter", twRect(120, 1560, 3060, 1200));
    m_lblRouter->setWordWrap(true);
    m_lblRouter->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblDaInternet = etichetta(this, "lblDaInternet", twRect(120, 2820, 3060, 255));
    m_lblDaInternet->setText(Testi::proprio(Testi::Proprio::DaInternet, lingua));
    m_lblDaInternet->setAlignment(Qt::AlignCenter);
    m_lblEsterno = riga(this, "lblEsterno", twRect(120, 3120, 3060, 375));
    m_lblEsterno->setAccessibleName(Testi::proprio(Testi::Proprio::IndirizzoDaInternet, lingua));
    m_lblDaInternet->setBuddy(m_lblEsterno);
    auto *cmdCopia = new QPushButton(Testi::proprio(Testi::Proprio::CopiaIndirizzo, lingua), this);
    cmdCopia->setObjectName(QStringLiteral("cmdCopia"));
    cmdCopia->setGeometry(twRect(1050, 3600, 1200, 405));
    // Not auto-default, so Enter still goes to OK after a copy.
    cmdCopia->setAutoDefault(false);
    // The address a friend should call: the router's outside one while it forwards, else ours.
    connect(cmdCopia, &QPushButton::clicked, this, [this] {
        // The outside address counts only while its row is visible, which mostraRouter allows only
        // when the port is mapped; otherwise the local address is copied.
        const QString a = m_lblEsterno->isVisible() ? m_lblEsterno->text() : m_locale;
        if (!a.isEmpty())
            QGuiApplication::clipboard()->setText(a);
    });

    // Without a router, a default StatoRouter is shown once and never updates; with a router, its
    // current state is shown now and then every change it reports.
    mostraRouter(router ? router->stato() : StatoRouter());
    if (router)
        connect(router, &Router::statoCambiato, this, &frmIndirizzo::mostraRouter);
}

void frmIndirizzo::mostraRouter(const StatoRouter &r)
{
    using P = Testi::Proprio;
    using E = StatoRouter::Esito;
    const int l = m_stato.Linguaggio;
    QString testo;
    switch (r.esito) {
    // When the router is off, the text depends on the shared Router option, which tells apart a
    // router that is on but not listening from one not enabled in the settings.
    case E::Spento: testo = Testi::proprio(m_stato.Router ? P::RouterSenzaAscolto : P::RouterImpostazione, l); break;
    case E::InCorso: testo = Testi::proprio(P::RouterInCorso, l); break;
    // arg fills the message's placeholder with r.via; the refused, busy-port and shared-address
    // cases fill theirs the same way with their own field.
    case E::Mappato: testo = Testi::proprio(P::RouterMappato, l).arg(r.via); break;
    case E::Rifiutato: testo = Testi::proprio(P::RouterRifiutato, l).arg(r.motivo); break;
    case E::PortaOccupata:
        // An empty occupataDa picks the message without a name rather than filling the placeholder
        // with nothing.
        testo = r.occupataDa.isEmpty() ? Testi::proprio(P::RouterPortaOccupataSenzaChi, l)
                                       : Testi::proprio(P::RouterPortaOccupata, l).arg(r.occupataDa);
        break;
    case E::NessunRouter: testo = Testi::proprio(P::RouterNessuno, l); break;
    case E::IndirizzoCondiviso:
        testo = r.indirizzoEsterno.isEmpty() ? Testi::proprio(P::RouterSenzaIndirizzo, l)
                                             : Testi::proprio(P::RouterCondiviso, l).arg(r.indirizzoEsterno);
        break;
    }
    m_lblRouter->setText(testo);
    const bool mappato = r.esito == E::Mappato;
    m_lblDaInternet->setVisible(mappato);
    m_lblEsterno->setVisible(mappato);
    // Any state other than mapped clears the outside address as well as hiding it, so neither the
    // row nor the copy button can show a stale value.
    m_lblEsterno->setText(mappato ? r.indirizzoEsterno : QString());
}
