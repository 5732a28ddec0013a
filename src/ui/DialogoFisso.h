#pragma once

#include <QDialog>
#include <QKeyEvent>

// A dialog without a control box: it closes only through its own buttons, so Esc does nothing.
class DialogoFisso : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *evento) override
    {
        if (evento->key() == Qt::Key_Escape) {
            evento->accept();
            return;
        }
        QDialog::keyPressEvent(evento);
    }
};
