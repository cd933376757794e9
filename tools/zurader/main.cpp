// zurader: backs up one catalog. Given the catalog's path without extension
// (/data/COINS), it copies every file of the catalog that exists - COINS.DAT, .SET, .MCR,
// .MEM and the key-field indexes COINSXnn.WDX - into a new folder
// BACKUP/COINS-YYYYMMDD-HHMMSS beside the catalog. File names are matched without regard
// to case. Failures are reported on standard error and end with a non-zero exit status.
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The names (upper case) of every file that belongs to catalog name.
std::set<std::string> CatalogFileNames(const std::string& name) {
    const std::string upper = Upper(name);
    std::set<std::string> names;
    for (const char* ext : {".DAT", ".SET", ".MCR", ".MEM"}) names.insert(upper + ext);
    std::string stem = upper.substr(0, 6);
    stem.resize(6, 'X');
    for (int field = 0; field <= 20; ++field) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02d", field);
        names.insert(stem + digits + ".WDX");
    }
    return names;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A folder of that name that does not exist yet (a second backup within the same second
// gets "-2", "-3", ...).
fs::path NewFolder(const fs::path& parent, const std::string& base) {
    fs::path folder = parent / base;
    for (int n = 2; fs::exists(folder); ++n) folder = parent / (base + "-" + std::to_string(n));
    return folder;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::cerr << "usage: zurader CATALOG-PATH-WITHOUT-EXTENSION\n";
        return 2;
    }
    const fs::path catalog(argv[1]);
    const fs::path dir = catalog.has_parent_path() ? catalog.parent_path() : fs::path(".");
    const std::string name = catalog.filename().string();
    const std::set<std::string> wanted = CatalogFileNames(name);

    std::vector<fs::path> files;
    bool haveData = false;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        const std::string upper = Upper(it->path().filename().string());
        if (wanted.count(upper) == 0) continue;
        files.push_back(it->path());
        if (upper == Upper(name) + ".DAT") haveData = true;
    }
    if (error) {
        std::cerr << "zurader: cannot read " << dir << ": " << error.message() << "\n";
        return 1;
    }
    if (!haveData) {
        std::cerr << "zurader: no catalog " << name << " in " << dir << "\n";
        return 1;
    }

    const fs::path folder = NewFolder(dir / "BACKUP", Upper(name) + "-" + Timestamp());
    fs::create_directories(folder, error);
    if (error) {
        std::cerr << "zurader: cannot create " << folder << ": " << error.message() << "\n";
        return 1;
    }
    int failures = 0;
    for (const fs::path& file : files) {
        fs::copy_file(file, folder / file.filename(), fs::copy_options::none, error);
        if (error) {
            std::cerr << "zurader: cannot copy " << file << ": " << error.message() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
