// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Zelto 4 developers
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QDialog;

// The windows the main window has opened and that are still open, newest last, and the fixed
// lists of them that close when certain windows open over the others. A window closed for good
// leaves the list at once.
class RegistroFinestre : public QObject {
    Q_OBJECT
public:
    // What opens over the others, each closing its own list.
    enum class Elenco {
        ChiamataInArrivo,   // the incoming-call dialog
        CollegamentoChiuso, // the link-closed notice
        SchedaAvversario,   // the opponent's card
    };

    using QObject::QObject;

    void registra(QWidget *finestra);
    // Records the window and opens it modal over its parent, without a nested event loop.
    void apriModale(QDialog *finestra);
    // Closes the windows of the list, in its order, without storing anything.
    void chiudi(Elenco elenco);
    // Close-down: every window, newest first.
    void chiudiTutte();

    // The newest window open modal over the others; null when none is.
    QWidget *modaleAperta() const;

    template<class T> T *aperta() const
    {
        for (const auto &f : m_finestre)
            if (auto *t = qobject_cast<T *>(f.data()))
                return t;
        return nullptr;
    }
    template<class T> void chiudiSeAperta()
    {
        if (auto *t = aperta<T>())
            t->close();
    }

private:
    void chiudiTipi(const QList<const QMetaObject *> &tipi);

    QList<QPointer<QWidget>> m_finestre;
};
