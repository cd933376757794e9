/*
 * Gives dialogs their common colour and font, masks password boxes, frames text boxes and reduces
 * key presses to the character typed.
 */
#include "mainwin/promptstyle.h"

#include "store/textmetrics.h"
#include "store/windowhelpers.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>

namespace {

// A style that shows "*" in password boxes.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Only this hint is answered here; the others go to the base style.
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void ApplyDialogLook(QDialog& dialog) {
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    dialog.setFont(MainWindowFont());
}

void SetPasswordChar(QLineEdit& box) {
    auto* style = new StarPasswordStyle;
    // setStyle does not take ownership, so the box is made the parent and deletes the style with
    // itself.
    style->setParent(&box);
    box.setStyle(style);
    box.setEchoMode(QLineEdit::Password);
}

void PaintTextBoxFrames(QDialog& dialog) {
    // A painter on a widget works only while that widget handles its paint event.
    QPainter painter(&dialog);
    for (const QLineEdit* box : dialog.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (!box->isHidden()) Draw3DFrame(painter, dialog, *box);
    }
}

QChar TypedCharacter(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return {};
    // This must come before the category test, which would turn the control character of Backspace
    // into a null QChar.
    if (key.key() == Qt::Key_Backspace) return QChar(8);
    const QString text = key.text();
    if (text.size() != 1) return {};
    const QChar c = text.at(0);
    return c.category() == QChar::Other_Control ? QChar() : c;
}
