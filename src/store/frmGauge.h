#pragma once
// The progress window: a bar from 0% to 100%, a message below it and a Cancel button.
// Its controls (Gauge1, Label1 to Label3, lblMessage, cmdCancel) come from frmGauge.ui;
// code outside the store reaches them by object name.
#include <QDialog>

#include <memory>

namespace Ui {
class frmGauge;
}

class frmGauge : public QDialog {
    Q_OBJECT

public:
    explicit frmGauge(QWidget* parent = nullptr);
    ~frmGauge() override;

    std::unique_ptr<Ui::frmGauge> ui;

    void cmdCancel_Click();

protected:
    // Escape presses Cancel (when it is enabled) instead of closing the window.
    void reject() override;
    // The window has no control box: it closes only through HideGauge.
    void closeEvent(QCloseEvent* event) override;
};
