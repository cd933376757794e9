// Keystroke texts read into keys, and the designed key codes of Qt keys.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A keystroke written compactly: "a", "+a" (Shift), "^a" (Ctrl), "%a" (Alt), or a key name
// in angle brackets ("<Return>").
std::string Describe(const Keystroke& k) {
    std::string out;
    // Marks come out in the fixed order +, ^, %, so Ctrl+Shift+a is written "+^a" whatever order
    // the text gave them in.
    if (k.modifiers & Qt::ShiftModifier) out += '+';
    if (k.modifiers & Qt::ControlModifier) out += '^';
    if (k.modifiers & Qt::AltModifier) out += '%';
    switch (k.key) {
    case Qt::Key_Return: return out + "<Return>";
    case Qt::Key_Left: return out + "<Left>";
    case Qt::Key_Tab: return out + "<Tab>";
    case Qt::Key_F5: return out + "<F5>";
    // A key without a case above is shown by its text alone. A named key newly used in the table
    // needs its own case here, or a failure will not tell which key came.
    default: return out + k.text.toStdString();
    }
}

struct ParseCase {
    const char* name;
    const char* text;
    // One string for each keystroke expected, in the form Describe writes; a repeat count shows up
    // as repeated strings.
    std::vector<std::string> keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it a failing case is printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class KeystrokeTexts : public ::testing::TestWithParam<ParseCase> {};

TEST_P(KeystrokeTexts, ReadAsTheirKeys) {
    std::vector<std::string> keys;
    for (const Keystroke& k : ParseKeystrokes(GetParam().text)) keys.push_back(Describe(k));
    EXPECT_EQ(keys, GetParam().keys);
}

// Each case's name becomes part of its test name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeystrokeTexts,
    ::testing::Values(ParseCase{"Plain", "ab", {"a", "b"}},
                      ParseCase{"BracedModifiers", "{+}{^}{%}{~}", {"+", "^", "%", "~"}},
                      ParseCase{"BracedBrackets", "{(}{)}{{}{}}{[}{]}", {"(", ")", "{", "}", "[", "]"}},
                      ParseCase{"TildeIsEnter", "a~b", {"a", "<Return>", "b"}},
                      ParseCase{"KeyNames", "{ENTER}{tab}", {"<Return>", "<Tab>"}},
                      ParseCase{"RepeatedName", "{LEFT 3}", {"<Left>", "<Left>", "<Left>"}},
                      ParseCase{"RepeatedCharacter", "{x 2}", {"x", "x"}},
                      ParseCase{"Modifiers", "+a^b%c", {"+a", "^b", "%c"}},
                      ParseCase{"ModifiedGroup", "+(ab)c", {"+a", "+b", "c"}},
                      ParseCase{"FunctionKey", "{F5}", {"<F5>"}},
                      ParseCase{"UnknownNameAsTyped", "{NOPE}", {"{", "N", "O", "P", "E", "}"}},
                      ParseCase{"UnmatchedBrace", "a{b", {"a", "{", "b"}}, ParseCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(KeyCodes, QtKeysGiveTheDesignedCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int16_t code;
    };
    // The modifiers matter for digits: Key_0 gives 48 alone but 96 with KeypadModifier. Alt leaves
    // Z at 90, and Comma shows the result 0.
    for (const Case& c : {Case{Qt::Key_A, Qt::NoModifier, 65}, Case{Qt::Key_Z, Qt::AltModifier, 90},
                          Case{Qt::Key_0, Qt::NoModifier, 48}, Case{Qt::Key_9, Qt::NoModifier, 57},
                          Case{Qt::Key_0, Qt::KeypadModifier, 96}, Case{Qt::Key_7, Qt::KeypadModifier, 103},
                          Case{Qt::Key_F3, Qt::ControlModifier, 114}, Case{Qt::Key_PageDown, Qt::NoModifier, 34},
                          Case{Qt::Key_Alt, Qt::AltModifier, 18}, Case{Qt::Key_Comma, Qt::NoModifier, 0}}) {
        EXPECT_EQ(KeyCodeOf(c.key, c.modifiers), c.code) << c.key;
    }
}

} // namespace
