/*
 * Supplies the default host services that the engine reaches through the xbPlatform hooks, built
 * on POSIX and the C locale functions. XbDefaultPlatform gathers them into one table and
 * resetXbPlatformState installs it. The date functions build on each other: the locale's date
 * format becomes a day, month and year pattern, the pattern yields the separator, and month and
 * weekday names are converted to Windows-1252, with English names as the fallback.
 */
#include "xbase/xb_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <langinfo.h>
#include <locale.h>
#include <sys/resource.h>
#include <thread>

namespace {

// Grants at most the process's open-file limit, raising the soft limit towards the hard
// one when more is wanted.
int32_t grantFromRlimit(int32_t wanted) {
    // Without a readable limit nothing is granted. With a soft limit of 1024 and a hard one of
    // 4096, a request for 2048 raises the soft limit and is granted in full, while one for 8192
    // gets 4096.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    // Testing wanted > 0 first keeps a negative number from turning into a huge unsigned one in
    // the cast.
    if (wanted > 0 && limit.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(wanted) > limit.rlim_cur) {
        rlimit raised = limit;
        raised.rlim_cur = (limit.rlim_max == RLIM_INFINITY || static_cast<rlim_t>(wanted) < limit.rlim_max)
                              ? static_cast<rlim_t>(wanted)
                              : limit.rlim_max;
        // limit changes only when the system accepted the new value, so after a refusal the grant
        // is still based on the old soft limit.
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= static_cast<rlim_t>(wanted))
        return wanted;
    return static_cast<int32_t>(limit.rlim_cur);
}

XbDateTime localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm parts{};
    // If the conversion fails, a value-initialised XbDateTime is returned instead of a half-filled
    // one.
    if (localtime_r(&t, &parts) == nullptr)
        return {};
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

// The numeric argument has no use on a stream and is dropped.
void messageToStderr(const std::string& text, int16_t, const std::string& title) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

} // namespace

// Reads the strftime format of the user's locale, or of "C" when that cannot be loaded, and
// rewrites it: "%d.%m.%Y" becomes "dd.MM.yyyy". The result is empty if neither locale opens.
std::string XbLocaleShortDatePattern() {
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        return {};
    // Copied into a string before freelocale, because the returned pointer may belong to the
    // locale object.
    const std::string format = nl_langinfo_l(D_FMT, loc);
    freelocale(loc);

    std::string pattern;
    for (size_t i = 0; i < format.size(); ++i) {
        // Ordinary characters, and a "%" that ends the format, are taken over as they are.
        if (format[i] != '%' || i + 1 == format.size()) {
            pattern += format[i];
            continue;
        }
        char conv = format[++i];
        // E and O only ask for alternative numerals or eras, so the letter after them decides:
        // "%Ey" gives "yy".
        if ((conv == 'E' || conv == 'O') && i + 1 < format.size())
            conv = format[++i];
        switch (conv) {
        case 'd': pattern += "dd"; break;
        case 'e': pattern += "d"; break;
        case 'm': pattern += "MM"; break;
        case 'y': pattern += "yy"; break;
        case 'Y': pattern += "yyyy"; break;
        case 'D': pattern += "MM/dd/yy"; break;
        case 'F': pattern += "yyyy-MM-dd"; break;
        case '%': pattern += '%'; break;
        default: break; // names and other conversions carry no date order
        }
    }
    return pattern;
}

// Fails on malformed UTF-8 and on the first character that 1252 lacks; out may then hold the part
// already converted. out is cleared before reading, so it must not be the same string as utf8.
bool XbUtf8To1252(const std::string& utf8, std::string& out) {
    // The code points that 1252 puts at 0x80..0x9F; the rest of 0xA0..0xFF is Latin-1.
    static constexpr char32_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = -1; // continuation bytes after the lead byte
        if (lead < 0x80) extra = 0;
        else if ((lead & 0xE0) == 0xC0) extra = 1;
        else if ((lead & 0xF0) == 0xE0) extra = 2;
        else if ((lead & 0xF8) == 0xF0) extra = 3;
        // Rejects a stray continuation byte or invalid lead, and a sequence cut off by the end of
        // the text, before the loop below reads the following bytes.
        if (extra < 0 || utf8.size() - i <= static_cast<size_t>(extra))
            return false;
        // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
        // so cp goes from 2 to 0x82 to 0x20AC, which is entry 0 of kHigh and is written as 0x80.
        char32_t cp = extra == 0 ? lead : (lead & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        // A zero would otherwise pass as ASCII and put a NUL into the text.
        if (cp == 0)
            return false;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        // cp is at least 0x80 here, so the zeros that mark unassigned slots in kHigh cannot match.
        const char32_t* at = std::find(std::begin(kHigh), std::end(kHigh), cp);
        if (at == std::end(kHigh))
            return false;
        out += static_cast<char>(0x80 + (at - std::begin(kHigh)));
    }
    return true;
}

// The separator and the names are decided apart: a locale whose names are unusable still supplies
// its separator.
XbDateNames XbLocaleDateNames() {
    XbDateNames names = XbEnglishDateNames();
    const std::string pattern = XbLocaleShortDatePattern();
    const size_t sep = pattern.find_first_not_of("dMy");
    // Only an ASCII separator is taken, since one byte of a longer UTF-8 character would be broken
    // text.
    if (sep != std::string::npos && static_cast<unsigned char>(pattern[sep]) < 0x80)
        names.separator = pattern.substr(sep, 1);

    // LC_CTYPE is included because the CODESET query below depends on it.
    locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        return names;
    const bool utf8 = std::string(nl_langinfo_l(CODESET, loc)) == "UTF-8";
    // All names of the locale, or none: a half-translated calendar helps nobody.
    XbDateNames local = names;
    bool usable = true;
    // Stores one name, or clears usable if it is empty or cannot be converted. ASCII names are
    // kept as they are in whatever character set; others are accepted only from a UTF-8 locale.
    const auto take = [&](nl_item item, std::string& name) {
        const std::string raw = nl_langinfo_l(item, loc);
        const bool ascii =
            std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        std::string text = raw;
        if (raw.empty() || (!ascii && !(utf8 && XbUtf8To1252(raw, text))))
            usable = false;
        else
            name = text;
    };
    static constexpr nl_item kMonths[12] = {MON_1, MON_2, MON_3, MON_4, MON_5, MON_6,
                                            MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
    // DAY_1 is Sunday, so weekdays[0] holds Sunday.
    static constexpr nl_item kDays[7] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
    for (size_t m = 0; m < 12; ++m)
        take(kMonths[m], local.months[m]);
    for (size_t d = 0; d < 7; ++d)
        take(kDays[d], local.weekdays[d]);
    freelocale(loc);
    // One failed name discards local as a whole, including the names already stored in it.
    return usable ? local : names;
}

XbPlatform XbDefaultPlatform() {
    XbPlatform p;
    p.grantFileHandles = grantFromRlimit;
    p.shortDatePattern = XbLocaleShortDatePattern;
    p.dateNames = XbLocaleDateNames;
    // There is no text control to limit here, so the request is accepted and ignored.
    p.setTextLimit = [](int32_t) {};
    p.now = localNow;
    p.message = messageToStderr;
    // std::exit still runs atexit handlers and static destructors, but does not unwind the stack.
    p.fatalExit = [] { std::exit(EXIT_FAILURE); };
    p.pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    return p;
}

// Replaces the whole table, so hooks a host or test had set are lost and must be set again
// afterwards.
void resetXbPlatformState() { xbPlatform = XbDefaultPlatform(); }
