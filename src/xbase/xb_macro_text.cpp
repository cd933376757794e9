// The interpreter's text functions: parts, positions, padding, repetition, trimming, case
// and character codes.
#include <algorithm>

#include "xbase/xb_errors.h"
#include "xbase/xb_macro.h"
#include "xbase/xb_macro_functions.h"
#include "xbase/xb_numeric.h"

namespace {

// Shared by every failing check below, so a bad number or an out-of-range count is reported with
// this same code. The functions return it before they write to result.
constexpr int16_t kFailed = XbErr::MissingArgument;

// Works on Windows-1252 byte values. 0xD7 is the multiplication sign inside the accented capitals,
// so it is left out; 0x8A, 0x8C and 0x8E are capitals that sit outside that block.
bool isUpperLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A || c == 0x8C || c == 0x8E;
}

// Counterpart of isUpperLetter, with the division sign 0xF7 left out. 0xDF, the sharp s, falls in
// neither test and so passes through both case mappings unchanged.
bool isLowerLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || c == 0x9A || c == 0x9C || c == 0x9E ||
           c == 0xFF;
}

// Takes text by value, so the caller's string stays as it was. Mapping is byte for byte and keeps
// the length.
std::string mapped(std::string text, char (*map)(char)) {
    for (char& c : text)
        c = map(c);
    return text;
}

// A count argument: a whole number from 0 up to the longest text a function builds.
bool countArg(const std::string& text, int32_t& count) {
    // The upper bound is checked here, before a caller allocates count characters.
    return XbWholeArg(text, count) && count >= 0 && count <= kXbMaxMacroText;
}

// Only the blank counts; tabs and line ends stay. A text of nothing but blanks, or an empty one,
// gives an empty string.
std::string trimmedLeft(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string trimmedRight(const std::string& text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

} // namespace

char XbLowerChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (!isUpperLetter(u))
        return c;
    // These three have their small forms 0x10 higher (0x8A becomes 0x9A), while the other capitals
    // are 0x20 away ('A' 0x41 becomes 0x61).
    if (u == 0x8A || u == 0x8C || u == 0x8E)
        return static_cast<char>(u + 0x10);
    return static_cast<char>(u + 0x20);
}

char XbUpperChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (!isLowerLetter(u))
        return c;
    // Must come before the general step: 0xFF - 0x20 would give 0xDF, the sharp s.
    if (u == 0xFF)
        return static_cast<char>(0x9F);
    if (u == 0x9A || u == 0x9C || u == 0x9E)
        return static_cast<char>(u - 0x10);
    return static_cast<char>(u - 0x20);
}

// Positions count from 1 and a count of 0 means the rest of the text. With "ABCDE" and start 2,
// count 3 gives "BCD" and count 0 gives "BCDE".
int16_t XbFnSubstr(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    int32_t start = 0, count = 0;
    if (!XbWholeArg(args.b, start) || !XbWholeArg(args.c, count) || start < 1 || count < 0)
        return kFailed;
    // A start beyond the end is a success with an empty result, not a failure. It also keeps
    // substr from throwing on a position past the size.
    if (static_cast<size_t>(start) > args.a.size()) {
        result.clear();
        return 0;
    }
    result = args.a.substr(static_cast<size_t>(start) - 1, count == 0 ? std::string::npos : static_cast<size_t>(count));
    return 0;
}

// The numeric value of the first argument selects the form. At 0, which is also what a text not
// beginning with a number reads as, args.a and args.b are searched from position 1. Otherwise
// args.a is the start position and the search uses args.b and args.c. A number beyond the range of
// a double fails.
int16_t XbFnAt(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    double selector = 0;
    const std::optional<double> v = XbTryNumValue(args.a);
    if (!v)
        return kFailed;
    selector = *v;
    int32_t position = 0;
    if (selector == 0) {
        position = XbInStr(1, args.a, args.b);
    } else {
        int32_t start = 0;
        if (!XbWholeArg(args.a, start) || start < 1)
            return kFailed;
        position = XbInStr(start, args.b, args.c);
    }
    result = XbNumText(position);
    return 0;
}

