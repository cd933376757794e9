#include "companion/mbf.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kSignBitIeee = 0x80000000u;
constexpr uint32_t kSignBitMbf = 0x00800000u;
constexpr uint32_t kMantissaMask = 0x007FFFFFu;

// MBF as a little-endian 32-bit word: exponent in bits 24-31, sign in bit 23.
uint32_t IeeeBitsToMbf(uint32_t ieee) {
    const uint32_t sign = ieee & kSignBitIeee;
    const uint32_t exponent = (ieee >> 23) & 0xFFu;
    const uint32_t mantissa = ieee & kMantissaMask;
    if (exponent == 0) return 0;                        // zero or denormal
    if (exponent == 0xFF && mantissa != 0) return 0;    // NaN
    const uint32_t mbfSign = sign ? kSignBitMbf : 0;
    if (exponent >= 0xFE) return 0xFF000000u | mbfSign | kMantissaMask;  // too big: saturate
    return ((exponent + 2) << 24) | mbfSign | mantissa;
}

float MbfBitsToFloat(uint32_t mbf) {
    const uint32_t exponent = mbf >> 24;
    if (exponent == 0) return 0.0f;
    // 1.mantissa x 2^(exponent - 129); the double holds it exactly, the float rounds only
    // for the two exponents below the IEEE normal range.
    const double mantissa = 1.0 + static_cast<double>(mbf & kMantissaMask) / 8388608.0;
    const double magnitude = std::ldexp(mantissa, static_cast<int>(exponent) - 129);
    return static_cast<float>((mbf & kSignBitMbf) ? -magnitude : magnitude);
}

uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

std::array<uint8_t, 4> ToMbfBytes(float value) {
    const uint32_t mbf = IeeeBitsToMbf(FloatBits(value));
    return {static_cast<uint8_t>(mbf), static_cast<uint8_t>(mbf >> 8),
            static_cast<uint8_t>(mbf >> 16), static_cast<uint8_t>(mbf >> 24)};
}

float FromMbfBytes(const uint8_t* bytes) {
    const uint32_t mbf = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                         uint32_t{bytes[3]} << 24;
    return MbfBitsToFloat(mbf);
}

void IEEE2MSBIN(float& value) {
    const std::array<uint8_t, 4> bytes = ToMbfBytes(value);
    std::memcpy(&value, bytes.data(), sizeof value);
}

void MSBIN2IEEE(float& value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, sizeof bytes);
    value = FromMbfBytes(bytes);
}
