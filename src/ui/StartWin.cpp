#include "ui/StartWin.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "game/Partita.h"
#include "media/Pezzi.h"
#include "net/Collegamento.h"
#include "media/Suoni.h"
#include "ui/Aspetto.h"
#include "ui/PulsanteGrafico.h"
#include "ui/Twips.h"
#include "ui/frmChat.h"
#include "ui/frmChiudiPartita.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>

namespace {
constexpr std::array<int, 9> SinistraCella{90, 840, 1590, 2355, 3105, 3855, 4605, 5370, 6120};
constexpr std::array<int, 6> AltoCella{600, 1350, 2085, 2850, 3600, 4335};
constexpr std::array<int, 9> SinistraPulsante{180, 930, 1680, 2445, 3195, 3945, 4710, 5460, 6225};
constexpr int LarghezzaArea = 7950;
// Outer heights count the classic title bar and border; the client area is this much less.
constexpr int Cornice = 660;

QLabel *etichetta(QWidget *genitore, const char *nome, const QRect &dove)
{
    QLabel *l = Aspetto::etichetta(genitore, nome, QString(), dove);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
} // namespace

StartWin::StartWin(StatoCondiviso &stato, Impostazioni &impostazioni, Partita &partita,
                   Collegamento &collegamento, Pezzi &pezzi, Suoni &suoni, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint)
    , m_stato(stato)
    , m_impostazioni(impostazioni)
    , m_partita(partita)
    , m_collegamento(collegamento)
    , m_pezzi(pezzi)
    , m_suoni(suoni)
{
    setObjectName(QStringLiteral("StartWin"));
    setWindowTitle(QStringLiteral("Zelto 4"));
    auto *centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centro"));
    centro->setAutoFillBackground(true);
    QPalette nero = centro->palette();
    nero.setColor(QPalette::Window, Qt::black);
    centro->setPalette(nero);
    setCentralWidget(centro);

    creaTavola(centro);
    creaColonnaDestra(centro);
    creaMenu();
    collegaPartita();
    collegaRete();
    collegaMenu();
    impostaAltezza(AltezzaTavola);
}

StartWin::~StartWin() = default;

void StartWin::creaTavola(QWidget *centro)
{
    tabellone = new QLabel(centro);
    tabellone->setObjectName(QStringLiteral("tabellone"));
    tabellone->setGeometry(twRect(30, 540, 6810, 4470));
    tabellone->hide();
    zelto = new QLabel(centro);
    zelto->setObjectName(QStringLiteral("zelto"));
    zelto->setGeometry(twRect(375, 330, 7200, 4500));

    for (int cella = 0; cella < 54; ++cella) {
        const int riga = cella / 9;
        const int colonna = cella % 9;
        const int alto = cella == 18 ? 2100 : AltoCella[static_cast<size_t>(riga)];
        auto *c = new QLabel(centro);
        c->setObjectName(QStringLiteral("img%1").arg(cella));
        c->setGeometry(twRect(SinistraCella[static_cast<size_t>(colonna)], alto, 645, 645));
        c->setAttribute(Qt::WA_TranslucentBackground);
        img[static_cast<size_t>(cella)] = c;
    }
    for (int k = 0; k < 9; ++k) {
        auto *b = new PulsanteGrafico(centro);
        b->setObjectName(QStringLiteral("cmdBall%1").arg(k));
        b->setGeometry(twRect(SinistraPulsante[static_cast<size_t>(k)], 165, 495, 255));
        b->hide();
        connect(b, &QAbstractButton::clicked, this, [this, k] { m_partita.mossaPropria(k); });
        cmdBall[static_cast<size_t>(k)] = b;
    }

    lblPari = etichetta(centro, "lblPari", twRect(1200, 2235, 4470, 1080));
    lblPari->setFont(Aspetto::sansSerifStretto(48));
    Aspetto::colora(lblPari, Qt::transparent, QColor(0xFF, 0xDA, 0xB9));
    lblPari->hide();
}

void StartWin::creaColonnaDestra(QWidget *centro)
{
    const QColor arancioChiaro(0xFF, 0xC0, 0x80);

    lblRound = etichetta(centro, "lblRound", twRect(7110, 315, 585, 195));
    lblRound->setText(QStringLiteral("ROUND"));
    lblRound->setFont(Aspetto::sansSerif(7.5, true));
    Aspetto::colora(lblRound, Qt::transparent, arancioChiaro);

    lblNumPartita = etichetta(centro, "lblNumPartita", twRect(7018, 540, 735, 495));
    lblNumPartita->setText(QStringLiteral("1"));
    lblNumPartita->setFont(Aspetto::sansSerif(18));
    Aspetto::colora(lblNumPartita, QColor(0xC0, 0xE0, 0xFF), Qt::black, true);

    lblTempo = etichetta(centro, "lblTempo", twRect(6958, 1140, 855, 255));
    lblTempo->setText(QStringLiteral("00.00.00"));
    lblTempo->setFont(Aspetto::sansSerif(8.25));
    Aspetto::colora(lblTempo, QColor(0xE6, 0xE6, 0xFA), Qt::black, true);

    const auto pannello = [&](const char *nome, int alto, const QColor &sfondo, QLabel *&giocatore,
                              QLabel *&punti, const char *nomeGiocatore, const char *nomePunti) {
        auto *p = new QFrame(centro);
        p->setObjectName(QLatin1String(nome));
        p->setGeometry(twRect(6870, alto, 1030, 915));
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, sfondo);
        p->setPalette(pal);
        giocatore = etichetta(p, nomeGiocatore, twRect(30, 50, 910, 255));
        giocatore->setFont(Aspetto::sansSerif(8.25));
        Aspetto::colora(giocatore, arancioChiaro, Qt::black, true);
        punti = etichetta(p, nomePunti, twRect(60, 360, 855, 495));
        punti->setText(QStringLiteral("0"));
        punti->setFont(Aspetto::sansSerif(20.25));
        Aspetto::colora(punti, Qt::transparent);
        return p;
    };
    Picture1 = pannello("Picture1", 1500, QColor(255, 187, 0), lblPlayer1, lblPnt1, "lblPlayer1", "lblPnt1");
    Picture2 = pannello("Picture2", 2535, QColor(227, 131, 89), lblPlayer2, lblPnt2, "lblPlayer2", "lblPnt2");

