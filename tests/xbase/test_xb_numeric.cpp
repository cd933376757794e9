/*
 * Checks the arithmetic evaluator, the conversions between numbers and their texts, and the
 * rounding helpers. The evaluator returns its value and reports a fault through the second
 * argument, where 0 means success. Its results are compared through XbNumText, so a change in that
 * function also shows in the evaluator cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "xbase/xb_numeric.h"

namespace {

struct EvalCase {
    const char* expr;
    double value;  // when code is 0
    int16_t code;
};

// Results are compared through their number texts, which is what the engine keeps.
class EvalNumeric : public testing::TestWithParam<EvalCase> {};

TEST_P(EvalNumeric, GivesValueOrFault) {
    const EvalCase& c = GetParam();
    // Starts at -1 so that a code left unset fails even where 0 is expected.
    int16_t code = -1;
    const double value = XbEvalNumeric(c.expr, code);
    EXPECT_EQ(code, c.code) << "'" << c.expr << "'";
    if (c.code == 0) {
        EXPECT_EQ(XbNumText(value), XbNumText(c.value)) << "'" << c.expr << "'";
    }
}

constexpr int16_t kNaN = XbNumFault::NotANumber;
constexpr int16_t kDiv0 = XbNumFault::DivisionByZero;
// Given when the expression opens with an operator such as * or MOD; +5 is reported as kNaN
// instead.
constexpr int16_t kLead = XbNumFault::LeadingOperator;

// Partial results keep 15 digits: 1/3 gives .333333333333333, and three times that is
// .999999999999999, not 1. A group is replaced by the text of its result, so 2(3) reads as 23. The
// integer division rounds its operands first and then drops the fraction: 7.5\2 becomes 8\2, which
// is 4, -7\2 is -3, and 5\0.4 divides by 0. MOD keeps the sign of the left operand.
const EvalCase kEvalCases[] = {
    {"2+3*4", 14, 0},
    {"(2+3)*4", 20, 0},
    {"10-2-3", 5, 0},
    {"2*-3", -6, 0},
    {"3--2", 5, 0},
    {"3-+2", 1, 0},
    {"2 + 3", 5, 0},
    {"8/2/2", 2, 0},
    {"7\\2", 3, 0},
    {"-7\\2", -3, 0},
    {"7.5\\2", 4, 0},
    {"7MOD3", 1, 0},
    {"7 MOD 3", 1, 0},
    {"-7MOD3", -1, 0},
    {"7mod3", 0, kNaN},
    {"1/3*3", .999999999999999, 0},
    {"10/4", 2.5, 0},
    {"5/0", 0, kDiv0},
    {"5\\0", 0, kDiv0},
    {"5\\0.4", 0, kDiv0},
    {"5MOD0", 0, kDiv0},
    {"*5", 0, kLead},
    {"MOD5", 0, kLead},
    {"2*", 0, kNaN},
    {"2.50", 0, kNaN},
    {"+5", 0, kNaN},
    {"(+5)", 5, 0},
    {"(2.50)", 0, kNaN},
    {"1E3*1", 1000, 0},
    {"1E3", 0, kNaN},
    {"2E-3*4", .008, 0},
    {"2(3)", 23, 0},
    {"((1+2)*(3+4))", 21, 0},
    {"(1+2", 0, XbNumFault::NoClosingParen},
    {"", 0, kNaN},
    // Beyond the listed cases: the range of a double, and the quotient of the most
    // negative 32-bit number by -1, which does not fit 32 bits.
    {"1E300*1E300", 0, XbNumFault::Overflow},
    {"1E999*1", 0, XbNumFault::Overflow},
    {"-2147483648\\-1", 2147483648.0, 0},
    {"3000000000\\2", 0, XbNumFault::Overflow},
    {"2*3+4*5-6/3", 24, 0},
    {"-5", -5, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, EvalNumeric, testing::ValuesIn(kEvalCases));

TEST(EvalNumericLimits, DeepGroupsAndHugeTextsFailWithoutCrashing) {
    const std::string deep = std::string(1000, '(') + "1+1" + std::string(1000, ')');
    int16_t code = 0;
    XbEvalNumeric(deep, code);
    EXPECT_EQ(code, XbNumFault::TooDeep);
    const std::string fine = std::string(50, '(') + "1+1" + std::string(50, ')');
    EXPECT_EQ(XbEvalNumeric(fine, code), 2);
    EXPECT_EQ(code, 0);
    std::string sum = "1";
    // The length stays odd and stops at the limit or one below it, so this text still fits and two
    // more characters do not.
    while (sum.size() < kXbMaxNumericText - 1)
        sum += "+1";
    // The sum counts its ones: 1+1+1 has 5 characters, and 5 / 2 + 1 is 3.
    EXPECT_EQ(XbEvalNumeric(sum, code), static_cast<double>(sum.size() / 2 + 1));
    EXPECT_EQ(code, 0);
    XbEvalNumeric(sum + "+1", code);
    EXPECT_EQ(code, XbNumFault::TooLong);
}

struct IsNumberCase {
    const char* text;
    bool number;
};

class IsNumber : public testing::TestWithParam<IsNumberCase> {};

TEST_P(IsNumber, Decides) { EXPECT_EQ(XbIsNumber(GetParam().text), GetParam().number) << "'" << GetParam().text << "'"; }

const IsNumberCase kIsNumberCases[] = {
    {"12", true},    {" 12 ", true},  {" 7 ", true},   {"0", true},      {".5", true},   {"0.5", false},
    {"-3", false},   {"05", false},   {"1.50", false}, {"1E3", false},   {"12abc", false}, {"", false},
    {"1E999", false}, {"1E+16", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, IsNumber, testing::ValuesIn(kIsNumberCases));

struct ValueCase {
    const char* text;
    double value;
};

TEST(NumValue, ReadsTheLeadingNumber) {
    // Reading stops at the first character that does not fit, an exponent without digits is
    // dropped, and a text with no number gives 0. D works like E.
    const ValueCase cases[] = {
        {"12abc", 12}, {"abc", 0},    {"", 0},      {"1E3", 1000}, {"1D3", 1000}, {"  -2.5x", -2.5},
        {"1E", 1},     {"1E+", 1},    {".", 0},     {"-", 0},      {"1.2.3", 1.2}, {"+7", 7},
        {"2E-3", .002}, {"1E-400", 0}, {"1E0000000000000000000003", 1000},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(XbNumValue(c.text), c.value) << "'" << c.text << "'";
    EXPECT_FALSE(XbTryNumValue("1E400").has_value());
    EXPECT_FALSE(XbTryNumValue("-9" + std::string(400, '9')).has_value());
}

struct TextCase {
    double value;
    const char* text;
};

TEST(NumText, WritesTheShortestFormWith15Digits) {
    // Plain digits end at 15 places: 999999999999999 is written out, 1e15 becomes 1E+15.
    const TextCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {.5, ".5"},
        {-.25, "-.25"},
        {2.5, "2.5"},
        {1000, "1000"},
        {1.0 / 3, ".333333333333333"},
        {2.0 / 3, ".666666666666667"},
        {1e16, "1E+16"},
        {1e15, "1E+15"},
        {999999999999999, "999999999999999"},
        {123456789012345.6, "123456789012346"},
        {.0001, ".0001"},
        {.00001, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {1e300, "1E+300"},
        {0.1 + 0.2, ".3"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(XbNumText(c.value), c.text) << c.value;
}

TEST(NumText, ReadsBackAsTheSameNumberText) {
    // Texts are compared, not doubles, because 15 digits do not always restore every bit.
    for (double v : {1.0 / 7, -123.456, 6.02214076e23, 1e-300, 4.9e-320, 1.5e308})
        EXPECT_EQ(XbNumText(XbNumValue(XbNumText(v))), XbNumText(v)) << v;
}

TEST(RoundEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(XbRoundEven(2.5), 2);
    EXPECT_EQ(XbRoundEven(3.5), 4);
    EXPECT_EQ(XbRoundEven(-2.5), -2);
    int32_t n = 0;
    EXPECT_TRUE(XbRoundToLong(2147483647.4, n));
    EXPECT_EQ(n, 2147483647);
    // The even neighbour of this half is 2147483648, one more than 32 bits can hold.
    EXPECT_FALSE(XbRoundToLong(2147483647.5, n));
    EXPECT_FALSE(XbRoundToLong(std::nan(""), n));
}

} // namespace
