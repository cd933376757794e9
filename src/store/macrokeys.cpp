// The Alt-key maps of the keyboard macros.
#include "store/macrokeys.h"

#include <string_view>

namespace {

// Letters that Alt cannot give to a macro: the menus' access keys.
constexpr std::string_view kLettersWithoutMacro = "EFHORUV";

} // namespace

void InitMacroKeyMaps() {
    gMacroDigitMap[0] = 9;
    for (int digit = 1; digit <= 9; ++digit) gMacroDigitMap[digit] = static_cast<int16_t>(digit - 1);
    int16_t next = 10;
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('A' + i);
        gMacroLetterMap[i] =
            kLettersWithoutMacro.find(letter) != std::string_view::npos ? kNoMacro : next++;
    }
}

int16_t MacroForAltKey(char key) {
    if (key >= '0' && key <= '9') return gMacroDigitMap[key - '0'];
    if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
    if (key >= 'A' && key <= 'Z') return gMacroLetterMap[key - 'A'];
    return kNoMacro;
}
