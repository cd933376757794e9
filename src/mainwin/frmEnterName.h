#pragma once
// The name prompt. Tag "0" lets only letters and digits through, "1" any character; after
// OK Tag holds the text typed. The caller sets caption, prompt, Tag and the box's limits,
// shows it with exec(), then reads gCancel and Tag (or txtName). The dialog hides itself.
#include "mainwin/canceldialog.h"
#include "ui_frmEnterName.h"

#include <QDialog>
#include <QString>

class frmEnterName : public CancelFlagDialog {
    Q_OBJECT
public:
    explicit frmEnterName(QWidget* parent = nullptr);

    Ui::frmEnterName ui;
    QString Tag;

    void cmdOK_Click();
    void cmdCancel_Click();
    // Whether the character passes the filter selected by tag.
    static bool AcceptsNameKey(const QString& tag, const QString& keyText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
