// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A button drawn from two pictures: its face and, while held down, its pressed face.
// Without pictures it draws a plain raised button with its caption. With the keyboard's focus it
// wears a frame.
class PulsanteGrafico : public QAbstractButton {
    Q_OBJECT
public:
    explicit PulsanteGrafico(QWidget *parent = nullptr);
    void setImmagini(const QPixmap &faccia, const QPixmap &premuta);
    QSize sizeHint() const override { return size(); }
    // Where the caption wraps when there is no picture.
    QRect spazioTesto() const { return rect().adjusted(2, 2, -2, -2); }
    // Outlined, for a hint.
    void setEvidenziato(bool on);
    bool evidenziato() const { return m_evidenziato; }

protected:
    void paintEvent(QPaintEvent *) override;
    // Enter presses it as Space does.
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QPixmap m_faccia;
    QPixmap m_premuta;
    bool m_evidenziato = false;
};
