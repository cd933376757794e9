/*
 * Turns a keystroke text into Qt key events and maps Qt keys to the designed key codes. SendKeys
 * parses the whole text, appends the result to one shared queue and starts a zero-delay timer;
 * each timer call delivers one keystroke and schedules the next while the queue is not empty. Two
 * flags accompany the queue: one keeps a second timer from being started, the other tells key
 * handlers that the event was sent from here.
 */
#include "platform/keys.h"

#include "platform/codepage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cctype>
#include <deque>
#include <optional>

namespace {

struct NamedKey {
    const char* name;
    int key;
    const char* text;
};

// Names are in capitals because the lookup converts the given name first. Keys that type no
// character have an empty text.
constexpr NamedKey kNamedKeys[] = {
    {"ENTER", Qt::Key_Return, "\r"},   {"TAB", Qt::Key_Tab, "\t"},
    {"BACKSPACE", Qt::Key_Backspace, "\b"}, {"BS", Qt::Key_Backspace, "\b"},
    {"BKSP", Qt::Key_Backspace, "\b"}, {"DELETE", Qt::Key_Delete, ""},
    {"DEL", Qt::Key_Delete, ""},       {"ESC", Qt::Key_Escape, "\x1b"},
    {"ESCAPE", Qt::Key_Escape, "\x1b"}, {"HOME", Qt::Key_Home, ""},
    {"END", Qt::Key_End, ""},          {"LEFT", Qt::Key_Left, ""},
    {"RIGHT", Qt::Key_Right, ""},      {"UP", Qt::Key_Up, ""},
    {"DOWN", Qt::Key_Down, ""},        {"PGUP", Qt::Key_PageUp, ""},
    {"PGDN", Qt::Key_PageDown, ""},    {"INSERT", Qt::Key_Insert, ""},
    {"INS", Qt::Key_Insert, ""},
};

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The key is the capital's code while the text keeps its case: "a" gives key 65 with the text "a".
// No Shift is added for a capital letter.
Keystroke CharacterKeystroke(char c) {
    Keystroke k;
    k.text = FromAnsi(std::string(1, c));
    k.key = k.text.isEmpty() ? 0 : static_cast<int>(k.text.at(0).toUpper().unicode());
    return k;
}

// The key a brace group's name stands for: one character, a key name or F1 to F16.
std::optional<Keystroke> NamedKeystroke(const std::string& name) {
    if (name.size() == 1) return CharacterKeystroke(name[0]);
    const std::string upper = Upper(name);
    for (const NamedKey& named : kNamedKeys) {
        if (upper == named.name) return Keystroke{named.key, Qt::NoModifier, QString::fromLatin1(named.text)};
    }
    // At most two digits get through, so stoi cannot overflow; "F17" passes this test but fails
    // the range below and counts as unknown.
    if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F' &&
        upper.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int number = std::stoi(upper.substr(1));
        if (number >= 1 && number <= 16) return Keystroke{Qt::Key_F1 + number - 1, Qt::NoModifier, {}};
    }
    return std::nullopt;
}

// Reads the brace group whose "{" stands at start: its keystroke and repeat count, and
// where the text goes on. Nothing when the group does not read as one.
struct BraceGroup {
    Keystroke key;
    int count = 1;
    size_t next = 0;
};

std::optional<BraceGroup> ReadBraceGroup(const std::string& text, size_t start) {
    // "{}}" is the closing brace itself.
    size_t close = text.compare(start, 3, "{}}") == 0 ? start + 2 : text.find('}', start + 1);
    // An unclosed brace and an empty "{}" are not groups; the caller then types the "{" and reads
    // on behind it.
    if (close == std::string::npos || close == start + 1) return std::nullopt;
    std::string name = text.substr(start + 1, close - start - 1);
    int count = 1;
    // The count is the digits after the last blank, four at most. For "{LEFT 3}" the blank is at
    // 4, so the count is 3 and the name "LEFT". A blank at the very start is not a separator,
    // which lets "{ }" stand for the blank itself.
    if (const size_t blank = name.rfind(' '); blank != std::string::npos && blank > 0 &&
                                               blank + 1 < name.size() &&
                                               name.find_first_not_of("0123456789", blank + 1) ==
                                                   std::string::npos &&
                                               name.size() - blank <= 5) {
        count = std::stoi(name.substr(blank + 1));
        name.resize(blank);
    }
    const std::optional<Keystroke> key = NamedKeystroke(name);
    if (!key) return std::nullopt;
    return BraceGroup{*key, count, close + 1};
}

