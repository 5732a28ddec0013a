// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Every window under a dark colour scheme, as pictures: each text must stand out from what is
// behind it by a contrast of 4.5:1 at least, measured on the pixels drawn.
#include "Controlli.h"
#include "Copia.h"

#include "core/Statistiche.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "ui/Aspetto.h"
#include "ui/StartWin.h"
#include "ui/frmAzzeraStatistiche.h"
#include "ui/frmChat.h"
#include "ui/frmChiudiPartita.h"
#include "ui/frmComputer.h"
#include "ui/frmGuida.h"
#include "ui/frmIP.h"
#include "ui/frmImpostazioni.h"
#include "ui/frmIndirizzo.h"
#include "ui/frmInfo.h"
#include "ui/frmInfoAvv.h"
#include "ui/frmInfoPersonali.h"
#include "ui/frmLanguage.h"
#include "ui/frmLink.h"
#include "ui/frmNuova.h"
#include "ui/frmRequest.h"
#include "ui/frmRisultati.h"
#include "ui/frmStatistiche.h"
#include "ui/frmTardi.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace {

// Each ratio measured in illeggibili is compared against this value: 4.37 is reported, while
// exactly 4.5 passes.
constexpr qreal ContrastoMinimo = 4.5;

// Dark grey windows and buttons, near-black edit fields and light grey text. Only the Active and
// Inactive groups are set, so disabled controls keep the default palette's colours.
QPalette scura()
{
    QPalette p;
    const QColor finestra(0x35, 0x35, 0x35), base(0x20, 0x20, 0x20), testo(0xEE, 0xEE, 0xEE);
    // Both groups are needed: a window that loses activation during the test is drawn with the
    // Inactive colours, which would otherwise fall back to the light defaults.
    for (auto gruppo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(gruppo, QPalette::Window, finestra);
        p.setColor(gruppo, QPalette::WindowText, testo);
        p.setColor(gruppo, QPalette::Base, base);
        p.setColor(gruppo, QPalette::AlternateBase, finestra);
        p.setColor(gruppo, QPalette::Text, testo);
        p.setColor(gruppo, QPalette::Button, finestra);
        p.setColor(gruppo, QPalette::ButtonText, testo);
        p.setColor(gruppo, QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        p.setColor(gruppo, QPalette::HighlightedText, Qt::white);
        p.setColor(gruppo, QPalette::ToolTipBase, finestra);
        p.setColor(gruppo, QPalette::ToolTipText, testo);
    }
    return p;
}

// Where a control draws its text, in its own coordinates; empty when it has none.
QRect doveIlTesto(QWidget *c)
{
    // For a label, the whole contents area is grabbed, blank space around the text included. That
    // blank space is what makes the background the most common colour.
    if (auto *l = qobject_cast<QLabel *>(c))
        return l->text().isEmpty() ? QRect() : l->contentsRect();
    // Only the text area beside the indicator is taken, so the box or circle itself does not count
    // as a letter.
    if (auto *b = qobject_cast<QCheckBox *>(c)) {
        QStyleOptionButton o;
        o.initFrom(b);
        return b->text().isEmpty() ? QRect() : b->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, b);
    }
    if (auto *b = qobject_cast<QRadioButton *>(c)) {
        QStyleOptionButton o;
        o.initFrom(b);
        return b->text().isEmpty() ? QRect() : b->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, b);
    }
    // Inside the bevel, clear of the frame.
    if (auto *b = qobject_cast<QAbstractButton *>(c))
        return b->text().isEmpty() ? QRect() : b->rect().adjusted(4, 4, -4, -4);
    // The line edit's own contents rectangle is measured, shrunk by three pixels a side, for the
    // reason given below.
    if (auto *r = qobject_cast<QLineEdit *>(c)) {
        QStyleOptionFrame o;
        o.initFrom(r);
        // Clear of the frame, which the style may draw within the contents.
        return r->text().isEmpty()
            ? QRect()
            : r->style()->subElementRect(QStyle::SE_LineEditContents, &o, r).adjusted(3, 3, -3, -3);
    }
    // The viewport's geometry is already in the edit's coordinates, which is what grab expects.
    if (auto *t = qobject_cast<QPlainTextEdit *>(c))
        return t->toPlainText().isEmpty() ? QRect() : t->viewport()->geometry();
    if (auto *t = qobject_cast<QTextEdit *>(c))
        return t->toPlainText().isEmpty() ? QRect() : t->viewport()->geometry();
    // Group boxes, containers and any other widget yield an empty rectangle, and illeggibili skips
    // them.
    return {};
}

// The contrast between the colour most of the area shows (the background) and the pixel that
// differs from it most (the heart of a letter).
qreal contrastoMisurato(const QImage &img)
{
    // Counts each distinct colour. For example, 900 background pixels, 80 text pixels and 20
    // anti-aliased edge pixels give three or more entries.
    QHash<QRgb, int> conta;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++conta[img.pixel(x, y)];
    // When two colours are equally common, the one QHash yields first becomes the background.
    QRgb sfondo = 0;
    int piu = -1;
    for (auto i = conta.cbegin(); i != conta.cend(); ++i)
        if (i.value() > piu)
            std::tie(sfondo, piu) = std::make_pair(i.key(), i.value());
    // Starts at 1, the ratio of a colour with itself. An area drawn in a single colour therefore
    // scores 1 and is reported.
    qreal massimo = 1;
    // Every colour is compared, faint edge pixels included, but only the largest ratio is kept, so
    // anti-aliasing cannot pull the result down.
    for (auto i = conta.cbegin(); i != conta.cend(); ++i)
        massimo = std::max(massimo, Aspetto::contrasto(QColor(sfondo), QColor(i.key())));
    return massimo;
}

