// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
// Texts against the room their controls give them: every label and button of every window,
// in both languages, by the metrics of the font it is drawn with; and the score window's
// headings over the columns of its table.
#include "Controlli.h"
#include "Copia.h"
#include "PartiPartita.h"

#include "core/Statistiche.h"
#include "core/Testi.h"
#include "game/Partita.h"
#include "game/Sessione.h"
#include "game/Storico.h"
#include "router/StatoRouter.h"
#include "ui/PulsanteGrafico.h"
#include "ui/RigaStato.h"
#include "ui/StartWin.h"
#include "ui/frmAzzeraStatistiche.h"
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

#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace {

// Texts typed by a user or sent by the peer: their length is not the program's to choose.
const QStringList testiAltrui{QStringLiteral("lblPlayer1"), QStringLiteral("lblPlayer2"), QStringLiteral("lblReqName")};
// Below this a sentence fitted by a smaller font is no longer read easily.
constexpr qreal PuntiLeggibili = 7;

// Builds a report such as: lblWin "Partite" (Sans, 9 pt): needs 120 x 16, has 100 x 16. The family
// is the one actually resolved, not the one asked for.
QString descrivi(QWidget *c, const QString &testo, const QSize &serve, const QSize &ha)
{
    return QStringLiteral("%1 \"%2\" (%3, %4 pt): needs %5 x %6, has %7 x %8")
        .arg(c->objectName(), testo, QFontInfo(c->font()).family())
        .arg(c->font().pointSizeF())
        .arg(serve.width())
        .arg(serve.height())
        .arg(ha.width())
        .arg(ha.height());
}

// Reported when either dimension is short. For example, needing 120 x 16 with 118 x 20 available
// fails on width alone. An empty string means the text fits.
QString confronta(QWidget *c, const QString &testo, const QSize &serve, const QSize &ha)
{
    if (serve.width() <= ha.width() && serve.height() <= ha.height())
        return {};
    return descrivi(c, testo, serve, ha);
}

// Where a label draws its text: the contents less its margin and, for a framed label without
// an indent of its own, half an "x" on the aligned sides.
QRect spazioEtichetta(const QLabel *l)
{
    // The margin is removed on all four sides before any indent.
    QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    int rientro = l->indent();
    // A negative indent means none was set. A framed label then indents by half an "x" less its
    // margin: an "x" 8 px wide with a margin of 1 gives 3.
    if (rientro < 0 && l->frameWidth() > 0)
        rientro = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - l->margin();
    if (rientro > 0) {
        const Qt::Alignment a = l->alignment();
        // The indent applies only on the sides the alignment names, so a horizontally centred
        // label gets no side indent.
        r.adjust(a & Qt::AlignLeft ? rientro : 0, a & Qt::AlignTop ? rientro : 0, a & Qt::AlignRight ? -rientro : 0,
                 a & Qt::AlignBottom ? -rientro : 0);
    }
    return r;
}

