// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#include "ui/RegistroFinestre.h"

#include "ui/frmChiudiPartita.h"
#include "ui/frmComputer.h"
#include "ui/frmIP.h"
#include "ui/frmImpostazioni.h"
#include "ui/frmIndirizzo.h"
#include "ui/frmInfo.h"
#include "ui/frmInfoPersonali.h"
#include "ui/frmLink.h"
#include "ui/frmNuova.h"
#include "ui/frmRisultati.h"

#include <QDialog>

void RegistroFinestre::registra(QWidget *finestra)
{
    // Appended at the end, so the list runs oldest to newest.
    m_finestre.append(finestra);
    // Also drops entries whose pointer has gone null, so dead entries do not pile up.
    const auto togli = [this, finestra] {
        m_finestre.removeIf([finestra](const QPointer<QWidget> &f) { return f.isNull() || f.data() == finestra; });
    };
    // destroyed covers a window that is deleted. finished covers a dialog that is only closed and
    // still exists, which leaves the list anyway.
    connect(finestra, &QObject::destroyed, this, togli);
    if (auto *dialogo = qobject_cast<QDialog *>(finestra))
        connect(dialogo, &QDialog::finished, this, togli);
}

void RegistroFinestre::apriModale(QDialog *finestra)
{
    registra(finestra);
    // open() returns at once. The dialog is modal to its window, not to the whole application.
    finestra->open();
}

QWidget *RegistroFinestre::modaleAperta() const
{
    // Scans from the newest, so the most recently opened visible modal window wins.
    for (auto i = m_finestre.size() - 1; i >= 0; --i)
        if (QWidget *f = m_finestre.at(i); f && f->isVisible() && f->isModal())
            return f;
    return nullptr;
}

void RegistroFinestre::chiudi(Elenco elenco)
{
    switch (elenco) {
    case Elenco::ChiamataInArrivo:
        // The same window types appear in several lists; the order within each list is the order
        // in which chiudiTipi closes them.
        chiudiTipi({&frmImpostazioni::staticMetaObject, &frmInfo::staticMetaObject, &frmInfoPersonali::staticMetaObject,
                    &frmIP::staticMetaObject, &frmIndirizzo::staticMetaObject, &frmLink::staticMetaObject,
                    &frmNuova::staticMetaObject, &frmRisultati::staticMetaObject, &frmComputer::staticMetaObject});
        return;
    case Elenco::CollegamentoChiuso:
        chiudiTipi({&frmChiudiPartita::staticMetaObject, &frmImpostazioni::staticMetaObject, &frmInfo::staticMetaObject,
                    &frmInfoPersonali::staticMetaObject, &frmIP::staticMetaObject, &frmIndirizzo::staticMetaObject,
                    &frmNuova::staticMetaObject, &frmRisultati::staticMetaObject});
        return;
    case Elenco::SchedaAvversario:
        chiudiTipi({&frmChiudiPartita::staticMetaObject, &frmImpostazioni::staticMetaObject, &frmInfo::staticMetaObject,
                    &frmInfoPersonali::staticMetaObject, &frmIP::staticMetaObject, &frmIndirizzo::staticMetaObject,
                    &frmLink::staticMetaObject, &frmNuova::staticMetaObject, &frmRisultati::staticMetaObject});
        return;
    }
}

void RegistroFinestre::chiudiTipi(const QList<const QMetaObject *> &tipi)
{
    for (const QMetaObject *tipo : tipi) {
        // A fresh copy for each type means every pass sees the windows removed by the passes
        // before it.
        const auto finestre = m_finestre; // each window leaves the list as it closes
        for (const auto &f : finestre)
            if (f && f->metaObject() == tipo)
                f->close();
    }
}

void RegistroFinestre::chiudiTutte()
{
    const auto finestre = m_finestre;
    // Walks a copy backwards, newest first, because each close can shrink m_finestre.
    for (auto i = finestre.size() - 1; i >= 0; --i)
        if (QWidget *f = finestre.at(i))
            f->close();
}
