#pragma once
// The services the engine takes from its surroundings, each a replaceable function so that
// the engine stays plain C++ and tests can fix the clock, the locale and the answers.
#include <cstdint>
#include <functional>
#include <string>

#include "xbase/xb_dates.h"

// A calendar date and time of day as the clock gives it (year in full, month 1-12).
struct XbDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct XbPlatform {
    // File handles for the engine: asked for a count, returns the count granted
    // (0 or less when none). Default: the process's open-file limit.
    std::function<int32_t(int32_t wanted)> grantFileHandles;
    // The user's short-date pattern in Windows form ("dd/MM/yyyy", "M/d/yy"); empty when
    // there is none. Default: the date order of the LC_TIME locale.
    std::function<std::string()> shortDatePattern;
    // The month and weekday names and the date separator of the user's language, read
    // once at initialisation into xbDateNames. Default: those of the LC_TIME locale.
    std::function<XbDateNames()> dateNames;
    // The TEXTLIMIT configuration key: limits the focused text box. Default: nothing.
    std::function<void(int32_t limit)> setTextLimit;
    // Today's date and the time of day. Default: the local system clock.
    std::function<XbDateTime()> now;
    // The engine's fatal boxes (flags as a message box takes them). Default: stderr.
    std::function<void(const std::string& text, int16_t flags, const std::string& title)> message;
    // Ends the program after a fatal box. Default: std::exit(EXIT_FAILURE).
    std::function<void()> fatalExit;
    // Waits between two tries after a lock conflict. Default: sleeps.
    std::function<void(int milliseconds)> pause;
};

// The default services described above.
XbPlatform XbDefaultPlatform();

// The services in use; replace members to connect the program or a test. An emptied
// member falls back to doing nothing (a grant of 0, no pattern, the time 0).
inline XbPlatform xbPlatform = XbDefaultPlatform();
// Puts the default services back in xbPlatform.
void resetXbPlatformState();

// The default pattern source: the locale's date format (nl_langinfo D_FMT of LC_TIME,
// from the environment) rewritten in Windows form, "%d/%m/%Y" -> "dd/MM/yyyy".
std::string XbLocaleShortDatePattern();

// The default names source: the names of the LC_TIME locale from the environment in
// Windows-1252, and the separator of its date format. The English names when the locale
// gives no full set that 1252 can hold; "/" when its format shows no plain separator.
XbDateNames XbLocaleDateNames();

// Windows-1252 bytes of a UTF-8 text; false when it is not UTF-8 or holds a character
// that 1252 has not.
bool XbUtf8To1252(const std::string& utf8, std::string& out);
