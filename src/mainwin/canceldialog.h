#pragma once
// A modal dialog that answers its caller through the shared cancel flag: OK sets gCancel
// to 0; Cancel, Escape or closing the window set it to -1.
#include "mainwin/mainstate.h"

#include <QDialog>

class CancelFlagDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    void reject() override {
        gCancel = -1;
        QDialog::reject();
    }

protected:
    // Closes the dialog as confirmed.
    void confirm() {
        gCancel = 0;
        accept();
    }
};
