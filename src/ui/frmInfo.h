#pragma once

#include <QDialog>

struct StatoCondiviso;

// The about window. Enter and Esc both close it.
class frmInfo : public QDialog {
    Q_OBJECT
public:
    frmInfo(const StatoCondiviso &stato, QWidget *parent);
};
