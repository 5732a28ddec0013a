#pragma once

#include <QList>
#include <QMainWindow>
#include <QDialog>
#include <QPointer>
#include <array>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class PulsanteGrafico;
class Chat;
class Collegamento;
class Impostazioni;
class Partita;
class Pezzi;
class Suoni;
class frmChat;
struct StatoCondiviso;

// The main window: the title picture or the board with its cells, column buttons, score
// panels and labels, the chat strip and the menus. It draws what the game model says and
// turns clicks into calls on it.
class StartWin : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int AltezzaTavola = 5715;   // outer heights, twips
    static constexpr int AltezzaConChat = 7110;

    StartWin(StatoCondiviso &stato, Impostazioni &impostazioni, Partita &partita, Collegamento &collegamento,
             Pezzi &pezzi, Suoni &suoni, QWidget *parent = nullptr);
    ~StartWin() override;

    // The load sequence; runs once, before the window is first shown.
    void Load();

    void MostraTavola(bool on);
    void ApplicaLingua();
    // Outer height in twips: only AltezzaTavola or AltezzaConChat.
    void impostaAltezza(int twips);
    int altezzaTwips() const { return m_altezza; }

    frmChat *chat() const { return m_frmChat; }
    Chat *conversazione() const { return m_chat; }
    // Windows opened from here are recorded so close-down can close them newest first.
    void registra(QWidget *finestra);
    template <class T> T *aperta() const
    {
        for (const auto &f : m_finestre)
            if (auto *t = qobject_cast<T *>(f.data()))
                return t;
        return nullptr;
    }
    template <class T> void chiudiSeAperta()
    {
        if (auto *t = aperta<T>())
            t->close();
    }

    // Controls, named as the game's other parts know them.
    QLabel *zelto = nullptr;
    QLabel *tabellone = nullptr;
    std::array<QLabel *, 54> img{};
    std::array<PulsanteGrafico *, 9> cmdBall{};
    QLabel *lblRound = nullptr;
    QLabel *lblNumPartita = nullptr;
    QLabel *lblTempo = nullptr;
    QLabel *lblPari = nullptr;
    QFrame *Picture1 = nullptr;
    QFrame *Picture2 = nullptr;
    QLabel *lblPlayer1 = nullptr;
    QLabel *lblPlayer2 = nullptr;
    QLabel *lblPnt1 = nullptr;
    QLabel *lblPnt2 = nullptr;
    PulsanteGrafico *cmdContinua = nullptr;
    // The chat strip and the chat window are made with the first game.
    QPlainTextEdit *txtChat = nullptr;
    QLineEdit *txtChatInput = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuFileNuovaPartita = nullptr;
    QAction *mnuFileConcludiPartita = nullptr;
    QAction *mnuFileEsci = nullptr;
    QMenu *mnuImposta = nullptr;
    QAction *mnuInfoPersonali = nullptr;
    QAction *mnuVisualizzaImpostazioni = nullptr;
    QAction *mnuFileAttendiChiamate = nullptr;
    QMenu *mnuVisualizza = nullptr;
    QAction *mnuVisualizzaChat = nullptr;
    QAction *mnuVisualizzaTempo = nullptr;
    QAction *mnuVisualizzaStat = nullptr;
    QAction *mnuVisualizzaUltima = nullptr;
    QAction *mnuVisualizzaInfoAvv = nullptr;
    QAction *mnuVisualizzaIP = nullptr;
    QMenu *mnuGuida = nullptr;
    QAction *mnuGuidaGuida = nullptr;
    QAction *mnuGuidaInfo = nullptr;

    // Opens a window modal over this one (without a nested event loop) and records it.
    void apriModale(QDialog *finestra);

signals:
    // Exit: the program ends at once, without the close-down.
    void esci();
    // The close-down is over: the program ends.
    void chiusa();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void creaTavola(QWidget *centro);
    void creaColonnaDestra(QWidget *centro);
    void creaStriscia(QWidget *centro);
    void preparaGioco();
    void adattaTesti();
    void creaMenu();
    void collegaPartita();
    void aggiornaVista();
    void mostraOrologio();

    // The link's side of the window (StartWinRete.cpp).
    void collegaRete();
    void partitaIniziata();
    void collegamentoChiuso();
    void nuovoGioco();
    void concludiGioco();
    void apriChiamata();
    void chiamataInArrivo();
    void avvisaAscolto(const QString &motivo, bool negato);
    void chiudiElenco(const QList<const QMetaObject *> &elenco);

    // The menus that open windows (StartWinMenu.cpp).
    void collegaMenu();
    void collegaChat();
    void collegaInputChat();

    // Names a screen reader reads, in the current language (StartWinAccesso.cpp).
    void nominaControlli();
    void nominaCella(int cella);
    void nominaChat();
    void infoAvversario(const QStringList &campi);

    StatoCondiviso &m_stato;
    Impostazioni &m_impostazioni;
    Partita &m_partita;
    Collegamento &m_collegamento;
    Pezzi &m_pezzi;
    Suoni &m_suoni;
    frmChat *m_frmChat = nullptr;
    Chat *m_chat = nullptr;
    QList<QPointer<QWidget>> m_finestre;
    // What the windows tell the list lives no longer than it: the windows still open are
    // deleted with this one, after its members.
    QObject m_vitaFinestre;
    QStringList m_schedaInArrivo; // the opponent's card, until the read that brought it is done
    int m_altezza = AltezzaTavola;
    bool m_centrata = false;
};
