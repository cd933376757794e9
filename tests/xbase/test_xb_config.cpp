// Configuration keys, initialisation, error texts and the lock-retry hook.
#include "test_dbf_support.h"

#include <stdexcept>

namespace {

struct ErrorTextCase {
    int16_t code;
    std::string expected;
};

class ErrorTextTest : public ::testing::TestWithParam<ErrorTextCase> {};

TEST_P(ErrorTextTest, GivesErrorLineThenText) {
    // The old text must be replaced, not added to.
    std::string msg = "old";
    XbErrorText(GetParam().code, msg);
    EXPECT_EQ(msg, GetParam().expected);
}

// 151 and -1 share the general text that stands in for codes without one of their own, while the
// first line still shows the number asked for.
INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorTextTest,
    ::testing::Values(ErrorTextCase{0, "Error 0\r\nNo errors detected"},
                      ErrorTextCase{115, "Error 115\r\nInvalid file type; file is not a DBF"},
                      ErrorTextCase{132, "Error 132\r\nQuoataion mark missing from literal"},
                      ErrorTextCase{70, "Error 70\r\nRecord or file locking error"},
                      ErrorTextCase{53, "Error 53\r\nFile not found"},
                      ErrorTextCase{58, "Error 58\r\nFile already exists"},
                      ErrorTextCase{151, "Error 151\r\nApplication-defined or object-defined error"},
                      ErrorTextCase{-1, "Error -1\r\nApplication-defined or object-defined error"},
                      ErrorTextCase{201, "Error 201\r\nInvalid cipher engine type"}));

// The target is the address of a global setting. It is read only after the key is applied, and the
// fixture's reset gives each case the same starting values.
struct ConfigCase {
    const char* key;
    const char* value;
    int16_t* target;
    int16_t expected;
};

class ConfigNumberTest : public XbaseTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigNumberTest, SetsValue) {
    // 77 is a marker: setting a key must leave err as it was, neither reporting an error nor
    // clearing one.
    int16_t err = 77;
    XbConfig(GetParam().key, err, GetParam().value);
    EXPECT_EQ(*GetParam().target, GetParam().expected);
    EXPECT_EQ(err, 77);
}

// Keys and words match in either case. Numbers are read from the start of the text, so " 3 tables"
// is 3 and 12.5 is 12, and then limited: 300 fields become 256, 50 buffers become 120, and 99999
// becomes 32767, the largest 16-bit value. A field count of 0 gives 128, while text without a
// number gives 1 table. The DELAY and RETRY rows check that the table count keeps its 10.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConfigNumberTest,
    ::testing::Values(ConfigCase{"maxflds", "0", &xbMaxFlds, 128}, ConfigCase{"MaxFlds", "300", &xbMaxFlds, 256},
                      ConfigCase{"MAXFLDS", "12.5", &xbMaxFlds, 12}, ConfigCase{"MAXBUFS", "50", &xbMaxBufs, 120},
                      ConfigCase{"MAXBUFS", "500", &xbMaxBufs, 500}, ConfigCase{"MAXDBFS", "x", &xbMaxDbfs, 1},
                      ConfigCase{"MAXDBFS", " 3 tables", &xbMaxDbfs, 3}, ConfigCase{"MAXDBTS", "-4", &xbMaxDbts, 1},
                      ConfigCase{"MAXNDXS", "99999", &xbMaxNdxs, 32767},
                      ConfigCase{"CHARACTERS", "ansi", &xbAnsiChars, -1},
                      ConfigCase{"CHARACTERS", "OEM", &xbAnsiChars, 0},
                      ConfigCase{"DELAY", "5", &xbMaxDbfs, 10}, ConfigCase{"RETRY", "10", &xbMaxDbfs, 10}));

TEST_F(XbaseTest, DateKeyPicksDisplayCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"british", "A12"}, {"FRENCH", "A12"}, {"dBase", "A0"}, {"ANSI", "A11"},
        {"german", "A13"},  {"italian", "A14"}, {"SWEDISH", "A7"}, {"AMERICAN", "A7"}};
    for (const auto& [value, code] : cases) {
        int16_t err = 0;
        // Put back before each key, so a code left by the previous one cannot satisfy the check.
        xbDateFormat = "A0";
        XbConfig("date", err, value);
        EXPECT_EQ(xbDateFormat, code) << value;
    }
}

