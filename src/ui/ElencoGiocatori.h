// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QObject>
#include <QStandardItemModel>

class QAction;
class QCompleter;
class QLineEdit;
class Scoperta;

// The players found on the local network, offered by the call dialog's address box while the
// dialog is open: nickname and host, most recent first. Choosing one puts its address in the
// box, as if typed; typing is left alone (the list opens only from its button or the Down key).
// While the search runs and nobody is found yet, the list says it is looking; without the
// system's daemon there is no list.
class ElencoGiocatori : public QObject {
    Q_OBJECT
public:
    ElencoGiocatori(Scoperta &scoperta, QLineEdit *indirizzo, int linguaggio);
    ~ElencoGiocatori() override;

    // What the list shows now: "nickname — host" and the address a choice puts in the box.
    QStandardItemModel &modello() { return m_modello; }
    // Opens the list, as its button does.
    void apri();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void aggiorna();
    // Whether there is a list to open: players found, or a search that runs.
    bool aperto() const;

    Scoperta &m_scoperta;
    QLineEdit *m_indirizzo;
    QStandardItemModel m_modello;
    QStandardItemModel m_cerca; // one line, shown while m_modello is empty
    QCompleter *m_completer;
    QAction *m_pulsante;
};
