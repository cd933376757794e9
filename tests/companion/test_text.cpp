/*
 * Table-driven checks of text helpers that work on Windows-1252 bytes: searching, replacing,
 * picking media file names out of a field, and bracing the special characters of a macro. Apart
 * from the search, the helpers write into a buffer supplied by the caller and never change its
 * size, so the tests compare both the text at its start and what their result code or length says
 * about it. Case is folded by the 1252 rules, accented letters included.
 */
#include "companion/macrofilter.h"
#include "companion/mediafiles.h"
#include "companion/substr.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// ---- IsSubstr ------------------------------------------------------------------------

struct SubstrCase {
    // caseFlag 0 ignores case and 1 heeds it. The result is -1 for found and 0 for not found.
    std::string pattern, text;
    int16_t caseFlag;
    int16_t expected;
};

void PrintTo(const SubstrCase& c, std::ostream* os) {
    *os << '"' << c.pattern << "\" in \"" << c.text << "\" case " << c.caseFlag;
}

class IsSubstrTable : public ::testing::TestWithParam<SubstrCase> {};

TEST_P(IsSubstrTable, FindsPattern) {
    const SubstrCase& c = GetParam();
    EXPECT_EQ(IsSubstr(c.pattern, c.text, c.caseFlag), c.expected)
        << '"' << c.pattern << "\" in \"" << c.text << '"';
}

// An empty pattern is found in any text. "xx" in "axbxxc" needs the search to go on after the
// single x. In the last case ÿ (FF) has its capital at 9F, not 32 places lower as with é and É, so
// subtracting 32 would miss it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsSubstrTable,
    ::testing::Values(SubstrCase{"abc", "xxabcxx", 1, -1}, SubstrCase{"ABC", "xxabcxx", 1, 0},
                      SubstrCase{"ABC", "xxabcxx", 0, -1}, SubstrCase{"abc", "ab", 0, 0},
                      SubstrCase{"b", "", 0, 0}, SubstrCase{"", "abc", 0, -1},
                      SubstrCase{"xx", "axbxxc", 0, -1},
                      // Windows-1252 accented letters: é (E9) is É (C9) upper-cased.
                      SubstrCase{"caf\xE9", "CAF\xC9 NOIR", 0, -1},
                      SubstrCase{"caf\xE9", "CAF\xC9 NOIR", 1, 0},
                      SubstrCase{"\xFF", "\x9F", 0, -1}));

// ---- ReplaceSubstr -------------------------------------------------------------------

constexpr size_t kSlack = 255;

// The text followed by 255 zero bytes: the first zero ends the text, and the rest is the room a
// longer result may grow into.
std::string ReplaceBuffer(const std::string& text) { return text + std::string(kSlack, '\0'); }

// expectedResult is the length of the new text, or 0 when nothing was replaced.
struct ReplaceCase {
    std::string search, replacement, text;
    int16_t caseFlag;
    std::string expectedText;  // the buffer's text afterwards
    int16_t expectedResult;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << '"' << c.search << "\" -> \"" << c.replacement << "\" in \"" << c.text.substr(0, 16)
        << "\" case " << c.caseFlag;
}

class ReplaceSubstrTable : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceSubstrTable, ReplacesEveryOccurrence) {
    const ReplaceCase& c = GetParam();
    std::string buffer = ReplaceBuffer(c.text);
    const size_t size = buffer.size();
    EXPECT_EQ(ReplaceSubstr(c.search, c.replacement, buffer, c.caseFlag), c.expectedResult);
    ASSERT_EQ(buffer.size(), size);
    EXPECT_EQ(buffer.substr(0, buffer.find('\0')), c.expectedText);
    // Everything after the new text must be zero, so a result shorter than the old text leaves no
    // remains of it behind.
    EXPECT_EQ(buffer.find_first_not_of('\0', c.expectedText.size()), std::string::npos);
}

