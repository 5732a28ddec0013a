// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QStatusBar>

class QLabel;
class QPushButton;
struct StatoCondiviso;

// The line under the board: one sentence on what goes on, and, when the card has no nickname, a
// button that opens it. The sentence's label is named by its text, so each new sentence reaches
// a screen reader as a change of name; it can also hold the focus while the board offers nothing.
class RigaStato : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int Altezza = 360; // twips: one line and its button, added under the classic window

    RigaStato(const StatoCondiviso &stato, QWidget *parent);

    void mostra(const QString &testo);
    QString testo() const;
    QLabel *etichetta() const { return m_lblStato; }
    // The button that opens the card, made the first time it is offered.
    void offriScheda(bool on);
    void ApplicaLingua();

signals:
    void schedaChiesta();
    void testoCambiato(const QString &testo);

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    void adatta();

    const StatoCondiviso &m_stato;
    QLabel *m_lblStato;
    QPushButton *m_cmdScheda = nullptr;
};
