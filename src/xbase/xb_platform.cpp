#include "xbase/xb_platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <sys/resource.h>
#include <thread>

namespace {

// Grants at most the process's open-file limit, raising the soft limit towards the hard
// one when more is wanted.
int32_t grantFromRlimit(int32_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (wanted > 0 && limit.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(wanted) > limit.rlim_cur) {
        rlimit raised = limit;
        raised.rlim_cur = (limit.rlim_max == RLIM_INFINITY || static_cast<rlim_t>(wanted) < limit.rlim_max)
                              ? static_cast<rlim_t>(wanted)
                              : limit.rlim_max;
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
    if (localtime_r(&t, &parts) == nullptr)
        return {};
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void messageToStderr(const std::string& text, int16_t, const std::string& title) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

} // namespace

std::string XbLocaleShortDatePattern() {
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        return {};
    const std::string format = nl_langinfo_l(D_FMT, loc);
    freelocale(loc);

    std::string pattern;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            pattern += format[i];
            continue;
        }
        char conv = format[++i];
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

XbPlatform XbDefaultPlatform() {
    XbPlatform p;
    p.grantFileHandles = grantFromRlimit;
    p.shortDatePattern = XbLocaleShortDatePattern;
    p.setTextLimit = [](int32_t) {};
    p.now = localNow;
    p.message = messageToStderr;
    p.fatalExit = [] { std::exit(EXIT_FAILURE); };
    p.pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    return p;
}

void resetXbPlatformState() { xbPlatform = XbDefaultPlatform(); }
