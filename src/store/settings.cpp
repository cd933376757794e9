// The program directory, PYM.INI and its three values, and the last catalog.
#include "store/settings.h"

#include "companion/ndx.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "store/catalog.h"
#include "store/fileopen.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr int16_t kDefaultReportDest = 0;
constexpr int16_t kLastReportDest = 4;
constexpr int16_t kDefaultSearchMode = 1;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A CurrentDB written by the Windows program ("C:\CATS\COINS") or by this one
// ("/home/u/cats/COINS") as a path of this system: both "\" and "/" separate, and a
// leading drive letter is dropped, so "C:\CATS\COINS" becomes "/CATS/COINS".
std::string CatalogPathFromIni(std::string value) {
    if (value.size() >= 2 && value[1] == ':' &&
        ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z'))) {
        value.erase(0, 2);
    }
    for (char& c : value) {
        if (c == '\\') c = '/';
    }
    return value;
}

// An integer value of PYM.INI: leading digits (with a sign) as the Windows profile reads
// them; a missing key or a value outside first..last gives the default.
int16_t ReadIniNumber(const std::string& section, const std::string& key, int16_t fallback,
                      int16_t first, int16_t last) {
    const std::string text = GetProfileString(gIniFile, section, key, std::string());
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return fallback;
    int value = 0;
    const char* begin = text.data() + start;
    if (*begin == '+') ++begin;
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    if (result.ec != std::errc() || value < first || value > last) return fallback;
    return static_cast<int16_t>(value);
}

} // namespace

std::string ExecutableDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error).string();
    return exe.parent_path().string();
}

std::string UserDataDirectory() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return {};
    }
    const std::filesystem::path dir = base / "pym";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir, error)) return {};
    return dir.string();
}

std::string ProgramDirectoryFor(const std::string& exeDir, bool exeDirWritable) {
    if (exeDirWritable) return exeDir;
    const std::string userDir = UserDataDirectory();
    // Without a usable per-user directory the program still runs from its own one.
    return userDir.empty() ? exeDir : userDir;
}

void InitPaths() {
    InitIndexes();
    const std::string exeDir = ExecutableDirectory();
    gAppDir = ProgramDirectoryFor(exeDir, access(exeDir.c_str(), W_OK) == 0);
    gIniFile = JoinPath(gAppDir, "PYM.INI");
    gCatalogDir = gAppDir;
    InitMacroKeyMaps();
}

std::string FileNamePart(const std::string& path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return path.substr(i);
    }
    return path;
}

std::string GetLastCatalog() {
    // The whole value is taken: a path cut to a fixed length could only name a file that
    // is not there, and paths here are often longer than on the old system.
    const std::string value =
        GetProfileString(gIniFile, "Database", "CurrentDB", std::string());
    if (value.empty()) return {};

    const std::string path = CatalogPathFromIni(value);
    const std::string name = FileNamePart(path);
    // A pattern would let FileExists match some other catalog.
    if (name.empty() || HasWildcards(path)) return {};
    const size_t cut = path.size() - name.size();
    // A bare name lies in the catalog directory (the program directory at start-up),
    // where OpenCatalog looks for it.
    const bool hasDir = cut > 0;
    const std::string dir = hasDir ? path.substr(0, cut - 1) : gCatalogDir;
    if (!FileExists(JoinPath(dir, name + ".DAT"))) return {};
    // "C:\COINS" names the root, held as the empty directory.
    if (hasDir) gCatalogDir = dir.empty() ? dir : ResolvePath(dir);
    return name;
}

void OpenLastCatalog() {
    gCurCatalog = GetLastCatalog();
    if (gCurCatalog.empty()) return;
    gDatFile = OpenCatalog(gCatalogDir, gCurCatalog);
    if (gDatFile > 0) {
        ReadCatSettings(gCurCatalog, gCatSettings);
    } else {
        gCurCatalog.clear();
    }
}

int16_t GetReportDest() {
    return ReadIniNumber("Reports", "ReportDest", kDefaultReportDest, 0, kLastReportDest);
}

void SaveReportDest(int16_t destination) {
    WriteProfileString(gIniFile, "Reports", "ReportDest", std::to_string(destination));
}

int16_t GetSearchMode() {
    return ReadIniNumber("Search", "SearchMode", kDefaultSearchMode, 0, 1);
}

void SaveSearchMode(int16_t mode) {
    WriteProfileString(gIniFile, "Search", "SearchMode", std::to_string(mode));
}

void resetSettingsState() {
    gAppDir.clear();
    gIniFile.clear();
    gAppSettings = AppSettings{};
    gMaxCharPx = gMaxCharWidth = gCharUnit = gLineUnit = gLinePitch = gDlgBaseUnitX = 0;
    gMacroDigitMap.fill(0);
    gMacroLetterMap.fill(0);
    gTitleBuffer.clear();
}