// Why a control's text does not fit it; empty when it does or when it has no text of its own.
QString nonEntra(QWidget *c)
{
    // Each text is measured with the control's own font, not the window's or the application's.
    const QFontMetrics fm(c->font());
    QStyle *stile = c->style();
    if (auto *l = qobject_cast<QLabel *>(c)) {
        if (l->text().isEmpty())
            return {};
        const QRect spazio = spazioEtichetta(l);
        // The label's alignment and wrapping go into the same flags used for drawing, so the line
        // breaks match.
        const int bandiere = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        // The height of 10000 lets wrapped text grow downwards freely. The needed height is then
        // compared with the real one, and unwrapped text can overrun the width.
        const QSize serve = fm.boundingRect(QRect(0, 0, spazio.width(), 10000), bandiere, l->text()).size();
        return confronta(c, l->text(), serve, spazio.size());
    }
    // Push buttons: the text's size plus what the style puts around it, compared with the button's
    // current size.
    if (auto *b = qobject_cast<QPushButton *>(c)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        // The default indicator is counted only for buttons that reserve room for it.
        if (b->autoDefault())
            o.features |= QStyleOptionButton::AutoDefaultButton;
        // The style's own accounting of a push button: margin, frame, default indicator.
        int attorno = stile->pixelMetric(QStyle::PM_ButtonMargin, &o, b)
            + 2 * stile->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, b);
        if (b->autoDefault())
            attorno += 2 * stile->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &o, b);
        // TextShowMnemonic keeps an "&" from being measured. The padding goes on both axes: a
        // margin of 6, a frame of 2 and no indicator add 10 to the width and to the height.
        const QSize serve = fm.size(Qt::TextShowMnemonic, b->text()) + QSize(attorno, attorno);
        return confronta(c, b->text(), serve, b->size());
    }
    // The style adds the indicator and its spacing to the text size through sizeFromContents.
    if (qobject_cast<QCheckBox *>(c) || qobject_cast<QRadioButton *>(c)) {
        auto *b = static_cast<QAbstractButton *>(c);
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        const auto tipo = qobject_cast<QCheckBox *>(c) ? QStyle::CT_CheckBox : QStyle::CT_RadioButton;
        const QSize serve = stile->sizeFromContents(tipo, &o, fm.size(Qt::TextShowMnemonic, b->text()), b);
        return confronta(c, b->text(), serve, b->size());
    }
    if (auto *g = qobject_cast<PulsanteGrafico *>(c)) {
        // Its caption wraps inside the button, two pixels in from each side.
        if (g->text().isEmpty())
            return {};
        // Wrapping within this rectangle makes the needed height grow with the caption's length.
        const QRect spazio = g->rect().adjusted(2, 2, -2, -2);
        const QSize serve = fm.boundingRect(spazio, Qt::AlignCenter | Qt::TextWordWrap, g->text()).size();
        return confronta(c, g->text(), serve, spazio.size());
    }
    // Group boxes: the title's rectangle as the style lays it out for this box.
    if (auto *g = qobject_cast<QGroupBox *>(c)) {
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        o.textAlignment = g->alignment();
        const QRect titolo = stile->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        // The title needs its right edge plus the same gap on the right as on the left: a title
        // from x=8 to x=87 needs 96 px.
        const QSize serve(titolo.right() + 1 + titolo.left(), titolo.height());
        return confronta(c, g->title(), serve, g->size());
    }
    return {};
}

// A box the program itself writes a short text into: one line, within its contents.
QString nonEntraRiga(QLineEdit *riga)
{
    QStyleOptionFrame o;
    o.initFrom(riga);
    // The frame width is given to the style so that SE_LineEditContents excludes it; without a
    // frame it is zero.
    o.lineWidth = riga->hasFrame() ? riga->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, riga) : 0;
    // Two pixels of the line's own margin on each side.
    const QRect spazio = riga->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &o, riga)
                             .marginsRemoved(riga->textMargins())
                             .adjusted(2, 0, -2, 0);
    // Flags of 0 measure the text as one unbroken line.
    return confronta(riga, riga->text(), riga->fontMetrics().size(0, riga->text()), spazio.size());
}

QString nonEntraBox(QTextEdit *box)
{
    // The document's laid-out size against the viewport: a text that would need scrolling in
    // either direction is reported.
    const QSize serve = box->document()->size().toSize();
    return confronta(box, box->toPlainText(), serve, box->viewport()->size());
}

