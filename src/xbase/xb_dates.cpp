/*
 * Converts between Julian day numbers and calendar dates with integer arithmetic, and writes dates
 * in coded display patterns. Calendar and Julian requests pass a range check before they reach the
 * shared pair of conversions, and the weekday is derived from the day number too. Formatting looks
 * up the pattern for a code and expands it from left to right, reading names and separator from
 * the global xbDateNames, so a change there shows in the next formatted date.
 */
#include "xbase/xb_dates.h"

#include <cstdio>

#include "xbase/xb_numeric.h"

XbDateNames XbEnglishDateNames() {
    return {{"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
             "November", "December"},
            {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
            "/"};
}

void resetXbDateState() { xbDateNames = XbEnglishDateNames(); }

void XbDateOfJulianDay(int64_t julianDay, int& year, int& month, int& day) {
    // Day 2299239 gives n = 64 and l = 30256, then i = 82 and l = 337, then j = 11: day 1, month
    // 1, year 100 * 15 + 82 + 1 = 1583.
    int64_t l = julianDay + 68569;
    const int64_t n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    const int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const int64_t j = 80 * l / 2447;
    day = static_cast<int>(l - 2447 * j / 80);
    // Months count from March here, so j is 11 or 12 for January and February; l is then 1, which
    // takes 12 off the month and adds one to the year.
    l = j / 11;
    month = static_cast<int>(j + 2 - 12 * l);
    year = static_cast<int>(100 * (n - 49) + i + l);
}

int64_t XbJulianDayOf(int year, int month, int day) {
    const int64_t y = year, m = month, d = day;
    // Truncation makes l -1 for January and February and 0 from March on; rounding down would give
    // -1 for the later months too.
    const int64_t l = (m - 14) / 12;
    return d - 32075 + 1461 * (y + 4800 + l) / 4 + 367 * (m - 2 - 12 * l) / 12 - 3 * ((y + 4900 + l) / 100) / 4;
}

bool XbCalendar(int32_t julianDay, std::string& date) {
    if (julianDay < kXbFirstJulianDay || julianDay > kXbLastJulianDay)
        return false;
    int year = 0, month = 0, day = 0;
    XbDateOfJulianDay(julianDay, year, month, day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d%02d%02d", year, month, day);
    date = buf;
    return true;
}

bool XbJulian(const std::string& date, std::string& julianDay) {
    const double value = XbNumValue(date);
    // The negated form also refuses a NaN, which fails both comparisons.
    if (!(value >= 15830101 && value <= 99991231))
        return false;
    // The range test above bounds every part, so each one fits the rounding.
    auto part = [&](size_t from, size_t count) {
        int32_t n = 0;
        XbRoundToLong(XbNumValue(date.size() > from ? date.substr(from, count) : std::string()), n);
        return n;
    };
    // An impossible day runs on into the next month: "20230231" gives the day number of 3 March
    // 2023.
    julianDay = XbNumText(static_cast<double>(XbJulianDayOf(part(0, 4), part(4, 2), part(6, 2))));
    return true;
}

bool XbIsCalendarDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

int XbWeekday(int year, int month, int day) {
    // Day number 0 fell on a Monday.
    return static_cast<int>((XbJulianDayOf(year, month, day) + 1) % 7);
}

namespace {

const char* patternOf(const std::string& code) {
    static constexpr const char* kPatterns[] = {
        "yyyymmdd",         "mm dd, yyyy", "dddd mm dd, yyyy", "dddd mm dd", "mm dd",    "dd mm, yyyy",
        "mm yyyy",          "mm/dd/yy",    "mm dd, yyyy",      "yy/mm/dd",   "mm-dd-yyyy", "yy mm dd",
        "dd/mm/yy",         "dd mm yy",    "dd-mm-yy",         "mmmm dd, yyyy"};
    if (code.size() < 2 || code.size() > 3 || (code[0] != 'A' && code[0] != 'a'))
        return nullptr;
    int n = 0;
    for (size_t i = 1; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9')
            return nullptr;
        n = n * 10 + (code[i] - '0');
    }
    if (code.size() == 3 && code[1] == '0')
        return nullptr; // "A01" is no code
    // At most two digits get here, so n cannot overflow; "A7" gives "mm/dd/yy", "A16" gives null.
    return n < 16 ? kPatterns[n] : nullptr;
}

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n % 100);
    return buf;
}

} // namespace

bool XbIsDateCode(const std::string& code) { return patternOf(code) != nullptr; }

// Month and day must be valid, since they index the name arrays unchecked. An unknown code leaves
// out as it was.
bool XbFormatDate(const std::string& code, int year, int month, int day, std::string& out) {
    const char* pattern = patternOf(code);
    if (pattern == nullptr)
        return false;
    const std::string_view p(pattern);
    char yearText[8];
    std::snprintf(yearText, sizeof yearText, "%04d", year);
    out.clear();
    for (size_t i = 0; i < p.size();) {
        const std::string_view rest = p.substr(i);
        // Longer tokens are tested before their prefixes; otherwise "yyyy" would be written as two
        // short years.
        if (rest.starts_with("yyyy")) {
            out += yearText;
            i += 4;
        } else if (rest.starts_with("yy")) {
            out += twoDigits(year);
            i += 2;
        } else if (rest.starts_with("mmmm")) {
            out += xbDateNames.months[static_cast<size_t>(month - 1)];
            i += 4;
        } else if (rest.starts_with("mm")) {
            out += twoDigits(month);
            i += 2;
        } else if (rest.starts_with("dddd")) {
            out += xbDateNames.weekdays[static_cast<size_t>(XbWeekday(year, month, day))];
            i += 4;
        } else if (rest.starts_with("dd")) {
            out += twoDigits(day);
            i += 2;
        } else if (rest[0] == '/') {
            out += xbDateNames.separator;
            i += 1;
        } else {
            out += rest[0];
            i += 1;
        }
    }
    // Both patterns have spaces at these places, so 7 March 2024 becomes "24.03.07" under "A11",
    // while "a11" keeps "24 03 07".
    if ((code == "A11" || code == "A13") && out.size() >= 6) {
        out[2] = '.';
        out[5] = '.';
    }
    return true;
}
