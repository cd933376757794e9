// Keyboard macros: Alt plus a digit or one of 19 letters types the catalog's macro for
// that key into the control with the focus; Setup Macro opens the editor.
#include "mainwin/frmEditMacro.h"
#include "mainwin/frmPYMMain.h"
#include "platform/keys.h"
#include "store/macrokeys.h"
#include "store/macros.h"

void frmPYMMain::PlayKeyMacro(int16_t keyCode) {
    // An Alt key that a macro itself sends ("%1" in a hand-made NAME.MCR) plays nothing,
    // so a macro cannot start itself again without end.
    if (DeliveringKeystroke()) return;
    int16_t macro = kNoMacro;
    if (keyCode >= '0' && keyCode <= '9') {
        macro = gMacroDigitMap[static_cast<size_t>(keyCode - '0')];
    } else if (keyCode >= 'A' && keyCode <= 'Z') {
        // The letters of the menus (E F H O R U V) hold no macro in the map.
        macro = gMacroLetterMap[static_cast<size_t>(keyCode - 'A')];
    }
    // Function keys, the keypad's digits and punctuation play nothing.
    if (macro < 0 || macro >= kMacroCount) return;
    const std::string& text = gMacros[static_cast<size_t>(macro)];
    if (!text.empty()) SendKeys(text);
}

void frmPYMMain::mnuUSetupMacro_Click() {
    frmEditMacro editor(this);
    editor.exec();
}
