// RPTNAME.FMT: 23 records of 12 bytes in the program directory.
#include "support/temp_dirs.h"
#include "store_bytes.h"

#include "store/catalog.h"
#include "store/reportformat.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks saving, loading and width clamping of report layouts, with the file format pinned byte
// for byte. The helpers build records and a complete valid file, which the tests save against,
// load, or damage at a chosen record. Loading works record by record, so the failure tests fill
// the layout with a marker width first to see how much was replaced.
std::string Record(int width, int line, int column, int lines, const std::string& reserved = std::string(2, '\0')) {
    return reserved + Le16(width) + Le16(line) + Le16(column) + Le16(lines) + reserved;
}

class ReportFormatTest : public TempDirsTest {
protected:
    // The clamp test changes the global catalog header, so the catalog state is reset along with
    // the report state.
    void TearDown() override {
        resetReportFormatState();
        resetCatalogState();
        TempDirsTest::TearDown();
    }
    // A valid format: item i of width i + 1 on line 1 from column 3 i + 1, two lines per
    // entry, titles on.
    static std::string ValidFormat() {
        std::string bytes;
        for (int i = 0; i < kReportItemCount; ++i) bytes += Record(i + 1, 1, 3 * i + 1, 2);
        // The options come last as record 22, after items 0 to 21, which makes 23 * 12 = 276
        // bytes.
        return bytes + Record(1, 0, 0, 0);
    }
    // Width 99 does not occur in ValidFormat, whose widths run from 1 to 22, so an item still
    // holding it was not loaded.
    static ReportLayout Marked() {
        ReportLayout items;
        for (auto& item : items) item.Width = 99;
        return items;
    }
};

TEST_F(ReportFormatTest, SaveStoresItemZerosLinesPerEntryInEveryItem) {
    ReportLayout items;
    for (int i = 0; i < kReportItemCount; ++i) {
        items[i].Width = static_cast<int16_t>(i + 1);
        items[i].Line = 1;
        items[i].Column = static_cast<int16_t>(3 * i + 1);
        // Items 1 to 21 start with 7 so that the test can see item 0's value 2 replace it, both in
        // the file and in the caller's layout.
        items[i].LinesPerEntry = i == 0 ? 2 : 7;
    }
    ReportItem options;
    options.Width = 1;
    SaveReportFormat("LIST1", items, options);
    EXPECT_EQ(ReadFileBytes(progFile("LIST1.FMT")), ValidFormat());
    for (const auto& item : items) EXPECT_EQ(item.LinesPerEntry, 2);
}

TEST_F(ReportFormatTest, LoadReadsItemsOptionsAndReservedBytes) {
    std::string bytes = ValidFormat();
    // Offset 12 is item 1. Its reserved bytes are set to text to show that they survive loading
    // and saving.
    bytes.replace(12, 12, Record(5, 2, 9, 2, "ab"));
    WriteFileBytes(progFile("LIST1.FMT"), bytes);
    ReportLayout items;
    ReportItem options;
    ASSERT_TRUE(LoadReportFormat("LIST1", items, options));
    EXPECT_EQ(items[0].Width, 1);
    EXPECT_EQ(items[1].Reserved1, "ab");
    EXPECT_EQ(items[1].Line, 2);
    EXPECT_EQ(items[1].Column, 9);
    EXPECT_EQ(items[21].Width, 22);
    EXPECT_EQ(items[21].LinesPerEntry, 2);
    EXPECT_EQ(options.Width, 1);

    // What was read saves back to the same bytes.
    SaveReportFormat("COPY", items, options);
    EXPECT_EQ(ReadFileBytes(progFile("COPY.FMT")), bytes);
}

TEST_F(ReportFormatTest, LinesPerEntryOutOfRangeFailsAfterReplacingTheItemsReadSoFar) {
    // Values just below and above the accepted range, and a negative one.
    for (int bad : {0, 22, -1}) {
        std::string bytes = ValidFormat();
        // Damages item 5 at offset 60; its width 6 and column 3 * 5 + 1 = 16 stay as in the valid
        // file.
        bytes.replace(5 * 12, 12, Record(6, 1, 16, bad));
        WriteFileBytes(progFile("BAD.FMT"), bytes);
        ReportLayout items = Marked();
        ReportItem options;
        options.Width = 42;
        EXPECT_FALSE(LoadReportFormat("BAD", items, options)) << bad;
        // The bad item itself is stored before the check fails, so items 0 to 5 are new while item
        // 6 and the options keep their old values.
        for (int i = 0; i <= 5; ++i) EXPECT_EQ(items[i].Width, i + 1) << bad;
        EXPECT_EQ(items[5].LinesPerEntry, bad);
        EXPECT_EQ(items[6].Width, 99);
        EXPECT_EQ(options.Width, 42);
    }
}

TEST_F(ReportFormatTest, MissingEmptyOrShortFilesFailWithTheFormatUntouched) {
    const std::string valid = ValidFormat();
    const struct {
        const char* name;
        bool create;
        std::string bytes;
    } cases[] = {{"missing", false, ""}, {"empty", true, ""}, {"short", true, valid.substr(0, 275)}};
    for (const auto& c : cases) {
        std::filesystem::remove(progFile("F.FMT"));
        if (c.create) WriteFileBytes(progFile("F.FMT"), c.bytes);
        ReportLayout items = Marked();
        ReportItem options;
        EXPECT_FALSE(LoadReportFormat("F", items, options)) << c.name;
        EXPECT_EQ(items[0].Width, 99) << c.name;
        // A failed load must not leave an empty file behind where there was none.
        EXPECT_EQ(std::filesystem::exists(progFile("F.FMT")), c.create) << c.name;
    }
}

TEST_F(ReportFormatTest, ClampCutsFieldWidthsToTheCatalogButNotTheEntryNumber) {
    gCatHeader.Length.fill(0);
    gCatHeader.Length[0] = 25;
    gCatHeader.Length[1] = 30;
    ReportLayout items;
    // Field 0 is cut from 40 to its length 25, while field 1 keeps 12 because that is below 30.
    // Item 21 is the entry number, which has no catalog field to limit it.
    items[0].Width = 40;
    items[1].Width = 12;
    items[2].Width = 8;   // field not in use
    items[21].Width = 80;
    ClampLayoutWidths(items);
    EXPECT_EQ(items[0].Width, 25);
    EXPECT_EQ(items[1].Width, 12);
    EXPECT_EQ(items[2].Width, 0);
    EXPECT_EQ(items[21].Width, 80);
}

} // namespace
