#pragma once
// Microsoft Binary Format single precision (MBF), the 4-byte number of the catalog files.
// Byte 3 is the exponent (IEEE exponent + 2, 0 meaning the value 0); bit 7 of byte 2 the
// sign; the rest of bytes 0 to 2 the 23-bit mantissa without its leading 1.
//   1 -> 00 00 00 81, 5 -> 00 00 20 83, 9 -> 00 00 10 84, 0 -> 00 00 00 00.
// Values MBF cannot hold: IEEE zeros and denormals become 0; magnitudes of 2^127 and more
// (infinities included) become the largest MBF magnitude with their sign; NaN becomes 0.
// Every MBF value converts back exactly; the two smallest MBF exponents (1 and 2) give
// IEEE denormals, rounded.
#include <array>
#include <cstdint>

// The float's four bytes are replaced by the MBF bytes of its value (in memory order).
void IEEE2MSBIN(float& value);
// The float's four bytes, holding MBF, are replaced by the IEEE value they stand for.
void MSBIN2IEEE(float& value);

// Byte helpers for file code: the four bytes as stored on disk, and back.
std::array<uint8_t, 4> ToMbfBytes(float value);
float FromMbfBytes(const uint8_t* bytes);
