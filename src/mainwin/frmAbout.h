#pragma once
// The About box: the program's icon, this platform's version, the processor and the
// memory.
#include "ui_frmAbout.h"

#include <QDialog>

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    Ui::frmAbout ui;

    void cmdOK_Click();
};
