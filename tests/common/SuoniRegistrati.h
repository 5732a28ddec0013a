// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include "media/Suoni.h"

#include <QList>

// A player that only records what it was asked to do.
class SuoniRegistrati : public Suoni {
public:
    void SuonaRisorsa(int id) override
    {
        suonati.append(id);
        inCorso = id;
    }
    void FermaSuono() override
    {
        ++fermate;
        inCorso = 0;
    }

    QList<int> suonati;
    int fermate = 0;
    int inCorso = 0;
};
