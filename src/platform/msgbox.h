#pragma once
// Message boxes, input boxes and the beep, all through one replaceable handler so that a
// test can script the answers and read back every box shown.
#include <cstdint>
#include <functional>
#include <string>

// Flags as designed: buttons in the low bits, icon in 16/32/48/64.
enum MsgBoxFlags : int {
    MB_OK = 0,
    MB_OKCANCEL = 1,
    MB_ABORTRETRYIGNORE = 2,
    MB_YESNOCANCEL = 3,
    MB_YESNO = 4,
    MB_RETRYCANCEL = 5,
    MB_ICONSTOP = 16,
    MB_ICONQUESTION = 32,
    MB_ICONEXCLAMATION = 48,
    MB_ICONINFORMATION = 64,
};

// Results as designed.
enum MsgBoxResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// The program's title, used when a box is given none.
inline const std::string kProgramTitle = "PYM";

// Shows a message box (texts are Windows-1252 bytes) and returns the button pressed.
int MsgBox(const std::string& text, int flags = MB_OK, const std::string& title = std::string());

// Shows an input box; returns the text typed, or an empty text on Cancel.
std::string InputBox(const std::string& prompt, const std::string& title = std::string(),
                     const std::string& defaultText = std::string());

// The system beep.
void Beep();

// The handler behind the three calls above. The default one shows real Qt dialogs.
struct MsgBoxHandler {
    std::function<int(const std::string& text, int flags, const std::string& title)> msgBox;
    std::function<std::string(const std::string& prompt, const std::string& title,
                              const std::string& defaultText)> inputBox;
    std::function<void()> beep;
};

// Installs a handler and returns the one it replaces.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);
MsgBoxHandler DefaultMsgBoxHandler();
