// Paths: joining, splitting, case-insensitive lookup and wildcard patterns.
#include "platform/paths.h"

#include "platform/codepage.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <memory>
#include <vector>

namespace {

bool IsDriveRoot(const std::string& dir) {
    return dir.size() == 2 && dir[1] == ':' && std::isalpha(static_cast<unsigned char>(dir[0]));
}

// lstat looks at the entry itself, so a dangling link exists too.
bool Exists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case; the first in byte
// order when several do. Empty when there is none or dir cannot be read.
std::string FindWithoutCase(const std::string& dir, const std::string& name) {
    std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.empty() ? "." : dir.c_str()),
                                               &::closedir);
    if (!handle) return {};
    const std::string wanted = AnsiUpper(name);
    std::string best;
    while (dirent* entry = ::readdir(handle.get())) {
        std::string candidate = entry->d_name;
        // readdir has no fixed order; keeping the smallest name makes the choice repeatable.
        if (AnsiUpper(candidate) == wanted && (best.empty() || candidate < best)) best = candidate;
    }
    return best;
}

} // namespace

// An empty directory means the root, not the current directory, and a drive such as "C:" is
// treated the same: both give "/name".
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || IsDriveRoot(dir)) return "/" + name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string ResolvePath(const std::string& path) {
    // An exact match wins over names that differ in case and needs no directory search.
    if (path.empty() || Exists(path)) return path;
    const bool absolute = path.front() == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        // Empty parts are skipped, so doubled slashes become one.
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    std::string resolved = absolute ? "/" : "";
    bool missing = false;  // once a component exists nowhere, the rest are kept as given
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string piece = parts[i];
        if (!missing && piece != "." && piece != "..") {
            std::string dir = resolved.empty() ? std::string(".") : resolved;
            // resolved is empty or ends in "/" here, so the piece can be appended directly. If
            // only "/data/X.txt" exists, "/Data/x.TXT" grows from "/" to "/data/" and then to
            // "/data/X.txt".
            if (!Exists(resolved + piece)) {
                std::string found = FindWithoutCase(dir, piece);
                if (found.empty()) missing = true;
                else piece = found;
            }
        }
        resolved += piece;
        if (i + 1 < parts.size()) resolved += "/";
    }
    // The split loses a slash at the end of the path; it is put back.
    if (path.size() > 1 && path.back() == '/') resolved += "/";
    return resolved;
}

// The slash itself is left out, so "/a" gives an empty text, from which JoinPath makes "/a" again.
std::string PathDirectory(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string PathFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The dot is included and only the last one counts: "a.tar.gz" gives ".gz". Dots in directory
// names are ignored, and ".profile" is all extension, which leaves its base name empty.
std::string PathExtension(const std::string& path) {
    std::string name = PathFileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string PathBaseName(const std::string& path) {
    std::string name = PathFileName(path);
    return name.substr(0, name.size() - PathExtension(name).size());
}

bool HasWildcards(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

bool MatchesPattern(const std::string& name, const std::string& givenPattern) {
    // "*.*" is every file, names without a dot included, as users of the original expect.
    const std::string pattern = givenPattern == "*.*" ? std::string("*") : AnsiUpper(givenPattern);
    const std::string text = AnsiUpper(name);
    size_t p = 0, t = 0;
    // The last star seen and the place in the text where its match ends; going back to that star
    // alone is enough, as a later star can take up whatever an earlier one would.
    size_t starP = std::string::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star matches nothing at first; the text position stays where it is.
            starP = p++;
            starT = t;
        } else if (starP != std::string::npos) {
            // On a mismatch the star takes one more character and the rest is tried again. For
            // "*AB" and "AAB" the second A fails against B, the star takes the first A, and "AB"
            // then matches.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left over match nothing, but any other remainder fails: "A?" does not match "A".
    return p == pattern.size();
}
