// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/VistaTavola.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "media/Pezzi.h"
#include "ui/Aspetto.h"
#include "ui/PulsanteGrafico.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace {
// Left edges, in twips, of each column's cell pictures. The gaps are not all equal (750, 750, then
// 765), so the edges are listed rather than computed.
constexpr std::array<int, Tavola::Colonne> SinistraCella{90, 840, 1590, 2355, 3105, 3855, 4605, 5370, 6120};
// Top edges of each row, in twips. Cell 18 does not use its row's value.
constexpr std::array<int, Tavola::Righe> AltoCella{600, 1350, 2085, 2850, 3600, 4335};
// Cell 18, the first of the third row, stands a little lower than its row.
constexpr int CellaFuoriRiga = 18;
// Used for cell 18 only, instead of its row's 2085.
constexpr int AltoCellaFuoriRiga = 2100;
// Left edges, in twips, of the column buttons, which stand in a strip above the cells.
constexpr std::array<int, Tavola::Colonne> SinistraPulsante{180, 930, 1680, 2445, 3195, 3945, 4710, 5460, 6225};
const QColor ArancioChiaro(0xFF, 0xC0, 0x80);

QLabel *etichetta(QWidget *genitore, const char *nome, const QRect &dove)
{
    // Labels start with empty text; their texts are set later.
    QLabel *l = Aspetto::etichetta(genitore, nome, QString(), dove);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
} // namespace

VistaTavola::VistaTavola(const StatoCondiviso &stato, Partita &partita, const Pezzi &pezzi, QWidget *parent)
    : QWidget(parent)
    , m_stato(stato)
    , m_partita(partita)
    , m_pezzi(pezzi)
{
    setObjectName(QStringLiteral("vistaTavola"));
    // Larghezza and Altezza are in twips; twRect turns each value into pixels with tw, which
    // rounds: tw(645) = (645+7)/15 = 43.
    setGeometry(twRect(0, 0, Larghezza, Altezza));
    creaTavola();
    creaColonnaDestra();
    connect(&m_partita, &Partita::cellaCambiata, this, &VistaTavola::cella);
    connect(&m_partita, &Partita::colonneCambiate, this, &VistaTavola::colonne);
    connect(&m_partita, &Partita::vistaCambiata, this, &VistaTavola::vista);
}

void VistaTavola::creaTavola()
{
    m_tabellone = new QLabel(this);
    m_tabellone->setObjectName(QStringLiteral("tabellone"));
    m_tabellone->setGeometry(twRect(30, 540, 6810, 4470));
    // The board picture stays hidden and the title picture shows until mostra(true) swaps them.
    m_tabellone->hide();
    m_zelto = new QLabel(this);
    m_zelto->setObjectName(QStringLiteral("zelto"));
    m_zelto->setGeometry(twRect(375, 330, 7200, 4500));

    for (int cella = 0; cella < Tavola::Celle; ++cella) {
        const auto riga = static_cast<size_t>(cella / Tavola::Colonne);
        const auto colonna = static_cast<size_t>(cella % Tavola::Colonne);
        // Cells are indexed row by row from 0: row is cella / Tavola::Colonne and column is cella
        // % Tavola::Colonne.
        const int alto = cella == CellaFuoriRiga ? AltoCellaFuoriRiga : AltoCella[riga];
        auto *c = new QLabel(this);
        c->setObjectName(QStringLiteral("img%1").arg(cella));
        c->setGeometry(twRect(SinistraCella[colonna], alto, 645, 645));
        // Translucent, so the board picture shows around each piece.
        c->setAttribute(Qt::WA_TranslucentBackground);
        m_img[static_cast<size_t>(cella)] = c;
    }
    for (int k = 0; k < Tavola::Colonne; ++k) {
        auto *b = new PulsanteGrafico(this);
        b->setObjectName(QStringLiteral("cmdBall%1").arg(k));
        b->setGeometry(twRect(SinistraPulsante[static_cast<size_t>(k)], 165, 495, 255));
        // Buttons start hidden; colonne() shows only the offered ones.
        b->hide();
        // TabFocus: a button takes focus from the keyboard but not from a click. The filter
        // installed next handles the arrow keys.
        b->setFocusPolicy(Qt::TabFocus);
        b->installEventFilter(this);
        // k is captured by value, so each button plays its own column.
        connect(b, &QAbstractButton::clicked, this, [this, k] { m_partita.mossaPropria(k); });
        m_cmdBall[static_cast<size_t>(k)] = b;
    }

    m_lblPari = etichetta(this, "lblPari", twRect(1200, 2235, 4470, 1080));
    m_lblPari->setFont(Aspetto::sansSerifStretto(48));
    // A dark backing under the light text: the board's blue and the pieces show through it dimmed.
    Aspetto::colora(m_lblPari, QColor(0, 0, 0, 200), QColor(0xFF, 0xDA, 0xB9));
    // The draw notice stays hidden until vista() is given pariVisibile.
    m_lblPari->hide();
}

