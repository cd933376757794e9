/*
 * Checks the conversions between Julian day numbers and YYYYMMDD texts, the calendar and weekday
 * functions, and the display codes A0 to A15. The conversions return false outside the supported
 * range and otherwise write their text through the last parameter. Display names and the separator
 * come from the shared xbDateNames, so the test that changes them has to restore them.
 */
#include <gtest/gtest.h>

#include "xbase/xb_dates.h"

namespace {

// The range is checked at both ends: 2299239 is 1583-01-01, so the day before it is refused, and
// so is the day after 9999-12-31.
TEST(CalendarJulian, KnownDays) {
    std::string text;
    EXPECT_TRUE(XbCalendar(2451545, text));
    EXPECT_EQ(text, "20000101");
    EXPECT_TRUE(XbJulian("20000101", text));
    EXPECT_EQ(text, "2451545");
    EXPECT_TRUE(XbCalendar(kXbFirstJulianDay, text));
    EXPECT_EQ(text, "15830101");
    EXPECT_TRUE(XbCalendar(kXbLastJulianDay, text));
    EXPECT_EQ(text, "99991231");
    EXPECT_FALSE(XbCalendar(kXbFirstJulianDay - 1, text));
    EXPECT_FALSE(XbCalendar(kXbLastJulianDay + 1, text));
    EXPECT_FALSE(XbJulian("15821231", text));
    EXPECT_FALSE(XbJulian("100000000", text));
    EXPECT_TRUE(XbJulian("15830101", text));
    EXPECT_EQ(text, "2299239");
}

// Every day of the range, in steps that visit each month and leap day of many years,
// goes to its date and back, and consecutive days give consecutive calendar dates.
TEST(CalendarJulian, RoundTripsOverTheRange) {
    int lastYear = 0, lastMonth = 0, lastDay = 0;
    // Day 2500000 falls in August 2132. The assertions stop the test at the first bad day instead
    // of reporting every later one.
    for (int32_t j = kXbFirstJulianDay; j <= kXbLastJulianDay; j += (j < 2500000 ? 1 : 97)) {
        std::string date, back;
        ASSERT_TRUE(XbCalendar(j, date));
        ASSERT_EQ(date.size(), 8u);
        ASSERT_TRUE(XbJulian(date, back));
        ASSERT_EQ(back, std::to_string(j)) << date;
        const int year = std::stoi(date.substr(0, 4)), month = std::stoi(date.substr(4, 2)),
                  day = std::stoi(date.substr(6, 2));
        ASSERT_TRUE(XbIsCalendarDate(year, month, day)) << date;
        // The first day has no predecessor, and dates 97 days apart are not neighbours.
        if (j > kXbFirstJulianDay && j < 2500000) {
            const bool nextDay = year == lastYear && month == lastMonth && day == lastDay + 1;
            const bool nextMonth = (year == lastYear && month == lastMonth + 1) && day == 1;
            const bool nextYear = year == lastYear + 1 && month == 1 && day == 1;
            ASSERT_TRUE(nextDay || nextMonth || nextYear) << date;
        }
        lastYear = year;
        lastMonth = month;
        lastDay = day;
    }
}

TEST(CalendarDate, ChecksMonthsAndLeapYears) {
    EXPECT_TRUE(XbIsCalendarDate(2000, 2, 29));
    EXPECT_FALSE(XbIsCalendarDate(1900, 2, 29));
    EXPECT_TRUE(XbIsCalendarDate(1996, 2, 29));
    EXPECT_FALSE(XbIsCalendarDate(1999, 13, 32));
    EXPECT_FALSE(XbIsCalendarDate(0, 0, 0));
    EXPECT_FALSE(XbIsCalendarDate(1999, 4, 31));
    EXPECT_EQ(XbWeekday(1962, 11, 5), 1); // a Monday
    EXPECT_EQ(XbWeekday(2000, 1, 1), 6);  // a Saturday
}

struct FormatCase {
    const char* code;
    const char* text;
};

TEST(FormatDate, EveryDisplayCode) {
    // Small letters can turn punctuation into blanks: A11 gives 62.11.05 and a11 gives 62 11 05,
    // but a7 keeps the slashes of A7.
    const FormatCase cases[] = {
        {"A0", "19621105"},         {"A1", "11 05, 1962"},  {"A2", "Monday 11 05, 1962"},
        {"A3", "Monday 11 05"},     {"A4", "11 05"},        {"A5", "05 11, 1962"},
        {"A6", "11 1962"},          {"A7", "11/05/62"},     {"A8", "11 05, 1962"},
        {"A9", "62/11/05"},         {"A10", "11-05-1962"},  {"A11", "62.11.05"},
        {"A12", "05/11/62"},        {"A13", "05.11.62"},    {"A14", "05-11-62"},
        {"A15", "November 05, 1962"}, {"a11", "62 11 05"},  {"a13", "05 11 62"},
        {"a7", "11/05/62"},
    };
    for (const FormatCase& c : cases) {
        std::string out;
        EXPECT_TRUE(XbFormatDate(c.code, 1962, 11, 5, out)) << c.code;
        EXPECT_EQ(out, c.text) << c.code;
    }
    std::string out;
    // The whole code has to match: A01 is refused although A1 is valid.
    for (const char* bad : {"A16", "B1", "A", "", "A01", "A1x"})
        EXPECT_FALSE(XbFormatDate(bad, 1962, 11, 5, out)) << bad;
}

TEST(FormatDate, UsesTheNamesAndSeparatorSet) {
    // Months count from 0, so index 10 is November; weekdays use the number from XbWeekday, 1 for
    // Monday.
    xbDateNames.months[10] = "novembre";
    xbDateNames.weekdays[1] = "lundi";
    xbDateNames.separator = ".";
    std::string out;
    XbFormatDate("A15", 1962, 11, 5, out);
    EXPECT_EQ(out, "novembre 05, 1962");
    XbFormatDate("A2", 1962, 11, 5, out);
    EXPECT_EQ(out, "lundi 11 05, 1962");
    XbFormatDate("A12", 1962, 11, 5, out);
    EXPECT_EQ(out, "05.11.62");
    // The checks above are EXPECT, which carries on after a failure, so this reset is reached even
    // then.
    resetXbDateState();
    XbFormatDate("A15", 1962, 11, 5, out);
    EXPECT_EQ(out, "November 05, 1962");
}

} // namespace
