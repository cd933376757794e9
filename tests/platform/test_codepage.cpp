#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

std::string AllBytes() {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    return all;
}

TEST(Codepage, EveryAnsiByteRoundTripsThroughQString) {
    EXPECT_EQ(ToAnsi(FromAnsi(AllBytes())), AllBytes());
    EXPECT_EQ(FromAnsi("\x80\x8A\x9F\xE9\xFF"), QString::fromUtf8("€ŠŸéÿ"));
}

TEST(Codepage, CharactersWithoutAnAnsiFormBecomeQuestionMarks) {
    EXPECT_EQ(ToAnsi(QString::fromUtf8("a\u03A9b\u4E2D\U0001F600c")), "a?b??c");
}

TEST(Codepage, AnsiOemConversion) {
    // é, Ä, ñ, £, ß, µ exist in both pages; À, € and Š do not exist in 437.
    EXPECT_EQ(AnsiToOem("Ann\xE9" "e \xC4\xF1\xA3\xDF\xB5"), "Ann\x82" "e \x8E\xA4\x9C\xE1\xE6");
    EXPECT_EQ(AnsiToOem("\xC0\x80\x8A"), "???");
    EXPECT_EQ(OemToAnsi("\x82\x8E\xA4\x9C\xE1\xE6"), "\xE9\xC4\xF1\xA3\xDF\xB5");
    EXPECT_EQ(OemToAnsi("\xC9\xB0"), "??");  // box drawing has no 1252 form
    // Every byte that 437 can hold comes back unchanged.
    const std::string all = AllBytes();
    const std::string back = OemToAnsi(AnsiToOem(all));
    for (int i = 0; i < 256; ++i) {
        if (AnsiToOem(std::string(1, all[i])) != "?") {
            EXPECT_EQ(back[i], all[i]) << i;
        }
    }
    EXPECT_EQ(AnsiToOem("Line 1  ?"), "Line 1  ?");
}

TEST(Codepage, AnsiUpper) {
    EXPECT_EQ(AnsiUpper("abc xyz 123 {}"), "ABC XYZ 123 {}");
    EXPECT_EQ(AnsiUpper("\xE9\xE0\xFE\xFF\x9A\x9C\x9E"), "\xC9\xC0\xDE\x9F\x8A\x8C\x8E");
    EXPECT_EQ(AnsiUpper("\xDF\xB5\xF7\xAA"), "\xDF\xB5\xF7\xAA");  // ß µ ÷ ª stay
    EXPECT_EQ(AnsiUpper(static_cast<unsigned char>('q')), 'Q');
}

} // namespace
