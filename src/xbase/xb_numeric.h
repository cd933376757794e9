#pragma once
// Numbers as the engine writes and reads them in texts, and the arithmetic evaluator that
// works by rewriting its text, one partial result at a time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Fault codes of XbEvalNumeric. The interpreter reports each of them as 134.
namespace XbNumFault {
inline constexpr int16_t Overflow = 6;          // a value or result beyond the 64-bit range
inline constexpr int16_t DivisionByZero = 11;
inline constexpr int16_t TooLong = 14;          // a text longer than kXbMaxNumericText
inline constexpr int16_t TooDeep = 28;          // parentheses nested beyond kXbMaxGroupDepth
inline constexpr int16_t NotANumber = 134;      // what is left at the end is not a number text
inline constexpr int16_t NoClosingParen = 136;
inline constexpr int16_t LeadingOperator = 142; // "*", "/", "\" or "MOD" at the first position
} // namespace XbNumFault

// Each operation rewrites the whole text, so the work grows with the square of its length;
// longer texts than this are refused rather than left to run for minutes.
inline constexpr size_t kXbMaxNumericText = 65535;

// Groups nested deeper than this end the evaluation (each level is one recursive call).
inline constexpr int kXbMaxGroupDepth = 200;

// The numeric value of a text: the number it begins with after leading blanks (sign,
// digits with at most one ".", exponent "D" or "E" with sign and digits); 0 when it does
// not begin with one. Empty when the number is beyond the 64-bit range.
std::optional<double> XbTryNumValue(std::string_view text);

// As XbTryNumValue, with a value beyond the range given as 0.
double XbNumValue(std::string_view text);

// The number text of a value: at most 15 significant digits, "-" for negatives, no digit
// before the point below 1 (".5"), no trailing zeros, and the exponent form ("1E+16",
// "1.5E-07") from 1E+15 up and below 1E-04.
std::string XbNumText(double value);

// True when text is a number written in its own standard form: its value is above 0 or it
// begins with "0", and its number text is as long as the text without surrounding blanks.
bool XbIsNumber(std::string_view text);

// Evaluates an arithmetic text (numbers, + - * / \ MOD, parentheses). errCode is 0 and the
// value returned on success; otherwise errCode is one of XbNumFault and the result 0.
double XbEvalNumeric(const std::string& expr, int16_t& errCode);

// Rounds to the nearest whole number, halves to the even neighbour.
double XbRoundEven(double value);

// Rounds as XbRoundEven into a 32-bit integer; false when it does not fit.
bool XbRoundToLong(double value, int32_t& out);