// The default slots are 10 each for tables, memo files and indexes, 30 in all. A request for 5 is
// therefore raised to 30, while 64 is passed on as given.
TEST_F(XbaseTest, VbFilesAsksForAtLeastTheSlotSum) {
    int32_t asked = 0;
    // Grants whatever is asked and notes the number, since the amount requested is what the test
    // is about.
    xbPlatform.grantFileHandles = [&](int32_t wanted) {
        asked = wanted;
        return wanted;
    };
    int16_t err = 0;
    XbConfig("VBFILES", err, "5");
    EXPECT_EQ(asked, 30);
    EXPECT_EQ(xbVbFiles, 30);
    XbConfig("VBFILES", err, "64");
    EXPECT_EQ(asked, 64);
}

TEST_F(XbaseTest, TextLimitGoesToTheHook) {
    int32_t limit = -1;
    xbPlatform.setTextLimit = [&](int32_t n) { limit = n; };
    int16_t err = 0;
    XbConfig("TextLimit", err, "200");
    EXPECT_EQ(limit, 200);
}

TEST_F(XbaseTest, InitSizesTablesAndMarksSlotsFree) {
    XbInit();
    EXPECT_EQ(xbInitialized, -1);
    // Handles count from 1 and element 0 is not a slot, so 10 tables need 11 elements; the 121
    // node buffers follow the same rule.
    EXPECT_EQ(DbfTable.size(), 11u);
    EXPECT_EQ(FieldTable.fieldBound(), 256);
    EXPECT_EQ(FieldTable.handleBound(), 10);
    EXPECT_EQ(DbtTable.size(), 11u);
    EXPECT_EQ(NdxTable.size(), 11u);
    EXPECT_EQ(NodeBuf.size(), 121u);
    EXPECT_EQ(xbVbFiles, 40);
    // -1 marks a free slot. The loop starts at 1, where the handles start.
    for (size_t i = 1; i < DbfTable.size(); ++i)
        EXPECT_EQ(DbfTable[i].FileNo, -1);
    EXPECT_TRUE(messages.empty());
}

// Both keys arrive after the tables have been sized. The settings must stay at 10 and 256 so that
// they keep matching the tables that exist.
TEST_F(XbaseTest, SecondInitChangesNothing) {
    XbInit();
    int16_t err = 0;
    XbConfig("MAXDBFS", err, "3");
    XbConfig("MAXFLDS", err, "20");
    XbInit();
    EXPECT_EQ(xbMaxDbfs, 10);
    EXPECT_EQ(xbMaxFlds, 256);
    EXPECT_EQ(DbfTable.size(), 11u);
}

// The counterpart to the test above: keys given before XbInit decide the sizes, and 3 tables give
// 4 elements.
TEST_F(XbaseTest, SizesGivenBeforeInitAreUsed) {
    int16_t err = 0;
    XbConfig("MAXDBFS", err, "3");
    XbConfig("MAXFLDS", err, "20");
    XbInit();
    EXPECT_EQ(DbfTable.size(), 4u);
    EXPECT_EQ(FieldTable.fieldBound(), 20);
}

TEST_F(XbaseTest, DayFirstFollowsTheShortDatePattern) {
    // Day first is -1 when the pattern begins with d, leading spaces aside. An empty pattern and
    // one that begins with the year both give 0.
    const std::pair<const char*, int16_t> cases[] = {
        {" dd/MM/yy", -1}, {"d.M.yyyy", -1}, {"M/d/yy", 0}, {"", 0}, {"yyyy-MM-dd", 0}};
    for (const auto& [pattern, dayFirst] : cases) {
        // A second XbInit changes nothing, so without this reset only the first pattern would be
        // read.
        resetXbState();
        xbPlatform.shortDatePattern = [p = std::string(pattern)] { return p; };
        XbInit();
        EXPECT_EQ(xbDayFirst, dayFirst) << pattern;
    }
}

TEST(XbLocalePattern, FollowsLcTime) {
    const char* saved = std::getenv("LC_ALL");
    // Copied before setenv runs, because the pointer from getenv need not stay valid once the
    // environment changes.
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(XbLocaleShortDatePattern(), "MM/dd/yy");
    // Restores the variable or removes it again, so that unset is not turned into set but empty.
    // The check above is an EXPECT and lets the test get here even when it fails.
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

// Thrown by the exit hook to leave XbInit at the point where the program would end, without ending
// the test run.
struct FatalExit : std::runtime_error {
    FatalExit() : std::runtime_error("exit") {}
};

TEST_F(XbaseTest, TooFewFileHandlesIsFatal) {
    // 29 is one short of the 30 slots that the defaults need, so it tests the boundary; 0 is a
    // grant of nothing.
    for (const int32_t grant : {0, 29}) {
        resetXbState();
        std::vector<std::string> shown;
        xbPlatform.message = [&](const std::string& text, int16_t flags, const std::string& title) {
            shown.push_back(title + "|" + std::to_string(flags) + "|" + text);
        };
        xbPlatform.grantFileHandles = [grant](int32_t) { return grant; };
        xbPlatform.fatalExit = [] { throw FatalExit(); };
        EXPECT_THROW(XbInit(), FatalExit);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], "Internal Error|48|Unexpected Application Error\r\n"
                            "Couldn't allocate enough Windows file handles.");
        // The flag must stay 0, so a failed start is not taken for a finished one.
        EXPECT_EQ(xbInitialized, 0);
    }
}

