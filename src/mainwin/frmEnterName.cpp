/*
 * Asks for one line of text, a name or a security code, and hands it back in Tag. Tag and the
 * window title also steer the dialog: a Tag of "1" lifts the limit on typed characters, and the
 * security caption makes OK insist on digits. OK stores the text and clears the cancel flag;
 * Cancel sets the flag and leaves Tag alone.
 */
#include "mainwin/frmEnterName.h"

#include "mainwin/promptstyle.h"
#include "platform/msgbox.h"
#include "store/windowhelpers.h"

#include <QKeyEvent>

namespace {

// Compared with the window title when OK is clicked, so a caller that wants the digits check must
// set exactly this caption.
const QString kSecurityCaption = QStringLiteral("Set Security Code");

bool AllDigits(const QString& text) {
    // An empty text passes, which is why cmdOK_Click tests for that separately.
    for (const QChar c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

} // namespace

frmEnterName::frmEnterName(QWidget* parent) : CancelFlagDialog(parent) {
    ui.setupUi(this);
    ApplyDialogLook(*this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size());
    ui.txtName->installEventFilter(this);
    connect(ui.cmdOK, &QPushButton::clicked, this, &frmEnterName::cmdOK_Click);
    connect(ui.cmdCancel, &QPushButton::clicked, this, &frmEnterName::cmdCancel_Click);
    CenterForm(*this);
}

bool frmEnterName::AcceptsNameKey(const QString& tag, const QString& keyText) {
    if (keyText.size() != 1 || tag == "1") return true;
    const QChar c = keyText.at(0);
    return c == QChar(8) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

bool frmEnterName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.txtName && event->type() == QEvent::KeyPress) {
        const QChar typed = TypedCharacter(*static_cast<QKeyEvent*>(event));
        if (!typed.isNull() && !AcceptsNameKey(Tag, QString(typed))) {
            Beep();
            // Returning true swallows the key press before the text box gets it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEnterName::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui.txtName->setFocus();
}

void frmEnterName::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    PaintTextBoxFrames(*this);
}

void frmEnterName::cmdOK_Click() {
    const QString text = ui.txtName->text();
    const bool securityCode = windowTitle() == kSecurityCaption;
    if (text.isEmpty() || (securityCode && !AllDigits(text))) {
        MsgBox(securityCode ? "Invalid Code" : "Invalid name");
        ui.txtName->setFocus();
        return;
    }
    // Must come before confirm, which ends the dialog. Tag now holds the answer in place of the
    // key setting, so it has to be set again before the dialog is reused.
    Tag = text;
    confirm();
}

void frmEnterName::cmdCancel_Click() { reject(); }

