// The settings area of NAME.SET: exact bytes, the clamps applied on reading, short files.
#include "support/temp_dirs.h"
#include "store_bytes.h"

#include "store/catalog.h"

#include <gtest/gtest.h>

namespace {

// Reads and writes the settings part of catalog files through ReadCatSettings and
// WriteCatSettings, checking both the CatSettings fields and the globals gReportName and
// gCaseSensitive that go with them. The read tests start from OLDCAT.SET, taken whole, cut short,
// or with one value patched by writeSetWith, so the offsets used here are byte positions in that
// file. The write test goes the other way and compares its output with the same file. Because the
// globals outlive a test, TearDown calls resetCatalogState before the base class finishes.
class CatalogSettingsTest : public TempDirsTest {
protected:
    void TearDown() override {
        resetCatalogState();
        TempDirsTest::TearDown();
    }
    // A 1076-byte NAME.SET whose settings area is from the hand-made catalog, with one
    // 16-bit value replaced.
    void writeSetWith(int offset, int value) {
        std::string set = ReadFileBytes(std::string(PYM_TEST_DATA) + "/store/OLDCAT.SET");
        // Two bytes go out and two come in, so the length and the later offsets stay as they were.
        set.replace(offset, 2, Le16(value));
        WriteFileBytes(catFile("C.SET"), set);
    }
};

TEST_F(CatalogSettingsTest, ReadsEveryValueOfAHandMadeFile) {
    WriteFileBytes(catFile("C.SET"), ReadFileBytes(std::string(PYM_TEST_DATA) + "/store/OLDCAT.SET"));
    CatSettings s;
    ReadCatSettings("C", s);
    EXPECT_EQ(s.ReportName, "LIST1         ");
    EXPECT_EQ(s.ListingKind, 2);
    EXPECT_EQ(s.ColumnHeadings, 1);
    EXPECT_EQ(s.DashedLine, 1);
    EXPECT_EQ(s.PageLength, 66);
    EXPECT_EQ(s.IsSorted, 1);
    EXPECT_EQ(s.LastSorted, 2);
    EXPECT_EQ(s.FirstSorted, 1);
    EXPECT_EQ(s.TopMargin, 2);
    EXPECT_EQ(s.QVColumnWidth, 15);
    EXPECT_EQ(s.LockTopMode, 1);
    EXPECT_EQ(s.QVMaxLines, 500);
    EXPECT_EQ(s.IgnoreCase, 0);
    EXPECT_EQ(s.PageNumbers, 2);
    // The global takes the stored name without the blanks that pad it to 14 characters.
    EXPECT_EQ(gReportName, "LIST1");
    // gCaseSensitive is the inverse of IgnoreCase, which is 0 here.
    EXPECT_TRUE(gCaseSensitive);
}

struct ClampCase {
    const char* name;
    int offset;
    int stored;
    // A pointer to member lets one test body check whichever 16-bit setting the row names.
    int16_t CatSettings::*member;
    int expected;
};

class SettingsClamp : public CatalogSettingsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SettingsClamp, ValueReadsAsClamped) {
    const ClampCase& c = GetParam();
    writeSetWith(c.offset, c.stored);
    CatSettings s;
    ReadCatSettings("C", s);
    EXPECT_EQ(s.*c.member, c.expected);
}

