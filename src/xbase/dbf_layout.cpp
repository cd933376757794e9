/*
 * Turns the table header and the field descriptors into their 32-byte disk form and back. Each
 * encode starts from a zeroed array and places the members at fixed offsets; the matching decode
 * reads the same offsets, so the two must change together. Numbers pass through the put and get
 * helpers byte by byte, which keeps the result independent of the machine's byte order and of
 * struct padding.
 */
#include "xbase/dbf_layout.h"

#include <algorithm>

namespace {

void put16(uint8_t* p, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    p[0] = static_cast<uint8_t>(u & 0xFF);
    p[1] = static_cast<uint8_t>(u >> 8);
}

// Lowest byte first: 513 (0x0201) becomes 01 02 00 00. The cast to unsigned lets negative values
// be shifted without surprises.
void put32(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

int16_t get16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

int32_t get32(const uint8_t* p) {
    uint32_t u = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one: 01 02 00 00
    // gives 0x0201, that is 513.
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | p[i];
    return static_cast<int32_t>(u);
}

} // namespace

DbfHeaderBytes DbfHeader::encode() const {
    DbfHeaderBytes b{};
    b[0] = Version;
    std::copy(UpdateDate.begin(), UpdateDate.end(), b.begin() + 1);
    put32(&b[4], RecCount);
    put16(&b[8], HeaderLen);
    put16(&b[10], RecLen);
    put16(&b[12], Reserved12);
    b[14] = Reserved14;
    b[15] = Reserved15;
    std::copy(Reserved16.begin(), Reserved16.end(), b.begin() + 16);
    b[28] = Reserved28;
    std::copy(Reserved29.begin(), Reserved29.end(), b.begin() + 29);
    return b;
}

DbfHeader DbfHeader::decode(const DbfHeaderBytes& b) {
    DbfHeader h;
    h.Version = b[0];
    std::copy(b.begin() + 1, b.begin() + 4, h.UpdateDate.begin());
    h.RecCount = get32(&b[4]);
    h.HeaderLen = get16(&b[8]);
    h.RecLen = get16(&b[10]);
    h.Reserved12 = get16(&b[12]);
    h.Reserved14 = b[14];
    h.Reserved15 = b[15];
    std::copy(b.begin() + 16, b.begin() + 28, h.Reserved16.begin());
    h.Reserved28 = b[28];
    std::copy(b.begin() + 29, b.end(), h.Reserved29.begin());
    return h;
}

DbfDescriptorBytes DbfFieldDesc::encode() const {
    DbfDescriptorBytes b{};
    std::copy(FieldName.begin(), FieldName.end(), b.begin());
    // The name fills bytes 0 to 9 with its padding; this byte stays zero unless NameEnd was set,
    // so a name of ten characters still ends.
    b[10] = NameEnd;
    b[11] = static_cast<uint8_t>(FieldType);
    std::copy(Address.begin(), Address.end(), b.begin() + 12);
    b[16] = FieldLen;
    b[17] = FieldDec;
    std::copy(Reserved18.begin(), Reserved18.end(), b.begin() + 18);
    return b;
}

DbfFieldDesc DbfFieldDesc::decode(const DbfDescriptorBytes& b) {
    DbfFieldDesc d;
    std::copy(b.begin(), b.begin() + 10, d.FieldName.begin());
    d.NameEnd = b[10];
    d.FieldType = static_cast<char>(b[11]);
    std::copy(b.begin() + 12, b.begin() + 16, d.Address.begin());
    d.FieldLen = b[16];
    d.FieldDec = b[17];
    std::copy(b.begin() + 18, b.end(), d.Reserved18.begin());
    return d;
}
