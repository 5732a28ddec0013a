#include "ui/Centralino.h"

#include "core/StatoCondiviso.h"
#include "core/Testi.h"
#include "game/Partita.h"
#include "ui/Aspetto.h"
#include "ui/Chat.h"
#include "ui/RegistroFinestre.h"
#include "ui/StartWin.h"
#include "ui/VistaTavola.h"
#include "ui/frmChiudiPartita.h"
#include "ui/frmIP.h"
#include "ui/frmInfoAvv.h"
#include "ui/frmLink.h"
#include "ui/frmNuova.h"
#include "ui/frmRequest.h"

#include <QTimer>

#include <utility>

Centralino::Centralino(const Parti &parti)
    : QObject(&parti.finestra)
    , m_parti(parti)
{
    Collegamento *c = &m_parti.collegamento;
    connect(c, &Collegamento::partitaIniziata, this, &Centralino::partitaIniziata);
    connect(c, &Collegamento::collegamentoChiuso, this, &Centralino::collegamentoChiuso);
    connect(c, &Collegamento::chiamataInArrivo, this, &Centralino::chiamataInArrivo);
    connect(c, &Collegamento::chiamataRitirata, this, [this] { m_parti.registro.chiudiSeAperta<frmRequest>(); });
    connect(c, &Collegamento::ascoltoFallito, this, &Centralino::avvisaAscolto);
    connect(c, &Collegamento::infoAvversario, this, &Centralino::infoAvversario);
}

void Centralino::avvisaAscolto(const QString &motivo, bool negato)
{
    using Testi::Proprio;
    const int l = m_parti.stato.Linguaggio;
    const QString testo = Testi::proprio(Proprio::AscoltoFallito, l).arg(motivo) + QStringLiteral("\n\n")
        + Testi::proprio(negato ? Proprio::PorteRiservate : Proprio::PortaOccupata, l);
    Aspetto::avviso(&m_parti.finestra, QStringLiteral("avvisoAscolto"), testo);
}

void Centralino::apriChiamata()
{
    m_parti.registro.apriModale(new frmIP(m_parti.stato, m_parti.collegamento, &m_parti.finestra, m_parti.scoperta));
}

void Centralino::chiamataInArrivo()
{
    m_parti.registro.chiudi(RegistroFinestre::Elenco::ChiamataInArrivo);
    m_parti.registro.apriModale(new frmRequest(m_parti.stato, m_parti.collegamento, m_parti.suoni, &m_parti.finestra));
}

void Centralino::partitaIniziata()
{
    if (m_parti.stato.Chiamante)
        m_parti.registro.chiudiSeAperta<frmIP>();
    m_parti.finestra.MostraTavola(true);
    const bool chiamante = m_parti.stato.Chiamante;
    m_parti.vista.setGiocatori(chiamante ? m_parti.stato.Nomignolo : m_parti.stato.NomeAvv,
                               chiamante ? m_parti.stato.NomeAvv : m_parti.stato.Nomignolo);
}

void Centralino::collegamentoChiuso()
{
    auto *notizia = new frmLink(m_parti.stato, &m_parti.finestra);
    m_parti.partita.fermaOrologio();
    m_parti.registro.chiudi(RegistroFinestre::Elenco::CollegamentoChiuso);
    m_parti.chat.nascondi();
    m_parti.finestra.activateWindow();
    connect(notizia, &QDialog::finished, this, [this] {
        m_parti.finestra.MostraTavola(false);
        m_parti.collegamento.notiziaChiusa();
    });
    m_parti.registro.apriModale(notizia);
}

void Centralino::concludiGioco()
{
    auto *conferma = new frmChiudiPartita(m_parti.stato, &m_parti.finestra);
    connect(conferma, &frmChiudiPartita::si, this, [this, conferma = QPointer<frmChiudiPartita>(conferma)] {
        m_parti.collegamento.termina();
        m_parti.finestra.MostraTavola(false);
        if (conferma)
            conferma->close();
        m_parti.collegamento.riarmaSeNonInAscolto();
    });
    m_parti.registro.apriModale(conferma);
}

void Centralino::nuovoGioco()
{
    if (m_parti.stato.Stato != StatoHandshake && m_parti.stato.Stato != StatoGioco) {
        apriChiamata();
        return;
    }
    auto *conferma = new frmNuova(m_parti.stato, &m_parti.finestra);
    connect(conferma, &frmNuova::si, this, [this] {
        m_parti.collegamento.termina();
        m_parti.finestra.MostraTavola(false);
        m_parti.collegamento.riarmaSeNonInAscolto();
        apriChiamata();
    });
    m_parti.registro.apriModale(conferma);
}

void Centralino::infoAvversario(const SchedaAvversario &scheda)
{
    // Many cards in one read are shown once, the last one, when the read is done.
    const bool inAttesa = !m_schedaInArrivo.isEmpty();
    m_schedaInArrivo = {scheda.nome, scheda.eta, scheda.email, scheda.descrizione};
    if (inAttesa)
        return;
    QTimer::singleShot(0, this, [this] {
        const QStringList campi = std::exchange(m_schedaInArrivo, {});
        // A second card while one is open refreshes it.
        if (auto *aperta = m_parti.registro.aperta<frmInfoAvv>()) {
            aperta->aggiorna(campi);
            return;
        }
        m_parti.registro.chiudi(RegistroFinestre::Elenco::SchedaAvversario);
        m_parti.registro.apriModale(new frmInfoAvv(m_parti.stato, campi, &m_parti.finestra));
    });
}
