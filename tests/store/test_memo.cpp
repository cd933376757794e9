// NAME.MEM records read back as memos.
#include "support/temp_dirs.h"

#include "store/catalog.h"
#include "store/memo.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks how the memo of the current entry is fetched by its record number from a file of
// kMemoBytes-sized records. The tests write OLDCAT.MEM, set gEntry.MemoNo and compare what
// ReadMemo returns. Numbers count from 1, so record 2 starts at offset kMemoBytes.
class MemoTest : public TempDirsTest {
protected:
    void SetUp() override {
        TempDirsTest::SetUp();
        gCurCatalog = "OLDCAT";
    }
    void TearDown() override {
        resetCatalogState();
        TempDirsTest::TearDown();
    }
    std::string memoFile() const { return catFile("OLDCAT.MEM"); }
};

// Only blanks at the very end are dropped: trimming stops at a line break, and leading and inner
// blanks stay. A record with no padding comes back whole.
TEST_F(MemoTest, RecordsReadWithoutTrailingBlanks) {
    const std::string full(kMemoBytes, 'z');
    const struct {
        const char* name;
        std::string stored;
        std::string expected;
    } cases[] = {
        {"blanks", "Hello world", "Hello world"},
        {"line break before blanks", "Line one\r\nLine two\r\n", "Line one\r\nLine two\r\n"},
        {"inner blanks", "  a  b", "  a  b"},
        {"all blank", "", ""},
        {"full record", full, full},
    };
    for (const auto& c : cases) {
        std::string record = c.stored;
        record.resize(kMemoBytes, ' ');
        WriteFileBytes(memoFile(), std::string(kMemoBytes, 'x') + record);  // record 2
        gEntry.MemoNo = 2;
        EXPECT_EQ(ReadMemo(), c.expected) << c.name;
    }
}

TEST_F(MemoTest, HandMadeFileGivesItsFirstRecord) {
    WriteFileBytes(memoFile(), ReadFileBytes(std::string(PYM_TEST_DATA) + "/store/OLDCAT.MEM"));
    gEntry.MemoNo = 1;
    EXPECT_EQ(ReadMemo(), "Bought in Paris.\r\nGood");
}

// The number is a float, and 0.4 counts as no memo just like zero and negatives. The file must not
// come into being as a side effect of reading.
TEST_F(MemoTest, NoMemoNumberGivesEmptyWithoutOpeningTheFile) {
    for (float number : {0.0f, -3.0f, 0.4f}) {
        gEntry.MemoNo = number;
        EXPECT_EQ(ReadMemo(), "");
        EXPECT_FALSE(std::filesystem::exists(memoFile())) << number;
    }
}

TEST_F(MemoTest, NumbersPastTheEndGiveEmptyAndACutRecordItsText) {
    // Record 2 holds only 9 bytes here, while record 9 lies wholly past the end.
    WriteFileBytes(memoFile(), std::string(kMemoBytes, 'a') + "cut short");
    gEntry.MemoNo = 2;
    EXPECT_EQ(ReadMemo(), "cut short");
    gEntry.MemoNo = 9;
    EXPECT_EQ(ReadMemo(), "");
}

} // namespace
