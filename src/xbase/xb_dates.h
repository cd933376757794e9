#pragma once
// Dates of the expression interpreter: Julian day numbers and Gregorian dates (CALENDAR and
// JULIAN), calendar checks, and the display patterns A0 to A15 with month and weekday
// names in the user's language.
#include <array>
#include <cstdint>
#include <string>

// The names that the display patterns write and the date separator that stands for "/".
struct XbDateNames {
    std::array<std::string, 12> months;  // January first
    std::array<std::string, 7> weekdays; // Sunday first
    std::string separator = "/";
};

// English names and "/": the names in use when the user's language sets none.
XbDateNames XbEnglishDateNames();

// The names in use; the program sets the user's language here.
inline XbDateNames xbDateNames = XbEnglishDateNames();

// Puts the English names back in xbDateNames. For tests.
void resetXbDateState();

// The day numbers CALENDAR accepts: 1 January 1583 to 31 December 9999.
inline constexpr int32_t kXbFirstJulianDay = 2299239;
inline constexpr int32_t kXbLastJulianDay = 5373484;

// Gregorian date of a Julian day number and back (Fliegel and Van Flandern, divisions
// truncated toward zero). No range check.
void XbDateOfJulianDay(int64_t julianDay, int& year, int& month, int& day);
int64_t XbJulianDayOf(int year, int month, int day);

// CALENDAR: the date of day number julianDay as YYYYMMDD. False outside the range above.
bool XbCalendar(int32_t julianDay, std::string& date);

// JULIAN: the day number of a YYYYMMDD text as number text. False when the text's numeric
// value lies outside 15830101..99991231. Month and day are not checked.
bool XbJulian(const std::string& date, std::string& julianDay);

// True for a real calendar date of the years 1 to 9999.
bool XbIsCalendarDate(int year, int month, int day);

// 0 for Sunday to 6 for Saturday.
int XbWeekday(int year, int month, int day);

// True for a display code A0..A15 (any case of the "A").
bool XbIsDateCode(const std::string& code);

// Writes a valid date in display form code (A0..A15, any case); false for any other code.
// The exact codes "A11" and "A13" put "." at the third and sixth characters.
bool XbFormatDate(const std::string& code, int year, int month, int day, std::string& out);
