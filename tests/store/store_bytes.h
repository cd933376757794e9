#pragma once
// Bytes of the stored numbers, for the file fixtures of the store's tests.
#include <string>

// A 16-bit little-endian value.
inline std::string Le16(int v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// MBF singles of the whole numbers the tests store.
inline const std::string kMbf0("\0\0\0\0", 4);
inline const std::string kMbf1("\0\0\0\x81", 4);
inline const std::string kMbf2("\0\0\0\x82", 4);
inline const std::string kMbf5("\0\0\x20\x83", 4);
inline const std::string kMbfMinus1("\0\0\x80\x81", 4);
