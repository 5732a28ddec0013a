#pragma once

#include <QDialog>

struct StatoCondiviso;

// Asks before the running game is ended.
class frmChiudiPartita : public QDialog {
    Q_OBJECT
public:
    frmChiudiPartita(const StatoCondiviso &stato, QWidget *parent);

signals:
    // "Sì" was pressed. The window stays open: the receiver ends the link, switches the
    // board off and only then closes it, as part of the same steps.
    void si();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
};