Qt::KeyboardModifiers ModifierOf(char c) {
    switch (c) {
    case '+': return Qt::ShiftModifier;
    case '^': return Qt::ControlModifier;
    case '%': return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

std::deque<Keystroke>& PendingKeys() {
    static std::deque<Keystroke> pending;
    return pending;
}

// True from starting the timer until its call begins, so at most one delivery is waiting.
bool gDeliveryScheduled = false;
bool gDelivering = false;

void ScheduleDelivery();

// Delivers one keystroke to the control that has the focus now, then schedules the next,
// so that whatever the keystroke started (a focus change) is done before the next one.
void DeliverNextKeystroke() {
    // Cleared before the events are sent, so that a handler calling SendKeys can schedule the next
    // delivery; the call at the end then finds the flag set and does nothing.
    gDeliveryScheduled = false;
    auto& pending = PendingKeys();
    if (pending.empty()) return;
    // Copied and removed before sending, because a handler may add to the queue or clear it.
    const Keystroke k = pending.front();
    pending.pop_front();
    // Without a focus widget the keystroke is dropped. The pointer is tested again before the
    // release, since handling the press may delete the widget.
    QPointer<QWidget> target = QApplication::focusWidget();
    gDelivering = true;
    if (target) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(target, &press);
    }
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
        QApplication::sendEvent(target, &release);
    }
    gDelivering = false;
    if (!pending.empty()) ScheduleDelivery();
}

void ScheduleDelivery() {
    // Without an application object the keystrokes stay queued until a later SendKeys can schedule
    // them.
    if (gDeliveryScheduled || !qApp) return;
    gDeliveryScheduled = true;
    QTimer::singleShot(0, qApp, &DeliverNextKeystroke);
}

} // namespace

// Reads from left to right with two kinds of modifiers: next holds for one key or group, groups
// for all keys inside open parentheses. In "^(a+b)" the "a" gets Ctrl and the "b" Ctrl and Shift.
std::vector<Keystroke> ParseKeystrokes(const std::string& keystrokes) {
    std::vector<Keystroke> out;
    std::vector<Qt::KeyboardModifiers> groups;  // modifiers held by each open group
    Qt::KeyboardModifiers next = Qt::NoModifier;
    auto add = [&](Keystroke k, int count) {
        for (Qt::KeyboardModifiers held : groups) k.modifiers |= held;
        k.modifiers |= next;
        // Used up by one call of add, whatever the count: "+{x 3}" gives three x with Shift, and a
        // key after it has none. A count of 0 adds nothing but still uses the modifiers up.
        next = Qt::NoModifier;
        for (int i = 0; i < count; ++i) out.push_back(k);
    };
    for (size_t i = 0; i < keystrokes.size();) {
        const char c = keystrokes[i];
        if (const Qt::KeyboardModifiers modifier = ModifierOf(c); modifier != Qt::NoModifier) {
            // Modifiers add up, so "+^a" holds Shift and Ctrl; one at the end of the text has no
            // key to act on and yields nothing.
            next |= modifier;
            ++i;
        } else if (c == '(' && keystrokes.find(')', i + 1) != std::string::npos) {
            // The group takes over the waiting modifiers, which are then cleared so that they are
            // not counted for its first key alone. A "(" with no ")" after it is typed as a
            // character instead.
            groups.push_back(next);
            next = Qt::NoModifier;
            ++i;
        } else if (c == ')' && !groups.empty()) {
            groups.pop_back();
            ++i;
        } else if (c == '~') {
            add(Keystroke{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}, 1);
            ++i;
        } else if (c == '{') {
            if (const std::optional<BraceGroup> group = ReadBraceGroup(keystrokes, i)) {
                add(group->key, group->count);
                i = group->next;
            } else {
                add(CharacterKeystroke(c), 1);
                ++i;
            }
        } else {
            add(CharacterKeystroke(c), 1);
            ++i;
        }
    }
    return out;
}

void SendKeys(const std::string& keystrokes) {
    for (const Keystroke& k : ParseKeystrokes(keystrokes)) PendingKeys().push_back(k);
    if (!PendingKeys().empty()) ScheduleDelivery();
}

bool KeystrokesPending() { return !PendingKeys().empty(); }

bool DeliveringKeystroke() { return gDelivering; }

// A timer already started still fires, finds the queue empty and returns.
void resetKeysState() { PendingKeys().clear(); }

int16_t KeyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Qt uses the same key for both digit rows and marks the keypad with a modifier: 5 gives 53,
    // or 101 from the keypad.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        const int digit = qtKey - Qt::Key_0;
        return static_cast<int16_t>((modifiers & Qt::KeypadModifier) ? VK_NUMPAD0 + digit : '0' + digit);
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<int16_t>('A' + (qtKey - Qt::Key_A));
    // The codes are consecutive on both sides: F3 is 112 + 2 = 114.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<int16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}
