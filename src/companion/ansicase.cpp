/*
 * Builds the upper-case table from AnsiUpper once, on the first call, and returns that same table
 * afterwards.
 */
#include "companion/ansicase.h"

#include "platform/codepage.h"

const std::array<unsigned char, 256>& AnsiUpperTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) t[c] = AnsiUpper(static_cast<unsigned char>(c));
        return t;
    }();
    return table;
}
