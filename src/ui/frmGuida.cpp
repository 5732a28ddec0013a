// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/frmGuida.h"

#include "core/StatoCondiviso.h"
#include "ui/Aspetto.h"
#include "ui/Twips.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <span>

namespace {
// A piece of a page and what follows it: a blank line, or a single line break that
// keeps a heading on top of its description.
struct Pezzo {
    // One paragraph or heading as UTF-8 text; TestoPagina converts it with QString::fromUtf8.
    const char *testo;
    // false (the default) puts a blank line after the piece; true puts a single line break, so the
    // next piece sits directly under it.
    bool aCapo = false;
};
constexpr bool Riga = true;

// Italian introduction page; pieces appear in table order, one paragraph each.
const Pezzo introIt[] = {
    {"Il famoso gioco da tavolo nella versione informatica che consente di partecipare a sfide via Internet o tramite "
     "rete locale. "},
    {"E' semplice da imparare ma da giocare con astuzia facendo il possibile per non rimanere scoperti dall'avversario "
     "e per realizzare il quattro verticale, orizzontale o diagonale."},
    {"Potete portare questo gioco ovunque perché non richiede nessuna licenza per l'utilizzo ed e' completamente "
     "gratuito."},
    {"Se il gioco ti piace puoi aiutare il gruppo Zelto 4 a migliorarlo con un contributo volontario, piccolo o grande "
     "che sia."},
    {"I versamenti vanno sul conto postale del gruppo Zelto 4 indicato nella pagina del progetto."},
    {"Chi paga presso un ufficio postale scriva nella causale \"Zelto 4\" e il proprio nickname."},
    {"Prezzo indicativo del gioco: 5 euro."},
    {"Posta elettronica: gruppo@zelto4.invalid"},
};

// English introduction; the consecutive Riga entries keep the postal lines together without blank
// lines between them.
const Pezzo introEn[] = {
    {"Do you like this freeware game?"},
    {"Then help the Zelto 4 team to make it better with a voluntary contribution."},
    {"Any amount is welcome; you can send it by post to:"},
    {"Zelto 4 team", Riga},
    {"Nine Columns Road 6", Riga},
    {"Four Rows Town", Riga},
    {"Zeltoland"},
    {"Please write your nickname on the envelope, so we can thank you in the next version."},
    {"Estimated price of the game: 5 euro."},
    {"THANK YOU!"},
    {"Sorry for the errors on english translation."},
    {"E-mail: team@zelto4.invalid"},
};

// Italian personal-data page: each field name is a Riga heading placed on top of its description.
const Pezzo datiIt[] = {
    {"Per poter giocare è indispensabile riempire la scheda dei dati personali almeno con il proprio nickname, questi "
     "dati servono per far conoscere la tua identità all'avversario e cosa hai interesse di far conoscere.",
     Riga},
    {"Si può arrivare alla scheda dal menù 'Impostazioni' sulla voce 'Dati personali'."},
    {"Seguono i campi disponibili sul modulo:"},
    {"Nome reale", Riga},
    {"Il tuo nome e/o cognome se non hai problemi a farlo conoscere."},
    {"Nickname", Riga},
    {"L 'alias che vuoi utilizzare durante il gioco, uno pseudonimo composto da caratteri alfanumerici con un limite "
     "di 11 caratteri."},
    {"Età", Riga},
    {"Il numero dei tuoi anni."},
    {"Posta elettronica", Riga},
    {"La tua casella di posta elettronica, utile in caso il tuo avversario non voglia perdere i contatti con te."},
    {"Altro...", Riga},
    {"In questa casella puoi inserire tutto quello che vuoi che riguarda te, per esempio che cosa studi, che lavoro "
     "fai, quali sono i tuoi hobbies..."},
};

// English personal-data page. The two languages' tables are independent, and their number of
// pieces and their line breaks differ, so no index relates one to the other.
const Pezzo datiEn[] = {
    {"If you fill out the form in menu Settings -> Personal Info, your opponent can know the informations you write in "
     "the fields."},
    {"The fields in the form are:"},
    {"Real Name", Riga},
    {"Your name and/or surname"},
    {"Nickname", Riga},
    {"This is the alias which you use in the game session."},
    {"Age", Riga},
    {"Your years old."},
    {"Electronic Mail", Riga},
    {"Your Internet Email address, it's useful if your opponent want contact you after the current play is over."},
    {"Other...", Riga},
    {"This is a free field, here you can insert all, for example your hobbies... your work..."},
};

// Italian configuration page, built from headings and descriptions in the same way.
const Pezzo configIt[] = {
    {"Puoi configurare il gioco dal menù 'Impostazioni' scegliendo 'Configurazione'.", Riga},
    {"Seguono i parametri che si possono impostare dalla finestra."},
    {"CHAT", Riga},
    {"Puoi scegliere tra due tipi di interfaccia grafica, Finestra singola oppure Integrata", Riga},
    {"Questa finestra viene visualizzata quando attivi il chat durante la partita dal menù Visualizza -> Chat."},
    {"RETE - Attendi per chiamate", Riga},
    {"Attivare nel caso vogliamo che il programma attenda per le richieste di gioco che possono arrivare tramite la "
     "rete. Se viene disattivata questa opzione, quando qualcuno prova a chiamarci non ci apparirà la finestra di "
     "richiesta gioco e all'altro utente scadrà la richiesta perché fuori tempo limite.",
     Riga},
    {"Si può modificare lo stato di questa impostazione anche direttamente dalla voce che si trova sul menu con il "
     "nome Impostazioni -> Attendi chiamate ."},
    {"RETE - Risposta automatica", Riga},
    {"In caso di indecisione lasciare questa opzione disattivata, serve nel qual caso ci sia bisogno che il programma "
     "prenda in automatico la comunicazione con il chiamante senza che venga aperta la finestra di richiesta di "
     "gioco."},
    {"RETE - Suoneria", Riga},
    {"Attiva la suoneria per avvisare quando arriva una chiamata da parte di qualcuno."},
    {"LINGUA", Riga},
    {"E' possibile scegliere tra italiano ed inglese, modificando questa opzione il programma verrà trasformato nella "
     "lingua scelta."},
    {"Suoni Attivati / Suoni Disattivati", Riga},
    {"Attiva o disattiva tutti i suoni del gioco, compresa la suoneria."},
};

// English configuration page.
const Pezzo configEn[] = {
    {"To configure this game, go on menu Settings -> Configure"},
    {"This are the parameters you can modify:"},
    {"CHAT", Riga},
    {"Set the graphical user interface of chat window", Riga},
    {"You can activate chat window while you are playing the game from menu View -> Chat"},
    {"NET - Wait for calls", Riga},
    {"When this option is active Zelto 4 wait for incoming calls and advise you when someone want start a new game"},
    {"NET - Auto accept on calls", Riga},
    {"If you want accept all calls without window which alert you, is good left this option disable"},
    {"NET - Ring", Riga},
    {"This is for disable/enable the ring sound on incoming calls"},
    {"LANGUAGE", Riga},
    {"You can choose what is your language for Zelto 4, you can set here Italian or English language"},
    {"Sound ON / Sound OFF", Riga},
    {"Enable or disable all sounds in the game, incluse the ring sound"},
};

// Italian how-to-play page.
const Pezzo playIt[] = {
    {"Per iniziare una partita è necessario conoscere l'indirizzo IP del proprio avversario, conoscerlo non è "
     "difficile, se incontriamo l'avversario su Internet basta semplicemente chiederglielo."},
    {"Questo programma accetta sia l'indirizzo IP in formato mnemonico che in formato numerico, quindi non dovreste "
     "avere problemi ad ottenerlo"},
    {"Una volta che conosci il suo indirizzo IP non devi far altro che cliccare sulla voce Nuovo gioco del menù File, "
     "immettere l'indirizzo IP all'interno dell'apposita casella e cliccare sul pulsante Partenza, da questo momento "
     "il gioco proverà a contattare l'altro utente e se ha il gioco Zelto 4 caricato la partita potrà avere inizio."},
    {"Se vuoi essere te ad essere chiamato e quindi conoscere il tuo indirizzo per comunicarlo all'altro componente, "
     "lo puoi conoscere tramite la funzione implementata nel gioco a cui si accede dal menù Visualizza -> Indirizzo "
     "Internet"},
    {"Dopo questa fase inizia il gioco vero e proprio e si attivano tutti i comandi nei menu che inizialmente erano "
     "disattivati perché non necessari. Per giocare quando è il tuo turno dovrai scegliere quale moneta far cadere "
     "come nel gioco da tavolo.",
     Riga},
    {"Tu ed il tuo sfidante potete continuare la sfida finché volete, senza limiti."},
    {"Se ti interessa puoi anche organizzare tornei con altri giocatori sparsi per la rete senza limitazioni."},
    {"Per trovare altri giocatori ci sono molti metodi, anche se il mio consiglio è di sfruttare IRC per mettersi "
     "daccordo."},
};

// English how-to-play page.
const Pezzo playEn[] = {
    {"To start a new game you need to know opponent IP address, this is not hard to know, simply ask he if you meet in "
     "some Internet chat."},
    {"When you know his address you can start the game from menu File -> New game writing the address in the empty "
     "field and click on Start button."},
    {"If you want someone calls you and then know your internet address, you can see this from menu View -> Internet "
     "address"},
    {"After this, start the real play and many commands before disabled now are active and you can use this"},
    {"You can organize play tournament on Internet with players on the planet without limitations and find new "
     "friends."},
    {"For found new players there are many methods, I suggest to use IRC or WebChat for search they."},
};

// The page this program adds: the computer, the local network and the keys.
const Pezzo altroIt[] = {
    {"GIOCARE CONTRO IL COMPUTER", Riga},
    {"Dal menù File scegli 'Gioca contro il computer'. Nella finestra scegli il livello, dal più debole "
     "(Principiante) al più forte (Fortissimo), e chi muove per primo, poi premi OK. Il computer gioca sulla stessa "
     "tavola, con gli stessi punti e lo stesso orologio di una partita in rete, e preme 'Continua' da solo appena "
     "finisce un round. Mentre gioca con te la chat è spenta e nessuno può chiamarti."},
    {"Nel menù File, 'Suggerimento' (Ctrl+H) fa pensare il computer al suo livello più forte e ti indica la colonna "
     "che giocherebbe: il pulsante della colonna si contorna e la riga in fondo la dice. 'Annulla mossa' (Ctrl+Z) "
     "toglie la tua ultima mossa e la risposta del computer, quante volte vuoi nel round, con l'orologio; un round "
     "già finito non si annulla. In Visualizza, 'Statistiche' conta i round vinti, pari e persi contro ogni livello, "
     "anche da una volta all'altra, e li azzera con 'Azzera'. In una partita in rete niente di questo esiste."},
    {"GIOCATORI SULLA RETE LOCALE", Riga},
    {"Chi attende chiamate si fa trovare dagli altri Zelto 4 della stessa rete di casa o d'ufficio. Nella finestra "
     "'Nuovo gioco' apri l'elenco con la freccia nella casella dell'indirizzo, o con il tasto Freccia giù, e scegli "
     "un giocatore: il suo indirizzo entra nella casella, poi premi 'Partenza!'. Finché non trova nessuno, l'elenco "
     "dice che sta cercando. Per non farti trovare togli la spunta a 'Fatti trovare dai giocatori della rete "
     "locale' in Impostazioni, Configurazione. Serve il servizio Avahi del sistema."},
    {"I TASTI", Riga},
    {"Da 1 a 9: il pezzo cade nella colonna con quel numero. Tab porta sui pulsanti delle colonne, le frecce destra "
     "e sinistra passano da una colonna all'altra, Invio o Spazio lasciano cadere il pezzo. A fine round Invio o "
     "Spazio premono 'Continua'. Esc chiude le finestre che hanno Annulla, No o Chiudi. F1 apre questa guida. "
     "Contro il computer, Ctrl+H chiede un suggerimento e Ctrl+Z annulla la tua ultima mossa."},
    {"La riga in fondo alla finestra dice di chi è il turno, chi ha vinto il round e se aspetti chiamate; i lettori "
     "di schermo la leggono."},
};

const Pezzo altroEn[] = {
    {"PLAYING AGAINST THE COMPUTER", Riga},
    {"From the File menu choose 'Play against the computer'. In the window choose the level, from the weakest "
     "(Beginner) to the strongest (Strongest), and who moves first, then press OK. The computer plays on the same "
     "board, with the same points and the same clock as a game over the network, and presses 'Continue' by itself as "
     "soon as a round ends. While it plays with you the chat is off and nobody can call you."},
    {"In the File menu, 'Hint' (Ctrl+H) lets the computer think at its strongest level and shows you the column it "
     "would play: the column's button is outlined and the line at the bottom names it. 'Undo move' (Ctrl+Z) takes "
     "back your last move and the computer's reply, as often as you like within the round, with the clock; a round "
     "already over cannot be undone. In View, 'Statistics' counts the rounds won, drawn and lost against each level, "
     "from one run to the next, and 'Reset' clears them. In a game over the network none of this exists."},
    {"PLAYERS ON THE LOCAL NETWORK", Riga},
    {"A copy that waits for calls can be found by the other Zelto 4 copies on the same home or office network. In "
     "the 'New game' window open the list with the arrow in the address box, or with the Down key, and choose a "
     "player: its address goes into the box, then press 'Start!'. Until it finds somebody, the list says it is "
     "looking. Not to be found, untick 'Let players on the local network find me' in Settings, Configure. It needs "
     "the system's Avahi service."},
    {"THE KEYS", Riga},
    {"1 to 9: the piece drops into the column with that number. Tab goes to the column buttons, the Left and Right "
     "arrows move from one column to the next, Enter or Space drop the piece. At the end of a round Enter or Space "
     "press 'Continue'. Esc closes the windows that have Cancel, No or Close. F1 opens this help. Against the "
     "computer, Ctrl+H asks for a hint and Ctrl+Z takes back your last move."},
    {"The line at the bottom of the window says whose turn it is, who won the round and whether you wait for calls; "
     "screen readers read it."},
};

// Chooses a table by page and language. Intro, and any value not listed in the switch, falls
// through to the introduction; each span covers the whole array, so a page's length follows its
// table.
std::span<const Pezzo> pezzi(frmGuida::Pagina pagina, bool italiano)
{
    switch (pagina) {
    case frmGuida::Altro: return italiano ? std::span<const Pezzo>(altroIt) : std::span<const Pezzo>(altroEn);
    case frmGuida::Dati: return italiano ? std::span<const Pezzo>(datiIt) : std::span<const Pezzo>(datiEn);
    case frmGuida::Config: return italiano ? std::span<const Pezzo>(configIt) : std::span<const Pezzo>(configEn);
    case frmGuida::Play: return italiano ? std::span<const Pezzo>(playIt) : std::span<const Pezzo>(playEn);
    case frmGuida::Intro: break;
    }
    return italiano ? std::span<const Pezzo>(introIt) : std::span<const Pezzo>(introEn);
}

// Captions: row 0 Italian, row 1 English. Columns are indexed by the page value the constructor
// uses, the loop index for the first four buttons and Altro for the fifth.
const char *const didascalie[2][5] = {
    {"LEGGIMI!", "Dati personali", "Configurazione", "Come giocare", "Computer, rete locale e tasti"},
    {"README!", "Personal info", "Configuration", "Start!", "Computer, local network and keys"},
};
// Object names of the five selector buttons, indexed in the same way; mostraPagina looks a button
// up again by these names.
const char *const nomiSelettori[5] = {"optIntro", "optDati", "optConfig", "optPlay", "optAltro"};
} // namespace