    cmdContinua = new PulsanteGrafico(centro);
    cmdContinua->setObjectName(QStringLiteral("cmdContinua"));
    cmdContinua->setGeometry(twRect(6915, 4485, 975, 495));
    cmdContinua->setText(QStringLiteral("Continua ---->"));
    cmdContinua->setFont(Aspetto::sansSerif(9.75));
    connect(cmdContinua, &QAbstractButton::clicked, this, [this] { m_partita.premiContinua(); });

    for (QWidget *w : {static_cast<QWidget *>(lblRound), static_cast<QWidget *>(lblNumPartita),
                       static_cast<QWidget *>(lblTempo), static_cast<QWidget *>(Picture1),
                       static_cast<QWidget *>(Picture2), static_cast<QWidget *>(cmdContinua)})
        w->hide();
}

// The window may already be shown: children made now must be shown one by one.
void StartWin::creaStriscia(QWidget *centro)
{
    for (int alto : {5055, 5070}) {
        auto *linea = new QFrame(centro);
        linea->setGeometry(0, tw(alto), tw(LarghezzaArea), 1);
        linea->setFrameStyle(QFrame::HLine | QFrame::Plain);
        QPalette grigio = linea->palette();
        grigio.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        linea->setPalette(grigio);
        linea->show();
    }
    txtChat = new QPlainTextEdit(centro);
    txtChat->setObjectName(QStringLiteral("txtChat"));
    txtChat->setGeometry(twRect(0, 5070, LarghezzaArea, 1100));
    Aspetto::trascrizione(txtChat);
    txtChat->show();
    txtChatInput = new QLineEdit(centro);
    txtChatInput->setObjectName(QStringLiteral("txtChatInput"));
    txtChatInput->setGeometry(twRect(0, 6165, LarghezzaArea, 290));
    Aspetto::rigaChat(txtChatInput);
    txtChatInput->show();
}