// The rows sit on both sides of the limits. A page length outside 4 to 500 falls back to 60, not
// to the nearest limit, while a column width is moved to the nearest of 3 and 64. QVMaxLines is
// cut to 2000, but -5 comes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Catalog, SettingsClamp,
    ::testing::Values(ClampCase{"PageLength3", 382, 3, &CatSettings::PageLength, 60},
                      ClampCase{"PageLength4", 382, 4, &CatSettings::PageLength, 4},
                      ClampCase{"PageLength500", 382, 500, &CatSettings::PageLength, 500},
                      ClampCase{"PageLength501", 382, 501, &CatSettings::PageLength, 60},
                      ClampCase{"ColumnWidth2", 638, 2, &CatSettings::QVColumnWidth, 3},
                      ClampCase{"ColumnWidth65", 638, 65, &CatSettings::QVColumnWidth, 64},
                      ClampCase{"ColumnWidth64", 638, 64, &CatSettings::QVColumnWidth, 64},
                      ClampCase{"MaxLines2001", 670, 2001, &CatSettings::QVMaxLines, 2000},
                      ClampCase{"MaxLinesNegative", 670, -5, &CatSettings::QVMaxLines, -5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogSettingsTest, ReportNameCountsOnlyWithListingKind2) {
    // Offset 350 holds ListingKind, right after the 14 name bytes that start at 336.
    writeSetWith(350, 1);
    CatSettings s;
    // A value left from before shows that the read clears the global and does not merely skip it.
    gReportName = "OLD";
    ReadCatSettings("C", s);
    EXPECT_EQ(s.ReportName, "LIST1         ");
    EXPECT_EQ(gReportName, "");
}

TEST_F(CatalogSettingsTest, WritesBothRunsWithTheirNulsAndLeavesTheRestAlone) {
    // The filler byte makes every position that the write leaves alone recognizable afterwards.
    WriteFileBytes(catFile("W.SET"), std::string(1076, '\xaa'));
    CatSettings s;
    s.ReportName = "ignored";
    s.ListingKind = 2;
    s.ColumnHeadings = 1;
    s.DashedLine = 1;
    s.PageLength = 66;
    s.IsSorted = 1;
    s.LastSorted = 2;
    s.FirstSorted = 1;
    s.TopMargin = 2;
    s.QVColumnWidth = 15;
    s.LockTopMode = 1;
    s.QVMaxLines = 500;
    s.IgnoreCase = 1;
    s.PageNumbers = 2;
    gReportName = "LIST1";
    gCaseSensitive = true;
    WriteCatSettings("W", s);
    // The globals win over the struct: IgnoreCase went in as 1 and ReportName as "ignored", and
    // both are replaced before writing.
    EXPECT_EQ(s.IgnoreCase, 0);
    EXPECT_EQ(s.ReportName, "LIST1         ");

    const std::string oldcat = ReadFileBytes(std::string(PYM_TEST_DATA) + "/store/OLDCAT.SET");
    const std::string file = ReadFileBytes(catFile("W.SET"));
    ASSERT_EQ(file.size(), 1076u);
    // The written runs are bytes 336 to 411 and 622 to 735; the three filler checks cover the rest
    // of the 1076.
    EXPECT_EQ(file.substr(0, 336), std::string(336, '\xaa'));
    EXPECT_EQ(file.substr(336, 76), oldcat.substr(336, 76));
    EXPECT_EQ(file.substr(412, 210), std::string(210, '\xaa'));
    EXPECT_EQ(file.substr(622, 114), oldcat.substr(622, 114));
    EXPECT_EQ(file.substr(736), std::string(340, '\xaa'));
}

TEST_F(CatalogSettingsTest, ValuesPastTheEndOfAShortFileKeepNewCatalogSettings) {
    std::string set = ReadFileBytes(std::string(PYM_TEST_DATA) + "/store/OLDCAT.SET");
    WriteFileBytes(catFile("C.SET"), set.substr(0, 640));  // ends inside the settings
    CatSettings s;
    // Neither the default nor the stored 500, so a value left untouched would show.
    s.QVMaxLines = 7;
    ReadCatSettings("C", s);
    EXPECT_EQ(s.PageLength, 66);      // present
    EXPECT_EQ(s.QVColumnWidth, 15);   // present
    EXPECT_EQ(s.LockTopMode, 0);      // missing: defaults of a new catalog
    EXPECT_EQ(s.QVMaxLines, 2000);
    EXPECT_EQ(s.IgnoreCase, 1);
    EXPECT_EQ(s.PageNumbers, 1);
    EXPECT_FALSE(gCaseSensitive);

    WriteFileBytes(catFile("C.SET"), "0123456789");  // 10 bytes: no settings at all
    CatSettings none;
    // 12 is within the accepted range, so the 60 below comes from the defaults and not from the
    // clamp.
    none.PageLength = 12;
    ReadCatSettings("C", none);
    EXPECT_EQ(none.PageLength, 60);
    EXPECT_EQ(none.ReportName, "");
    EXPECT_EQ(none.QVMaxLines, 2000);
    EXPECT_EQ(gReportName, "");
}

} // namespace