TEST_F(XbaseTest, LockRetryHookGivesUpAfterItsTries) {
    int pauses = 0;
    xbPlatform.pause = [&](int ms) {
        EXPECT_EQ(ms, kXbLockPauseMs);
        ++pauses;
    };
    // The hook counts its attempts in this variable, so it must live outside the loop and start at
    // 0.
    int16_t tries = 0;
    int retried = 0;
    for (;;) {
        // Every round reports the lock error afresh. The hook sets err to 0 to ask for another try
        // and leaves 70 in place when it gives up.
        int16_t err = 70;
        XbLockRetryHook(tries, err);
        if (err != 0) {
            EXPECT_EQ(err, 70);
            break;
        }
        ++retried;
        // Ends the test if the hook never gives up, which would otherwise loop for ever.
        ASSERT_LT(retried, 1000);
    }
    EXPECT_EQ(retried, kXbLockRetries);
    EXPECT_EQ(pauses, kXbLockRetries);
}

// No table is open under handle 1. Both hooks must still turn the marker 99 into 0, which callers
// read as success.
TEST_F(XbaseTest, RecordLockHooksLockNothing) {
    int16_t err = 99;
    DbfLockRecordHook(1, err, 5, 1);
    EXPECT_EQ(err, 0);
    err = 99;
    DbfUnlockRecordHook(1, err, 5, 1);
    EXPECT_EQ(err, 0);
}

} // namespace

namespace {

TEST_F(XbaseTest, InitTakesTheDateNamesOfTheUsersLanguage) {
    XbDateNames french = XbEnglishDateNames();
    // Months count from 0, so 10 is November; weekdays also count from 0 with Sunday first, so 1
    // is Monday.
    french.months[10] = "novembre";
    french.weekdays[1] = "lundi";
    french.separator = ".";
    xbPlatform.dateNames = [french] { return french; };
    XbInit();
    std::string out;
    // 5 November 1962 was a Monday, so the replaced weekday name appears. This format writes the
    // month as a number; A7 below is the one that shows the replaced separator.
    ASSERT_TRUE(XbFormatDate("A2", 1962, 11, 5, out));
    EXPECT_EQ(out, "lundi 11 05, 1962");
    ASSERT_TRUE(XbFormatDate("A7", 1962, 11, 5, out));
    EXPECT_EQ(out, "11.05.62");
}

TEST(XbLocaleNames, CLocaleGivesEnglishAndSlash) {
    const char* saved = std::getenv("LC_ALL");
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "C", 1);
    // The names are fetched while the C locale is set, and the environment is restored before any
    // check runs.
    const XbDateNames names = XbLocaleDateNames();
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
    const XbDateNames english = XbEnglishDateNames();
    EXPECT_EQ(names.months, english.months);
    EXPECT_EQ(names.weekdays, english.weekdays);
    EXPECT_EQ(names.separator, "/");
}

TEST(XbUtf8To1252Test, ConvertsWhat1252Holds) {
    struct Case {
        const char* utf8;
        bool ok;
        const char* ansi;
    };
    // Success needs valid UTF-8 whose characters all exist in code page 1252. The euro sign, three
    // bytes long, becomes the single byte 80. C5 9E is valid but has no place there, ab followed
    // by C3 stops in the middle of a character, and E4 followed by rz is already 1252 text, not
    // UTF-8. An empty text converts to an empty text.
    const Case cases[] = {
        {"abc", true, "abc"},           {"M\xC3\xA4rz", true, "M\xE4rz"},    {"\xE2\x82\xAC", true, "\x80"},
        {"\xC5\x92", true, "\x8C"},      {"\xC5\x9E", false, ""},             {"ab\xC3", false, ""},
        {"\xE4rz", false, ""},           {"\xF0\x9F\x98\x80", false, ""},     {"", true, ""},
    };
    for (const Case& c : cases) {
        std::string out = "old";
        EXPECT_EQ(XbUtf8To1252(c.utf8, out), c.ok) << c.utf8;
        if (c.ok) {
            EXPECT_EQ(out, c.ansi) << c.utf8;
        }
    }
}

} // namespace