// What only a game shows is made at the first game, so that start-up decodes and builds
// only the title screen.
void StartWin::preparaGioco()
{
    if (txtChat)
        return;
    const qreal dpr = devicePixelRatioF();
    tabellone->setPixmap(Risorse::immagine(102, dpr));
    const QPixmap faccia = Risorse::immagine(103, dpr);
    const QPixmap premuta = Risorse::immagine(104, dpr);
    for (auto *b : cmdBall)
        b->setImmagini(faccia, premuta);

    creaStriscia(centralWidget());
    m_frmChat = new frmChat(m_stato, this);
    registra(m_frmChat);
    connect(m_frmChat, &frmChat::nascosta, this, [this] { mnuVisualizzaChat->setChecked(false); });
    collegaInputChat();
    nominaChat();
    adattaTesti();
}

// Only a game shows these texts, and measuring them loads faces and sizes of the fonts that
// the title screen does not need.
void StartWin::adattaTesti()
{
    for (QWidget *testo : {static_cast<QWidget *>(lblRound), static_cast<QWidget *>(lblPari),
                           static_cast<QWidget *>(cmdContinua)})
        Aspetto::adatta({testo});
}

void StartWin::creaMenu()
{
    const auto voce = [this](QMenu *menu, const char *nome) {
        auto *a = menu->addAction(QString());
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNuovaPartita = voce(mnuFile, "mnuFileNuovaPartita");
    mnuFileConcludiPartita = voce(mnuFile, "mnuFileConcludiPartita");
    mnuFileConcludiPartita->setEnabled(false);
    mnuFile->addSeparator();
    mnuFileEsci = voce(mnuFile, "mnuFileEsci");
    connect(mnuFileEsci, &QAction::triggered, this, &StartWin::esci);

    mnuImposta = menuBar()->addMenu(QString());
    mnuImposta->setObjectName(QStringLiteral("mnuImposta"));
    mnuInfoPersonali = voce(mnuImposta, "mnuInfoPersonali");
    mnuVisualizzaImpostazioni = voce(mnuImposta, "mnuVisualizzaImpostazioni");
    mnuImposta->addSeparator();
    mnuFileAttendiChiamate = voce(mnuImposta, "mnuFileAttendiChiamate");
    mnuFileAttendiChiamate->setCheckable(true);

    mnuVisualizza = menuBar()->addMenu(QString());
    mnuVisualizza->setObjectName(QStringLiteral("mnuVisualizza"));
    mnuVisualizzaChat = voce(mnuVisualizza, "mnuVisualizzaChat");
    mnuVisualizzaChat->setText(QStringLiteral("Chat"));
    mnuVisualizzaChat->setCheckable(true);
    mnuVisualizzaChat->setEnabled(false);
    mnuVisualizzaTempo = voce(mnuVisualizza, "mnuVisualizzaTempo");
    mnuVisualizzaTempo->setText(QStringLiteral("Timer"));
    mnuVisualizzaTempo->setCheckable(true);
    mnuVisualizzaTempo->setEnabled(false);
    connect(mnuVisualizzaTempo, &QAction::triggered, this, &StartWin::mostraOrologio);
    mnuVisualizzaStat = voce(mnuVisualizza, "mnuVisualizzaStat");
    mnuVisualizzaStat->setEnabled(false);
    mnuVisualizza->addSeparator();
    mnuVisualizzaUltima = voce(mnuVisualizza, "mnuVisualizzaUltima");
    mnuVisualizzaUltima->setEnabled(false);
    connect(mnuVisualizzaUltima, &QAction::triggered, this, [this] { m_partita.UltimaMossa(); });
    mnuVisualizzaInfoAvv = voce(mnuVisualizza, "mnuVisualizzaInfoAvv");
    mnuVisualizzaInfoAvv->setEnabled(false);
    mnuVisualizza->addSeparator();
    mnuVisualizzaIP = voce(mnuVisualizza, "mnuVisualizzaIP");

    mnuGuida = menuBar()->addMenu(QString());
    mnuGuida->setObjectName(QStringLiteral("mnuGuida"));
    mnuGuidaGuida = voce(mnuGuida, "mnuGuidaGuida");
    mnuGuidaGuida->setShortcut(Qt::Key_F1);
    mnuGuida->addSeparator();
    mnuGuidaInfo = voce(mnuGuida, "mnuGuidaInfo");
}

void StartWin::collegaPartita()
{
    connect(&m_partita, &Partita::cellaCambiata, this, [this](int cella) {
        img[static_cast<size_t>(cella)]->setVisible(m_partita.cellaMostrata(cella));
        nominaCella(cella);
    });
    // Each piece is loaded anew from its picture file.
    connect(&m_partita, &Partita::pezzoPosato, this, [this](int cella, const QString &percorso) {
        img[static_cast<size_t>(cella)]->setPixmap(Risorse::pezzo(percorso, devicePixelRatioF()));
    });
    connect(&m_partita, &Partita::colonneCambiate, this, [this] {
        const auto offerte = m_partita.colonneOfferte();
        for (int k = 0; k < 9; ++k)
            cmdBall[static_cast<size_t>(k)]->setVisible(offerte.test(static_cast<size_t>(k)));
    });
    connect(&m_partita, &Partita::vistaCambiata, this, &StartWin::aggiornaVista);
    connect(&m_partita, &Partita::suona, this, [this](int id) { m_suoni.SuonaRisorsa(id); });
}

void StartWin::aggiornaVista()
{
    lblPnt1->setText(QString::number(m_partita.punti1()));
    lblPnt2->setText(QString::number(m_partita.punti2()));
    lblNumPartita->setText(QString::number(m_stato.NumRound));
    lblTempo->setText(m_partita.testoTempo());
    cmdContinua->setVisible(m_partita.continuaVisibile());
    lblPari->setVisible(m_partita.pariVisibile());
    mnuVisualizzaUltima->setEnabled(m_partita.ultimaAbilitata());
}

void StartWin::Load()
{
    zelto->setPixmap(Risorse::immagine(101, devicePixelRatioF()));

    m_stato.TavolaAttiva = false;
    ApplicaLingua();
    collegaChat();

    if (!m_pezzi.scrivi()) {
        const bool it = m_stato.Linguaggio == 0;
        Aspetto::avviso(this, QStringLiteral("avvisoPezzi"),
                        (it ? QStringLiteral("Non posso scrivere le immagini dei pezzi: i pezzi non si vedranno "
                                             "sulla tavola. Controlla di poter scrivere in %1.")
                            : QStringLiteral("Cannot write the piece pictures: pieces will not show on the board. "
                                             "Check that %1 can be written."))
                            .arg(m_pezzi.cartella()));
    }
    m_collegamento.setPezzi(m_pezzi.rosso(), m_pezzi.oro());

    if (m_stato.ascolta()) {
        mnuFileAttendiChiamate->setChecked(true);
        m_collegamento.armaAllAvvio();
    }
}

void StartWin::ApplicaLingua()
{
    const int l = m_stato.Linguaggio;
    const std::array<std::pair<QAction *, int>, 12> voci{{
        {mnuFileNuovaPartita, 1},
        {mnuFileConcludiPartita, 3},
        {mnuFileEsci, 5},
        {mnuInfoPersonali, 7},
        {mnuVisualizzaImpostazioni, 9},
        {mnuFileAttendiChiamate, 11},
        {mnuVisualizzaStat, 17},
        {mnuVisualizzaUltima, 100},
        {mnuVisualizzaInfoAvv, 19},
        {mnuVisualizzaIP, 21},
        {mnuGuidaGuida, 25},
        {mnuGuidaInfo, 27},
    }};
    for (const auto &[azione, id] : voci)
        azione->setText(TestoRisorsa(id, l));
    mnuImposta->setTitle(TestoRisorsa(13, l));
    mnuVisualizza->setTitle(TestoRisorsa(15, l));
    mnuGuida->setTitle(TestoRisorsa(23, l));
    lblPari->setText(l == 0 ? QStringLiteral("Pareggio!") : QStringLiteral("Draw!"));
    if (txtChat)
        adattaTesti();
    nominaControlli();
}

void StartWin::impostaAltezza(int twips)
{
    m_altezza = twips;
    const int larghezza = tw(LarghezzaArea);
    const int altezza = tw(twips - Cornice) + menuBar()->sizeHint().height();
    setFixedSize(larghezza, altezza);
    centralWidget()->resize(larghezza, tw(twips - Cornice));
}

void StartWin::registra(QWidget *finestra)
{
    m_finestre.append(finestra);
    // A window closed for good leaves the list at once, not when it is deleted later.
    const auto togli = [this, finestra] {
        m_finestre.removeIf([finestra](const QPointer<QWidget> &f) { return f.isNull() || f.data() == finestra; });
    };
    connect(finestra, &QObject::destroyed, &m_vitaFinestre, togli);
    if (auto *dialogo = qobject_cast<QDialog *>(finestra))
        connect(dialogo, &QDialog::finished, &m_vitaFinestre, togli);
}

void StartWin::MostraTavola(bool on)
{
    if (on == m_stato.TavolaAttiva)
        return;
    if (on)
        preparaGioco();

    zelto->setVisible(!on);
    tabellone->setVisible(on);
    for (QWidget *w : {static_cast<QWidget *>(Picture1), static_cast<QWidget *>(lblPlayer1),
                       static_cast<QWidget *>(lblPnt1), static_cast<QWidget *>(Picture2),
                       static_cast<QWidget *>(lblPlayer2), static_cast<QWidget *>(lblPnt2)})
        w->setVisible(on);

    mnuVisualizzaChat->setEnabled(on);
    mnuVisualizzaInfoAvv->setEnabled(on);
    mnuVisualizzaTempo->setEnabled(on);
    mnuVisualizzaStat->setEnabled(on);
    mnuVisualizzaUltima->setEnabled(false);
    mnuFileAttendiChiamate->setEnabled(!on);
    mnuFileConcludiPartita->setEnabled(on);

    lblRound->setVisible(on);
    lblNumPartita->setVisible(on);

    m_stato.TestoChat.clear();
    if (txtChat) {
        txtChat->clear();
        m_frmChat->txtChat->clear();
    }
    m_stato.TavolaAttiva = on;

    if (on) {
        if (mnuVisualizzaTempo->isChecked())
            lblTempo->show();
        if (mnuVisualizzaChat->isChecked()) {
            if (m_stato.chatSeparata())
                m_frmChat->show();
            else
                impostaAltezza(AltezzaConChat);
        }
    } else {
        lblTempo->hide();
        impostaAltezza(AltezzaTavola);
        chiudiSeAperta<frmChiudiPartita>();
        if (m_frmChat && m_frmChat->isVisible())
            m_frmChat->hide();
    }

    m_partita.setOrologioVisibile(lblTempo->isVisibleTo(centralWidget()));
    // Counters, scores, the continue count, the cells, the timers and the columns offered.
    m_partita.azzeraPerTavola(on);
    for (int cella = 0; cella < 54; ++cella)
        img[static_cast<size_t>(cella)]->setVisible(m_partita.cellaMostrata(cella));
    aggiornaVista();
}

void StartWin::mostraOrologio()
{
    // The action has already flipped its own check mark.
    const bool mostra = mnuVisualizzaTempo->isChecked();
    lblTempo->setVisible(mostra);
    m_partita.setOrologioVisibile(mostra);
}

void StartWin::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    if (m_centrata)
        return;
    m_centrata = true;
    if (QScreen *schermo = screen())
        move(schermo->availableGeometry().center() - frameGeometry().center() + pos());
}

void StartWin::closeEvent(QCloseEvent *evento)
{
    m_stato.InChiusura = QStringLiteral("close");
    m_pezzi.elimina();
    const auto finestre = m_finestre; // each window leaves the list as it closes
    for (auto i = finestre.size() - 1; i >= 0; --i)
        if (QWidget *f = finestre.at(i))
            f->close();
    m_suoni.FermaSuono();
    evento->accept();
    emit chiusa();
}
