#include "mainwin/frmEditMacro.h"

#include "companion/macrofilter.h"
#include "mainwin/promptstyle.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "store/catalog.h"
#include "store/macros.h"

#include <string>

namespace {

// The buffer the filters fill: a macro is typed in at most 64 characters.
constexpr size_t kMacroBuffer = 64;
// The keystroke form may take up to the 68 characters NAME.MCR keeps for it, so that a
// 64-character text with a few special characters is stored whole; only what the file
// could not hold is dropped.
constexpr size_t kStoredBuffer = kMacroTextBytes;

} // namespace

frmEditMacro::frmEditMacro(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    ApplyDialogLook(*this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size());
    // Placed where designed, not centred.
    move(58, 102);
    connect(ui.cmdSave, &QPushButton::clicked, this, &frmEditMacro::cmdSave_Click);
    // Exit is the default and the cancel button: Enter, Esc and a click all close.
    connect(ui.cmdOK, &QPushButton::clicked, this, &frmEditMacro::cmdOK_Click);
    Form_Load();
}

QStringList frmEditMacro::KeyCaptions() {
    QStringList captions;
    for (char digit : std::string("1234567890")) captions << QStringLiteral("Alt + ") + QChar(digit);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (std::string("EFHOUVR").find(letter) == std::string::npos) {
            captions << QStringLiteral("Alt + ") + QChar(letter);
        }
    }
    return captions;
}

void frmEditMacro::Form_Load() {
    ui.cboKeys->addItems(KeyCaptions());
    ui.cboKeys->setCurrentIndex(0);
    connect(ui.cboKeys, &QComboBox::currentIndexChanged, this, &frmEditMacro::cboKeys_Click);
    cboKeys_Click();
}

void frmEditMacro::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui.txtMacroText->setFocus();
}

void frmEditMacro::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    PaintTextBoxFrames(*this);
}

void frmEditMacro::cboKeys_Click() {
    const int item = ui.cboKeys->currentIndex();
    if (item < 0 || item >= kMacroCount) return;
    std::string buffer(kMacroBuffer, ' ');
    const int16_t length = UnFilterMacro(gMacros[static_cast<size_t>(item)], buffer);
    ui.txtMacroText->setText(FromAnsi(buffer.substr(0, static_cast<size_t>(length))));
}

void frmEditMacro::cmdSave_Click() {
    const std::string text = ToAnsi(ui.txtMacroText->text());
    if (text.empty()) {
        MsgBox("No Macro Text Specified.");
        return;
    }
    const int item = ui.cboKeys->currentIndex();
    if (item < 0 || item >= kMacroCount) return;
    std::string buffer(kStoredBuffer, ' ');
    const int16_t length = FilterMacro(text, buffer);
    gMacros[static_cast<size_t>(item)] = buffer.substr(0, static_cast<size_t>(length));
    // Without an open catalog there is no NAME.MCR to write: the text stays in memory only.
    if (gDatFile != 0) SaveMacros();
}

void frmEditMacro::cmdOK_Click() { accept(); }
