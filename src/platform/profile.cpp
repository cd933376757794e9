// Private-profile INI files. Lines are kept as they stand; only the line of the key
// written (or a new section or key) changes. Lines are written with CR LF.
#include "platform/profile.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <optional>
#include <vector>

namespace {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameName(const std::string& a, const std::string& b) { return AnsiUpper(a) == AnsiUpper(b); }

// The lines of the file without their line ends; nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    QFile file(FromPathBytes(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) {
        if (line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The section name of a "[name]" line.
std::optional<std::string> SectionOf(const std::string& line) {
    const std::string text = Trim(line);
    if (text.size() < 2 || text.front() != '[') return std::nullopt;
    const size_t close = text.find(']');
    if (close == std::string::npos) return std::nullopt;
    return Trim(text.substr(1, close - 1));
}

// The key of a "key=value" line.
std::optional<std::string> KeyOf(const std::string& line) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return Trim(line.substr(0, eq));
}

struct Place {
    std::optional<size_t> section;  // line of the section head
    std::optional<size_t> key;      // line of the key in it
    size_t sectionEnd = 0;          // line after the last non-blank line of the section
};

Place Find(const std::vector<std::string>& lines, const std::string& section,
           const std::string& key) {
    Place place;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionOf(lines[i])) {
            if (place.section) break;  // the section ended
            if (SameName(*name, section)) {
                place.section = i;
                place.sectionEnd = i + 1;
            }
            continue;
        }
        if (!place.section) continue;
        if (!Trim(lines[i]).empty()) place.sectionEnd = i + 1;
        if (!place.key) {
            auto name = KeyOf(lines[i]);
            if (name && SameName(*name, key)) place.key = i;
        }
    }
    return place;
}

} // namespace

std::string GetProfileString(const std::string& file, const std::string& section,
                             const std::string& key, const std::string& defaultValue) {
    const auto lines = ReadLines(ResolvePath(file));
    if (!lines) return defaultValue;
    const Place place = Find(*lines, section, key);
    if (!place.key) return defaultValue;
    const std::string& line = (*lines)[*place.key];
    return Trim(line.substr(line.find('=') + 1));
}

bool WriteProfileString(const std::string& file, const std::string& section,
                        const std::string& key, const std::string& value) {
    const std::string path = ResolvePath(file);
    std::vector<std::string> lines;
    if (QFile::exists(FromPathBytes(path))) {
        auto read = ReadLines(path);
        if (!read) return false;  // never replace a file that could not be read
        lines = std::move(*read);
    }
    const Place place = Find(lines, section, key);
    const std::string entry = key + "=" + value;
    if (place.key) {
        // The key keeps the spelling it has in the file.
        lines[*place.key] = *KeyOf(lines[*place.key]) + "=" + value;
    } else if (place.section) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.sectionEnd), entry);
    } else {
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }
    QByteArray bytes;
    for (const std::string& line : lines) {
        bytes.append(line.data(), static_cast<qsizetype>(line.size()));
        bytes.append("\r\n");
    }
    QSaveFile out(FromPathBytes(path));
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
