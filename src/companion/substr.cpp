/*
 * Searches and replaces text byte by byte, with or without regard to case. FindFrom does the
 * searching for both public functions; ReplaceSubstr calls it in a loop, builds the new text in a
 * separate string and only then overwrites the buffer.
 */
#include "companion/substr.h"

#include "companion/ansicase.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Position of the first occurrence of pattern in text at or after from, or npos.
size_t FindFrom(const std::string& text, const std::string& pattern, size_t from,
                bool respectCase) {
    if (respectCase) return text.find(pattern, from);
    const auto& upper = AnsiUpperTable();
    const auto sameLetter = [&upper](char a, char b) {
        return upper[static_cast<unsigned char>(a)] == upper[static_cast<unsigned char>(b)];
    };
    if (from > text.size()) return std::string::npos;
    const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                pattern.begin(), pattern.end(), sameLetter);
    // An empty pattern is found at from, even when that is the end of the text, as
    // std::string::find has it. For any other pattern the end means a miss.
    return it == text.end() && !pattern.empty() ? std::string::npos
                                                : static_cast<size_t>(it - text.begin());
}

} // namespace

int16_t IsSubstr(const std::string& pattern, const std::string& text, int16_t caseFlag) {
    return FindFrom(text, pattern, 0, caseFlag != 0) == std::string::npos ? 0 : -1;
}

int16_t ReplaceSubstr(const std::string& search, const std::string& replacement,
                      std::string& buffer, int16_t caseFlag) {
    // An empty search text would match without moving from forward, and the loop below would not
    // end.
    if (search.empty()) return 0;
    const std::string text = buffer.substr(0, std::min(buffer.find('\0'), buffer.size()));
    std::string result;
    size_t from = 0;
    bool found = false;
    for (size_t at; (at = FindFrom(text, search, from, caseFlag != 0)) != std::string::npos;) {
        result.append(text, from, at - from).append(replacement);
        // Goes on behind the match in the untouched original: replacing "aa" by "b" in "aaa" gives
        // "ba".
        from = at + search.size();
        found = true;
    }
    if (!found) return 0;
    result.append(text, from, std::string::npos);
    // The int16_t limit keeps the returned length from overflowing when the buffer is larger than
    // that.
    const size_t kept = std::min({result.size(), buffer.size(),
                                  size_t{std::numeric_limits<int16_t>::max()}});
    std::fill(buffer.begin(), buffer.end(), '\0');
    std::memcpy(buffer.data(), result.data(), kept);
    return static_cast<int16_t>(kept);
}
