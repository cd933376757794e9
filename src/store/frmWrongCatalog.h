#pragma once
// The incompatible-catalog warning: shown when a catalog's first entry is not one this
// program wrote. One OK button closes it.
#include "ui_frmWrongCatalog.h"

#include <QDialog>

class frmWrongCatalog : public QDialog {
    Q_OBJECT

public:
    explicit frmWrongCatalog(QWidget* parent = nullptr);

    Ui::frmWrongCatalog ui;

private:
    void cmdOK_Click();
};