// Every text of the window, not of the windows it owns, that is shown.
QStringList illeggibili(QWidget *finestra, const QString &stato)
{
    // Failures are collected as text rather than asserted one by one, so a single run lists every
    // failing control.
    QStringList difetti;
    for (QWidget *c : finestra->findChildren<QWidget *>()) {
        // Controls belonging to a dialog parented to this window have another window() and are
        // left for that dialog's own check. Hidden controls are not drawn, so they are skipped.
        if (c->window() != finestra || !c->isVisible())
            continue;
        const QRect dove = doveIlTesto(c);
        if (dove.isEmpty())
            continue;
        // grab renders only the text rectangle. Converting to RGB32 makes every pixel opaque, so
        // colours differing only in alpha count as one.
        const QImage img = c->grab(dove).toImage().convertToFormat(QImage::Format_RGB32);
        const qreal r = contrastoMisurato(img);
        // Gives lines such as "StartWin game: lblStato has a contrast of 3.12"; for dialogs, the
        // state word is empty.
        if (r < ContrastoMinimo)
            difetti << QStringLiteral("%1 %2: %3 has a contrast of %4")
                           .arg(finestra->objectName(), stato, c->objectName())
                           .arg(r, 0, 'f', 2);
    }
    return difetti;
}

} // namespace

// A single test builds every window under the dark palette and fails once with the full list of
// unreadable texts.
class TestContrasto : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void finestre();
};

// Set before any window exists, so every widget the test creates starts from the dark palette.
void TestContrasto::initTestCase() { QApplication::setPalette(scura()); }

void TestContrasto::finestre()
{
    // Runs with a copy whose user is named and whose settings hold the pair given here.
    Copia c(QStringLiteral("Anna"), {{QStringLiteral("Chat"), QStringLiteral("2")}});
    c.app->Main();
    StatoCondiviso &s = c.app->stato();
    StartWin *w = c.app->finestra();
    // The status line speaks from the window's first drawing on.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The title screen is measured only once the status line has a text, so that text is part of
    // the check.
    QTRY_VERIFY(!etichetta(w, "lblStato")->text().isEmpty());
    QStringList difetti = illeggibili(w, QStringLiteral("title"));

    // A game with the chat strip shown and written in, a piece on the board, the draw banner.
    s.Stato = StatoLink::Gioco;
    // Marking this side as the caller before iniziaConPeer gives the session the state of a
    // running game.
    s.Chiamante = true;
    s.NomeAvv = QStringLiteral("Bea");
    azione(w, "mnuVisualizzaChat")->setChecked(true);
    c.app->sessione().iniziaConPeer(true, s.NomeAvv);
    w->MostraTavola(true);
    azione(w, "mnuVisualizzaTempo")->trigger();
    // Puts one piece on the board, so a drawn piece lies under the texts being checked.
    c.app->partita().mossaPropria(4);
    etichetta(w, "lblPari")->show();
    pulsante(w, "cmdContinua")->show();
    rigaStriscia(w)->setText(QStringLiteral("ciao Bea"));
    trascrizioneStriscia(w)->setPlainText(QStringLiteral("<Bea> ciao Anna"));
    difetti += illeggibili(w, QStringLiteral("game"));
    // The separate chat window gets the same texts as the strip and is checked as a window of its
    // own.
    w->chat()->txtChat->setPlainText(QStringLiteral("<Bea> ciao Anna"));
    w->chat()->txtChatInput->setText(QStringLiteral("ciao Bea"));
    w->chat()->show();
    difetti += illeggibili(w->chat(), {});

    // Each factory builds one fresh dialog under the dark palette. Some first change the shared
    // state that the dialog reads while it is built.
    const std::function<QWidget *()> finestre[] = {
        [&] { return new frmChiudiPartita(s, w); },
        [&] { return new frmComputer(s, 2, false, w); },
        [&] { return new frmGuida(s, w); },
        [&] {
            auto *ip = new frmIP(s, c.app->collegamento(), w);
            ip->txtIP->setText(QStringLiteral("10.0.0.2"));
            return ip;
        },
        [&] { return new frmImpostazioni(s, c.app->impostazioni(), w); },
        [&] { return new frmIndirizzo(s, QStringLiteral("10.0.0.1"), w); },
        [&] { return new frmInfo(s, w); },
        [&] {
            return new frmInfoAvv(s, s.NomeAvv, {QStringLiteral("Bea Neri"), QStringLiteral("30")}, w);
        },
        [&] { return new frmInfoPersonali(s, c.app->impostazioni(), w); },
        [&] { return new frmLanguage(s, c.app->impostazioni(), w); },
        [&] { return new frmLink(s, w); },
        [&] { return new frmNuova(s, w); },
        [&] { return new frmRequest(s, c.app->collegamento(), c.app->suoni(), w); },
        [&] {
            // One history line, so the results table has text to measure.
            s.Storico = QStringLiteral("N.  1    Anna        7        12\r\n");
            return new frmRisultati(s, w);
        },
        [&] { return new frmTardi(w, nullptr); },
        [&] {
            // One win at level 2, so the statistics window shows a count besides zeros.
            c.app->statistiche().conta(2, Statistiche::Vinti);
            return new frmStatistiche(s, c.app->statistiche(), w);
        },
        [&] { return new frmAzzeraStatistiche(s, w); },
    };
    for (const auto &crea : finestre) {
        // Each dialog is deleted before the next one is built, so only one is open at a time.
        // Deleting it also removes it from w's children.
        std::unique_ptr<QWidget> f(crea());
        f->show();
        difetti += illeggibili(f.get(), {});
    }
    // Fails once, listing every control under the threshold.
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

// Creates the QApplication and runs the single test slot.
QTEST_MAIN(TestContrasto)
#include "tst_contrasto.moc"