void VistaTavola::creaColonnaDestra()
{
    m_lblRound = etichetta(this, "lblRound", twRect(7110, 315, 585, 195));
    m_lblRound->setText(QStringLiteral("ROUND"));
    m_lblRound->setFont(Aspetto::sansSerif(7.5, true));
    Aspetto::colora(m_lblRound, Qt::transparent, ArancioChiaro);

    m_lblNumPartita = etichetta(this, "lblNumPartita", twRect(7018, 540, 735, 495));
    m_lblNumPartita->setText(QStringLiteral("1"));
    m_lblNumPartita->setFont(Aspetto::sansSerif(18));
    Aspetto::colora(m_lblNumPartita, QColor(0xC0, 0xE0, 0xFF), Qt::black, true);

    m_lblTempo = etichetta(this, "lblTempo", twRect(6958, 1140, 855, 255));
    m_lblTempo->setText(QStringLiteral("00.00.00"));
    m_lblTempo->setFont(Aspetto::sansSerif(8.25));
    Aspetto::colora(m_lblTempo, QColor(0xE6, 0xE6, 0xFA), Qt::black, true);

    const auto pannello = [this](const char *nome, int alto, const QColor &sfondo, QLabel *&giocatore, QLabel *&punti,
                                 const char *nomeGiocatore, const char *nomePunti) {
        auto *p = new QFrame(this);
        p->setObjectName(QLatin1String(nome));
        p->setGeometry(twRect(6870, alto, 1030, 915));
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, sfondo);
        p->setPalette(pal);
        giocatore = etichetta(p, nomeGiocatore, twRect(30, 50, 910, 255));
        giocatore->setFont(Aspetto::sansSerif(8.25));
        Aspetto::colora(giocatore, ArancioChiaro, Qt::black, true);
        punti = etichetta(p, nomePunti, twRect(60, 360, 855, 495));
        punti->setText(QStringLiteral("0"));
        punti->setFont(Aspetto::sansSerif(20.25));
        Aspetto::colora(punti, Qt::transparent);
        return p;
    };
    m_picture1 = pannello("Picture1", 1500, QColor(255, 187, 0), m_lblPlayer1, m_lblPnt1, "lblPlayer1", "lblPnt1");
    m_picture2 = pannello("Picture2", 2535, QColor(227, 131, 89), m_lblPlayer2, m_lblPnt2, "lblPlayer2", "lblPnt2");

    m_cmdContinua = new PulsanteGrafico(this);
    m_cmdContinua->setObjectName(QStringLiteral("cmdContinua"));
    m_cmdContinua->setGeometry(twRect(6915, 4485, 975, 495));
    m_cmdContinua->setText(QStringLiteral("Continua ---->"));
    m_cmdContinua->setFont(Aspetto::sansSerif(9.75));
    m_cmdContinua->setFocusPolicy(Qt::TabFocus);
    connect(m_cmdContinua, &QAbstractButton::clicked, this, [this] { m_partita.premiContinua(); });

    // The whole right-hand column starts hidden. mostra() shows most of it; the clock and the
    // continue button have their own switches.
    for (QWidget *w : std::initializer_list<QWidget *>{m_lblRound, m_lblNumPartita, m_lblTempo, m_picture1, m_picture2,
                                                       m_cmdContinua})
        w->hide();
}

void VistaTavola::caricaTitolo()
{
    // The title picture is built for the current scale and device pixel ratio.
    m_zelto->setPixmap(Immagini::immagine(Risorse::ImmagineTitolo, devicePixelRatioF(), m_scala));
}

