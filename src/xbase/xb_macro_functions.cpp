// The dispatch of the interpreter's function codes, the shared argument helpers, and the
// logical, comparison, numeric and record functions.
#include "xbase/xb_macro_functions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "xbase/xb_errors.h"
#include "xbase/xb_macro.h"
#include "xbase/xb_numeric.h"

namespace {

constexpr int16_t kFailed = XbErr::MissingArgument;

// These are the texts that AND, OR and NOT test for, so one call's result can be the argument of
// another.
const char* truth(bool b) { return b ? "T" : "F"; }

// The comparison rule: numerically when both are numbers in their own standard form,
// otherwise byte by byte. Returns <0, 0 or >0.
int compareArgs(const XbCallArgs& args) {
    // Both sides must qualify. "10" against "9" is greater as numbers, though byte order would put
    // it first; "10" against "ABC" falls through to the byte comparison.
    if (XbIsNumber(args.a) && XbIsNumber(args.b)) {
        const double l = XbNumValue(args.a), r = XbNumValue(args.b);
        return l < r ? -1 : (l > r ? 1 : 0);
    }
    // Bytes compare as unsigned, so those above 127 sort after ASCII, and a text sorts before any
    // longer one that it begins.
    return args.a.compare(args.b);
}

// The numeric value of an argument; false beyond the 64-bit range.
bool numberArg(const std::string& text, double& value) {
    const std::optional<double> v = XbTryNumValue(text);
    if (!v)
        return false;
    value = *v;
    return true;
}

// Result = the number text of op applied to the numeric value of a.
template <typename Op>
int16_t numberResult(const std::string& text, std::string& result, Op op) {
    double value = 0;
    if (!numberArg(text, value))
        return kFailed;
    result = XbNumText(op(value));
    return 0;
}

// The general number form of function 45: the number text with a digit before the point.
std::string generalNumber(double value) {
    std::string text = XbNumText(value);
    // XbNumText may leave out the zero before the point: ".5" becomes "0.5" and "-.5" becomes
    // "-0.5", the zero going in after the sign.
    if (text.starts_with('.'))
        text.insert(0, 1, '0');
    else if (text.starts_with("-."))
        text.insert(1, 1, '0');
    return text;
}

// value rounded to decimals places (halves away from zero on its 15-digit decimal form)
// and written with exactly that many; no digit before the point when the whole part is 0.
std::string fixedDecimals(double value, int decimals) {
    // Going through the 15-digit number text first rounds what was written, not the
    // binary neighbour of it (0.125 gives .13).
    const std::string text = XbNumText(std::fabs(value));
    // The number is held as bare digits plus the place of the point, so 12.5 is "125" with pointAt
    // 2. The sign was dropped by fabs and is put back at the end.
    std::string digits;
    int pointAt = 0; // digits before the decimal point
    const size_t e = text.find('E');
    const std::string mantissa = text.substr(0, e);
    const size_t point = mantissa.find('.');
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    pointAt = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
    // An exponent only moves the point: "1.5E+20" has digits "15" and pointAt 1 + 20 = 21.
    if (e != std::string::npos)
        pointAt += std::stoi(text.substr(e + 1));
    // Make the digits cover every place from the first whole digit to the last decimal.
    if (pointAt < 0) {
        // A point left of the first digit needs zeros in between: "1.25E-03" gives pointAt -2, so
        // "125" becomes "00125" with the point at 0.
        digits.insert(0, static_cast<size_t>(-pointAt), '0');
        pointAt = 0;
    }
    const size_t wanted = static_cast<size_t>(pointAt + decimals);
    // Decided before the resize below, which cuts off the digit that settles the rounding.
    bool roundUp = digits.size() > wanted && digits[wanted] >= '5';
    if (digits.size() < wanted)
        digits.append(wanted - digits.size(), '0');
    digits.resize(wanted);
    // The carry runs leftwards, turning nines to zeros until a smaller digit takes it. For 9.996
    // with 2 decimals, "999" becomes "000" and the carry is still pending.
    for (size_t i = wanted; roundUp && i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            roundUp = false;
        }
    }
    // A carry out of the front adds a whole digit: "000" becomes "1000" and pointAt goes from 1 to
    // 2, which gives "10.00".
    if (roundUp) {
        digits.insert(0, 1, '1');
        ++pointAt;
    }
    std::string whole = digits.substr(0, static_cast<size_t>(pointAt));
    const size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
    const std::string fraction = digits.substr(static_cast<size_t>(pointAt));
    // A negative value that rounds to nothing loses its sign: -0.001 with 2 decimals is ".00", not
    // "-.00".
    const bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + whole + (decimals > 0 ? "." + fraction : "");
}