// Lowers the whole text, then raises each character whose predecessor is outside codes 65 to 122
// and is not an apostrophe. So "o'neil 2nd" becomes "O'neil 2Nd", since the digit 2 has code 50,
// and "a_b" becomes "A_b", since the underscore has code 95.
int16_t XbFnProper(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = mapped(args.a, XbLowerChar);
    for (size_t i = 0; i < result.size(); ++i) {
        const auto before = i == 0 ? 0 : static_cast<unsigned char>(args.a[i - 1]);
        if (i == 0 || ((before < 65 || before > 122) && before != '\''))
            result[i] = XbUpperChar(result[i]);
    }
    return 0;
}

// A width below the text's length fails, because nothing is cut here and the subtraction below
// would wrap around. "7" at width 3 with fill "0" gives "007".
int16_t XbFnPadLeft(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    int32_t width = 0;
    char fill = ' ';
    if (!countArg(args.b, width) || static_cast<size_t>(width) < args.a.size() || !XbFillChar(args.c, fill))
        return kFailed;
    result = std::string(static_cast<size_t>(width) - args.a.size(), fill) + args.a;
    return 0;
}

// Unlike XbFnPadLeft, a text longer than the width is cut: "ABCDE" at width 3 gives "ABC".
int16_t XbFnPadRight(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    int32_t width = 0;
    char fill = ' ';
    if (!countArg(args.b, width) || !XbFillChar(args.c, fill))
        return kFailed;
    // Cutting first leaves result no longer than width, so the subtraction in the next step cannot
    // go below zero.
    result = args.a.substr(0, static_cast<size_t>(width));
    result.append(static_cast<size_t>(width) - result.size(), fill);
    return 0;
}

// Hands args.b to XbInStr ahead of args.a, the reverse of the short form of XbFnAt.
int16_t XbFnPosition(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = XbNumText(XbInStr(1, args.b, args.a));
    return 0;
}

// The count comes first and the fill character second; XbFnRepeatFirst takes them the other way
// round.
int16_t XbFnReplicate(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    int32_t count = 0;
    char fill = ' ';
    if (!countArg(args.a, count) || !XbFillChar(args.b, fill))
        return kFailed;
    result.assign(static_cast<size_t>(count), fill);
    return 0;
}

int16_t XbFnLeft(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    int32_t count = 0;
    // No upper limit is needed as in countArg, since the result can never be longer than args.a.
    if (!XbWholeArg(args.b, count) || count < 0)
        return kFailed;
    result = args.a.substr(0, static_cast<size_t>(count));
    return 0;
}

int16_t XbFnRight(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    int32_t count = 0;
    if (!XbWholeArg(args.b, count) || count < 0)
        return kFailed;
    // A count above the length is reduced to it, so the start position cannot wrap. "ABCDE" with 2
    // starts at index 3 and gives "DE"; with 9 it gives the whole text.
    const size_t n = std::min(args.a.size(), static_cast<size_t>(count));
    result = args.a.substr(args.a.size() - n);
    return 0;
}

// Repeats only the first character, so an empty text fails even when the count is 0.
int16_t XbFnRepeatFirst(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    int32_t count = 0;
    if (args.a.empty() || !countArg(args.b, count))
        return kFailed;
    result.assign(static_cast<size_t>(count), args.a[0]);
    return 0;
}

int16_t XbFnTrim(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = trimmedRight(trimmedLeft(args.a));
    return 0;
}

int16_t XbFnSpace(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    int32_t count = 0;
    if (!countArg(args.a, count))
        return kFailed;
    result.assign(static_cast<size_t>(count), ' ');
    return 0;
}

int16_t XbFnTrimRight(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = trimmedRight(args.a);
    return 0;
}

int16_t XbFnTrimLeft(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = trimmedLeft(args.a);
    return 0;
}

int16_t XbFnLower(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = mapped(args.a, XbLowerChar);
    return 0;
}

int16_t XbFnUpper(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = mapped(args.a, XbUpperChar);
    return 0;
}

int16_t XbFnLength(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    result = XbNumText(static_cast<double>(args.a.size()));
    return 0;
}

int16_t XbFnCharCode(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    if (args.a.empty())
        return kFailed;
    // The cast keeps codes from 0x80 up at 128 to 255; where char is signed they would come out
    // negative.
    result = XbNumText(static_cast<unsigned char>(args.a[0]));
    return 0;
}

int16_t XbFnChar(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    int32_t code = 0;
    if (!XbWholeArg(args.a, code) || code < 0 || code > 255)
        return kFailed;
    // Code 0 also gives a text of length 1, holding a NUL byte.
    result.assign(1, static_cast<char>(code));
    return 0;
}
