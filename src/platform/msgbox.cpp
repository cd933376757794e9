// Message and input boxes behind one replaceable handler; the default shows Qt dialogs.
#include "platform/msgbox.h"

#include "platform/codepage.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include <utility>
#include <vector>

namespace {

// Texts of the program break lines with CR LF; Qt wants LF only.
QString DialogText(const std::string& ansi) {
    QString text = FromAnsi(ansi);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QMessageBox::Icon IconOf(int flags) {
    switch (flags & 0x70) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonResult {
    QMessageBox::StandardButton button;
    int result;
};

// The buttons of each button code, first one the default, with the result each gives.
std::vector<ButtonResult> ButtonsOf(int flags) {
    switch (flags & 0x0F) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY},
                {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

int ShowQtMessageBox(const std::string& text, int flags, const std::string& title) {
    // A program without windows (a tool, a benchmark) cannot show a box: its text goes to
    // standard error and the default button is taken.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qWarning("%s: %s", title.c_str(), text.c_str());
        return ButtonsOf(flags).front().result;
    }
    QMessageBox box(IconOf(flags), DialogText(title), DialogText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // The texts are the program's own, often with a catalog or file name in them: never
    // read as markup.
    box.setTextFormat(Qt::PlainText);
    const std::vector<ButtonResult> buttons = ButtonsOf(flags);
    QMessageBox::StandardButtons all;
    for (const ButtonResult& b : buttons) all |= b.button;
    box.setStandardButtons(all);
    box.setDefaultButton(buttons.front().button);
    int pressed = box.exec();
    for (const ButtonResult& b : buttons)
        if (pressed == b.button) return b.result;
    // Closed without a button (Escape): Cancel where there is one, else the only button.
    for (const ButtonResult& b : buttons)
        if (b.result == IDCANCEL) return IDCANCEL;
    return buttons.size() == 1 ? buttons.front().result : IDCANCEL;
}

std::string ShowQtInputBox(const std::string& prompt, const std::string& title,
                           const std::string& defaultText) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::string();
    bool ok = false;
    QString answer = QInputDialog::getText(QApplication::activeWindow(), DialogText(title),
                                           DialogText(prompt), QLineEdit::Normal,
                                           FromAnsi(defaultText), &ok);
    return ok ? ToAnsi(answer) : std::string();
}

MsgBoxHandler& CurrentHandler() {
    static MsgBoxHandler handler = DefaultMsgBoxHandler();
    return handler;
}

const std::string& TitleOrProgram(const std::string& title) {
    return title.empty() ? kProgramTitle : title;
}

} // namespace

MsgBoxHandler DefaultMsgBoxHandler() {
    return {ShowQtMessageBox, ShowQtInputBox, [] { QApplication::beep(); }};
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}

int MsgBox(const std::string& text, int flags, const std::string& title) {
    return CurrentHandler().msgBox(text, flags, TitleOrProgram(title));
}

std::string InputBox(const std::string& prompt, const std::string& title,
                     const std::string& defaultText) {
    return CurrentHandler().inputBox(prompt, TitleOrProgram(title), defaultText);
}

void Beep() { CurrentHandler().beep(); }
