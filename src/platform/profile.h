#pragma once
// Private-profile INI files: sections and keys without regard to case, raw values; a
// write keeps every other line of the file.
#include <string>

// The value of key in section, or defaultValue when the file, section or key is missing.
std::string GetProfileString(const std::string& file, const std::string& section,
                             const std::string& key, const std::string& defaultValue);
// Writes the value; creates the file, section or key as needed. Returns false on failure.
bool WriteProfileString(const std::string& file, const std::string& section,
                        const std::string& key, const std::string& value);
