#pragma once
// Which keyboard macro (0 to 29) Alt plus a digit or a letter plays; -1 for none.
#include <array>
#include <cstdint>

constexpr int16_t kNoMacro = -1;

inline std::array<int16_t, 10> gMacroDigitMap{};   // index 0 to 9: the digit keys
inline std::array<int16_t, 26> gMacroLetterMap{};  // index 0 to 25: the letters A to Z

// Alt+1..9 -> 0..8, Alt+0 -> 9; the letters in order from 10, skipping E F H O R U V.
void InitMacroKeyMaps();

// The macro of Alt plus key (a digit or a letter of either case), or -1.
int16_t MacroForAltKey(char key);