using DispatchTable = std::array<XbMacroFn, 46>;

// Codes without a function (0 and 43) stay empty.
constexpr DispatchTable kFunctions = {
    nullptr,          XbFnAnd,        XbFnOr,         XbFnNotEqual,    XbFnGreaterEqual, XbFnGreater,
    XbFnLess,         XbFnLessEqual,  XbFnEqual,      XbFnNot,         XbFnCalendar,     XbFnJulian,
    XbFnSubstr,       XbFnAt,         XbFnProper,     XbFnPadLeft,     XbFnPadRight,     XbFnPosition,
    XbFnReplicate,    XbFnLeft,       XbFnRight,      XbFnMax,         XbFnMin,          XbFnRepeatFirst,
    XbFnRecord,       XbFnRecNo,      XbFnDeleted,    XbFnTrim,        XbFnTime,         XbFnSpace,
    XbFnTrimRight,    XbFnTrimLeft,   XbFnLower,      XbFnUpper,       XbFnLength,       XbFnValue,
    XbFnValue,        XbFnAbs,        XbFnCharCode,   XbFnChar,        XbFnWhole,        XbFnToday,
    XbFnDateDisplay,  nullptr,        XbFnArithmetic, XbFnFixedWidth};

} // namespace

int16_t XbMacroFunction(int code, const XbCallArgs& args, const XbMacroContext& context, std::string& result) {
    // The code is the table index. The interpreter passes any byte of the body here, so the range
    // is tested before the lookup; 0, 43 and everything from 46 up fail.
    if (code < 0 || static_cast<size_t>(code) >= kFunctions.size() || kFunctions[static_cast<size_t>(code)] == nullptr)
        return kFailed;
    return kFunctions[static_cast<size_t>(code)](args, context, result);
}

bool XbWholeArg(const std::string& text, int32_t& value) {
    double v = 0;
    return numberArg(text, v) && XbRoundToLong(v, value);
}

bool XbFillChar(const std::string& text, char& fill) {
    double v = 0;
    if (!numberArg(text, v))
        return false;
    // "65" fills with "A" and "5" with the character of code 5, not the digit. A text whose value
    // is 0 is taken literally, so "0" fills with the digit zero.
    if (v != 0) {
        // A code outside 0..255 has no character: the call fails.
        int32_t code = 0;
        if (!XbRoundToLong(v, code) || code < 0 || code > 255)
            return false;
        fill = static_cast<char>(code);
        return true;
    }
    if (text.empty())
        return false;
    fill = text[0];
    return true;
}

int32_t XbInStr(int32_t start, const std::string& haystack, const std::string& needle) {
    // This comes before the empty needle test, so a start past the end gives 0 even for an empty
    // needle.
    if (haystack.empty() || start < 1 || static_cast<size_t>(start) > haystack.size())
        return 0;
    if (needle.empty())
        return start;
    // The result counts from the beginning of the haystack, not from start: "A" in "ABCABC" from 2
    // is found at index 3 and gives 4.
    const size_t at = haystack.find(needle, static_cast<size_t>(start) - 1);
    return at == std::string::npos ? 0 : static_cast<int32_t>(at) + 1;
}

// --- 1, 2, 9: logic ----------------------------------------------------------------------

int16_t XbFnAnd(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    // Only the exact text "T" is true. "t", " T" and an empty argument count as false and are not
    // failures.
    result = truth(args.a == "T" && args.b == "T");
    return 0;
}

int16_t XbFnOr(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = truth(args.a == "T" || args.b == "T");
    return 0;
}

int16_t XbFnNot(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    // Anything other than "T" negates to "T", a missing argument included.
    result = truth(args.a != "T");
    return 0;
}

// --- 3 to 8: comparisons -----------------------------------------------------------------

int16_t XbFnNotEqual(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    // The six comparisons differ only in the test on compareArgs, so they agree with each other on
    // when numbers are compared and when bytes are.
    result = truth(compareArgs(args) != 0);
    return 0;
}

int16_t XbFnGreaterEqual(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = truth(compareArgs(args) >= 0);
    return 0;
}

