#pragma once
// The look shared by the program's small dialogs: light grey, bold sans 8.25 pt, a sunken
// frame painted round each visible text box, and a text box that shows "*" for each
// character when it takes a password, and the key filters of their text boxes.
#include <QChar>
#include <QProxyStyle>

class QDialog;
class QKeyEvent;
class QLineEdit;
class QPainter;

// Puts the dialog's colour and font on it.
void ApplyDialogLook(QDialog& dialog);

// Makes box show "*" for every character typed.
void SetPasswordChar(QLineEdit& box);

// Paints the sunken frame round every visible text box of dialog; call from paintEvent.
void PaintTextBoxFrames(QDialog& dialog);

// The character a key press types into a text box, which is what a box's key filter
// judges. Backspace types character 8. Keys that type nothing give a null QChar and pass
// every filter: moving and editing keys (Delete reports the control character 127 on
// X11), Enter, Esc, Tab, and any key with Ctrl or Alt held.
QChar TypedCharacter(const QKeyEvent& key);
