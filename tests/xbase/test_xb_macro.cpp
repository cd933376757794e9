/*
 * Builds compiled macro texts byte by byte and checks what XbEvalMacro makes of them: the framing
 * and its error codes, the order in which nested and neighbouring calls are replaced, field
 * references, and the functions chosen by code. The helpers nest like the format itself: call and
 * field give the inner text, and macro puts the header and frame around it. Before each test the
 * fixture resets the shared engine state, sets a fixed clock and describes a two-field table at
 * handle 1; eval then runs one text against a record.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "xbase/xb_config.h"
#include "xbase/xb_dates.h"
#include "xbase/xb_errors.h"
#include "xbase/xb_macro.h"
#include "xbase/xb_platform.h"

namespace {

// --- building compiled expressions ------------------------------------------------------

std::string call(int code, std::initializer_list<std::string> args) {
    // A call is its code byte, the call marker, the arguments with separators between them, and
    // the end marker. No arguments and one empty argument give the same bytes, so call(24, {})
    // equals call(24, {""}).
    std::string s(1, static_cast<char>(code));
    s += kXbCallMarker;
    bool first = true;
    for (const std::string& a : args) {
        if (!first)
            s += kXbArgSeparator;
        s += a;
        first = false;
    }
    return s + kXbEndMarker;
}

// A reference is four bytes: zero, the call marker, the field number and x. It has no end marker,
// and all four bytes give way to the field's text.
std::string field(int k) { return std::string{'\0', kXbCallMarker, static_cast<char>(k), 'x'}; }

constexpr int kAutoSteps = -1;

// The whole compiled text around inner; the default step count is one per call and field
// reference (each holds one call marker).
std::string macro(const std::string& inner, int steps = kAutoSteps, int handle = 1, int lengthDelta = 0) {
    if (steps == kAutoSteps)
        steps = static_cast<int>(std::count(inner.begin(), inner.end(), kXbCallMarker));
    // The frame's own marker is added after the count above, so it is not a step.
    const std::string body = kXbCallMarker + inner + kXbEndMarker;
    // The length word covers the whole text, its own two bytes included, and is stored low byte
    // first: a 16-byte body plus the 5 header bytes gives 21, 0. A lengthDelta of 1 or -1 makes it
    // disagree with the real size.
    const int length = static_cast<int>(body.size()) + 5 + lengthDelta;
    std::string s{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8), 'C', static_cast<char>(handle),
                  static_cast<char>(steps)};
    return s + body;
}

// A table at handle 1 with a date field at 2 (8 long) and a name field at 10 (5 long).
const std::string kRecord = " 19621105Smith";

class MacroTest : public testing::Test {
protected:
    void SetUp() override {
        resetXbState();
        resetXbDateState();
        // The time, today and empty-date cases read this clock and can therefore expect fixed
        // texts; its one-digit parts show the zero padding, as in 07:04:09.
        xbPlatform.now = [] { return XbDateTime{2026, 12, 21, 7, 4, 9}; };
        xbPlatform.dateNames = XbEnglishDateNames;
        XbInit();
        defineField(1, 2, 8);
        defineField(2, 10, 5);
        // Field numbers above this count are refused, which the case with field 3 relies on.
        DbfTable[1].FieldCount = 2;
    }
    void TearDown() override {
        resetXbState();
        resetXbDateState();
    }
    static void defineField(int k, int16_t pos, int16_t length) {
        // The field number comes first and the handle second. Pos counts from 1, and position 1 of
        // the record is the deletion flag.
        FieldTable(k, 1).Type = 'C';
        FieldTable(k, 1).Pos = pos;
        FieldTable(k, 1).Length = length;
    }

    struct Outcome {
        int16_t code;
        std::string result;
    };
    static Outcome eval(const std::string& m, const std::string& record = kRecord, int32_t recNo = 7) {
        // Both start with marker values, so a code that was not set, or a result overwritten after
        // an error, shows up in the comparisons.
        Outcome o{-1, "untouched"};
        XbEvalMacro(o.code, m, recNo, record, o.result);
        return o;
    }
};

// --- the whole expression ---------------------------------------------------------------

const std::string kDate = "19621105";

TEST_F(MacroTest, DateExpressionAsTheImportBuildsIt) {
    // 21, 0, "C", handle, 1, 254, "*", 254, "A7", 253, the date, 255, 255.
    std::string m = "\x15";
    // The zero byte is appended on its own because a literal added as a C string would end there.
    m += '\0';
    // The literal is split before A7 because a hex escape takes in all hex digits that follow it,
    // so FE and A7 would run together.
    m += "C\x01\x01\xFE*\xFE" "A7\xFD" + kDate + "\xFF\xFF";
    ASSERT_EQ(m, macro(call(42, {"A7", kDate})));
    const Outcome o = eval(m);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.result, "11/05/62");
}

TEST_F(MacroTest, StructuralFaultsKeepTheFormerResult) {
    const std::string good = call(42, {"A7", kDate});
    struct Case {
        std::string macro;
        int16_t code;
    };
    // Handle 41 is out of range, while 2 and 12 pass the handle check and fail only when a field
    // is looked up. Literals holding a zero byte are given with their size, since they would
    // otherwise stop at the zero.
    const Case cases[] = {
        {macro(good, kAutoSteps, 1, +1), XbErr::MacroCorrupted},
        {macro(good, kAutoSteps, 1, -1), XbErr::MacroCorrupted},
        {std::string("\x02", 1) + '\0', XbErr::MacroCorrupted},
        {std::string(), XbErr::MacroCorrupted},
        {macro(good, kAutoSteps, 0), XbErr::InvalidHandle},
        {macro(good, kAutoSteps, 41), XbErr::InvalidHandle},
        {macro(call(42, {"A7", field(3)})), XbErr::InvalidFieldName},   // the table has 2 fields
        {macro(field(1), kAutoSteps, 2), XbErr::InvalidFieldName},       // no table at handle 2
        {macro(field(1), kAutoSteps, 12), XbErr::InvalidFieldName},      // beyond the slot table
        {macro(std::string{'\0', kXbCallMarker}), XbErr::InvalidFieldName}, // reference cut off
        {macro(good, 2), XbErr::MissingArgument},                        // one step too many
        {macro("abc", 1), XbErr::MissingArgument},                       // no call: the frame's marker at 1
        {std::string("\x06\x00" "C\x01\x00\xFE", 6), XbErr::MacroCorrupted}, // body without frame
    };
    for (const Case& c : cases) {
        const Outcome o = eval(c.macro);
        EXPECT_EQ(o.code, c.code) << testing::PrintToString(c.macro);
        EXPECT_EQ(o.result, "untouched");
    }
}

TEST_F(MacroTest, BodyWithoutEndMarkerIsCorrupted) {
    // Length word right, one step, but the frame's end marker replaced: no step can close.
    std::string m = macro(std::string("ab"), 1);
    m.back() = 'z';
    EXPECT_EQ(eval(m).code, XbErr::MacroCorrupted);
}

TEST_F(MacroTest, StepCountZeroLeavesTheCallsAsWritten) {
    const Outcome o = eval(macro(call(42, {"A7", kDate}), 0));
    EXPECT_EQ(o.code, 0);
    // The frame is still taken off: the 16-byte body loses just its first and last byte.
    EXPECT_EQ(o.result, "*\xFE" "A7\xFD" + kDate + "\xFF");
}

TEST_F(MacroTest, CallsSideBySideAndNested) {
    EXPECT_EQ(eval(macro(call(33, {"ab"}) + "-" + call(32, {"CD"}))).result, "AB-cd");
    // The inner call closes first: Ab becomes ab, and code 33 then makes AB of it.
    EXPECT_EQ(eval(macro(call(33, {call(32, {"Ab"})}))).result, "AB");
    // Only the first call is evaluated with one step: the left one closes first.
    EXPECT_EQ(eval(macro(call(33, {"ab"}) + call(32, {"CD"}), 1)).result, "AB" + call(32, {"CD"}));
}

TEST_F(MacroTest, FieldReferencesTakeTheRecordText) {
    // This takes two steps: the reference becomes 19621105, then the call around it formats that
    // date.
    EXPECT_EQ(eval(macro(call(42, {"A15", field(1)}))).result, "November 05, 1962");
    EXPECT_EQ(eval(macro(field(2) + "/" + field(1))).result, "Smith/19621105");
    // A record shorter than the field gives what there is.
    EXPECT_EQ(eval(macro(field(2)), " 19621105Sm").result, "Sm");
    // This record ends before position 10, where the name field starts, so the field's text is
    // empty.
    EXPECT_EQ(eval(macro(field(2)), " 1962").result, "");
}

TEST_F(MacroTest, FieldTextReferringToItselfEndsWithAnError) {
    // Field 1 starts at position 2, where this record holds a reference to field 1, and with a
    // length of 4 its text is exactly that reference. Replacing it brings the same reference back,
    // so the evaluation has to stop with an error instead of going round. The four blanks keep
    // Smith at position 10.
    const std::string record = std::string(" ") + field(1) + "    Smith";
    FieldTable(1, 1).Length = 4;
    EXPECT_EQ(eval(macro(field(1)), record).code, XbErr::InvalidFieldName);
}

TEST_F(MacroTest, StartsTheEngine) {
    // This drops the state left by the fixture's XbInit, so the evaluation has to start the engine
    // itself. The macro uses no field and so does not depend on the table set up before.
    resetXbState();
    EXPECT_EQ(eval(macro(call(33, {"x"}))).result, "X");
    EXPECT_EQ(xbInitialized, -1);
}

// --- the functions ----------------------------------------------------------------------

struct FnCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string inner;
    std::string result; // when code is 0
    int16_t code = 0;
};

class MacroFunction : public MacroTest, public testing::WithParamInterface<FnCase> {};

TEST_P(MacroFunction, Evaluates) {
    const FnCase& c = GetParam();
    const Outcome o = eval(macro(c.inner));
    EXPECT_EQ(o.code, c.code);
    if (c.code == 0) {
        EXPECT_EQ(o.result, c.result);
    }
}

// Reported both for an unknown function code, such as 43, and for an argument out of range, such
// as start 0 in code 12.
constexpr int16_t kArg = XbErr::MissingArgument;
// Code 44 gives this when the arithmetic fails, as for 1/0.
constexpr int16_t kOp = XbErr::InvalidOperator;

// Comparisons go by value when both sides are plain numbers: 10 < 9 is F, but 10 < 9A is T because
// the character 1 sorts before 9. 1.50 is not a plain number and so differs from 1.5. Code 13
// takes a start position first when it has three arguments. Code 45 takes value, width and
// decimals: 3.14159 in width 8 with 2 decimals is 3.14 behind four blanks, 12345.60 needs 8 places
// and so fills a width of 6 with stars, and 0 decimals leaves 12.75 unrounded.
const FnCase kFnCases[] = {
    // date display
    {"A0", call(42, {"A0", kDate}), "19621105"},
    {"A15", call(42, {"A15", kDate}), "November 05, 1962"},
    {"A11", call(42, {"A11", kDate}), "62.11.05"},
    {"A13", call(42, {"A13", kDate}), "05.11.62"},
    {"a11", call(42, {"a11", kDate}), "62 11 05"},
    {"A16", call(42, {"A16", kDate}), "", kArg},
    {"ShortDate", call(42, {"A7", "1962110"}), "", XbErr::InvalidFieldLength},
    {"ZeroDate", call(42, {"A7", "00000000"}), "", XbErr::InvalidDateString},
    {"Month13", call(42, {"A7", "19991332"}), "", XbErr::InvalidDateString},
    {"Feb30", call(42, {"A7", "20000230"}), "", XbErr::InvalidDateString},
    {"NotDigits", call(42, {"A7", "1962AB05"}), "", XbErr::InvalidDateString},
    {"BlanksAround", call(42, {"A0", "19621105  "}), "19621105"},
    {"DateToday", call(42, {"A0", ""}), "20261221"},
    {"DefaultCode", call(42, {"", kDate}), "11/05/62"},
    // logic and comparisons
    {"AndTT", call(1, {"T", "T"}), "T"},
    {"AndTF", call(1, {"T", "F"}), "F"},
    {"OrFT", call(2, {"F", "T"}), "T"},
    {"OrFF", call(2, {"F", "x"}), "F"},
    {"NotT", call(9, {"T"}), "F"},
    {"NotX", call(9, {"x"}), "T"},
    {"NeNumbers", call(3, {"10", "9"}), "T"},
    {"LtNumbers", call(6, {"10", "9"}), "F"},
    {"LtTexts", call(6, {"10", "9A"}), "T"},
    {"EqNotNumber", call(8, {"1.50", "1.5"}), "F"},
    {"EqNumbers", call(8, {".5", ".5"}), "T"},
    {"GeEqual", call(4, {"abc", "abc"}), "T"},
    {"GtCase", call(5, {"a", "B"}), "T"},
    {"LeNegativeAsText", call(7, {"-3", "-20"}), "F"},
    // CALENDAR, JULIAN
    {"Calendar", call(10, {"2451545"}), "20000101"},
    {"CalendarLow", call(10, {"2299238"}), "", kArg},
    {"Julian", call(11, {"20000101"}), "2451545"},
    {"JulianLow", call(11, {"15821231"}), "", kArg},
    // text functions
    {"Substr", call(12, {"abcdef", "2", "3"}), "bcd"},
    {"SubstrRest", call(12, {"abcdef", "2", "0"}), "bcdef"},
    {"SubstrBeyond", call(12, {"abc", "5", "1"}), ""},
    {"SubstrStart0", call(12, {"abcdef", "0", "1"}), "", kArg},
    {"SubstrCountNeg", call(12, {"abcdef", "1", "-1"}), "", kArg},
    {"AtInA", call(13, {"abcabc", "c"}), "3"},
    {"AtFrom", call(13, {"4", "abcabc", "a"}), "4"},
    {"AtNotFound", call(13, {"1", "abc", "z"}), "0"},
    {"AtStartNeg", call(13, {"-1", "abc", "a"}), "", kArg},
    {"Proper", call(14, {"o'neil mc-donald"}), "O'neil Mc-Donald"},
    {"ProperDot", call(14, {"abc."}), "Abc."},
    {"ProperEmpty", call(14, {""}), ""},
    {"PadLeft", call(15, {"42", "5", "0"}), "00042"},
    {"PadLeftNarrow", call(15, {"42", "1", "0"}), "", kArg},
    {"PadLeftNoFill", call(15, {"42", "5", ""}), "", kArg},
    {"PadRight", call(16, {"ab", "4", "*"}), "ab**"},
    {"PadRightCut", call(16, {"abcdef", "3", "*"}), "abc"},
    {"PadRightNeg", call(16, {"ab", "-1", "*"}), "", kArg},
    {"Position", call(17, {"cd", "abcdef"}), "3"},
    {"PositionNone", call(17, {"x", "abc"}), "0"},
    {"ReplicateCode", call(18, {"3", "65"}), "AAA"},
    {"ReplicateChar", call(18, {"2", "*"}), "**"},
    {"ReplicateZero", call(18, {"2", "0"}), "00"},
    {"ReplicateBadCode", call(18, {"2", "300"}), "", kArg},
    {"ReplicateHuge", call(18, {"1E9", "*"}), "", kArg},
    {"Left", call(19, {"abcdef", "2"}), "ab"},
    {"LeftAll", call(19, {"ab", "5"}), "ab"},
    {"Right", call(20, {"abcdef", "2"}), "ef"},
    {"RightNeg", call(20, {"abcdef", "-2"}), "", kArg},
    {"RepeatFirst", call(23, {"xy", "3"}), "xxx"},
    {"RepeatFirstEmpty", call(23, {"", "3"}), "", kArg},
    {"Trim", call(27, {"  a b  "}), "a b"},
    {"Space", call(29, {"3"}), "   "},
    {"TrimRight", call(30, {"  a  "}), "  a"},
    {"TrimLeft", call(31, {"  a  "}), "a  "},
    {"Lower", call(32, {"AbC\xC9"}), "abc\xE9"},
    {"Upper", call(33, {"aBc\xE9\x9A"}), "ABC\xC9\x8A"},
    {"Length", call(34, {"abcd"}), "4"},
    {"CharCode", call(38, {"\xE9x"}), "233"},
    {"CharCodeEmpty", call(38, {""}), "", kArg},
    {"Char", call(39, {"65"}), "A"},
    {"CharBad", call(39, {"256"}), "", kArg},
    // numbers
    {"Max", call(21, {"3", "12abc"}), "12"},
    {"Min", call(22, {"-3", "2"}), "-3"},
    {"Value", call(35, {" 2.50x"}), "2.5"},
    {"ValueAgain", call(36, {"abc"}), "0"},
    {"Abs", call(37, {"-.25"}), ".25"},
    {"WholeNeg", call(40, {"-2.5"}), "-2"},
    {"Whole", call(40, {"7.9"}), "7"},
    {"Arithmetic", call(44, {"2+3*4"}), "14"},
    {"ArithmeticDiv0", call(44, {"1/0"}), "", kOp},
    {"ArithmeticNested", call(44, {call(34, {"abc"}) + "*2"}), "6"},
    {"Fixed", call(45, {"3.14159", "8", "2"}), "    3.14"},
    {"FixedStars", call(45, {"12345.6", "6", "2"}), "******"},
    {"FixedStarsWhole", call(45, {"12345", "3", "0"}), "***"},
    {"FixedUnrounded", call(45, {"12.75", "6", "0"}), " 12.75"},
    {"FixedNoWhole", call(45, {"0.5", "6", "2"}), "   .50"},
    {"FixedHalfUp", call(45, {"0.125", "6", "2"}), "   .13"},
    {"FixedWidth0", call(45, {"1", "0", "0"}), "", kArg},
    {"FixedDecimalsNeg", call(45, {"1", "5", "-1"}), "", kArg},
    // the record, time and today
    {"Record", call(24, {}), kRecord},
    {"RecNo", call(25, {}), "7"},
    {"Deleted", call(26, {}), "F"},
    {"Time", call(28, {}), "07:04:09"},
    {"Today", call(41, {}), "12-21-2026"},
    // unknown codes
    {"Code100", call(100, {"a"}), "", kArg},
    {"Code43", call(43, {"a"}), "", kArg},
    {"Code46", call(46, {"a"}), "", kArg},
};

// The last argument replaces the running number with the case's name, as in
// Cases/MacroFunction.Evaluates/PadLeft.
INSTANTIATE_TEST_SUITE_P(Cases, MacroFunction, testing::ValuesIn(kFnCases),
                         [](const testing::TestParamInfo<FnCase>& info) { return std::string(info.param.name); });

TEST_F(MacroTest, DeletedFlagAndDayFirstOrder) {
    // An asterisk in the first byte marks a deleted record; kRecord has a blank there.
    EXPECT_EQ(eval(macro(call(26, {})), "*19621105Smith").result, "T");
    xbDayFirst = -1; // the same date results whichever order the user writes dates in
    EXPECT_EQ(eval(macro(call(42, {"A12", kDate}))).result, "05/11/62");
}

} // namespace