int16_t XbFnGreater(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = truth(compareArgs(args) > 0);
    return 0;
}

int16_t XbFnLess(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = truth(compareArgs(args) < 0);
    return 0;
}

int16_t XbFnLessEqual(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = truth(compareArgs(args) <= 0);
    return 0;
}

int16_t XbFnEqual(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    // In the byte comparison trailing blanks count: "AB" and "AB " are not equal.
    result = truth(compareArgs(args) == 0);
    return 0;
}

// --- numbers -----------------------------------------------------------------------------

int16_t XbFnMax(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    double l = 0, r = 0;
    // Unlike the comparisons, this reads both arguments as numbers whatever their form, and one of
    // them out of range fails the call. The result is the winner rewritten as number text, not the
    // argument as given.
    if (!numberArg(args.a, l) || !numberArg(args.b, r))
        return kFailed;
    result = XbNumText(std::max(l, r));
    return 0;
}

int16_t XbFnMin(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    double l = 0, r = 0;
    if (!numberArg(args.a, l) || !numberArg(args.b, r))
        return kFailed;
    result = XbNumText(std::min(l, r));
    return 0;
}

int16_t XbFnValue(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    // Serves codes 35 and 36 alike; with no change to the value, the effect is to rewrite the
    // argument as standard number text.
    return numberResult(args.a, result, [](double v) { return v; });
}

int16_t XbFnAbs(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    return numberResult(args.a, result, [](double v) { return std::fabs(v); });
}

// The whole part is taken toward zero (-2.5 gives -2), as dBASE's INT() does.
int16_t XbFnWhole(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    return numberResult(args.a, result, [](double v) { return std::trunc(v); });
}

int16_t XbFnArithmetic(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    int16_t code = 0;
    // The argument is a whole arithmetic expression. Whatever error code the evaluator gives, the
    // caller sees InvalidOperator.
    const double value = XbEvalNumeric(args.a, code);
    if (code != 0)
        return XbErr::InvalidOperator;
    result = XbNumText(value);
    return 0;
}

int16_t XbFnFixedWidth(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    double value = 0;
    int32_t width = 0, decimals = 0;
    if (!numberArg(args.a, value) || !XbWholeArg(args.b, width) || !XbWholeArg(args.c, decimals))
        return kFailed;
    // Width becomes a string size below, so it is bounded first.
    if (width <= 0 || width > kXbMaxMacroText || decimals < 0)
        return kFailed;
    // The whole part is measured on the argument's own text, without blanks but with any sign or
    // leading zeros. An all-blank text becomes empty: min turns npos into the full size, and npos
    // + 1 is 0.
    std::string whole = args.a.substr(0, args.a.find('.'));
    whole.erase(0, std::min(whole.size(), whole.find_first_not_of(' ')));
    whole.erase(whole.find_last_not_of(' ') + 1);
    // One place beyond the digits is required, even with no decimals. "123.456" with 2 decimals
    // fits width 6 as "123.46" and gives five stars at width 5; "123" with 0 decimals needs width
    // 4. Passing this test also keeps decimals below width, which limits the text fixedDecimals
    // builds.
    if (static_cast<int64_t>(whole.size()) + decimals >= width) {
        result.assign(static_cast<size_t>(width), '*');
        return 0;
    }
    // With 0 decimals the value is not rounded: 12.7 is written "12.7".
    const std::string text = decimals == 0 ? generalNumber(value) : fixedDecimals(value, decimals);
    // Rounding can still outgrow the width: "999.99" with 1 decimal and width 5 passes the test
    // above but becomes "1000.0", which is a failure and not stars.
    if (text.size() > static_cast<size_t>(width))
        return kFailed;
    result = std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
    return 0;
}

// --- 24 to 26: the record ----------------------------------------------------------------

int16_t XbFnRecord(const XbCallArgs&, const XbMacroContext& context, std::string& result) {
    // The text includes the deletion flag at its front, so the first field begins at the second
    // character.
    result = context.record;
    return 0;
}

int16_t XbFnRecNo(const XbCallArgs&, const XbMacroContext& context, std::string& result) {
    result = XbNumText(context.recNo);
    return 0;
}

int16_t XbFnDeleted(const XbCallArgs&, const XbMacroContext& context, std::string& result) {
    // The flag is the record's first byte. An empty record has none and counts as not deleted.
    result = truth(!context.record.empty() && context.record[0] == '*');
    return 0;
}
