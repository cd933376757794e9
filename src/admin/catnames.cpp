/*
 * Validates and compares catalog names, lists those found in a directory, and lays out one number
 * for display. Names are upper-cased before they are compared, so case makes no difference, and no
 * state is kept between calls.
 */
#include "admin/catnames.h"

#include "platform/codepage.h"
#include "platform/filelist.h"
#include "platform/paths.h"

#include <algorithm>
#include <cmath>

bool IsValidCatalogName(const std::string& name) {
    if (name.empty() || name.size() > 8) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

std::string IndexNameStem(const std::string& name) {
    std::string stem = AnsiUpper(name.substr(0, 6));
    stem.resize(6, 'X');
    return stem;
}

std::string IndexNameClash(const std::string& name, const std::vector<std::string>& others,
                           const std::string& except) {
    const std::string upper = AnsiUpper(name);
    const std::string stem = IndexNameStem(name);
    for (const std::string& other : others) {
        const std::string otherUpper = AnsiUpper(other);
        // The catalog cannot clash with itself or with except. STAMPCOL against STAMPCAP does
        // clash, since both give STAMPC.
        if (otherUpper == upper || otherUpper == AnsiUpper(except)) continue;
        if (IndexNameStem(other) == stem) return otherUpper;
    }
    return std::string();
}

std::vector<std::string> CatalogNamesIn(const std::string& dir) {
    FileList files;
    files.SetPattern("*.DAT");
    std::vector<std::string> names;
    if (!files.SetPath(dir.empty() ? "/" : dir)) return names;
    for (int i = 0; i < files.ListCount(); ++i) {
        const std::string file = files.List(i);
        const std::string name = AnsiUpper(file.substr(0, file.size() - 4));
        if (IsValidCatalogName(name)) names.push_back(name);
    }
    return names;
}

std::string FormatReserveEstimate(float kilobytes) {
    // Rounding to whole tenths before splitting lets the carry reach the whole part: 4.96 becomes
    // 50 tenths and gives "5.", while 0.5 gives ".5".
    const long long tenths = std::llround(static_cast<double>(kilobytes) * 10.0);
    const long long whole = tenths / 10;
    const long long tenth = tenths % 10;
    std::string text = whole == 0 ? std::string() : std::to_string(whole);
    text += '.';
    if (tenth != 0) text += static_cast<char>('0' + tenth);
    return text;
}
