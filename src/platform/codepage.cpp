// Windows-1252 and code page 437 by table. Bytes 0x00-0x7F are ASCII in both.
#include "platform/codepage.h"

#include <QFile>

#include <array>

namespace {

// Unicode of the 1252 bytes 0x80-0x9F. The five bytes 1252 leaves undefined map to the
// C1 control of the same number, so every byte survives a round trip through QString.
constexpr std::array<char16_t, 32> kAnsi80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Unicode of the code page 437 bytes 0x80-0xFF.
constexpr std::array<char16_t, 128> kOem80 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Only 0x80 to 0x9F need the table. From 0xA0 up the byte equals its Unicode number: 0xE9 gives
// U+00E9, while 0x80 gives kAnsi80[0], U+20AC.
char16_t AnsiToUnicode(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kAnsi80[c - 0x80] : static_cast<char16_t>(c);
}

// The table starts at byte 0x80, so 0x82 reads kOem80[2], U+00E9.
char16_t OemToUnicode(unsigned char c) {
    return c < 0x80 ? static_cast<char16_t>(c) : kOem80[c - 0x80];
}

// Byte of a Unicode character in a code page, '?' when it has none.
template <typename ToUnicode>
unsigned char FromUnicode(char16_t u, ToUnicode toUnicode) {
    // Searches the forward mapping for the first byte that gives u, so no separate reverse table
    // has to be kept in step. The counter is an int because an unsigned char could never reach 256
    // and the loop would not end.
    for (int b = 0; b < 256; ++b)
        if (toUnicode(static_cast<unsigned char>(b)) == u) return static_cast<unsigned char>(b);
    return '?';
}

// Holds the results of the searches above, so that converting a string costs one lookup per byte.
struct ByteTables {
    std::array<unsigned char, 256> ansiToOem{};
    std::array<unsigned char, 256> oemToAnsi{};
    std::array<unsigned char, 256> upper{};
    ByteTables() {
        for (int b = 0; b < 256; ++b) {
            auto c = static_cast<unsigned char>(b);
            // Goes through Unicode: 1252 byte 0xE9 is U+00E9, which code page 437 has at 0x82. The
            // euro sign, 0x80, has no place there and becomes "?", so such a byte does not come
            // back through oemToAnsi.
            ansiToOem[b] = FromUnicode(AnsiToUnicode(c), OemToUnicode);
            oemToAnsi[b] = FromUnicode(OemToUnicode(c), AnsiToUnicode);
            // Each byte starts as its own capital; the lines below overwrite only those that have
            // another one.
            upper[b] = c;
        }
        for (int b = 'a'; b <= 'z'; ++b) upper[b] = static_cast<unsigned char>(b - 0x20);
        // Small and capital letters lie 0x20 apart here, so 0xE9 becomes 0xC9. 0xDF lies below the
        // range and stays as it is, and 0xFF is set separately below.
        for (int b = 0xE0; b <= 0xFE; ++b)
            if (b != 0xF7) upper[b] = static_cast<unsigned char>(b - 0x20);  // not the sign ÷
        // These four do not follow the 0x20 distance: 0x9A lies 0x10 above its capital, and 0xFF
        // lies 0x60 above 0x9F.
        upper[0x9A] = 0x8A;  // š
        upper[0x9C] = 0x8C;  // œ
        upper[0x9E] = 0x8E;  // ž
        upper[0xFF] = 0x9F;  // ÿ
    }
};

const ByteTables& Tables() {
    // Built on the first call and shared by all later ones.
    static const ByteTables tables;
    return tables;
}

template <typename Table>
std::string MapBytes(const std::string& in, const Table& table) {
    std::string out(in.size(), '\0');
    // Without the inner cast, a platform with signed char would read byte 0xE9 as -23 and index
    // before the table.
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<char>(table[static_cast<unsigned char>(in[i])]);
    return out;
}

} // namespace

QString FromAnsi(const std::string& ansi) {
    QString text;
    text.reserve(static_cast<qsizetype>(ansi.size()));
    for (char c : ansi) text.append(QChar(AnsiToUnicode(static_cast<unsigned char>(c))));
    return text;
}

// The result can be shorter than the QString, because a surrogate pair takes two positions there
// and gives one byte here.
std::string ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar ch = text.at(i);
        // A surrogate without its partner takes the ordinary path below and gives "?" as well,
        // since the table holds no surrogates.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;  // one character outside the basic plane: one "?"
            out.push_back('?');
            continue;
        }
        char16_t u = ch.unicode();
        // ASCII skips the search, which otherwise runs through up to 256 bytes for each character.
        out.push_back(static_cast<char>(u < 0x80 ? static_cast<unsigned char>(u)
                                                 : FromUnicode(u, AnsiToUnicode)));
    }
    return out;
}

std::string AnsiToOem(const std::string& ansi) { return MapBytes(ansi, Tables().ansiToOem); }
std::string OemToAnsi(const std::string& oem) { return MapBytes(oem, Tables().oemToAnsi); }

unsigned char AnsiUpper(unsigned char c) { return Tables().upper[c]; }
std::string AnsiUpper(const std::string& text) { return MapBytes(text, Tables().upper); }

QString FromPathBytes(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