// What only a game shows is made at the first game, so that start-up decodes and builds only
// the title screen. The window may already be shown: what is made now is shown one by one.
void VistaTavola::preparaGioco()
{
    if (m_pronta)
        return;
    // Set before anything is built, so a second call returns at once.
    m_pronta = true;
    figureDelGioco();
    // Measuring these texts loads faces and sizes of fonts the title screen does not need.
    for (QWidget *testo : std::initializer_list<QWidget *>{m_lblRound, m_lblPari, m_cmdContinua})
        Aspetto::adatta({testo});
}

void VistaTavola::figureDelGioco()
{
    const qreal dpr = devicePixelRatioF();
    m_tabellone->setPixmap(Immagini::immagine(Risorse::ImmagineTavola, dpr, m_scala));
    const QPixmap faccia = Immagini::immagine(Risorse::ImmaginePulsante, dpr, m_scala);
    const QPixmap premuta = Immagini::immagine(Risorse::ImmaginePulsantePremuto, dpr, m_scala);
    for (auto *b : m_cmdBall)
        b->setImmagini(faccia, premuta);
}

void VistaTavola::setScala(qreal s)
{
    // figure is true only when the scale really changes. The title is reloaded only if it was
    // loaded before, so setting the scale cannot be what loads it first.
    const bool figure = s != m_scala;
    m_scala = s;
    if (figure && !m_zelto->pixmap().isNull())
        caricaTitolo();
    // Before the first game nothing else has been built; preparaGioco builds it later at whatever
    // m_scala holds by then.
    if (!m_pronta)
        return;
    if (figure) {
        figureDelGioco();
        // Only occupied cells are redrawn, using the colour stored in m_celle and the current
        // piece files.
        for (size_t i = 0; i < m_celle.size(); ++i) {
            if (!m_celle[i].occupata)
                continue;
            // A piece file gone since it landed leaves the piece as it was drawn.
            const QString file = m_celle[i].rossa ? m_pezzi.rosso() : m_pezzi.oro();
            const QPixmap p = Immagini::pezzo(file, devicePixelRatioF(), s);
            if (!p.isNull())
                m_img[i]->setPixmap(p);
        }
    }
    // The window has just set each font to its own size times the factor.
    for (QWidget *testo : std::initializer_list<QWidget *>{m_lblRound, m_lblPari, m_cmdContinua})
        Aspetto::adatta({testo});
}

void VistaTavola::mostra(bool on)
{
    if (on)
        preparaGioco();
    // The title and the board swap. The clock and the continue button are left to mostraOrologio
    // and vista().
    m_zelto->setVisible(!on);
    m_tabellone->setVisible(on);
    for (QWidget *w : std::initializer_list<QWidget *>{m_picture1, m_lblPlayer1, m_lblPnt1, m_picture2, m_lblPlayer2,
                                                       m_lblPnt2, m_lblRound, m_lblNumPartita})
        w->setVisible(on);
}

void VistaTavola::mostraOrologio(bool on) { m_lblTempo->setVisible(on); }

// isVisibleTo(this) reports the clock's own setting even while this view is hidden.
bool VistaTavola::orologioMostrato() const { return m_lblTempo->isVisibleTo(this); }

void VistaTavola::setGiocatori(const QString &chiamante, const QString &chiamato)
{
    m_lblPlayer1->setText(chiamante);
    m_lblPlayer2->setText(chiamato);
}

void VistaTavola::premiColonna(int colonna)
{
    // Out-of-range columns and hidden buttons are ignored, like a digit key for a column not
    // offered.
    if (colonna < 0 || colonna >= Tavola::Colonne)
        return;
    PulsanteGrafico *b = m_cmdBall[static_cast<size_t>(colonna)];
    if (b->isVisible())
        b->click();
}

bool VistaTavola::premiContinua()
{
    // Returns false and does nothing while the continue button is hidden; the caller learns
    // whether it was pressed.
    if (!m_cmdContinua->isVisible())
        return false;
    m_cmdContinua->click();
    return true;
}