// "na" to "nana" in "banana" gives ba + nana + nana, 10 characters; searching the inserted text
// again would never end. 64 letters made four times as long are 256 and still fit the 64 + 255 =
// 319 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceSubstrTable,
    ::testing::Values(
        ReplaceCase{"a", "b", "banana", 1, "bbnbnb", 6},
        ReplaceCase{"AN", "x", "banana", 0, "bxxa", 4},
        ReplaceCase{"AN", "x", "banana", 1, "banana", 0},
        // Replaced text is not searched again.
        ReplaceCase{"na", "nana", "banana", 1, "banananana", 10},
        ReplaceCase{"x", "y", "abc", 1, "abc", 0},
        ReplaceCase{"", "y", "abc", 1, "abc", 0},
        ReplaceCase{"\xE9t\xE9", "summer", "L'\xC9T\xC9", 0, "L'summer", 8},
        ReplaceCase{"a", "aaaa", std::string(64, 'a'), 1, std::string(256, 'a'), 256},
        // A result beyond the buffer is cut at its size: 64 x 10 characters into 319.
        ReplaceCase{"a", "aaaaaaaaaa", std::string(64, 'a'), 1, std::string(64 + kSlack, 'a'),
                    static_cast<int16_t>(64 + kSlack)}));

// ---- GetWAVName / GetBMPName ---------------------------------------------------------

struct MediaCase {
    // The names expected from one field; nullopt where the call must find none.
    std::string field;
    std::optional<std::string> wav, bmp;
};

void PrintTo(const MediaCase& c, std::ostream* os) { *os << '"' << c.field << '"'; }

class MediaNames : public ::testing::TestWithParam<MediaCase> {};

// Checks one call on a buffer of 65 blanks. A result of 0 means a name was found, and it stands at
// the start with blanks after it; with any other result the buffer must be as it was before.
void ExpectName(int16_t (*get)(const std::string&, std::string&), const std::string& field,
                const std::optional<std::string>& expected) {
    const std::string blanks(65, ' ');
    std::string buffer = blanks;
    const int16_t result = get(field, buffer);
    ASSERT_EQ(buffer.size(), blanks.size());
    if (!expected) {
        EXPECT_NE(result, 0) << field;
        EXPECT_EQ(buffer, blanks);
        return;
    }
    EXPECT_EQ(result, 0) << field;
    EXPECT_EQ(buffer, *expected + std::string(65 - expected->size(), ' '));
}

TEST_P(MediaNames, FindsPlainFileNames) {
    ExpectName(GetWAVName, GetParam().field, GetParam().wav);
    ExpectName(GetBMPName, GetParam().field, GetParam().bmp);
}

// A name needs something before the dot, and the extension must end where the word ends, so ".WAV"
// and "song.wave" do not count. The case of the extension does not matter, and the name keeps its
// own spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaNames,
    ::testing::Values(MediaCase{"SOUND.WAV PIC.BMP", "SOUND.WAV", "PIC.BMP"},
                      MediaCase{"   pic.Bmp   ", std::nullopt, "pic.Bmp"},
                      MediaCase{"a.wav", "a.wav", std::nullopt},
                      MediaCase{"", std::nullopt, std::nullopt},
                      MediaCase{".WAV .BMP", std::nullopt, std::nullopt},
                      MediaCase{"song.wave photo.bmpx", std::nullopt, std::nullopt},
                      MediaCase{"notes.txt second.Wav", "second.Wav", std::nullopt},
                      // Paths and parent references name no file; a later plain name still counts.
                      MediaCase{"..\\x.wav ../y.bmp", std::nullopt, std::nullopt},
                      MediaCase{"dir/x.wav C:\\p.bmp", std::nullopt, std::nullopt},
                      MediaCase{"x..wav y..bmp", std::nullopt, std::nullopt},
                      MediaCase{"/etc/a.wav ok.wav", "ok.wav", std::nullopt}));

