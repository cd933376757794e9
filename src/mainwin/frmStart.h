#pragma once
// The splash window: the start-up picture, closed by its timer, a click or any key.
#include "ui_frmStart.h"

#include <QDialog>
#include <QTimer>

class frmStart : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSplashMs = 7000;

    explicit frmStart(QWidget* parent = nullptr);

    Ui::frmStart ui;
    QTimer Timer1;

    void Timer1_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
