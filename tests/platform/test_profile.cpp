/*
 * Reads and writes single keys of INI files, with the file named in each call. The tests put raw
 * bytes on disk and compare the whole file after a write, so line endings, comments and untouched
 * entries are checked along with the value.
 */
#include "platform/profile.h"
#include "support/temp_dirs.h"

namespace {

class ProfileTest : public TempDirsTest {};

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(GetProfileString(progFile("NONE.INI"), "Database", "CurrentDB", "dflt"), "dflt");
    WriteFileBytes(progFile("PYM.INI"), "[Reports]\r\nReportDest=1\r\n");
    EXPECT_EQ(GetProfileString(progFile("PYM.INI"), "Database", "CurrentDB", ""), "");
    EXPECT_EQ(GetProfileString(progFile("PYM.INI"), "Reports", "Other", "0"), "0");
}

TEST_F(ProfileTest, SectionsAndKeysIgnoreCaseAndLfIsAccepted) {
    // This file has bare LF endings and blanks around the equals sign and after the value; the
    // lookup must return the value without them.
    WriteFileBytes(progFile("PYM.INI"),
                   "; comment\n[Database]\nCurrentDB = /cats/COINS \n[search]\nsearchmode=0\n");
    EXPECT_EQ(GetProfileString(progFile("pym.ini"), "DATABASE", "currentdb", ""), "/cats/COINS");
    EXPECT_EQ(GetProfileString(progFile("PYM.INI"), "Search", "SearchMode", "1"), "0");
    // SearchMode stands only in [search], so a lookup in another section gives the default.
    EXPECT_EQ(GetProfileString(progFile("PYM.INI"), "Database", "SearchMode", "1"), "1");
}

TEST_F(ProfileTest, WriteChangesOnlyItsLine) {
    const std::string ini = progFile("PYM.INI");
    WriteFileBytes(ini, "; kept\r\n[Database]\r\nCurrentDB=/old\r\nOther=x\r\n\r\n[Reports]\r\nReportDest=1\r\n");
    // A key found in another case keeps the file's spelling; only its value changes.
    ASSERT_TRUE(WriteProfileString(ini, "database", "CURRENTDB", "/cats/NEW"));
    EXPECT_EQ(ReadFileBytes(ini),
              "; kept\r\n[Database]\r\nCurrentDB=/cats/NEW\r\nOther=x\r\n\r\n[Reports]\r\nReportDest=1\r\n");
    // A new key goes after the section's last entry, before the blank line, while a new section is
    // added at the end after a blank line.
    ASSERT_TRUE(WriteProfileString(ini, "Database", "Added", "5"));
    ASSERT_TRUE(WriteProfileString(ini, "Search", "SearchMode", "0"));
    EXPECT_EQ(ReadFileBytes(ini),
              "; kept\r\n[Database]\r\nCurrentDB=/cats/NEW\r\nOther=x\r\nAdded=5\r\n\r\n"
              "[Reports]\r\nReportDest=1\r\n\r\n[Search]\r\nSearchMode=0\r\n");
    EXPECT_EQ(GetProfileString(ini, "Database", "Added", ""), "5");
}

TEST_F(ProfileTest, WriteCreatesTheFileAndFailsWhereItCannot) {
    ASSERT_TRUE(WriteProfileString(progFile("NEW.INI"), "Reports", "ReportDest", "3"));
    EXPECT_EQ(ReadFileBytes(progFile("NEW.INI")), "[Reports]\r\nReportDest=3\r\n");
    // A missing directory is not created; the call returns false.
    EXPECT_FALSE(WriteProfileString(progFile("NODIR/NEW.INI"), "Reports", "ReportDest", "3"));
}

} // namespace
