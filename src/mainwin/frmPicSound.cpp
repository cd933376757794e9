/*
 * Splits the names line into a wave and a picture name for editing and joins them again on OK. The
 * dialog works directly on the caller's text box, which must outlive it; Cancel leaves that box
 * untouched.
 */
#include "mainwin/frmPicSound.h"

#include "companion/mediafiles.h"
#include "mainwin/promptstyle.h"
#include "platform/codepage.h"

#include <QLineEdit>

std::string NamedFile(int16_t (*find)(const std::string&, std::string&), const std::string& namesLine) {
    // The finder fills a blank-padded buffer, and a nonzero result means no name. Trailing blanks
    // are cut, so "A.WAV" followed by 60 blanks comes back as 5 characters, and an all-blank
    // buffer gives "".
    std::string buffer(65, ' ');
    if (find(namesLine, buffer) != 0) return std::string();
    const auto end = buffer.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : buffer.substr(0, end + 1);
}

frmPicSound::frmPicSound(QLineEdit& namesLine, QWidget* parent) : CancelFlagDialog(parent), namesLine_(namesLine) {
    ui.setupUi(this);
    ApplyDialogLook(*this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size());
    connect(ui.btnOK, &QPushButton::clicked, this, &frmPicSound::btnOK_Click);
    connect(ui.btnCancel, &QPushButton::clicked, this, &frmPicSound::btnCancel_Click);
    // Placed where designed, not centred.
    move(174, 239);
    Form_Load();
}

void frmPicSound::Form_Load() {
    const std::string line = ToAnsi(namesLine_.text());
    ui.txtWavFile->setText(FromAnsi(NamedFile(&GetWAVName, line)));
    ui.txtBmpFile->setText(FromAnsi(NamedFile(&GetBMPName, line)));
}

void frmPicSound::btnOK_Click() {
    namesLine_.setText(ui.txtWavFile->text() + QStringLiteral(" ") + ui.txtBmpFile->text());
    confirm();
}

void frmPicSound::btnCancel_Click() { reject(); }


void frmPicSound::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    PaintTextBoxFrames(*this);
}
