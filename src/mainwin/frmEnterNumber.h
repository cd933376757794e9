#pragma once
// The number prompt: digits only, never empty. Its caller sets the caption, the prompt
// and the box's limits, shows it with exec(), then reads gCancel and txtNumber. The dialog
// hides itself on OK and Cancel so that the caller can still read it.
#include "mainwin/canceldialog.h"
#include "ui_frmEnterNumber.h"

#include <QDialog>

class frmEnterNumber : public CancelFlagDialog {
    Q_OBJECT
public:
    explicit frmEnterNumber(QWidget* parent = nullptr);

    Ui::frmEnterNumber ui;

    void cmdOK_Click();
    void cmdCancel_Click();
    // Digits and Backspace pass; any other character is swallowed with a beep.
    static bool AcceptsNumberKey(const QString& keyText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