// Every control of the window, not of the windows it owns, whose text is the program's.
QStringList fuori(QWidget *finestra, const QString &stato)
{
    QStringList difetti;
    // Each non-empty finding is prefixed with the window's name and the state, e.g. "frmIP status
    // 32: ...".
    const auto nota = [&](const QString &d) {
        if (!d.isEmpty())
            difetti << finestra->objectName() + QLatin1Char(' ') + stato + QStringLiteral(": ") + d;
    };
    for (QWidget *c : finestra->findChildren<QWidget *>()) {
        // Texts from users or the peer and controls belonging to dialogs parented to this window
        // are skipped.
        if (c->window() != finestra || testiAltrui.contains(c->objectName()))
            continue;
        nota(nonEntra(c));
        // The font asked for is the one drawn with: a missing font is a failure, not a fallback.
        const auto *l = qobject_cast<QLabel *>(c);
        const auto *b = qobject_cast<QAbstractButton *>(c);
        // The font check runs only on labels and buttons that show text.
        if ((l && !l->text().isEmpty()) || (b && !b->text().isEmpty())) {
            const QString chiesto = c->font().family();
            // QFontInfo gives the family the font resolves to, which differs from the requested
            // one when that font is not installed.
            const QString avuto = QFontInfo(c->font()).family();
            if (chiesto != avuto)
                nota(QStringLiteral("%1 asks for %2, gets %3").arg(c->objectName(), chiesto, avuto));
        }
    }
    // Line edits are measured only by these names. Any other line edit is left unchecked.
    for (const char *nome : {"lblNum", "lblEsterno"})
        if (auto *riga = finestra->findChild<QLineEdit *>(QLatin1String(nome)))
            nota(nonEntraRiga(riga));
    if (auto *txtStatus = finestra->findChild<QTextEdit *>(QStringLiteral("txtStatus")))
        nota(nonEntraBox(txtStatus));
    return difetti;
}

// Each name becomes a data row and must match a branch in testiEntrano, or that row fails.
const char *const finestre[] = {
    "StartWin",   "frmChiudiPartita", "frmGuida",         "frmIP",       "frmImpostazioni", "frmIndirizzo",
    "frmInfo",    "frmInfoAvv",       "frmInfoPersonali", "frmLanguage", "frmLink",         "frmNuova",
    "frmRequest", "frmRisultati",     "frmTardi",         "frmComputer", "frmStatistiche",  "frmAzzeraStatistiche"};

} // namespace

// Two data-driven tests: each window's texts against their controls, and the results headings
// against their columns.
class TestIngombri : public QObject {
    Q_OBJECT
private slots:
    void testiEntrano_data();
    void testiEntrano();
    void intestazioniSulleColonne_data();
    void intestazioniSulleColonne();
};

// There are 18 windows in 2 languages, giving 36 rows named like "frmIP en". Language 0 is Italian
// and 1 is English.
void TestIngombri::testiEntrano_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<int>("lingua");
    for (int lingua : {0, 1})
        for (const char *f : finestre)
            QTest::addRow("%s %s", f, lingua ? "en" : "it") << QString::fromLatin1(f) << lingua;
}