// The 12 characters do not fit into 8, and the name is refused whole, since a cut one would point
// to another file.
TEST(MediaNames, NameLongerThanBufferIsNotTaken) {
    std::string buffer(8, ' ');
    EXPECT_NE(GetWAVName("longname.wav", buffer), 0);
    EXPECT_EQ(buffer, std::string(8, ' '));
}

// ---- FilterMacro / UnFilterMacro -----------------------------------------------------

struct MacroCase {
    // The same text as the user types it and as it is stored, with each special character in
    // braces of its own.
    std::string typed, stored;
};

void PrintTo(const MacroCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class MacroForms : public ::testing::TestWithParam<MacroCase> {};

TEST_P(MacroForms, FilterAndBack) {
    const MacroCase& c = GetParam();
    std::string buffer(64, ' ');
    // The returned length is the only sign of where the result ends, as the buffer keeps its 64
    // characters.
    ASSERT_EQ(FilterMacro(c.typed, buffer), static_cast<int16_t>(c.stored.size()));
    EXPECT_EQ(buffer.substr(0, c.stored.size()), c.stored);
    EXPECT_EQ(buffer.size(), 64u);
    ASSERT_EQ(UnFilterMacro(c.stored, buffer), static_cast<int16_t>(c.typed.size()));
    EXPECT_EQ(buffer.substr(0, c.typed.size()), c.typed);
}

// Braces are wrapped like the other special characters: "{" becomes "{{}" and "}" becomes "{}}",
// so "{a}" is stored as "{{}a{}}".
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroForms,
    ::testing::Values(MacroCase{"", ""}, MacroCase{"plain text", "plain text"},
                      MacroCase{"1+1", "1{+}1"},
                      MacroCase{"+^%~(){}[]", "{+}{^}{%}{~}{(}{)}{{}{}}{[}{]}"},
                      MacroCase{"{a}", "{{}a{}}"}, MacroCase{"caf\xE9 50%", "caf\xE9 50{%}"}));

TEST(MacroFilter, EveryTextRoundTripsWhenTheBufferHoldsIt) {
    // Texts of 64 characters walking through every byte value, specials included.
    for (int start = 1; start < 256; start += 7) {
        std::string typed;
        // The remainder is 0 to 254, so adding 1 gives the bytes 1 to 255 and never a zero.
        for (int i = 0; i < 64; ++i) typed += static_cast<char>(1 + (start + i * 5) % 255);
        // Three times the length is the most the stored form can need, when each character becomes
        // a group of three.
        std::string stored(3 * 64, ' ');
        const int16_t storedLen = FilterMacro(typed, stored);
        std::string back(64, ' ');
        ASSERT_EQ(UnFilterMacro(stored.substr(0, storedLen), back), 64);
        EXPECT_EQ(back, typed);
    }
}

TEST(MacroFilter, TooLongFormKeepsWholeBraceGroups) {
    std::string buffer(64, ' ');
    // 30 groups would take 90 characters. 64 / 3 leaves room for 21 whole ones, and the last byte
    // is not given half a group, which could not be turned back.
    ASSERT_EQ(FilterMacro(std::string(30, '+'), buffer), 63);  // 21 groups of "{+}"
    std::string back(64, ' ');
    EXPECT_EQ(UnFilterMacro(buffer.substr(0, 63), back), 21);
    EXPECT_EQ(back.substr(0, 21), std::string(21, '+'));
}

TEST(MacroFilter, ForeignBraceGroupsStayAsTheyStand) {
    // None of these is a special character in its own braces: there are key names, ordinary
    // letters, unfinished groups and an empty one. They come back unchanged, at full length.
    for (const std::string stored : {"{ENTER}", "{a}", "{", "}", "{+", "x{}"}) {
        std::string buffer(64, ' ');
        ASSERT_EQ(UnFilterMacro(stored, buffer), static_cast<int16_t>(stored.size())) << stored;
        EXPECT_EQ(buffer.substr(0, stored.size()), stored);
    }
}

} // namespace
