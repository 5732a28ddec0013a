#pragma once

#include <QDialog>

struct StatoCondiviso;

// Asks before a running game or call is given up for a new one.
class frmNuova : public QDialog {
    Q_OBJECT
public:
    frmNuova(const StatoCondiviso &stato, QWidget *parent);

signals:
    // "Sì" was pressed; the window has already closed when this is emitted.
    void si();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
};
