#pragma once

#include <QDialog>

struct StatoCondiviso;

// The score table: one line per finished round, as it stood when the window opened.
class frmRisultati : public QDialog {
    Q_OBJECT
public:
    frmRisultati(const StatoCondiviso &stato, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *evento) override;
};
