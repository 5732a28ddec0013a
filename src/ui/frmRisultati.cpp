#include "ui/frmRisultati.h"

#include "app/StatoCondiviso.h"
#include "app/Testi.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

frmRisultati::frmRisultati(const StatoCondiviso &stato, QWidget *parent)
    : DialogoFisso(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmRisultati"));
    const int lingua = stato.Linguaggio;
    setWindowTitle(TestoRisorsa(17, lingua));
    setFixedSize(tw(4935), tw(3555));
    setFont(Aspetto::sansSerif(8.25));

    // Headings over the columns of the fixed-pitch table.
    const auto intestazione = [this](const char *nome, const QString &testo, int sinistra) {
        auto *l = new QLabel(testo, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setTextFormat(Qt::PlainText);
        l->setFont(Aspetto::sansSerif(9.75, true));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x80));
        l->setPalette(p);
        l->setGeometry(twRect(sinistra, 45, 975, 315));
    };
    intestazione("lblRound", QStringLiteral("Round"), 90);
    intestazione("lblWin", TestoRisorsa(76, lingua), 1170);
    intestazione("lblMove", TestoRisorsa(78, lingua), 2625);
    intestazione("lblSec", TestoRisorsa(80, lingua), 3675);

    // The winner's name comes from the peer: plain text only.
    auto *txtRisultato = new QPlainTextEdit(this);
    txtRisultato->setObjectName(QStringLiteral("txtRisultato"));
    txtRisultato->setReadOnly(true);
    txtRisultato->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRisultato->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fisso.setPointSize(9);
    txtRisultato->setFont(fisso);
    txtRisultato->setGeometry(twRect(60, 345, 4815, 2655));
    txtRisultato->setPlainText(stato.Storico);

    auto *cmdChiudi = new QPushButton(TestoRisorsa(82, lingua), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdChiudi->setGeometry(twRect(60, 3120, 4815, 375));
    cmdChiudi->setDefault(true);
    cmdChiudi->setFocus();
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

