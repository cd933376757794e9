// NAME.MCR: 30 records of 68 characters and the value 2.
#include "support/temp_dirs.h"

#include "store/catalog.h"
#include "store/macros.h"

#include <gtest/gtest.h>

namespace {

// Checks how the macro table in gMacros is written to and read from its fixed-size file. The tests
// compare raw bytes of OLDCAT.MCR in a temporary directory, then the texts loaded back. The table
// is global, so it is reset before and after each test.
class MacrosTest : public TempDirsTest {
protected:
    void SetUp() override {
        TempDirsTest::SetUp();
        gCurCatalog = "OLDCAT";
        resetMacroState();
    }
    void TearDown() override {
        resetMacroState();
        resetCatalogState();
        TempDirsTest::TearDown();
    }
    std::string macroFile() const { return catFile("OLDCAT.MCR"); }
};

// Gives one stored macro of 70 bytes: the text padded or cut to 68, then the value 2, low byte
// first. The explicit length 2 keeps the NUL byte.
std::string Record(const std::string& text) {
    std::string record = text;
    record.resize(68, ' ');
    return record + std::string("\x02\x00", 2);
}

TEST_F(MacrosTest, EmptyMacrosWriteThirtyBlankRecords) {
    // Saving overwrites the first 30 * 70 = 2100 bytes in place, so the last 100 of these 2200
    // stay.
    WriteFileBytes(macroFile(), std::string(2200, 'q'));
    SaveMacros();
    std::string expected;
    for (int i = 0; i < kMacroCount; ++i) expected += Record("");
    EXPECT_EQ(ReadFileBytes(macroFile()), expected + std::string(100, 'q'));
}

TEST_F(MacrosTest, MacrosRoundTripAndLongOnesAreCut) {
    const std::string sixtyFour(64, 'm');
    gMacros[0] = "Dear Sir{ENTER}";
    gMacros[9] = sixtyFour;
    gMacros[29] = std::string(70, 'L');
    SaveMacros();
    const std::string file = ReadFileBytes(macroFile());
    ASSERT_EQ(file.size(), 2100u);
    EXPECT_EQ(file.substr(0, 70), Record("Dear Sir{ENTER}"));
    EXPECT_EQ(file.substr(9 * 70, 70), Record(sixtyFour));
    EXPECT_EQ(file.substr(29 * 70, 70), Record(std::string(68, 'L')));

    // Empties the table so that the values below can only come from the file.
    resetMacroState();
    LoadMacros();
    EXPECT_EQ(gMacros[0], "Dear Sir{ENTER}");
    EXPECT_EQ(gMacros[9], sixtyFour);
    EXPECT_EQ(gMacros[29], std::string(68, 'L'));
    EXPECT_EQ(gMacros[1], "");
}

TEST_F(MacrosTest, HandMadeFileLoadsTrimmedAndAShortOneLeavesTheRestEmpty) {
    std::string file = Record(" lead and trail  ") + Record("{%}x");
    file += Record("").substr(0, 30);  // record 2 cut inside its text; 3 to 29 missing
    WriteFileBytes(macroFile(), file);
    // The file ends after 170 bytes, inside record 2, yet loading must still clear this entry.
    gMacros[5] = "stale";
    LoadMacros();
    EXPECT_EQ(gMacros[0], " lead and trail");
    EXPECT_EQ(gMacros[1], "{%}x");
    EXPECT_EQ(gMacros[2], "");
    EXPECT_EQ(gMacros[5], "");
}

} // namespace
