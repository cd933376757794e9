// The interpreter's date and time functions: CALENDAR, JULIAN, the time of day, today's
// date and the date display of function 42.
#include <cstdio>

#include "xbase/xb_config.h"
#include "xbase/xb_dates.h"
#include "xbase/xb_errors.h"
#include "xbase/xb_internal.h"
#include "xbase/xb_macro_functions.h"
#include "xbase/xb_numeric.h"
#include "xbase/xb_platform.h"

namespace {

constexpr int16_t kFailed = XbErr::MissingArgument;

XbDateTime now() { return xbPlatform.now ? xbPlatform.now() : XbDateTime{}; }

// A part of a YYYYMMDD text as a number; false unless it is all digits.
bool digitsAt(const std::string& text, size_t from, size_t count, int& value) {
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

int16_t XbFnCalendar(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    int32_t day = 0;
    if (!XbWholeArg(args.a, day) || !XbCalendar(day, result))
        return kFailed;
    return 0;
}

int16_t XbFnJulian(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    return XbJulian(args.a, result) ? 0 : kFailed;
}

int16_t XbFnTime(const XbCallArgs&, const XbMacroContext&, std::string& result) {
    const XbDateTime t = now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    result = buf;
    return 0;
}

int16_t XbFnToday(const XbCallArgs&, const XbMacroContext&, std::string& result) {
    const XbDateTime t = now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
    result = buf;
    return 0;
}

int16_t XbFnDateDisplay(const XbCallArgs& args, const XbMacroContext&, std::string& result) {
    const std::string code = args.a.empty() ? xbDateFormat : args.a;
    int year = 0, month = 0, day = 0;
    bool readable = true;
    if (args.b.empty()) {
        const XbDateTime t = now();
        year = t.year;
        month = t.month;
        day = t.day;
    } else {
        if (XbTrim(args.b).size() != 8)
            return XbErr::InvalidFieldLength;
        // The parts are cut from the text as given. Whatever is not all digits cannot
        // be read as a date.
        readable = digitsAt(args.b, 0, 4, year) && digitsAt(args.b, 4, 2, month) && digitsAt(args.b, 6, 2, day);
    }
    // The user's day-first order changes only how the parts are handed to a date reader;
    // they are read here by position, so the order gives the same date either way.
    if (!XbIsDateCode(code))
        return kFailed;
    // Years below 100 have no unambiguous reading as a date; they are refused with the
    // other dates that cannot be read.
    if (!readable || year < 100 || !XbIsCalendarDate(year, month, day))
        return XbErr::InvalidDateString;
    return XbFormatDate(code, year, month, day, result) ? 0 : kFailed;
}
