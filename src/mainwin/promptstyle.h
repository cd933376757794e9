#pragma once
// The look shared by the program's small dialogs: light grey, bold sans 8.25 pt, a sunken
// frame painted round each visible text box, and a text box that shows "*" for each
// character when it takes a password.
#include <QProxyStyle>

class QDialog;
class QLineEdit;
class QPainter;

// Puts the dialog's colour and font on it.
void ApplyDialogLook(QDialog& dialog);

// Makes box show "*" for every character typed.
void SetPasswordChar(QLineEdit& box);

// Paints the sunken frame round every visible text box of dialog; call from paintEvent.
void PaintTextBoxFrames(QDialog& dialog);
