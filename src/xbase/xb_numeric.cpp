#include "xbase/xb_numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExponentLetter(char c) { return c == 'D' || c == 'E'; }
bool isSign(char c) { return c == '+' || c == '-'; }

// Exponents are clamped to this magnitude while reading; any such value is beyond the
// range of a double anyway, and the clamp keeps the digit count from overflowing.
constexpr int kExponentClamp = 100000;

// The 15 significant digits of a non-zero finite value and its decimal exponent
// (value = d.ddd... x 10^exponent), trailing zeros removed.
struct Decimal15 {
    std::string digits;
    int exponent = 0;
};

Decimal15 toDecimal15(double magnitude) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    Decimal15 d;
    if (ec != std::errc())
        return {"0", 0};
    const std::string_view text(buf, static_cast<size_t>(end - buf));
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (isDigit(text[i]))
            d.digits += text[i];
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    d.exponent = exponent;
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

} // namespace

std::optional<double> XbTryNumValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && isSign(text[i]))
        negative = text[i++] == '-';
    std::string mantissa;
    bool point = false, anyDigit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            mantissa += c;
            anyDigit = true;
        } else if (c == '.' && !point) {
            mantissa += c;
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;
    long exponent = 0;
    if (i + 1 < text.size() && isExponentLetter(text[i])) {
        size_t j = i + 1;
        bool expNegative = false;
        if (isSign(text[j]))
            expNegative = text[j++] == '-';
        for (; j < text.size() && isDigit(text[j]); ++j)
            exponent = std::min<long>(exponent * 10 + (text[j] - '0'), kExponentClamp);
        if (expNegative)
            exponent = -exponent;
    }
    const std::string number = mantissa + "e" + std::to_string(exponent);
    double value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range: decide between overflow and underflow by the decimal exponent
        // of the first significant digit.
        const size_t firstSignificant = mantissa.find_first_of("123456789");
        if (firstSignificant == std::string::npos)
            return negative ? -0.0 : 0.0;
        const size_t pointAt = point ? mantissa.find('.') : mantissa.size();
        const long position = firstSignificant < pointAt ? static_cast<long>(pointAt - firstSignificant) - 1
                                                         : static_cast<long>(pointAt) - static_cast<long>(firstSignificant);
        if (position + exponent > 0)
            return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    if (ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

double XbNumValue(std::string_view text) { return XbTryNumValue(text).value_or(0.0); }

std::string XbNumText(double value) {
    if (std::isnan(value))
        return "-1.#IND";
    if (std::isinf(value))
        return value < 0 ? "-1.#INF" : "1.#INF";
    if (value == 0)
        return "0";
    std::string out = value < 0 ? "-" : "";
    const Decimal15 d = toDecimal15(std::fabs(value));
    const int digitCount = static_cast<int>(d.digits.size());
    // The switch to the exponent form is this engine's own choice: 15 digits before the
    // point need an exponent, and so do values below .0001.
    if (d.exponent >= 15 || d.exponent < -4) {
        out += d.digits[0];
        if (digitCount > 1)
            out += "." + d.digits.substr(1);
        const int e = std::abs(d.exponent);
        out += d.exponent < 0 ? "E-" : "E+";
        if (e < 10)
            out += '0';
        out += std::to_string(e);
        return out;
    }
    if (d.exponent < 0) {
        out += '.';
        out.append(static_cast<size_t>(-d.exponent - 1), '0');
        out += d.digits;
        return out;
    }
    const int whole = d.exponent + 1;
    if (digitCount <= whole) {
        out += d.digits;
        out.append(static_cast<size_t>(whole - digitCount), '0');
    } else {
        out += d.digits.substr(0, static_cast<size_t>(whole)) + "." + d.digits.substr(static_cast<size_t>(whole));
    }
    return out;
}

bool XbIsNumber(std::string_view text) {
    if (text.empty())
        return false;
    const std::optional<double> value = XbTryNumValue(text);
    if (!value)
        return false;
    if (!(*value > 0 || text[0] == '0'))
        return false;
    const size_t first = text.find_first_not_of(' ');
    const size_t trimmed = first == std::string_view::npos ? 0 : text.find_last_not_of(' ') - first + 1;
    return XbNumText(*value).size() == trimmed;
}

double XbRoundEven(double value) { return std::nearbyint(value); }

bool XbRoundToLong(double value, int32_t& out) {
    const double r = XbRoundEven(value);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        return false;
    out = static_cast<int32_t>(r);
    return true;
}

// ---------------------------------------------------------------------------------------
// The evaluator. The text is rewritten in place: groups first, then "*", "/", "\", "MOD"
// from the left, then "+" and "-" from the left; each partial result goes back into the
// text as its number text, so every intermediate value carries 15 significant digits.

namespace {

using XbNumFault::NotANumber;
using XbNumFault::Overflow;

int16_t valueOf(std::string_view text, double& value) {
    const std::optional<double> v = XbTryNumValue(text);
    if (!v)
        return Overflow;
    value = *v;
    return 0;
}

// Where the operand left of the operator at op begins.
size_t leftOperandStart(const std::string& t, size_t op) {
    bool signMet = false, exponentMet = false;
    for (size_t k = op; k-- > 0;) {
        const char c = t[k];
        if (isExponentLetter(c)) {
            if (exponentMet)
                return k + 1;
            exponentMet = true;
            signMet = false; // the sign met before this letter was the exponent's
        } else if (isSign(c)) {
            if (signMet || (k > 0 && (isDigit(t[k - 1]) || t[k - 1] == '.')))
                return k + 1; // an earlier sign, or the operator of the operation to the left
            if (k == 0)
                return 0;
            signMet = true;
        } else if (!isDigit(c) && c != '.') {
            return k + 1;
        }
    }
    return 0;
}

// The operand right of an operator, from begin: its value and where the text after it
// begins.
int16_t rightOperand(const std::string& t, size_t begin, double& value, size_t& end) {
    const std::string_view r = std::string_view(t).substr(begin);
    if (int16_t code = valueOf(r, value))
        return code;
    if (r == XbNumText(value)) {
        end = t.size();
        return 0;
    }
    size_t j = 0;
    if (!r.empty() && isSign(r[0])) {
        if (!((r[0] == '+' && value > 0) || (r[0] == '-' && value < 0))) {
            end = begin; // a sign against the value takes nothing; the value stands
            return 0;
        }
        j = 1;
    }
    bool point = false, exponent = false;
    for (; j < r.size(); ++j) {
        const char c = r[j];
        if (isDigit(c))
            continue;
        if (c == '.' && !point) {
            point = true;
        } else if (isExponentLetter(c) && !exponent) {
            exponent = true;
        } else if (isSign(c) && j > 0 && isExponentLetter(r[j - 1])) {
            continue;
        } else {
            break;
        }
    }
    end = begin + j;
    return 0;
}

// The rounded operands of "\" and "MOD".
int16_t wholeOperands(double left, double right, int64_t& l, int64_t& r) {
    int32_t li = 0, ri = 0;
    if (!XbRoundToLong(left, li) || !XbRoundToLong(right, ri))
        return Overflow;
    if (ri == 0)
        return XbNumFault::DivisionByZero;
    l = li;
    r = ri;
    return 0;
}

int16_t applyOperator(char op, double left, double right, double& result) {
    int64_t l = 0, r = 0;
    switch (op) {
    case '*': result = left * right; break;
    case '/':
        if (right == 0)
            return XbNumFault::DivisionByZero;
        result = left / right;
        break;
    case '\\':
        if (int16_t code = wholeOperands(left, right, l, r))
            return code;
        result = static_cast<double>(l / r);
        break;
    case 'M':
        if (int16_t code = wholeOperands(left, right, l, r))
            return code;
        result = static_cast<double>(l % r);
        break;
    case '+': result = left + right; break;
    default: result = left - right; break;
    }
    return std::isfinite(result) ? 0 : Overflow;
}

// Replaces "left operand, operator, right operand" (operator at op, opLen characters) by
// the number text of its result. done is set when the text is now that number text.
int16_t reduceAt(std::string& t, size_t op, size_t opLen, bool& done) {
    const size_t leftBegin = leftOperandStart(t, op);
    double left = 0, right = 0, result = 0;
    if (int16_t code = valueOf(std::string_view(t).substr(leftBegin, op - leftBegin), left))
        return code;
    size_t rightEnd = 0;
    if (int16_t code = rightOperand(t, op + opLen, right, rightEnd))
        return code;
    if (int16_t code = applyOperator(t[op], left, right, result))
        return code;
    const std::string text = XbNumText(result);
    t = t.substr(0, leftBegin) + text + t.substr(rightEnd);
    done = t == text;
    return 0;
}

// The leftmost of "*", "/", "\" and "MOD"; npos when none.
size_t findMultiplicative(const std::string& t, size_t& opLen) {
    const size_t simple = t.find_first_of("*/\\");
    const size_t mod = t.find("MOD");
    opLen = mod < simple ? 3 : 1;
    return std::min(simple, mod);
}

// The leftmost "+" or "-" that is an operator, npos when none; sets isNumber when the
// text is one negative number and nothing else.
int16_t findAdditive(const std::string& t, size_t& op, bool& isNumber) {
    isNumber = false;
    size_t plus = std::string::npos;
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i] == '+' && !isExponentLetter(t[i - 1])) {
            plus = i;
            break;
        }
    size_t minus = t.find('-');
    if (minus == 0) {
        double value = 0;
        if (int16_t code = valueOf(t, value))
            return code;
        if (XbNumText(value).size() == t.size()) {
            isNumber = true;
            return 0;
        }
        minus = t.find('-', 1);
    }
    while (minus != std::string::npos && !isDigit(t[minus - 1]))
        minus = t.find('-', minus + 1);
    op = std::min(plus, minus);
    return 0;
}

bool isOwnNumberText(const std::string& t, double value) {
    const std::string text = XbNumText(value);
    return t == text || t == "+" + text;
}

// The ")" that closes the "(" at open; npos when none.
size_t closingParen(const std::string& t, size_t open) {
    int depth = 0;
    for (size_t j = open + 1; j < t.size(); ++j) {
        if (t[j] == '(') {
            ++depth;
        } else if (t[j] == ')') {
            if (depth == 0)
                return j;
            --depth;
        }
    }
    return std::string::npos;
}

int16_t evaluate(std::string t, int depth, double& out);

int16_t resolveGroups(std::string& t, int depth) {
    size_t from = 0;
    for (size_t open; (open = t.find('(', from)) != std::string::npos; from = open + 1) {
        const size_t close = closingParen(t, open);
        if (close == std::string::npos)
            return XbNumFault::NoClosingParen;
        const std::string inner = t.substr(open + 1, close - open - 1);
        double value = 0;
        if (int16_t code = valueOf(inner, value))
            return code;
        if (!isOwnNumberText(inner, value)) {
            if (depth >= kXbMaxGroupDepth)
                return XbNumFault::TooDeep;
            if (int16_t code = evaluate(inner, depth + 1, value))
                return code;
        }
        t.replace(open, close - open + 1, XbNumText(value));
    }
    return 0;
}

// Every pass of a stage removes one operator, so a stage ends within this many passes of
// the text's length; the bound is a guard, not a limit on valid texts.
size_t passLimit(const std::string& t) { return 4 * t.size() + 16; }

int16_t multiplicativeStage(std::string& t, bool& done) {
    for (size_t pass = 0, limit = passLimit(t); !done; ++pass) {
        if (pass > limit)
            return NotANumber;
        size_t opLen = 1;
        const size_t op = findMultiplicative(t, opLen);
        if (op == std::string::npos || op + 1 == t.size())
            return 0;
        if (op == 0)
            return XbNumFault::LeadingOperator;
        if (int16_t code = reduceAt(t, op, opLen, done))
            return code;
    }
    return 0;
}

int16_t additiveStage(std::string& t, bool& done) {
    for (size_t pass = 0, limit = passLimit(t); !done; ++pass) {
        if (pass > limit)
            return NotANumber;
        size_t op = std::string::npos;
        bool isNumber = false;
        if (int16_t code = findAdditive(t, op, isNumber))
            return code;
        if (isNumber || op == std::string::npos || op + 1 == t.size())
            return 0;
        if (int16_t code = reduceAt(t, op, 1, done))
            return code;
    }
    return 0;
}

int16_t evaluate(std::string t, int depth, double& out) {
    std::erase(t, ' ');
    if (int16_t code = resolveGroups(t, depth))
        return code;
    double value = 0;
    if (int16_t code = valueOf(t, value))
        return code;
    bool done = isOwnNumberText(t, value);
    if (int16_t code = multiplicativeStage(t, done))
        return code;
    if (int16_t code = additiveStage(t, done))
        return code;
    if (int16_t code = valueOf(t, value))
        return code;
    if (XbNumText(value).size() != t.size())
        return NotANumber;
    out = value;
    return 0;
}

} // namespace

double XbEvalNumeric(const std::string& expr, int16_t& errCode) {
    double value = 0;
    errCode = expr.size() > kXbMaxNumericText ? XbNumFault::TooLong : evaluate(expr, 0, value);
    return errCode == 0 ? value : 0.0;
}
