#pragma once
// Keystroke sending: a keystroke text is typed into whichever control has the focus, as if
// the user had typed it, and the designed key codes of the keys the program looks at.
//
// A keystroke text is read as follows: each character stands for itself; "~" is Enter;
// one of + ^ % ~ ( ) { } [ ] in braces ("{+}") is that character; a key name in braces
// ({ENTER}, {TAB}, {BACKSPACE} or {BS}, {DELETE} or {DEL}, {ESC}, {HOME}, {END}, {LEFT},
// {RIGHT}, {UP}, {DOWN}, {PGUP}, {PGDN}, {INSERT}, {F1} to {F16}) is that key, and a count
// after it ({LEFT 3}, {x 5}) repeats it; "+", "^" and "%" hold Shift, Ctrl and Alt for the
// next key, or for every key of a group in parentheses ("+(ab)"). Anything that does not
// read as one of these (an unknown name, an unmatched brace) is typed as it stands.
#include <QString>
#include <Qt>

#include <cstdint>
#include <string>
#include <vector>

struct Keystroke {
    int key = 0;                                  // Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;                                 // the character typed, empty for none
};

// The keystrokes of a keystroke text (Windows-1252 bytes), in order.
std::vector<Keystroke> ParseKeystrokes(const std::string& keystrokes);

// Queues the keystrokes of a keystroke text and returns at once. After the caller has
// returned to the event loop they reach the control with the focus one by one, in order
// (each one goes to the control that has the focus when its turn comes, so an Enter that
// moves the focus sends the rest to the next control). Keys go to the control itself;
// they do not trigger menu shortcuts.
void SendKeys(const std::string& keystrokes);

// True while sent keystrokes are still waiting to be delivered.
bool KeystrokesPending();

// True while a sent keystroke is being delivered, so that a key handler can tell it from a
// key the user pressed.
bool DeliveringKeystroke();

// Drops the keystrokes not yet delivered (used by tests).
void resetKeysState();

// Designed key codes.
constexpr int16_t VK_BACK = 8;
constexpr int16_t VK_TAB = 9;
constexpr int16_t VK_RETURN = 13;
constexpr int16_t VK_SHIFT = 16;
constexpr int16_t VK_CONTROL = 17;
constexpr int16_t VK_MENU = 18;  // the Alt key
constexpr int16_t VK_ESCAPE = 27;
constexpr int16_t VK_SPACE = 32;
constexpr int16_t VK_PRIOR = 33;  // Page Up
constexpr int16_t VK_NEXT = 34;   // Page Down
constexpr int16_t VK_END = 35;
constexpr int16_t VK_HOME = 36;
constexpr int16_t VK_LEFT = 37;
constexpr int16_t VK_UP = 38;
constexpr int16_t VK_RIGHT = 39;
constexpr int16_t VK_DOWN = 40;
constexpr int16_t VK_INSERT = 45;
constexpr int16_t VK_DELETE = 46;
constexpr int16_t VK_NUMPAD0 = 96;  // keypad digits 96 to 105
constexpr int16_t VK_F1 = 112;      // F1 to F24: 112 to 135
constexpr int16_t VK_F3 = 114;

// The designed key code of a Qt key: letters 65 to 90 (either case), digits 48 to 57, the
// keypad's digits 96 to 105, function keys from 112 and the keys named above; 0 for any
// other key.
int16_t KeyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);
