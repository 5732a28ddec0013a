// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/VistaTavola.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "media/Pezzi.h"
#include "ui/Aspetto.h"
#include "ui/PulsanteGrafico.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QLabel>

namespace {
constexpr std::array<int, Tavola::Colonne> SinistraCella{90, 840, 1590, 2355, 3105, 3855, 4605, 5370, 6120};
constexpr std::array<int, Tavola::Righe> AltoCella{600, 1350, 2085, 2850, 3600, 4335};
// Cell 18, the first of the third row, stands a little lower than its row.
constexpr int CellaFuoriRiga = 18;
constexpr int AltoCellaFuoriRiga = 2100;
constexpr std::array<int, Tavola::Colonne> SinistraPulsante{180, 930, 1680, 2445, 3195, 3945, 4710, 5460, 6225};
const QColor ArancioChiaro(0xFF, 0xC0, 0x80);

QLabel *etichetta(QWidget *genitore, const char *nome, const QRect &dove)
{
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
    m_tabellone->hide();
    m_zelto = new QLabel(this);
    m_zelto->setObjectName(QStringLiteral("zelto"));
    m_zelto->setGeometry(twRect(375, 330, 7200, 4500));

    for (int cella = 0; cella < Tavola::Celle; ++cella) {
        const auto riga = static_cast<size_t>(cella / Tavola::Colonne);
        const auto colonna = static_cast<size_t>(cella % Tavola::Colonne);
        const int alto = cella == CellaFuoriRiga ? AltoCellaFuoriRiga : AltoCella[riga];
        auto *c = new QLabel(this);
        c->setObjectName(QStringLiteral("img%1").arg(cella));
        c->setGeometry(twRect(SinistraCella[colonna], alto, 645, 645));
        c->setAttribute(Qt::WA_TranslucentBackground);
        m_img[static_cast<size_t>(cella)] = c;
    }
    for (int k = 0; k < Tavola::Colonne; ++k) {
        auto *b = new PulsanteGrafico(this);
        b->setObjectName(QStringLiteral("cmdBall%1").arg(k));
        b->setGeometry(twRect(SinistraPulsante[static_cast<size_t>(k)], 165, 495, 255));
        b->hide();
        connect(b, &QAbstractButton::clicked, this, [this, k] { m_partita.mossaPropria(k); });
        m_cmdBall[static_cast<size_t>(k)] = b;
    }

    m_lblPari = etichetta(this, "lblPari", twRect(1200, 2235, 4470, 1080));
    m_lblPari->setFont(Aspetto::sansSerifStretto(48));
    Aspetto::colora(m_lblPari, Qt::transparent, QColor(0xFF, 0xDA, 0xB9));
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
    connect(m_cmdContinua, &QAbstractButton::clicked, this, [this] { m_partita.premiContinua(); });

    for (QWidget *w : std::initializer_list<QWidget *>{m_lblRound, m_lblNumPartita, m_lblTempo, m_picture1, m_picture2,
                                                       m_cmdContinua})
        w->hide();
}

void VistaTavola::caricaTitolo()
{
    m_zelto->setPixmap(Immagini::immagine(Risorse::ImmagineTitolo, devicePixelRatioF()));
}

// What only a game shows is made at the first game, so that start-up decodes and builds only
// the title screen. The window may already be shown: what is made now is shown one by one.
void VistaTavola::preparaGioco()
{
    if (m_pronta)
        return;
    m_pronta = true;
    const qreal dpr = devicePixelRatioF();
    m_tabellone->setPixmap(Immagini::immagine(Risorse::ImmagineTavola, dpr));
    const QPixmap faccia = Immagini::immagine(Risorse::ImmaginePulsante, dpr);
    const QPixmap premuta = Immagini::immagine(Risorse::ImmaginePulsantePremuto, dpr);
    for (auto *b : m_cmdBall)
        b->setImmagini(faccia, premuta);
    // Measuring these texts loads faces and sizes of fonts the title screen does not need.
    for (QWidget *testo : std::initializer_list<QWidget *>{m_lblRound, m_lblPari, m_cmdContinua})
        Aspetto::adatta({testo});
}

void VistaTavola::mostra(bool on)
{
    if (on)
        preparaGioco();
    m_zelto->setVisible(!on);
    m_tabellone->setVisible(on);
    for (QWidget *w : std::initializer_list<QWidget *>{m_picture1, m_lblPlayer1, m_lblPnt1, m_picture2, m_lblPlayer2,
                                                       m_lblPnt2, m_lblRound, m_lblNumPartita})
        w->setVisible(on);
}

void VistaTavola::mostraOrologio(bool on) { m_lblTempo->setVisible(on); }

bool VistaTavola::orologioMostrato() const { return m_lblTempo->isVisibleTo(this); }

void VistaTavola::setGiocatori(const QString &chiamante, const QString &chiamato)
{
    m_lblPlayer1->setText(chiamante);
    m_lblPlayer2->setText(chiamato);
}

void VistaTavola::premiColonna(int colonna)
{
    if (colonna < 0 || colonna >= Tavola::Colonne)
        return;
    PulsanteGrafico *b = m_cmdBall[static_cast<size_t>(colonna)];
    if (b->isVisible())
        b->click();
}

void VistaTavola::cella(const VistaCella &c)
{
    const auto i = static_cast<size_t>(c.indice);
    // Each piece is loaded anew from its picture file as it lands.
    if (c.occupata && !m_celle[i].occupata)
        m_img[i]->setPixmap(Immagini::pezzo(c.rossa ? m_pezzi.rosso() : m_pezzi.oro(), devicePixelRatioF()));
    m_celle[i] = c;
    m_img[i]->setVisible(c.mostrata);
    nominaCella(c.indice);
}

void VistaTavola::colonne(std::bitset<Tavola::Colonne> offerte)
{
    for (size_t k = 0; k < Tavola::Colonne; ++k)
        m_cmdBall[k]->setVisible(offerte.test(k));
}

void VistaTavola::vista(const VistaPartita &v)
{
    m_lblPnt1->setText(QString::number(v.punti1));
    m_lblPnt2->setText(QString::number(v.punti2));
    m_lblNumPartita->setText(QString::number(v.numRound));
    m_lblTempo->setText(v.testoTempo);
    m_cmdContinua->setVisible(v.continuaVisibile);
    m_lblPari->setVisible(v.pariVisibile);
}

// ---- Texts and the names a screen reader gives the controls ------------------------------------

void VistaTavola::ApplicaLingua()
{
    using Testi::Proprio;
    const int l = m_stato.Linguaggio;
    m_lblPari->setText(Testi::proprio(Proprio::Pareggio, l));
    if (m_pronta)
        Aspetto::adatta({m_lblPari});
    for (int k = 0; k < Tavola::Colonne; ++k)
        m_cmdBall[static_cast<size_t>(k)]->setAccessibleName(Testi::proprio(Proprio::Colonna, l).arg(k + 1));
    for (int cella = 0; cella < Tavola::Celle; ++cella)
        nominaCella(cella);
    m_zelto->setAccessibleName(QStringLiteral("Zelto 4"));
    m_tabellone->setAccessibleName(Testi::proprio(Proprio::TavolaDiGioco, l));
    m_lblNumPartita->setAccessibleName(Testi::proprio(Proprio::NumeroRound, l));
    m_lblTempo->setAccessibleName(Testi::proprio(Proprio::DurataRound, l));
    m_lblPlayer1->setAccessibleName(Testi::proprio(Proprio::GiocatoreRosso, l));
    m_lblPlayer2->setAccessibleName(Testi::proprio(Proprio::GiocatoreGiallo, l));
    m_lblPnt1->setAccessibleName(Testi::proprio(Proprio::PuntiRosso, l));
    m_lblPnt2->setAccessibleName(Testi::proprio(Proprio::PuntiGiallo, l));
    m_cmdContinua->setAccessibleName(Testi::proprio(Proprio::ContinuaProssimo, l));
}

void VistaTavola::nominaCella(int cella)
{
    using Testi::Proprio;
    const int l = m_stato.Linguaggio;
    const VistaCella &c = m_celle[static_cast<size_t>(cella)];
    QString contenuto = Testi::proprio(Proprio::CellaVuota, l);
    if (c.occupata) {
        contenuto = Testi::proprio(Proprio::PezzoDi, l)
                        .arg(Testi::proprio(c.rossa ? Proprio::PezzoRosso : Proprio::PezzoGiallo, l),
                             // The caller plays red, and its name is the first.
                             (c.rossa ? m_lblPlayer1 : m_lblPlayer2)->text());
    }
    m_img[static_cast<size_t>(cella)]->setAccessibleName(Testi::proprio(Proprio::RigaColonna, l)
                                                             .arg(cella / Tavola::Colonne + 1)
                                                             .arg(cella % Tavola::Colonne + 1)
                                                             .arg(contenuto));
}
