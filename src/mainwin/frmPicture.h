#pragma once
// The current entry's picture at its own size in a window without a caption; any key or
// a click on the picture closes it.
#include "ui_frmPicture.h"

#include <QDialog>

#include <string>

class frmPicture : public QDialog {
    Q_OBJECT
public:
    explicit frmPicture(QWidget* parent = nullptr);

    Ui::frmPicture ui;

    // Loads the picture that namesLine (the main window's line 20) names from the catalog
    // directory and sizes the window to it. False after "Invalid Picture" (no picture
    // name) or "Error Loading Picture: " and the name: the window is not to be shown.
    bool Form_Load(const std::string& namesLine);
    void Image1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
