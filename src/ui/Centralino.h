#pragma once

#include "net/Collegamento.h"

#include <QObject>
#include <QStringList>

class Chat;
class Partita;
class RegistroFinestre;
class Scoperta;
class StartWin;
class Suoni;
class VistaTavola;
struct StatoCondiviso;

// The main window's side of the link: the calls it places and takes, the games that begin and
// end, and the windows that come with them (call dialogs, confirmations, the link-closed notice,
// the opponent's card, the notice that waiting for calls failed).
class Centralino : public QObject {
    Q_OBJECT
public:
    struct Parti {
        StatoCondiviso &stato;
        Collegamento &collegamento;
        Partita &partita;
        Suoni &suoni;
        StartWin &finestra;
        VistaTavola &vista;
        Chat &chat;
        RegistroFinestre &registro;
        Scoperta *scoperta; // players on the local network for the call dialog; null: none
    };
    explicit Centralino(const Parti &parti);

    // File menu.
    void nuovoGioco();
    void concludiGioco();

private:
    void apriChiamata();
    void partitaIniziata();
    void collegamentoChiuso();
    void chiamataInArrivo();
    void avvisaAscolto(const QString &motivo, bool negato);
    void infoAvversario(const SchedaAvversario &scheda);

    Parti m_parti;
    QStringList m_schedaInArrivo; // the opponent's card, until the read that brought it is done
};
