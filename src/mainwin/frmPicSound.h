#pragma once
// The editor of the current entry's wave and picture file names (line 20 of the main
// window: the wave name, a blank and the picture name). Save puts the two names back on
// line 20; the caller then saves the entry.
#include "mainwin/canceldialog.h"
#include "ui_frmPicSound.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QLineEdit;

// The wave (find = GetWAVName) or picture (GetBMPName) file name that the text of line 20
// names, or "" when it names none.
std::string NamedFile(int16_t (*find)(const std::string&, std::string&), const std::string& namesLine);

class frmPicSound : public CancelFlagDialog {
    Q_OBJECT
public:
    // namesLine: the main window's line 20, read on load and written by Save.
    explicit frmPicSound(QLineEdit& namesLine, QWidget* parent = nullptr);

    Ui::frmPicSound ui;

    void Form_Load();
    void btnOK_Click();
    void btnCancel_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit& namesLine_;
};