// Language 0 selects Italian and any other value English. Every piece, the last included, is
// followed by its separator, so the text always ends in a line break: the pieces {"A", Riga},
// {"B"} give "A\r\nB\r\n\r\n".
QString frmGuida::TestoPagina(Pagina pagina, int linguaggio)
{
    const QString rigaVuota = QStringLiteral("\r\n\r\n");
    const QString aCapo = QStringLiteral("\r\n");
    QString testo;
    for (const Pezzo &p : pezzi(pagina, linguaggio == 0))
        testo += QString::fromUtf8(p.testo) + (p.aCapo ? aCapo : rigaVuota);
    return testo;
}

// Fixed 4860 by 4620 units; the title string is the same in both languages.
frmGuida::frmGuida(const StatoCondiviso &stato, QWidget *parent)
    // One row taller than the classic window: the added page's button goes below.
    : DialogoFisso(parent, "frmGuida", QStringLiteral(" Guida di Zelto 4"), 4860, 4620)
    , m_stato(stato)
{

    // Captions follow the language of the moment the window opens, and then stay.
    const int lingua = m_stato.Linguaggio == 0 ? 0 : 1;
    // The group makes the five checkable buttons behave like tabs, with exactly one checked. Their
    // ids are the page values that idClicked hands back.
    auto *gruppo = new QButtonGroup(this);
    QList<QWidget *> selettori;
    // The first four buttons sit in a row along the top, 1215 wide each: 4 × 1215 = 4860, the full
    // window width.
    for (int i = 0; i < 4; ++i) {
        auto *opt = new QPushButton(QString::fromUtf8(didascalie[lingua][i]), this);
        opt->setObjectName(QString::fromLatin1(nomiSelettori[i]));
        opt->setCheckable(true);
        // With autoDefault off, a page button that has the focus does not become the dialog's
        // Enter button.
        opt->setAutoDefault(false);
        opt->setGeometry(twRect(i * 1215, 0, 1215, 375));
        gruppo->addButton(opt, i);
        selettori << opt;
    }
    // The four look alike: all narrower if one caption needs it.
    Aspetto::adatta(selettori);
    // The fifth button fills the bottom row below OK, inset by 142 units on each side as OK is,
    // and outside the width fitting applied to the top four.
    auto *optAltro = new QPushButton(QString::fromUtf8(didascalie[lingua][Altro]), this);
    optAltro->setObjectName(QString::fromLatin1(nomiSelettori[Altro]));
    optAltro->setCheckable(true);
    optAltro->setAutoDefault(false);
    optAltro->setGeometry(twRect(142, 4170, 4575, 375));
    gruppo->addButton(optAltro, Altro);
    // Intro starts checked, matching the page shown below; setChecked does not emit idClicked.
    gruppo->button(Intro)->setChecked(true);

    // The text area runs from the bottom of the selector row (375) to 3630, leaving room for OK at
    // 3705.
    m_txtGuida = new QPlainTextEdit(this);
    m_txtGuida->setObjectName(QStringLiteral("txtGuida"));
    m_txtGuida->setGeometry(twRect(0, 375, 4860, 3255));
    m_txtGuida->setReadOnly(true);
    // With the vertical bar always shown, the text width stays the same when pages of different
    // length are swapped; with the horizontal bar off, long paragraphs wrap at the widget width,
    // QPlainTextEdit's default wrap mode.
    m_txtGuida->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtGuida->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtGuida->setFont(Aspetto::sansSerif(9.75));
    // Pale yellow background and black text are set on the palette, overriding the style's colors
    // for this widget only.
    QPalette p = m_txtGuida->palette();
    p.setColor(QPalette::Base, QColor(0xF8, 0xF2, 0xC0));
    p.setColor(QPalette::Text, Qt::black);
    m_txtGuida->setPalette(p);

    m_cmdChiudi = new QPushButton(QStringLiteral("OK"), this);
    m_cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    m_cmdChiudi->setGeometry(twRect(142, 3705, 4575, 405));
    // OK closes with accept(); Esc is routed through the same button.
    connect(m_cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    setPulsanteEsc(m_cmdChiudi);

    // A click on any selector shows its page and then moves the focus to OK, so Enter or Esc
    // closes the window at once instead of acting on the page buttons.
    connect(gruppo, &QButtonGroup::idClicked, this, [this](int id) {
        mostraPagina(static_cast<Pagina>(id));
        m_cmdChiudi->setFocus();
    });

    // The initial page is filled in before the window is ever shown, which also gives the text its
    // accessible name.
    mostraPagina(Intro);

    // Centred on the available area of the parent's screen, or on the primary screen when there is
    // no parent; the window is left where it is when no screen is found.
    if (const QScreen *schermo = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(schermo->availableGeometry().center());
        move(r.topLeft());
    }
}

// The screen-reader name is taken from the selector's current caption, found by object name. If no
// button is found, the previous name stays while the text still changes.
void frmGuida::mostraPagina(Pagina pagina)
{
    // A screen reader names the text by its page.
    if (auto *selettore = findChild<QPushButton *>(QString::fromLatin1(nomiSelettori[pagina])))
        m_txtGuida->setAccessibleName(selettore->text());
    // The language is read now, so a page chosen after a change follows it.
    m_txtGuida->setPlainText(TestoPagina(pagina, m_stato.Linguaggio));
}
