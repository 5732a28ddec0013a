// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmRisultati.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

// Built once from the shared state: four purple headings, a read-only plain-text table filled from
// stato.Storico, and a full-width close button, all in a tool-bordered dialog 4935 by 3555 twips.
frmRisultati::frmRisultati(const StatoCondiviso &stato, QWidget *parent)
    : DialogoFisso(parent, "frmRisultati", TestoRisorsa(Testi::Punteggio, stato.Linguaggio), 4935, 3555,
                   Bordo::Strumento)
{
    const int lingua = stato.Linguaggio;

    // Headings over the columns of the fixed-pitch table.
    QList<QWidget *> intestazioni;
    // All headings share top 45 and width 975 twips and differ only in their left edge. Each one
    // is collected so Aspetto::adatta can treat the four together.
    const auto intestazione = [&](const char *nome, const QString &testo, int sinistra) {
        auto *l = new QLabel(testo, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setTextFormat(Qt::PlainText);
        l->setFont(Aspetto::sansSerif(9.75, true));
        Aspetto::testoColorato(l, QColor(0x80, 0x00, 0x80));
        l->setGeometry(twRect(sinistra, 45, 975, 315));
        intestazioni << l;
    };
    // A literal rather than a resource text, so this heading reads the same in every language.
    intestazione("lblRound", QStringLiteral("Round"), 90);
    intestazione("lblWin", TestoRisorsa(Testi::Vincitore, lingua), 1170);
    intestazione("lblMove", TestoRisorsa(Testi::Mosse, lingua), 2625);
    intestazione("lblSec", TestoRisorsa(Testi::Secondi, lingua), 3675);
    // Called only after all four headings exist, since it takes the whole list at once.
    Aspetto::adatta(intestazioni);

    // The winner's name comes from the peer: plain text only.
    auto *txtRisultato = new QPlainTextEdit(this);
    txtRisultato->setObjectName(QStringLiteral("txtRisultato"));
    txtRisultato->setReadOnly(true);
    txtRisultato->setAccessibleName(TestoRisorsa(Testi::Punteggio, lingua));
    // With the vertical bar always shown, the text keeps one width whether or not the history
    // overflows, so the columns stay under their headings.
    txtRisultato->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRisultato->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The headings stand over columns 120 twips a character apart, the first a pixel inside
    // the frame.
    txtRisultato->setFont(Aspetto::fisso(9, tw(120)));
    // One pixel of margin, so the first column starts a pixel inside the frame, as the headings
    // expect.
    txtRisultato->document()->setDocumentMargin(1);
    txtRisultato->setGeometry(twRect(60, 345, 4815, 2655));
    // Filled once here; nothing in this class reads Storico again.
    txtRisultato->setPlainText(stato.Storico);

    auto *cmdChiudi = new QPushButton(TestoRisorsa(Testi::Chiudi, lingua), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdChiudi->setGeometry(twRect(60, 3120, 4815, 375));
    // Default and focused, so Enter closes the window; Escape is handed to the same button just
    // below.
    cmdChiudi->setDefault(true);
    cmdChiudi->setFocus();
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    setPulsanteEsc(cmdChiudi);
}
