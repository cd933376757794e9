#pragma once
// The memo editor: up to 1420 characters of the current entry's memo (a line break counts
// as the two characters it takes in NAME.MEM). OK writes the memo and the entry; Enter
// starts a new line, since OK is not the default button.
#include "mainwin/canceldialog.h"
#include "ui_frmMemo.h"

#include <QDialog>

#include <string>

class frmMemo : public CancelFlagDialog {
    Q_OBJECT
public:
    explicit frmMemo(QWidget* parent = nullptr);

    Ui::frmMemo ui;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The editor's text as it is stored: CR LF line breaks, Windows-1252 bytes.
    std::string MemoText() const;

    // The memo padded to 1420 characters, as last written by OK.
    std::string sMemo;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void txtMemo_Change();

    QString lastText_;  // the text before the last change, to refuse what does not fit
};
