/*
 * Prompts for a number typed as digits. Keys bound for the box first pass an event filter that
 * swallows refused characters; OK confirms only when the box holds text, and Cancel rejects. The
 * result stays in the box as text, so turning it into a number is the caller's job.
 */
#include "mainwin/frmEnterNumber.h"

#include "mainwin/promptstyle.h"
#include "platform/msgbox.h"
#include "store/windowhelpers.h"

#include <QKeyEvent>

frmEnterNumber::frmEnterNumber(QWidget* parent) : CancelFlagDialog(parent) {
    ui.setupUi(this);
    ApplyDialogLook(*this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size());
    ui.txtNumber->installEventFilter(this);
    connect(ui.cmdOK, &QPushButton::clicked, this, &frmEnterNumber::cmdOK_Click);
    connect(ui.cmdCancel, &QPushButton::clicked, this, &frmEnterNumber::cmdCancel_Click);
    CenterForm(*this);
}

bool frmEnterNumber::AcceptsNumberKey(const QString& keyText) {
    if (keyText.size() != 1) return true;  // keys without a character: arrows, Home ...
    const QChar c = keyText.at(0);
    return c == QChar(8) || (c >= '0' && c <= '9');
}

bool frmEnterNumber::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.txtNumber && event->type() == QEvent::KeyPress) {
        const QChar typed = TypedCharacter(*static_cast<QKeyEvent*>(event));
        // A null character gives nothing to judge, so the key goes on to the box. Returning true
        // eats the key: "a" beeps and changes nothing, while "7" falls through to the base class.
        if (!typed.isNull() && !AcceptsNumberKey(QString(typed))) {
            Beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEnterNumber::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui.txtNumber->setFocus();
}

void frmEnterNumber::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    PaintTextBoxFrames(*this);
}

void frmEnterNumber::cmdOK_Click() {
    if (ui.txtNumber->text().isEmpty()) {
        MsgBox("Number cannot be blank.");
        ui.txtNumber->setFocus();
        return;
    }
    confirm();
}

void frmEnterNumber::cmdCancel_Click() { reject(); }

