// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "Copia.h"

#include "net/Collegamento.h"
#include "net/Protocollo.h"
#include "ui/StartWin.h"
#include "ui/frmChiudiPartita.h"
#include "ui/frmIP.h"
#include "ui/frmImpostazioni.h"
#include "ui/frmIndirizzo.h"
#include "ui/frmInfo.h"
#include "ui/frmInfoAvv.h"
#include "ui/frmInfoPersonali.h"
#include "ui/frmLink.h"
#include "ui/frmNuova.h"
#include "ui/frmRequest.h"
#include "ui/frmRisultati.h"

#include <QTest>

// Windows that open over the others close a fixed list of them first.
class TestChiusure : public QObject {
    Q_OBJECT
private slots:
    // Each row names an event from the link and the only dialogs expected to stay visible once it
    // has been handled.
    void elenchi_data();
    void elenchi();
};

void TestChiusure::elenchi_data()
{
    QTest::addColumn<QString>("evento");
    QTest::addColumn<QStringList>("restano");
    QTest::newRow("incoming call keeps the end-game question") << "richiesta" << QStringList{"frmChiudiPartita"};
    QTest::newRow("link closed") << "link" << QStringList{"frmLink"};
    QTest::newRow("opponent's card") << "scheda" << QStringList{"frmInfoAvv"};
}

// Eight dialogs, plus frmLink unless the event itself is the closed link, are registered with the
// main window and shown. The event is then raised on Collegamento, and the visible dialogs must
// match the expected list.
void TestChiusure::elenchi()
{
    QFETCH(QString, evento);
    QFETCH(QStringList, restano);
    Copia c;
    c.app->Main();
    StatoCondiviso &s = c.app->stato();
    Impostazioni &imp = c.app->impostazioni();
    StartWin *w = c.app->finestra();
    Collegamento &col = c.app->collegamento();
    const QList<QWidget *> aperte{new frmChiudiPartita(s, w), new frmImpostazioni(s, imp, w),
                                  new frmInfo(s, w),          new frmInfoPersonali(s, imp, w),
                                  new frmIP(s, col, w),       new frmIndirizzo(s, QString(), w),
                                  new frmNuova(s, w),         new frmRisultati(s, w)};
    for (QWidget *f : aperte) {
        w->registra(f);
        f->show();
    }
    // In the link row no frmLink is opened beforehand, so the one found afterwards was brought by
    // the event.
    if (evento != QLatin1String("link")) {
        auto *notizia = new frmLink(s, w);
        w->registra(notizia);
        notizia->show();
    }

    if (evento == QLatin1String("richiesta"))
        emit col.chiamataInArrivo();
    else if (evento == QLatin1String("link"))
        emit col.collegamentoChiuso();
    else
        emit col.infoAvversario(
            {QStringLiteral("Bea"), QStringLiteral("20"), QStringLiteral("b@x"), QStringLiteral("ciao")});
    // The card shows once the read that brought it is done.
    if (evento == QLatin1String("scheda"))
        QTRY_VERIFY(w->aperta<frmInfoAvv>());

    QStringList visibili;
    // The chat window stays out of the count.
    for (QWidget *f : w->findChildren<QDialog *>())
        if (f->isVisible() && f->objectName() != QLatin1String("frmChat"))
            visibili << f->objectName();
    // The call brings frmRequest with it; it is taken off the list here and checked separately
    // just below.
    visibili.removeAll(QStringLiteral("frmRequest"));
    if (evento == QLatin1String("richiesta"))
        QVERIFY(w->aperta<frmRequest>());
    QCOMPARE(visibili, restano);
}

QTEST_MAIN(TestChiusure)
#include "tst_chiusure.moc"
