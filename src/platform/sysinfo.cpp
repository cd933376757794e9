/*
 * Reads figures about the machine from uname, /proc/cpuinfo and sysconf, each with a substitute
 * result when its source gives nothing usable.
 */
#include "platform/sysinfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <QString>
#include <QSysInfo>

#include <fstream>
#include <sstream>

std::string PlatformVersionText() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    int major = 0;
    int minor = 0;
    char dot = 0;
    std::istringstream release(name.release);
    // A release of "6.1.0-13" gives 6, the dot and 1; the rest is not read.
    release >> major >> dot >> minor;
    return std::string(name.sysname) + " v" + std::to_string(major) + "." + std::to_string(minor);
}

std::string ProcessorText() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) break;
        std::string model = line.substr(colon + 1);
        const auto first = model.find_first_not_of(" \t");
        if (first != std::string::npos) return model.substr(first);
        break;
    }
    return QSysInfo::currentCpuArchitecture().toStdString();
}

uint64_t TotalMemoryKB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, so the byte count does not overflow a 32-bit long.
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 1024;
}

std::string FormatThousands(uint64_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so an insertion does not shift the places still to come: 1234567 gets
    // commas at 4 and 1, giving 1,234,567.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
    return digits;
}
