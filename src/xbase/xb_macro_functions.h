#pragma once
// The functions of the compiled-expression interpreter, internal to it. Each function
// takes the call's three argument texts (empty when not given) and returns 0 with its
// result, or the code that ends the evaluation: 138 for a function that fails on its
// arguments, 134 inside the comparisons and the arithmetic, 110 and 146 for dates.
#include <cstdint>
#include <string>

struct XbCallArgs {
    std::string a, b, c;
};

// What a call can see besides its arguments: the record and its number.
struct XbMacroContext {
    int32_t recNo = 0;
    const std::string& record;
};

using XbMacroFn = int16_t (*)(const XbCallArgs& args, const XbMacroContext& context, std::string& result);

// Evaluates function code (0..255); unknown codes give 138.
int16_t XbMacroFunction(int code, const XbCallArgs& args, const XbMacroContext& context, std::string& result);

// The whole number an argument gives (numeric value rounded, halves to even); false when
// it is beyond the 32-bit range.
bool XbWholeArg(const std::string& text, int32_t& value);

// The fill character of functions 15, 16 and 18: a non-zero numeric value is a character
// code, otherwise the first character. False for an empty fill or a code outside 0..255.
bool XbFillChar(const std::string& text, char& fill);

// Windows-1252 case mapping of one byte, as the program's texts are held.
char XbLowerChar(char c);
char XbUpperChar(char c);

// Position (from 1) of needle in haystack from start (from 1); 0 when not found or when
// the haystack is empty; start itself for an empty needle within the haystack.
int32_t XbInStr(int32_t start, const std::string& haystack, const std::string& needle);

// The functions, in the order of their codes 1 to 45 (see the table of XbMacroFunction).
int16_t XbFnAnd(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnOr(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnNotEqual(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnGreaterEqual(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnGreater(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnLess(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnLessEqual(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnEqual(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnNot(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnCalendar(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnJulian(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnSubstr(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnAt(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnProper(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnPadLeft(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnPadRight(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnPosition(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnReplicate(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnLeft(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnRight(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnMax(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnMin(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnRepeatFirst(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnRecord(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnRecNo(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnDeleted(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnTrim(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnTime(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnSpace(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnTrimRight(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnTrimLeft(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnLower(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnUpper(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnLength(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnValue(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnAbs(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnCharCode(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnChar(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnWhole(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnToday(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnDateDisplay(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnArithmetic(const XbCallArgs&, const XbMacroContext&, std::string&);
int16_t XbFnFixedWidth(const XbCallArgs&, const XbMacroContext&, std::string&);