void VistaTavola::cella(const VistaCella &c)
{
    const auto i = static_cast<size_t>(c.indice);
    // Each piece is loaded anew from its picture file as it lands.
    const bool posato = c.occupata && !m_celle[i].occupata;
    if (posato)
        m_img[i]->setPixmap(Immagini::pezzo(c.rossa ? m_pezzi.rosso() : m_pezzi.oro(), devicePixelRatioF(), m_scala));
    // Stored before nominaCella runs, since the name is built from m_celle.
    m_celle[i] = c;
    // Visibility follows mostrata, not occupata, so an occupied cell can still be hidden.
    m_img[i]->setVisible(c.mostrata);
    const QString nome = nominaCella(c.indice);
    if (posato)
        emit pezzoPosato(nome);
}

void VistaTavola::colonne(std::bitset<Tavola::Colonne> offerte)
{
    // A hidden button would pass the focus down the window's chain, into the chat: it waits instead.
    const QWidget *fuoco = QApplication::focusWidget();
    // Before any button is hidden, a focused button that is no longer offered has its column
    // remembered and its focus moved to m_riposo.
    for (size_t k = 0; k < Tavola::Colonne; ++k) {
        if (fuoco == m_cmdBall[k] && !offerte.test(k)) {
            m_colonnaFuoco = int(k);
            if (m_riposo)
                m_riposo->setFocus(Qt::OtherFocusReason);
        }
    }
    // Only then are the buttons shown or hidden to match the offered set.
    for (size_t k = 0; k < Tavola::Colonne; ++k)
        m_cmdBall[k]->setVisible(offerte.test(k));
    // When focus is waiting on m_riposo and any column is offered, it goes back to the remembered
    // column or the nearest offered one.
    if (offerte.any() && m_riposo && QApplication::focusWidget() == m_riposo)
        fuocoAColonna();
}

bool VistaTavola::fuocoNellaTavola() const
{
    const QWidget *fuoco = QApplication::focusWidget();
    // Counts as in the board: the resting widget, the continue button, or any direct child of this
    // view. Labels inside the player frames are children of the frames, not of this view.
    return fuoco && (fuoco == m_riposo || fuoco == m_cmdContinua || fuoco->parentWidget() == this);
}

