/*
 * Picks the first blank-separated word of a field that is a plain file name with the wanted
 * extension, and copies it into the caller's blank-padded buffer. Both public functions are the
 * same search, FindNamed, run with a different extension.
 */
#include "companion/mediafiles.h"

#include "companion/ansicase.h"

#include <algorithm>
#include <sstream>

namespace {

bool EndsWithExtension(const std::string& word, const std::string& upperExt) {
    if (word.size() <= upperExt.size()) return false;  // a name needs a character before it
    const auto& upper = AnsiUpperTable();
    // The extension must be given in upper case, since only the word's characters go through the
    // table. The size check above keeps the start of the comparison inside the word.
    return std::equal(upperExt.begin(), upperExt.end(), word.end() - upperExt.size(),
                      [&upper](char e, char c) { return upper[static_cast<unsigned char>(c)] == e; });
}

bool IsPlainFileName(const std::string& word) {
    return word.find_first_of("/\\") == std::string::npos && word.find("..") == std::string::npos;
}

int16_t FindNamed(const std::string& field, std::string& buffer, const std::string& upperExt) {
    std::istringstream words(field);
    for (std::string word; words >> word;) {
        if (word.size() > buffer.size() || !EndsWithExtension(word, upperExt) ||
            !IsPlainFileName(word)) {
            continue;
        }
        std::fill(std::copy(word.begin(), word.end(), buffer.begin()), buffer.end(), ' ');
        return 0;
    }
    return -1;
}

} // namespace

int16_t GetWAVName(const std::string& field, std::string& buffer) {
    return FindNamed(field, buffer, ".WAV");
}

int16_t GetBMPName(const std::string& field, std::string& buffer) {
    return FindNamed(field, buffer, ".BMP");
}
