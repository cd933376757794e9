/*
 * Converts macro text to and from its braced form by building the result in a string, then copying
 * it into the caller's buffer without resizing it.
 */
#include "companion/macrofilter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

bool IsKeystrokeSpecial(char c) {
    // strchr also finds the literal's terminating NUL, so that character is ruled out separately.
    return std::strchr("+^%~(){}[]", c) != nullptr && c != '\0';
}

// Copies text into the fixed-size buffer, blank-filling the rest; returns the length.
int16_t FillBuffer(const std::string& text, std::string& buffer) {
    // Capped at 32767 so the length fits the return type.
    const size_t kept = std::min({text.size(), buffer.size(),
                                  size_t{std::numeric_limits<int16_t>::max()}});
    std::fill(std::copy_n(text.begin(), kept, buffer.begin()), buffer.end(), ' ');
    return static_cast<int16_t>(kept);
}

} // namespace

int16_t FilterMacro(const std::string& text, std::string& buffer) {
    std::string stored;
    for (char c : text) {
        const std::string form = IsKeystrokeSpecial(c) ? std::string{'{', c, '}'} : std::string(1, c);
        // Stops rather than skips, so no later, shorter character slips in after a dropped one.
        if (stored.size() + form.size() > buffer.size()) break;
        stored += form;
    }
    return FillBuffer(stored, buffer);
}

int16_t UnFilterMacro(const std::string& stored, std::string& buffer) {
    std::string text;
    for (size_t i = 0; i < stored.size(); ++i) {
        // Checking the closing brace by position lets "{}}" decode to "}".
        if (stored[i] == '{' && i + 2 < stored.size() && stored[i + 2] == '}' &&
            IsKeystrokeSpecial(stored[i + 1])) {
            text += stored[i + 1];
            i += 2;
        } else {
            text += stored[i];
        }
    }
    return FillBuffer(text, buffer);
}
