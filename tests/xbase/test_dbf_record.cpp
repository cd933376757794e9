// Reading and writing records: record numbers around the ends, appends, values with
// dates, the 16-bit conversion, and headers that change under an open table.
#include "test_dbf_support.h"

namespace {

// One suite for both versions of the table format.
class RecordTest : public XbaseTest, public ::testing::WithParamInterface<uint8_t> {
protected:
    // Three records of fields NAME (C 5) and CITY (C 4); the second deleted.
    int16_t openSample(int16_t mode = XB_OPEN + XB_KEEP_HEADER) {
        // Each record is 10 characters: the flag, 5 for NAME and 4 for CITY. Tests below rely on
        // this length.
        writeFileBytes(path("R.DBF"), makeDbf({{"NAME", 'C', 5}, {"CITY", 'C', 4}},
                                              {" ANN  ROME", "*BOB  OSLO", " CY   NICE"}, GetParam()));
        return open(path("R.DBF"), mode);
    }
};

// Asking for 0 reads the record after the current one and -1 the one before it; positive numbers
// are absolute. A failed read must leave both the text and CurRec alone.
TEST_P(RecordTest, ReadsAroundTheEnds) {
    const int16_t h = openSample();
    struct Step {
        int32_t ask;
        int16_t code;
        int32_t got;
        const char* record;
    };
    // The order matters, as each step starts where the last success ended. After record 3, asking
    // for 0 gives 113 and the position stays at 3, so the following -1 returns record 2. Record 2
    // is marked deleted and is not skipped.
    const Step steps[] = {
        {-1, 113, 0, ""},          {0, 0, 1, " ANN  ROME"}, {-1, 113, 0, ""},           {0, 0, 2, "*BOB  OSLO"},
        {0, 0, 3, " CY   NICE"},   {0, 113, 0, ""},         {-1, 0, 2, "*BOB  OSLO"}, {4, 113, 0, ""},
        {-2, 113, 0, ""},          {3, 0, 3, " CY   NICE"}, {1, 0, 1, " ANN  ROME"},
    };
    int32_t expectedCur = 0;
    for (const Step& s : steps) {
        int32_t recNo = s.ask;
        int16_t err = -1;
        // A marker that no record contains, so a failed read that touches the text is noticed.
        std::string record = "unchanged";
        DbfGetRecord(h, err, recNo, record);
        ASSERT_EQ(err, s.code) << "asking " << s.ask << " after " << expectedCur;
        if (err == 0) {
            EXPECT_EQ(recNo, s.got);
            EXPECT_EQ(record, s.record);
            expectedCur = s.got;
        } else {
            EXPECT_EQ(record, "unchanged");
        }
        EXPECT_EQ(DbfTable[h].CurRec, expectedCur);
    }
}

// Refusals come first and must leave the file and the count as they were; the valid writes after
// them show that the table is still usable.
TEST_P(RecordTest, RefusedWriteChangesNothing) {
    const int16_t h = openSample();
    const Bytes before = readFileBytes(path("R.DBF"));
    // The first two texts have 9 and 12 characters where the record length is 10. The last two fit
    // but carry bad numbers: 4 is one past the end, and only 0 appends; -1 does not mean the
    // previous record in a write.
    const std::pair<int32_t, std::string> refused[] = {
        {0, " SHORT   "}, {0, " TOO LONG   "}, {4, " DAN  BONN"}, {-1, " DAN  BONN"}};
    for (const auto& [number, text] : refused) {
        int32_t recNo = number;
        int16_t err = 0;
        DbfPutRecord(h, err, recNo, text);
        // A text of the wrong length gives 114 and a bad record number 113, so the length alone
        // tells which code to expect here.
        EXPECT_EQ(err, text.size() == 10 ? 113 : 114) << text;
    }
    EXPECT_EQ(readFileBytes(path("R.DBF")), before);
    EXPECT_EQ(DbfTable[h].RecCount, 3);

    int32_t recNo = 0;
    int16_t err = -1;
    DbfPutRecord(h, err, recNo, " DAN  BONN");
    EXPECT_EQ(err, 0);
    EXPECT_EQ(recNo, 4);
    // Record 2 was deleted; writing a full text replaces its flag too, so '*' becomes a space.
    recNo = 2;
    DbfPutRecord(h, err, recNo, " EVE  LYON");
    EXPECT_EQ(err, 0);
    close(h);

    const Bytes after = readFileBytes(path("R.DBF"));
    EXPECT_EQ(after[4], 4); // RecCount
    // The header takes 33 + 2 * 32 = 97 bytes, and the further 10 skip record 1. Comparing up to
    // the end of the file also shows that no byte follows the last record.
    EXPECT_EQ(std::string(after.begin() + 97 + 10, after.end()), " EVE  LYON CY   NICE DAN  BONN");
}

// Two handles stand on one file, and each append must count the records the other handle has
// added.
TEST_P(RecordTest, SharedWritesReachTheFileAtOnce) {
    const int16_t a = openSample(XB_OPEN + XB_SHARED);
    const int16_t b = open(path("R.DBF"), XB_OPEN + XB_SHARED);
    std::vector<int32_t> numbers;
    // The second append through a comes after one through b. With a count remembered from its own
    // last write, a would reuse number 5 and overwrite the record b wrote.
    for (const int16_t h : {a, b, a}) {
        int32_t recNo = 0;
        int16_t err = -1;
        DbfPutRecord(h, err, recNo, " NEW  CITY");
        ASSERT_EQ(err, 0);
        numbers.push_back(recNo);
    }
    EXPECT_EQ(numbers, (std::vector<int32_t>{4, 5, 6}));
    // Read while both handles are still open, so the count cannot be waiting for a close.
    EXPECT_EQ(readFileBytes(path("R.DBF"))[4], 6);
    // Record 6 was written through a after the last write through b, so b has to notice the new
    // count before it can read it.
    int32_t recNo = 6;
    int16_t err = -1;
    std::string record;
    DbfGetRecord(b, err, recNo, record);
    EXPECT_EQ(err, 0);
}

// The parameter is the version byte that makeDbf puts at offset 0; the lambda turns it into a
// readable test name.
INSTANTIATE_TEST_SUITE_P(Versions, RecordTest, ::testing::Values(uint8_t{0x03}, uint8_t{0x63}),
                         [](const auto& info) { return info.param == 0x03 ? "dBaseIII" : "dBaseIV"; });

TEST_F(XbaseTest, FirstAppendOverwritesTheEndMark) {
    // The name is given in lower case without an extension, and the file is then found as ONE.DBF.
    const int16_t h = create(path("one"), {{"A", 2}});
    int32_t recNo = 0;
    int16_t err = -1;
    DbfPutRecord(h, err, recNo, "*xy");
    ASSERT_EQ(err, 0);
    EXPECT_EQ(recNo, 1);
    close(h);
    const Bytes file = readFileBytes(path("ONE.DBF"));
    // 65 is the header with one field, 33 + 32, and 3 is the flag plus two characters. Had the
    // record been placed after the end mark, the file would be one byte longer.
    ASSERT_EQ(file.size(), 65u + 3);
    EXPECT_EQ(std::string(file.begin() + 65, file.end()), "*xy");
}

// Element 0 of the values goes in as the delete flag and comes back as the whole record. A count
// of 0 takes as many values as there are, and the count returned is the number of fields filled.
TEST_F(XbaseTest, AppendValuesBuildsTheRecord) {
    const int16_t h = create(path("vals"), {{"NAME", 5}, {"CITY", 4}});
    struct Case {
        std::vector<std::string> values;
        int16_t count, countOut;
        const char* record;
    };
    // Values are cut or padded with spaces to the field length: ABCDEFG becomes ABCDE and X
    // becomes X with three spaces. A count of 1 leaves CITY blank though a value is there, and a
    // count of 9 is limited to the 2 fields. The empty list still appends a blank record, and the
    // call has to make room for element 0 itself.
    const Case cases[] = {
        {{"", "ABCDEFG", "X"}, 0, 2, " ABCDEX   "},
        {{"*", "AB", "CITYLONG"}, 0, 2, "*AB   CITY"},
        {{"  ", "ONLY", "SKIPPED"}, 1, 1, " ONLY     "},
        {{"", "A", "B", "EXTRA"}, 9, 2, " A    B   "},
        {{"", "A"}, 0, 1, " A        "},
        {{}, 0, 0, "          "},
    };
    int32_t expectedNo = 0;
    for (const Case& c : cases) {
        std::vector<std::string> values = c.values;
        int16_t count = c.count, err = -1;
        int32_t recNo = 0;
        DbfAppendValues(h, err, count, values, recNo);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(count, c.countOut);
        EXPECT_EQ(values[0], c.record);
        // Every case appends one record, the blank one included, so the numbers run from 1 without
        // a gap.
        EXPECT_EQ(recNo, ++expectedNo);
        std::string read;
        DbfGetRecord(h, err, recNo, read);
        EXPECT_EQ(read, c.record);
    }
}

TEST_F(XbaseTest, AppendValuesReadsDatesInTheUserOrder) {
    const int16_t h = create(path("dates"), {{"NAME", 3}});
    // Add a date field by hand: DbfCreate's list types are taken as given.
    XbFieldList list(3);
    // Entry 0 carries the number of fields as text; the fields follow from entry 1 with decimals,
    // length, type and name in elements 1 to 4.
    list[0][0] = "2";
    list[1] = {"", "0", "3", "C", "NAME", ""};
    // The type is a lower-case d on purpose of the checks below: values for it must still be
    // converted as dates.
    list[2] = {"", "0", "8", "d", "WHEN", ""};
    std::string name = path("dated");
    int16_t dh = 0, err = -1;
    DbfCreate(name, dh, list, XB_CREATE + XB_KEEP_HEADER, err);
    ASSERT_EQ(err, 0);
    close(h);

    struct Case {
        int16_t dayFirst;
        const char* given;
        int16_t code;
        const char* stored;
    };
    // With month first 3/5/2026 is 5 March, with day first 3 May, while a leading four-digit year
    // is read as year, month, day under either setting. Two-digit years split between centuries:
    // 99 becomes 1999 and 03 becomes 2003. Blanks are stored as a blank date without an error.
    // Month 13 is refused, not swapped with the day, and 2100 is no leap year because it divides
    // by 100 but not by 400.
    const Case cases[] = {{0, "3/5/2026", 0, "20260305"},  {-1, "3/5/2026", 0, "20260503"},
                          {0, " 12-31-99 ", 0, "19991231"}, {0, "1.2.03", 0, "20030102"},
                          {-1, "2026-03-05", 0, "20260305"}, {0, "        ", 0, "        "},
                          {0, "tomorrow", 146, ""},         {0, "2/30/2026", 146, ""},
                          {0, "13/1/2026", 146, ""},        {0, "3/5", 146, ""},
                          {0, "2/29/2024", 0, "20240229"},  {0, "2/29/2100", 146, ""}};
    int32_t written = 0;
    for (const Case& c : cases) {
        // Set after the table is open, so the order in force at the time of the append decides.
        xbDayFirst = c.dayFirst;
        std::vector<std::string> values = {"", "ABC", c.given};
        int16_t count = 0;
        int32_t recNo = 0;
        DbfAppendValues(dh, err, count, values, recNo);
        ASSERT_EQ(err, c.code) << c.given;
        if (err != 0) {
            // A date that cannot be read must stop the append before the record is counted.
            EXPECT_EQ(DbfTable[dh].RecCount, written);
            continue;
        }
        ++written;
        // The value is rewritten in the caller's list in its stored form, and the same eight
        // digits go into the record.
        EXPECT_EQ(values[2], c.stored) << c.given;
        EXPECT_EQ(values[0], std::string(" ABC") + c.stored) << c.given;
    }
}

TEST(XbCviTest, ReadsLittleEndianSigned) {
    // The low byte comes first: 00 01 is 0 + 256 * 1 = 256. A missing byte counts as a space, so
    // an empty text gives 32 + 256 * 32 = 8224, and a third byte is ignored. Texts with a zero
    // byte need an explicit length, and the literal before "C" is split because C would otherwise
    // be read as another hex digit.
    const std::pair<std::string, int16_t> cases[] = {{std::string("\x17\x00", 2), 23},
                                                     {std::string("\x00\x01", 2), 256},
                                                     {"\xFF\xFF", -1},
                                                     {std::string("\x15\x00" "C", 3), 21},
                                                     {"A", static_cast<int16_t>('A' + 256 * ' ')},
                                                     {"", static_cast<int16_t>(' ' + 256 * ' ')}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(XbCvi(text), value);
}

// A shared table reads its header afresh: a header changed by another program must
// still end in error codes, never in reads or writes outside the record.
TEST_F(XbaseTest, HeaderChangedUnderASharedTable) {
    writeFileBytes(path("C.DBF"), makeDbf({{"NAME", 'C', 5}, {"CITY", 'C', 4}}, {" ANN  ROME", " BOB  OSLO"}));
    const int16_t h = open(path("C.DBF"), XB_OPEN + XB_SHARED);
    struct Case {
        const char* what;
        int headerLen, recLen, recCount;
        int16_t readCode;
        const char* record;
        int16_t appendCode;
    };
    // The true values are a header of 97 and a record length of 10. With length 5 a read succeeds
    // but returns only the first 5 bytes, while an append is refused because the fields no longer
    // fit. The last row counts 3 records where the bytes for 2 exist, and the missing one reads as
    // spaces.
    const Case cases[] = {
        {"record length shorter than the fields", 97, 5, 2, 0, " ANN ", 114},
        {"record length 0", 97, 0, 2, 118, "", 114},
        {"record length above 4096", 97, 5000, 2, 118, "", 114},
        {"negative header length", -3, 10, 2, 118, "", 118},
        {"records counted the file does not hold", 97, 10, 3, 0, "          ", 0},
    };
    for (const Case& c : cases) {
        Bytes b = readFileBytes(path("C.DBF"));
        // Back to the header and two records of 10 bytes, so bytes added in one case cannot reach
        // the next.
        b.resize(97 + 20);
        put16(b, 8, c.headerLen);
        put16(b, 10, c.recLen);
        b[4] = static_cast<uint8_t>(c.recCount);
        writeFileBytes(path("C.DBF"), b);
        DbfTable[h].RecLen = 10; // as it was when opened

        // Record 3 is the one that is counted but has no bytes in the file; the other cases ask
        // for a record that is there.
        int32_t recNo = c.recCount == 3 ? 3 : 1;
        int16_t err = -1;
        std::string record;
        DbfGetRecord(h, err, recNo, record);
        EXPECT_EQ(err, c.readCode) << c.what;
        if (err == 0) {
            EXPECT_EQ(record, c.record) << c.what;
        }
        // Restored once more, because the read above may have taken the new length from the
        // header.
        DbfTable[h].RecLen = 10;
        std::vector<std::string> values = {"", "DAN", "BONN"};
        int16_t count = 0;
        recNo = 0;
        DbfAppendValues(h, err, count, values, recNo);
        if (c.appendCode != 0) {
            EXPECT_EQ(err, c.appendCode) << c.what;
        }
    }
}

} // namespace

namespace {

// Another opener holding the header bytes makes an append retry, give up with 70 and
// leave the table as it was; once the lock is gone the append goes through.
TEST_F(XbaseTest, AppendWaitsForTheHeaderLockThenGivesUp) {
    writeFileBytes(path("L.DBF"), makeDbf({{"A", 'C', 2}}, {" ab"}));
    const int16_t h = open(path("L.DBF"), XB_OPEN + XB_SHARED);
    XbFile other;
    ASSERT_EQ(other.open(path("L.DBF"), XbAccess::ReadWrite, XbSharing::DenyNone), 0);
    // The locked range takes in bytes 4 to 7, the record count an append has to update. The test
    // relies on locks that conflict between two openers within one process.
    ASSERT_EQ(other.lock(0, 10), 0);
    int pauses = 0;
    // Counts the pauses instead of sleeping, so the full number of retries runs at once.
    xbPlatform.pause = [&](int) { ++pauses; };

    int32_t recNo = 0;
    int16_t err = 0;
    DbfPutRecord(h, err, recNo, " cd");
    EXPECT_EQ(err, 70);
    EXPECT_EQ(pauses, kXbLockRetries);
    // The size is unchanged, so no record was written ahead of the lock.
    EXPECT_EQ(readFileBytes(path("L.DBF")).size(), 65u + 3);

    ASSERT_EQ(other.unlock(0, 10), 0);
    // recNo is passed on as the refused call left it; it must still be 0 for this to be an append.
    DbfPutRecord(h, err, recNo, " cd");
    EXPECT_EQ(err, 0);
    EXPECT_EQ(recNo, 2);
    EXPECT_EQ(readFileBytes(path("L.DBF"))[4], 2);
}

} // namespace

namespace {

// Found by fuzzing: a header that counts the most records a 32-bit count can hold leaves
// no number for an append, which must be refused, not overflow; the file stays as it was.
TEST_F(XbaseTest, AppendBeyondTheLargestRecordCountIsRefused) {
    // Bytes 4 to 7 are the count, low byte first, and give 0x7FFFFFFF. The next number would be
    // 0x80000000, which an int32_t cannot hold.
    const Bytes header = {0xFA, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x43, 0x01, 0x00, 0x00, 0x00, 0x00};
    // The refusal must not depend on how the table is shared or its header kept. The file is
    // written anew for each mode so that every round starts from the same bytes.
    for (const int16_t mode : {XB_OPEN_HEADER + XB_SHARED, XB_OPEN_HEADER + XB_KEEP_HEADER, XB_OPEN_HEADER + 0}) {
        writeFileBytes(path("T.DBF"), header);
        const int16_t h = open(path("T.DBF"), mode);
        std::vector<std::string> values = {"*"};
        int16_t count = 0, err = -1;
        int32_t recNo = 0;
        DbfAppendValues(h, err, count, values, recNo);
        EXPECT_EQ(err, 113) << mode;
        // On success element 0 would come back as the built record; here it must still be the flag
        // that was given.
        EXPECT_EQ(values[0], "*");
        EXPECT_EQ(DbfTable[h].RecCount, 0x7FFFFFFF);
        close(h, 2);
        // Compared after the close, so closing must not write a new date or count either.
        EXPECT_EQ(readFileBytes(path("T.DBF")), header) << mode;
    }
}

} // namespace