// To the column the keyboard last stood on, or the nearest one offered.
void VistaTavola::fuocoAColonna()
{
    // Searches outward from the remembered column, trying the left one first. With column 4
    // remembered, d=0 tries 4, then d=1 tries 3 and 5. If nothing is visible, focus stays where it
    // is.
    for (int d = 0; d < Tavola::Colonne; ++d) {
        for (int k : {m_colonnaFuoco - d, m_colonnaFuoco + d}) {
            if (k >= 0 && k < Tavola::Colonne && m_cmdBall[size_t(k)]->isVisibleTo(this)) {
                m_cmdBall[size_t(k)]->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
}

bool VistaTavola::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(oggetto, evento);
    const auto *b = qobject_cast<PulsanteGrafico *>(oggetto);
    // Only key presses on one of the column buttons are handled here; everything else goes to the
    // base class.
    const auto dove = std::find(m_cmdBall.begin(), m_cmdBall.end(), b);
    if (dove == m_cmdBall.end())
        return QWidget::eventFilter(oggetto, evento);
    // Left and Right walk along the columns offered, and stop at the last one.
    const int tasto = static_cast<QKeyEvent *>(evento)->key();
    const int passo = tasto == Qt::Key_Left ? -1 : tasto == Qt::Key_Right ? 1 : 0;
    if (passo == 0)
        return QWidget::eventFilter(oggetto, evento);
    // Walks from the next column in the arrow's direction, skipping hidden buttons. Example: on
    // column 2 with columns 3 and 4 hidden, Right goes to 5. At the edge focus stays put.
    for (int k = int(dove - m_cmdBall.begin()) + passo; k >= 0 && k < Tavola::Colonne; k += passo) {
        if (m_cmdBall[size_t(k)]->isVisibleTo(this)) {
            m_colonnaFuoco = k;
            m_cmdBall[size_t(k)]->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    // Any Left or Right press is consumed, even when focus did not move, so the button never
    // receives those keys.
    return true;
}

void VistaTavola::vista(const VistaPartita &v)
{
    m_lblPnt1->setText(QString::number(v.punti1));
    m_lblPnt2->setText(QString::number(v.punti2));
    m_lblNumPartita->setText(QString::number(v.numRound));
    m_lblTempo->setText(v.testoTempo);
    // Runs only when the continue button's visibility changes. guidato is measured before anything
    // is hidden, because hiding the focused button would move focus away first.
    if (v.continuaVisibile != m_cmdContinua->isVisibleTo(this)) {
        const bool guidato = fuocoNellaTavola();
        // Focus leaves the continue button for m_riposo before the button is hidden.
        if (!v.continuaVisibile && m_cmdContinua->hasFocus() && m_riposo)
            m_riposo->setFocus(Qt::OtherFocusReason);
        m_cmdContinua->setVisible(v.continuaVisibile);
        // If the keyboard was in the board, focus follows to the continue button when it appears,
        // or returns to a column when it goes away and columns are offered.
        if (v.continuaVisibile && guidato)
            m_cmdContinua->setFocus(Qt::OtherFocusReason);
        else if (!v.continuaVisibile && guidato && m_partita.colonneOfferte().any())
            fuocoAColonna();
    }
    m_lblPari->setVisible(v.pariVisibile);
}

void VistaTavola::descrivi(const QString &testo)
{
    // The same description goes on every column button and on the continue button.
    for (auto *b : m_cmdBall)
        b->setAccessibleDescription(testo);
    m_cmdContinua->setAccessibleDescription(testo);
}

// ---- Texts and the names a screen reader gives the controls ------------------------------------

void VistaTavola::ApplicaLingua()
{
    using Testi::Proprio;
    const int l = m_stato.Linguaggio;
    m_lblPari->setText(Testi::proprio(Proprio::Pareggio, l));
    // Refitted only once the game view is built, so that start-up loads no extra fonts.
    if (m_pronta)
        Aspetto::adatta({m_lblPari});
    for (int k = 0; k < Tavola::Colonne; ++k)
        m_cmdBall[static_cast<size_t>(k)]->setAccessibleName(Testi::proprio(Proprio::Colonna, l).arg(k + 1));
    for (int cella = 0; cella < Tavola::Celle; ++cella)
        nominaCella(cella);
    m_zelto->setAccessibleName(QStringLiteral("Zelto 4"));
    m_tabellone->setAccessibleName(Testi::proprio(Proprio::TavolaDiGioco, l));
    // The labels that show a value are named by it; the description says what it is.
    const std::pair<QLabel *, Proprio> valori[] = {
        {m_lblNumPartita, Proprio::NumeroRound}, {m_lblTempo, Proprio::DurataRound},
        {m_lblPlayer1, Proprio::GiocatoreRosso}, {m_lblPlayer2, Proprio::GiocatoreGiallo},
        {m_lblPnt1, Proprio::PuntiRosso},        {m_lblPnt2, Proprio::PuntiGiallo},
    };
    for (const auto &[etichetta, cosa] : valori)
        etichetta->setAccessibleDescription(Testi::proprio(cosa, l));
    m_cmdContinua->setAccessibleName(Testi::proprio(Proprio::ContinuaProssimo, l));
}

QString VistaTavola::nominaCella(int cella)
{
    using Testi::Proprio;
    const int l = m_stato.Linguaggio;
    const VistaCella &c = m_celle[static_cast<size_t>(cella)];
    // An empty cell is described as empty. An occupied one names the colour and the owner, taking
    // the owner from the first label for red and the second for gold.
    QString contenuto = Testi::proprio(Proprio::CellaVuota, l);
    if (c.occupata) {
        contenuto = Testi::proprio(Proprio::PezzoDi, l)
                        .arg(Testi::proprio(c.rossa ? Proprio::PezzoRosso : Proprio::PezzoGiallo, l),
                             // The caller plays red, and its name is the first.
                             (c.rossa ? m_lblPlayer1 : m_lblPlayer2)->text());
    }
    // Row and column count from one: cell index 0 is row 1, column 1.
    const QString nome = Testi::proprio(Proprio::RigaColonna, l)
                             .arg(cella / Tavola::Colonne + 1)
                             .arg(cella % Tavola::Colonne + 1)
                             .arg(contenuto);
    m_img[static_cast<size_t>(cella)]->setAccessibleName(nome);
    return nome;
}

void VistaTavola::evidenzia(int colonna)
{
    // Any colonna outside the button range, such as -1, clears every highlight.
    for (size_t k = 0; k < m_cmdBall.size(); ++k)
        if (m_cmdBall[k])
            m_cmdBall[k]->setEvidenziato(int(k) == colonna);
}