void TestIngombri::testiEntrano()
{
    QFETCH(QString, finestra);
    QFETCH(int, lingua);
    Copia c;
    c.app->Main();
    StatoCondiviso &s = c.app->stato();
    // The language goes into the shared state before ApplicaLingua, so the main window and every
    // dialog built later read it.
    s.Linguaggio = qint16(lingua);
    StartWin *w = c.app->finestra();
    w->ApplicaLingua();

    QStringList difetti;
    // Each state the window shows texts in, built fresh.
    const auto prova = [&](const QString &stato, const std::function<QWidget *()> &crea) {
        std::unique_ptr<QWidget> f(crea());
        f->show();
        difetti += fuori(f.get(), stato);
    };

    if (finestra == QLatin1String("StartWin")) {
        s.Stato = StatoLink::Gioco;
        s.Chiamante = true;
        c.app->sessione().iniziaConPeer(true, QStringLiteral("Bea"));
        w->MostraTavola(true);
        etichetta(w, "lblPari")->show();
        pulsante(w, "cmdContinua")->show();
        difetti += fuori(w, QStringLiteral("board"));
        azione(w, "mnuVisualizzaTempo")->trigger();
        // 3599 seconds is one short of an hour. After one tick, the label's text becomes part of
        // the state's name in any report.
        s.Secondi = 3599;
        cronometro(c.app->partita()).tick();
        difetti += fuori(w, QStringLiteral("clock ") + etichetta(w, "lblTempo")->text());

        // Every sentence of the status line, with two nicknames as long as the card takes.
        using Testi::Proprio;
        // A nickname eleven characters long fills each place a name can appear in the sentences
        // below.
        const QString nome = QStringLiteral("Massimilian");
        const auto t = [&](Proprio p) { return Testi::proprio(p, lingua); };
        // A cell description filled with row 6, column 9 and a yellow piece belonging to that
        // name. It starts three of the sentences.
        const QString cella = Testi::proprio(Proprio::RigaColonna, lingua)
                                  .arg(6)
                                  .arg(9)
                                  .arg(t(Proprio::PezzoDi).arg(t(Proprio::PezzoGiallo), nome));
        const QString punti = t(Proprio::PuntiRound).arg(nome, QStringLiteral("10"), nome, QStringLiteral("10"));
        // The status line is found by type, not by name.
        auto *riga = w->findChild<RigaStato *>();
        for (const QString &frase :
             {cella + QStringLiteral(". ") + t(Proprio::ToccaA).arg(nome),
              cella + QStringLiteral(". ") + t(Proprio::ComputerPensa),
              cella + QStringLiteral(". ") + t(Proprio::ToccaATe) + QStringLiteral(". ")
                  + t(Proprio::SuggerimentoColonna).arg(9),
              t(Proprio::VinceRound).arg(nome) + QLatin1Char(' ') + punti,
              t(Proprio::PareggioRound) + QLatin1Char(' ') + punti, t(Proprio::AttesaContinua).arg(nome),
              t(Proprio::InAttesaChiamate).arg(65535), t(Proprio::NonInAttesa),
              t(Proprio::AscoltoImpossibile).arg(911).arg(t(Proprio::PerchePortaOccupata)),
              t(Proprio::AscoltoImpossibile).arg(911).arg(t(Proprio::PercheNegato)),
              t(Proprio::AscoltoImpossibile).arg(911).arg(t(Proprio::PercheAltro))}) {
            // Each sentence is shown and the whole window rechecked. The size test below also
            // catches a sentence that fits only with a font under PuntiLeggibili.
            riga->mostra(frase);
            difetti += fuori(w, QStringLiteral("status"));
            if (riga->etichetta()->font().pointSizeF() < PuntiLeggibili)
                difetti << QStringLiteral("status \"%1\" fits only at %2 pt")
                               .arg(frase)
                               .arg(riga->etichetta()->font().pointSizeF());
        }
        // Between games, beside the button that opens the card.
        w->MostraTavola(false);
        // With the board hidden, the status line shares its room with the card button. This layout
        // is checked with one sentence.
        riga->offriScheda(true);
        riga->mostra(t(Proprio::SenzaNomignolo));
        difetti += fuori(w, QStringLiteral("no nickname"));
    } else if (finestra == QLatin1String("frmChiudiPartita")) {
        prova({}, [&] { return new frmChiudiPartita(s, w); });
    } else if (finestra == QLatin1String("frmGuida")) {
        prova({}, [&] { return new frmGuida(s, w); });
    } else if (finestra == QLatin1String("frmComputer")) {
        // Each of levels 0 to 4 is built in its own dialog.
        for (int livello = 0; livello < 5; ++livello)
            prova(QStringLiteral("level %1").arg(livello), [&] { return new frmComputer(s, livello, true, w); });
    } else if (finestra == QLatin1String("frmIP")) {
        // Three status texts from TestoRisorsa, each in a fresh dialog.
        for (int id : {32, 34, 30}) {
            prova(QStringLiteral("status %1").arg(id), [&] {
                auto *ip = new frmIP(s, c.app->collegamento(), w);
                ip->SetStatus(TestoRisorsa(id, lingua));
                return ip;
            });
        }
    } else if (finestra == QLatin1String("frmImpostazioni")) {
        // The sound setting goes into the shared state before each dialog reads it, so both
        // layouts are checked.
        for (bool suoni : {true, false}) {
            s.Suoni = suoni;
            prova(QStringLiteral("sounds %1").arg(int(suoni)),
                  [&] { return new frmImpostazioni(s, c.app->impostazioni(), w); });
        }
    } else if (finestra == QLatin1String("frmIndirizzo")) {
        // The shortest address, none at all, and the widest dotted address.
        for (const char *indirizzo : {"127.0.0.1", "", "255.255.255.255"}) {
            prova(QString::fromLatin1(indirizzo),
                  [&] { return new frmIndirizzo(s, QString::fromLatin1(indirizzo), w); });
        }
        // Every state of the router, with its longest details.
        using E = StatoRouter::Esito;
        // Gives 2 x 7 x 2 = 28 router cases. r lives inside the loop body, and prova calls the
        // factory before the body ends, so the reference to r stays valid.
        for (bool impostato : {false, true})
            for (E e : {E::Spento, E::InCorso, E::Mappato, E::Rifiutato, E::PortaOccupata, E::NessunRouter,
                        E::IndirizzoCondiviso}) {
                for (bool dettagli : {false, true}) {
                    StatoRouter r;
                    r.esito = e;
                    r.via = QStringLiteral("UPnP IGD");
                    r.motivo = QStringLiteral("718 ConflictInMappingEntry");
                    if (dettagli) {
                        r.indirizzoEsterno = QStringLiteral("255.255.255.255");
                        r.occupataDa = QStringLiteral("192.168.255.255");
                    }
                    // Whether the router option is set changes what the dialog shows, so it is set
                    // before construction.
                    s.Router = impostato;
                    // The state is named "router", followed by the outcome's number, whether
                    // details are present and whether the option is set.
                    prova(QStringLiteral("router %1 %2 %3").arg(int(e)).arg(int(dettagli)).arg(int(impostato)), [&] {
                        auto *f = new frmIndirizzo(s, QStringLiteral("255.255.255.255"), w);
                        f->mostraRouter(r);
                        return f;
                    });
                }
            }
    } else if (finestra == QLatin1String("frmInfo")) {
        prova({}, [&] { return new frmInfo(s, w); });
    } else if (finestra == QLatin1String("frmInfoAvv")) {
        // Built with an empty list of personal details.
        prova({}, [&] { return new frmInfoAvv(s, s.NomeAvv, {}, w); });
    } else if (finestra == QLatin1String("frmInfoPersonali")) {
        prova(QStringLiteral("menu"), [&] { return new frmInfoPersonali(s, c.app->impostazioni(), w); });
        // The same card is checked a second time, after it switches to its first-run form.
        prova(QStringLiteral("first run"), [&] {
            auto *scheda = new frmInfoPersonali(s, c.app->impostazioni(), w);
            scheda->primaEsecuzione();
            return scheda;
        });
    } else if (finestra == QLatin1String("frmLanguage")) {
        // Built with no parent, so it is a top-level window of its own.
        prova({}, [&] { return new frmLanguage(s, c.app->impostazioni(), nullptr); });
    } else if (finestra == QLatin1String("frmLink")) {
        prova({}, [&] { return new frmLink(s, w); });
    } else if (finestra == QLatin1String("frmNuova")) {
        prova({}, [&] { return new frmNuova(s, w); });
    } else if (finestra == QLatin1String("frmRequest")) {
        // The request window shows the peer's name, which is set before it is built.
        s.NomeAvv = QStringLiteral("Bea");
        prova({}, [&] { return new frmRequest(s, c.app->collegamento(), c.app->suoni(), w); });
    } else if (finestra == QLatin1String("frmRisultati")) {
        prova({}, [&] { return new frmRisultati(s, w); });
    } else if (finestra == QLatin1String("frmStatistiche")) {
        // The longest counts a level can show.
        Statistiche record({});
        record.leggi("livello1.vinti=999999999\nlivello1.pari=999999999\nlivello1.persi=999999999\n"
                     "livello5.vinti=999999999\nlivello5.pari=999999999\nlivello5.persi=999999999\n");
        prova({}, [&] { return new frmStatistiche(s, record, w); });
    } else if (finestra == QLatin1String("frmAzzeraStatistiche")) {
        prova({}, [&] { return new frmAzzeraStatistiche(s, w); });
    } else if (finestra == QLatin1String("frmTardi")) {
        prova({}, [&] { return new frmTardi(w, nullptr); });
    } else {
        // A row name with no branch here fails outright instead of passing unchecked.
        QFAIL("no such window");
    }
    // Every failure of the row is listed in one message.
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

// One row for each language, since the headings are translated.
void TestIngombri::intestazioniSulleColonne_data()
{
    QTest::addColumn<int>("lingua");
    QTest::newRow("it") << 0;
    QTest::newRow("en") << 1;
}

// Each heading starts where its field's first character (the digits, for the numbers) starts,
// within half a character of the table.
void TestIngombri::intestazioniSulleColonne()
{
    QFETCH(int, lingua);
    // A bare state with no application behind it is enough for the results window.
    StatoCondiviso s;
    s.Linguaggio = qint16(lingua);
    // Two history lines: one with a name, and one for a draw.
    s.Storico = Storico::riga(3, QStringLiteral("Mario"), 17, Storico::numero(95))
        + Storico::riga(12, Storico::SegnoPareggio, 54, Storico::numero(301));
    // Fixes the layout of a history line. The name starts at character 9, the moves at 21 and the
    // seconds at 30, the positions given to the headings below.
    QCOMPARE(s.Storico.mid(9, 5) + s.Storico.mid(21, 2) + s.Storico.mid(30, 2), QStringLiteral("Mario1795"));
    frmRisultati f(s, nullptr);
    // f lives on the stack. Keeping delete-on-close off means closing it never deletes it.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    auto *tabella = f.findChild<QPlainTextEdit *>(QStringLiteral("txtRisultato"));
    // Where the first line's character starts, in the window.
    const auto inizio = [&](int carattere) {
        QTextCursor cursore(tabella->document());
        cursore.setPosition(carattere);
        return tabella->viewport()->mapTo(&f, tabella->cursorRect(cursore).topLeft()).x();
    };
    // Average width of one character over 30 of them. If they span 240 px, the step is 8 and a
    // heading may be off by less than 4 px.
    const qreal passo = (inizio(30) - inizio(0)) / 30.0;

    struct Colonna {
        const char *intestazione;
        int carattere; // counted from 0 in the first line
    };
    for (const Colonna &k :
         {Colonna{"lblRound", 0}, Colonna{"lblWin", 9}, Colonna{"lblMove", 21}, Colonna{"lblSec", 30}}) {
        auto *l = f.findChild<QLabel *>(QLatin1String(k.intestazione));
        const int campo = inizio(k.carattere);
        // The heading's text start, not its widget edge, is compared, using the same margin and
        // indent rules as QLabel.
        const int titolo = l->mapTo(&f, spazioEtichetta(l).topLeft()).x();
        QVERIFY2(qAbs(campo - titolo) < passo / 2,
                 qPrintable(QStringLiteral("%1 \"%2\" starts at %3, its column at %4 (%5 px a character)")
                                .arg(QLatin1String(k.intestazione), l->text())
                                .arg(titolo)
                                .arg(campo)
                                .arg(passo)));
    }
}

// Creates the QApplication and runs both data-driven slots.
QTEST_MAIN(TestIngombri)
#include "tst_ingombri.moc"
