#pragma once

#include "ui/DialogoFisso.h"

class QLabel;
class QPushButton;
struct StatoCondiviso;

// The notice that the peer closed the link during a game.
class frmLink : public DialogoFisso {
    Q_OBJECT
public:
    frmLink(const StatoCondiviso &stato, QWidget *parent);

    QLabel *lblMessaggio = nullptr;
    QPushButton *Command1 = nullptr;
};
