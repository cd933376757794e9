/*
 * Checks the conversion of floats to and from the four-byte Microsoft Binary Format, both through
 * byte arrays and in place within a float. Tables give the expected bytes for ordinary values and
 * for those MBF has no form for, and a long loop sends whole numbers there and back.
 */
#include "companion/mbf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

namespace {

using Bytes = std::array<uint8_t, 4>;

struct MbfCase {
    float value;
    Bytes bytes;
};

void PrintTo(const MbfCase& c, std::ostream* os) { *os << c.value; }

class MbfTable : public ::testing::TestWithParam<MbfCase> {};

TEST_P(MbfTable, ConvertsBothWaysAndInPlace) {
    const MbfCase& c = GetParam();
    EXPECT_EQ(ToMbfBytes(c.value), c.bytes);
    EXPECT_EQ(FromMbfBytes(c.bytes.data()), c.value);

    // After IEEE2MSBIN the float holds MBF bits and is no usable number, so its bytes are compared
    // through memcpy.
    float inPlace = c.value;
    IEEE2MSBIN(inPlace);
    Bytes raw;
    std::memcpy(raw.data(), &inPlace, 4);
    EXPECT_EQ(raw, c.bytes);
    MSBIN2IEEE(inPlace);
    EXPECT_EQ(inPlace, c.value);
}

// Low mantissa byte first, exponent last, with the sign in the top bit of the third byte. 5 is
// 1.25 x 2^2: exponent 0x81 + 2 = 0x83 and fraction .25 = 0x20. -9 is -1.125 x 2^3: 0x84, and 0x10
// with the sign gives 0x90.
INSTANTIATE_TEST_SUITE_P(
    Values, MbfTable,
    ::testing::Values(MbfCase{1.0f, {0x00, 0x00, 0x00, 0x81}}, MbfCase{5.0f, {0x00, 0x00, 0x20, 0x83}},
                      MbfCase{9.0f, {0x00, 0x00, 0x10, 0x84}}, MbfCase{0.0f, {0, 0, 0, 0}},
                      MbfCase{-1.0f, {0x00, 0x00, 0x80, 0x81}}, MbfCase{0.5f, {0x00, 0x00, 0x00, 0x80}},
                      MbfCase{10.0f, {0x00, 0x00, 0x20, 0x84}}, MbfCase{100.0f, {0x00, 0x00, 0x48, 0x87}},
                      MbfCase{-9.0f, {0x00, 0x00, 0x90, 0x84}},
                      MbfCase{16777216.0f, {0x00, 0x00, 0x00, 0x99}},
                      MbfCase{16777215.0f, {0xFF, 0xFF, 0x7F, 0x98}},
                      // The smallest normal IEEE value still fits.
                      MbfCase{std::numeric_limits<float>::min(), {0x00, 0x00, 0x00, 0x03}}));

// A float holds whole numbers exactly up to 2^24, so exact comparison is right. The -0.0f made
// from n = 0 comes back as 0.0f, which compares equal.
TEST(Mbf, EveryWholeNumberUpTo2To24RoundTrips) {
    for (int32_t n = 0; n <= 16777216; ++n) {
        for (float v : {static_cast<float>(n), -static_cast<float>(n)}) {
            const Bytes b = ToMbfBytes(v);
            if (FromMbfBytes(b.data()) != v) FAIL() << "value " << v;
        }
    }
}

struct OutOfRangeCase {
    const char* name;
    float value;
    Bytes bytes;
};

class MbfOutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(MbfOutOfRange, BecomesDocumentedValue) {
    EXPECT_EQ(ToMbfBytes(GetParam().value), GetParam().bytes);
}

// Values too small and NaN become zero; values too big, infinity included, become the largest
// magnitude with their sign kept.
INSTANTIATE_TEST_SUITE_P(
    Values, MbfOutOfRange,
    ::testing::Values(
        OutOfRangeCase{"NegativeZero", -0.0f, {0, 0, 0, 0}},
        OutOfRangeCase{"Denormal", std::numeric_limits<float>::denorm_min(), {0, 0, 0, 0}},
        OutOfRangeCase{"NaN", std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 0}},
        OutOfRangeCase{"TooBig", 3.0e38f, {0xFF, 0xFF, 0x7F, 0xFF}},
        OutOfRangeCase{"TooBigNegative", -3.0e38f, {0xFF, 0xFF, 0xFF, 0xFF}},
        OutOfRangeCase{"Infinity", std::numeric_limits<float>::infinity(), {0xFF, 0xFF, 0x7F, 0xFF}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mbf, ReadsValuesBeyondIeeeRangeSafely) {
    const Bytes zeroExponent{0x12, 0x34, 0x56, 0x00};  // exponent 0 is zero whatever follows
    EXPECT_EQ(FromMbfBytes(zeroExponent.data()), 0.0f);
    const Bytes tiny{0x00, 0x00, 0x00, 0x01};  // 2^-128: an IEEE denormal
    EXPECT_EQ(FromMbfBytes(tiny.data()), std::ldexp(1.0f, -128));
    const Bytes largest{0xFF, 0xFF, 0x7F, 0xFF};  // the largest MBF magnitude
    // Exponent byte 0xFF means 2^(255 - 129) = 2^126, and a full mantissa is 2 - 2^-23.
    EXPECT_EQ(FromMbfBytes(largest.data()), std::ldexp(2.0f - std::ldexp(1.0f, -23), 126));
}

} // namespace
