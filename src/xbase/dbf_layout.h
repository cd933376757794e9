#pragma once
// The DBF file layout: the 32-byte header, the 32-byte field descriptors and the open
// modes. Encoding and decoding work on byte arrays; nothing here touches a file.
#include <array>
#include <cstdint>

inline constexpr int kDbfHeaderSize = 32;
inline constexpr int kDbfDescriptorSize = 32;
inline constexpr uint8_t kDbfTerminator = 0x0D;
inline constexpr uint8_t kDbfEndOfFile = 0x1A;

inline constexpr uint8_t kDbfVersion3 = 0x03;
inline constexpr uint8_t kDbfVersion3Memo = 0x83;
inline constexpr uint8_t kDbfVersion4Memo = 0x8B;
inline constexpr uint8_t kDbfVersion4 = 0x63;

// Open modes: an action (0-3) plus flags.
inline constexpr int16_t XB_OPEN = 0;
inline constexpr int16_t XB_CREATE_NEW = 1;
inline constexpr int16_t XB_CREATE = 2;
inline constexpr int16_t XB_OPEN_HEADER = 3;
inline constexpr int16_t XB_KEEP_HEADER = 4;
inline constexpr int16_t XB_READ_ONLY = 8;
inline constexpr int16_t XB_SHARED = 16;
inline constexpr int16_t XB_DENY_WRITE = 32;
inline constexpr int16_t XB_EXCLUSIVE = 48;

using DbfHeaderBytes = std::array<uint8_t, kDbfHeaderSize>;
using DbfDescriptorBytes = std::array<uint8_t, kDbfDescriptorSize>;

// The table header as it lies at offset 0 (little-endian numbers).
struct DbfHeader {
    uint8_t Version = 0;
    std::array<uint8_t, 3> UpdateDate{}; // year (last two digits), month, day
    int32_t RecCount = 0;
    int16_t HeaderLen = 0;
    int16_t RecLen = 0;
    int16_t Reserved12 = 0;
    uint8_t Reserved14 = 0;
    uint8_t Reserved15 = 0;
    std::array<uint8_t, 12> Reserved16{};
    uint8_t Reserved28 = 0;
    std::array<uint8_t, 3> Reserved29{};

    DbfHeaderBytes encode() const;
    static DbfHeader decode(const DbfHeaderBytes& bytes);
    // The header members alone (a slot holds more than these).
    DbfHeader& header() { return *this; }
    const DbfHeader& header() const { return *this; }
};

// One field descriptor (field k at offset 32 x k).
struct DbfFieldDesc {
    std::array<char, 10> FieldName{};
    uint8_t NameEnd = 0;
    char FieldType = 0;
    std::array<uint8_t, 4> Address{};
    uint8_t FieldLen = 0;
    uint8_t FieldDec = 0;
    std::array<uint8_t, 14> Reserved18{};

    DbfDescriptorBytes encode() const;
    static DbfFieldDesc decode(const DbfDescriptorBytes& bytes);
};
