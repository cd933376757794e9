#pragma once
// The macro editor: one of the 29 Alt keys chosen in cboKeys, its macro shown in the form
// it was typed, and Save storing the text in keystroke form and writing NAME.MCR.
#include "ui_frmEditMacro.h"

#include <QDialog>

class frmEditMacro : public QDialog {
    Q_OBJECT
public:
    explicit frmEditMacro(QWidget* parent = nullptr);

    Ui::frmEditMacro ui;

    void Form_Load();
    void cboKeys_Click();
    void cmdSave_Click();
    void cmdOK_Click();

    // The captions of the 29 keys, item i standing for macro i.
    static QStringList KeyCaptions();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
