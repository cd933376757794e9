// Opening, creating, describing and closing tables: exact bytes, header checks, field
// definitions, names, slots and sharing.
#include "test_dbf_support.h"

#include <filesystem>

namespace {

// The 98 bytes are the 32-byte header, two 32-byte descriptors, the 0x0D at offset 96 and the 0x1A
// at 97. They are all in place before closing, but the first 32 are still zero.
TEST_F(XbaseTest, EmptyTableIs98BytesEndingInTerminator) {
    const int16_t h = create(path("empty"), {{"NAME", 20}, {"CITY", 14}});
    // The kept header reaches the file only at closing.
    const Bytes before = readFileBytes(path("EMPTY.DBF"));
    ASSERT_EQ(before.size(), 98u);
    EXPECT_EQ(Bytes(before.begin(), before.begin() + 32), Bytes(32, 0));
    close(h);
    const Bytes file = readFileBytes(path("EMPTY.DBF"));
    ASSERT_EQ(file.size(), 98u);
    EXPECT_EQ(file[96], 0x0D);
    EXPECT_EQ(file[97], 0x1A);
}

// Names are given in lower case and with blanks around them, and must be stored trimmed and in
// upper case.
TEST_F(XbaseTest, NameCityTableHasExactBytes) {
    const int16_t h = create(path("people"), {{"name", 20}, {" City ", 14}});
    for (const char* who : {"ADA", "BOB"}) {
        // Values are indexed by field number, so element 0 belongs to no field and the name goes
        // into element 1.
        std::vector<std::string> values = {"", who, "ROME"};
        int16_t count = 0, err = -1;
        int32_t recNo = 0;
        DbfAppendValues(h, err, count, values, recNo);
        ASSERT_EQ(err, 0);
    }
    close(h);

    // Bytes 1 to 3 hold the date as year, month and day, and byte 4 the record count. The header
    // length 97 is 32 + 2 * 32 + 1, and the record length 35 is the deletion flag plus 20 and 14.
    Bytes expected(32, 0);
    expected[0] = 0x03, expected[1] = 26, expected[2] = 3, expected[3] = 5, expected[4] = 2;
    put16(expected, 8, 97);
    put16(expected, 10, 35);
    for (const auto& d : {descriptor("NAME", 'C', 20), descriptor("CITY", 'C', 14)})
        expected.insert(expected.end(), d.begin(), d.end());
    expected.push_back(0x0D);
    for (const char* who : {"ADA", "BOB"}) {
        // The first record starts at offset 97, where the empty table had its 0x1A. Nothing
        // follows the last record, so the file is 97 + 2 * 35 = 167 bytes.
        const std::string rec = " " + std::string(who) + std::string(17, ' ') + "ROME" + std::string(10, ' ');
        expected.insert(expected.end(), rec.begin(), rec.end());
    }
    EXPECT_EQ(readFileBytes(path("PEOPLE.DBF")), expected);

    const int16_t again = open(path("people"));
    int16_t fieldNo = 2, len = 0, dec = 0, err = -1;
    std::string name, type;
    DbfFieldInfo(again, err, fieldNo, name, type, len, dec);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(name, "CITY");
    // Positions count from 1 and include the deletion flag: 1 for the flag and 20 for NAME put
    // CITY at 22.
    EXPECT_EQ(FieldTable(2, again).Pos, 22);
    close(again);
}

// One version byte and what opening must make of it. The level and hasMemo values count only where
// code is 0; hasMemo is -1 for true.
struct VersionCase {
    uint8_t version;
    int16_t code;
    int16_t level;
    int16_t hasMemo;
};

class VersionTest : public XbaseTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionTest, AcceptsKnownVersionBytes) {
    writeFileBytes(path("V.DBF"), makeDbf({{"A", 'C', 3}}, {}, GetParam().version));
    int16_t handle = 0, err = -1, level = 0;
    std::string name = path("v");
    DbfOpen(handle, err, name, level, XB_OPEN);
    ASSERT_EQ(err, GetParam().code);
    if (err != 0)
        return;
    int16_t lvl = 0, memo = 0, fields = 0, recLen = 0;
    int32_t count = -1;
    std::string date;
    DbfInfo(handle, err, lvl, memo, count, fields, recLen, date);
    EXPECT_EQ(level, GetParam().level);
    EXPECT_EQ(lvl, GetParam().level);
    EXPECT_EQ(memo, GetParam().hasMemo);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(fields, 1);
    // The deletion flag and the 3 characters of A.
    EXPECT_EQ(recLen, 4);
    EXPECT_EQ(date, "03-05-1926");
    close(handle);
}

INSTANTIATE_TEST_SUITE_P(Bytes, VersionTest,
                         ::testing::Values(VersionCase{0x03, 0, 3, 0}, VersionCase{0x83, 0, 3, -1},
                                           VersionCase{0x8B, 0, 4, -1}, VersionCase{0x63, 0, 4, 0},
                                           VersionCase{0x30, 115, 0, 0}, VersionCase{0x8C, 115, 0, 0},
                                           VersionCase{0x04, 115, 0, 0}));

// Headers that lie about the file: each must be an error code, never a crash.
struct DamageCase {
    // Also becomes the test's name, so the texts must stay distinct after the clean-up in the name
    // function below.
    const char* what;
    std::function<void(Bytes&)> damage;
    int16_t code;
};

class DamagedHeaderTest : public XbaseTest, public ::testing::WithParamInterface<DamageCase> {};

// The undamaged file has a 97-byte header with its terminator at offset 96. The descriptors start
// at 32 and 64, each with its type at +11 and its length at +16. Bytes 8 and 10 of the header hold
// the header length and the record length.
TEST_P(DamagedHeaderTest, IsRefusedOrRead) {
    Bytes b = makeDbf({{"NAME", 'C', 5}, {"QTY", 'N', 4}}, {" ABCDE  12"});
    GetParam().damage(b);
    writeFileBytes(path("D.DBF"), b);
    EXPECT_EQ(openCode(path("D.DBF"), XB_OPEN), GetParam().code);
}

// The header length gives the field count as (length - 33) / 32, so 33 means no field. With 257
// fields the code is 116 although the file is also too short, so the count limit comes before the
// check against the file's size; 255 fields pass that limit and fail with 115. A wrong record
// length is accepted, because it is worked out again from the fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedHeaderTest,
    ::testing::Values(
        DamageCase{"terminator after last descriptor", [](Bytes&) {}, 0},
        DamageCase{"0D then any byte", [](Bytes& b) { b.insert(b.begin() + 97, 0x20); put16(b, 8, 98); }, 0},
        DamageCase{"1A then any byte", [](Bytes& b) { b[96] = 0x1A; b.insert(b.begin() + 97, 0x20); put16(b, 8, 98); }, 0},
        DamageCase{"no terminator", [](Bytes& b) { b[96] = 0x20; }, 115},
        DamageCase{"no field", [](Bytes& b) { put16(b, 8, 33); }, 115},
        DamageCase{"negative header length", [](Bytes& b) { put16(b, 8, -200); }, 115},
        DamageCase{"header length beyond the file", [](Bytes& b) { put16(b, 8, 4000); }, 115},
        DamageCase{"255 fields, descriptors cut short", [](Bytes& b) { put16(b, 8, 33 + 32 * 255); }, 115},
        DamageCase{"257 fields", [](Bytes& b) { put16(b, 8, 33 + 32 * 257); }, 116},
        DamageCase{"record length 0", [](Bytes& b) { put16(b, 10, 0); }, 0},
        DamageCase{"record length too large", [](Bytes& b) { put16(b, 10, 30000); }, 0},
        DamageCase{"lower-case type", [](Bytes& b) { b[32 + 11] = 'c'; }, 115},
        DamageCase{"C of 255", [](Bytes& b) { b[32 + 16] = 255; }, 110},
        DamageCase{"C of 0", [](Bytes& b) { b[32 + 16] = 0; }, 110},
        DamageCase{"D of 10", [](Bytes& b) { b[32 + 11] = 'D'; b[32 + 16] = 10; }, 110},
        DamageCase{"L of 2", [](Bytes& b) { b[32 + 11] = 'L'; b[32 + 16] = 2; }, 110},
        DamageCase{"N of 21", [](Bytes& b) { b[64 + 16] = 21; }, 110},
        DamageCase{"file shorter than a header", [](Bytes& b) { b.resize(20); }, 115},
        DamageCase{"empty file", [](Bytes& b) { b.clear(); }, 115}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names: "C of 255" becomes
        // "C_of_255". The cast keeps isalnum defined for negative char values.
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

// The stored record length is set to 3 and must be ignored: 1 + 5 + 20 gives 26.
TEST_F(XbaseTest, RecordLengthIsRecomputedFromTheFields) {
    Bytes b = makeDbf({{"NAME", 'C', 5}, {"QTY", 'N', 20}}, {});
    put16(b, 10, 3);
    writeFileBytes(path("R.DBF"), b);
    int16_t level = 0;
    ASSERT_EQ(openCode(path("R.DBF"), XB_OPEN, &level), 0);
    EXPECT_EQ(DbfTable[1].RecLen, 26);
    EXPECT_EQ(level, 4); // N of length 20
}

// One call of DbfDefineField made after field 1, TAKEN, has been defined. A fieldNo of 0 asks for
// the field to be found by its name.
struct DefineCase {
    const char* what;
    int16_t level;
    int16_t fieldNo;
    const char* name;
    const char* type;
    int16_t length;
    int16_t decimals;
    int16_t code;
};

class DefineFieldTest : public XbaseTest, public ::testing::WithParamInterface<DefineCase> {};

TEST_P(DefineFieldTest, ChecksInOrder) {
    const DefineCase& c = GetParam();
    int16_t handle = 0, err = -1, level = c.level;
    std::string name = path("def");
    DbfOpen(handle, err, name, level, XB_CREATE);
    ASSERT_EQ(err, 0);
    int16_t first = 1;
    DbfDefineField(handle, err, first, "TAKEN", "C", 3, 0);
    ASSERT_EQ(err, 0);
    // A copy, because the call writes the number of the field it found back into its argument.
    int16_t fieldNo = c.fieldNo;
    DbfDefineField(handle, err, fieldNo, c.name, c.type, c.length, c.decimals);
    EXPECT_EQ(err, c.code);
    if (c.code == 0) {
        // The case with number 0 names TAKEN, so it must come back as 1 with the new length 9 in
        // place of 3.
        EXPECT_EQ(fieldNo, c.fieldNo == 0 ? 1 : c.fieldNo);
        EXPECT_EQ(FieldTable(fieldNo, handle).Length, c.length);
    }
}

// The last cases combine two faults to fix the order of the checks: length, form of the name's
// start, field number, characters of the name, type. For example "_A" as field 9 gives 106, but
// "A-B" as field 9 gives 108. Level 3 allows N at most 15 decimals even where length 19 would
// leave room for 16; at level 4 the limit is the length less 2, so 20 with 18 passes and 10 with 9
// does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefineFieldTest,
    ::testing::Values(DefineCase{"underscore_first", 3, 2, "_A", "C", 5, 0, 106},
                      DefineCase{"digits_first", 3, 2, "9LIVES", "C", 5, 0, 106},
                      DefineCase{"zero_first", 3, 2, "0X", "C", 5, 0, 0},
                      DefineCase{"zero_one_first", 3, 2, "01", "C", 5, 0, 106},
                      DefineCase{"digit_last", 3, 2, "name1", "C", 5, 0, 0},
                      DefineCase{"eleven_chars", 3, 2, "ABCDEFGHIJK", "C", 5, 0, 106},
                      DefineCase{"ten_chars_trimmed", 3, 2, " ABCDEFGHIJ ", "C", 5, 0, 0},
                      DefineCase{"hyphen", 3, 2, "A-B", "C", 5, 0, 106},
                      DefineCase{"name_twice", 3, 2, "taken", "C", 5, 0, 109},
                      DefineCase{"same_name_by_zero", 3, 0, "TAKEN", "C", 9, 0, 0},
                      DefineCase{"N_16_decimals_level3", 3, 2, "N", "N", 19, 16, 111},
                      DefineCase{"N_15_decimals_level3", 3, 2, "N", "N", 19, 15, 0},
                      DefineCase{"C5_5_decimals", 3, 2, "C", "C", 5, 5, 111},
                      DefineCase{"F_level3", 3, 2, "F", "F", 10, 2, 103},
                      DefineCase{"F_level4", 4, 2, "F", "F", 10, 2, 0},
                      DefineCase{"N_decimals_above_len_less_2_level4", 4, 2, "N", "N", 10, 9, 111},
                      DefineCase{"N_20_level3", 3, 2, "N", "N", 20, 0, 110},
                      DefineCase{"N_20_level4", 4, 2, "N", "N", 20, 18, 0},
                      DefineCase{"lower_case_type", 3, 2, "X", "c", 5, 0, 103},
                      DefineCase{"unknown_type", 3, 2, "X", "Q", 5, 0, 103},
                      DefineCase{"C_255", 3, 2, "X", "C", 255, 0, 110},
                      DefineCase{"D_10", 3, 2, "X", "D", 10, 0, 110},
                      DefineCase{"L_2", 3, 2, "X", "L", 2, 0, 110},
                      DefineCase{"M_10", 3, 2, "X", "M", 10, 0, 0},
                      DefineCase{"length_0_before_name", 3, 2, "_A", "C", 0, 0, 110},
                      DefineCase{"name_form_before_number", 3, 9, "_A", "C", 5, 0, 106},
                      DefineCase{"number_before_characters", 3, 9, "A-B", "C", 5, 0, 108},
                      DefineCase{"characters_before_type", 3, 2, "A-B", "Q", 5, 0, 106},
                      DefineCase{"negative_number", 3, -1, "X", "C", 5, 0, 116}),
    [](const auto& info) { return std::string(info.param.what); });

// The numbers just outside the ten slots. No table has been opened here, so XbInit is called
// first.
TEST_F(XbaseTest, DefineFieldRefusesHandlesOutsideTheTable) {
    XbInit();
    for (const int16_t h : {0, -1, 11}) {
        int16_t err = 0, fieldNo = 1;
        DbfDefineField(h, err, fieldNo, "A", "C", 1, 0);
        EXPECT_EQ(err, 104) << h;
    }
}

// Each field passes on its own, since 254 is the longest C accepted. Only the sum is too long: 1 +
// 17 * 254 = 4319. The list has 18 rows, few enough to stay at level 3.
TEST_F(XbaseTest, Level3RecordAbove4096IsRefused) {
    std::vector<std::pair<std::string, int>> fields;
    for (int i = 0; i < 17; ++i)
        fields.push_back({"F" + std::to_string(i), 254});
    XbFieldList list(fields.size() + 1);
    // Row 0 carries the field count as text and the fields follow from row 1, with decimals,
    // length, type and name in columns 1 to 4.
    list[0][0] = "17";
    for (size_t k = 0; k < fields.size(); ++k)
        list[k + 1] = {"", "0", "254", "c", fields[k].first, ""};
    std::string name = path("wide");
    int16_t handle = 0, err = 0;
    DbfCreate(name, handle, list, XB_CREATE, err);
    EXPECT_EQ(err, 112);
    EXPECT_EQ(DbfTable[1].FileNo, -1);
}

// The file is created before the field names are checked, so a refused name gives the slot back
// but leaves a file of 0 bytes.
TEST_F(XbaseTest, FailedCreateLeavesNoSlotAndAnEmptyFile) {
    XbFieldList list(2);
    list[0][0] = "1";
    list[1] = {"", "0", "5", "C", "BAD-NAME", ""};
    std::string name = path("bad");
    int16_t handle = 0, err = 0;
    DbfCreate(name, handle, list, XB_CREATE, err);
    EXPECT_EQ(err, 106);
    EXPECT_EQ(DbfTable[1].FileNo, -1);
    EXPECT_EQ(std::filesystem::file_size(path("BAD.DBF")), 0u);
}

TEST_F(XbaseTest, NamesAreUpperCasedAndGetAnExtensionWithoutADot) {
    // A dot anywhere in the path stops the extension from being added, so the directory MY.DIR
    // leaves STOCK without one. Blanks around the name are dropped.
    const std::pair<const char*, const char*> cases[] = {{"c:\\data\\stock", "C:\\DATA\\STOCK.DBF"},
                                                         {"c:\\my.dir\\stock", "C:\\MY.DIR\\STOCK"},
                                                         {" stock ", "STOCK.DBF"},
                                                         {"a.dbf", "A.DBF"}};
    for (const auto& [given, normal] : cases)
        EXPECT_EQ(XbNormaliseFileName(given), normal);
}

TEST_F(XbaseTest, OpenFindsTheFileWhateverItsCaseAndDrive) {
    std::filesystem::create_directory(path("data"));
    writeFileBytes(path("data/stock.dbf"), makeDbf({{"A", 'C', 1}}));
    // Builds a program-style path with a drive letter, backslashes and no extension for a file
    // that lies on disk in lower case.
    std::string programPath = "c:" + dir.path().toStdString() + "\\data\\stock";
    std::replace(programPath.begin(), programPath.end(), '/', '\\');
    int16_t handle = 0, err = -1, level = 3;
    std::string name = programPath;
    DbfOpen(handle, err, name, level, XB_OPEN);
    EXPECT_EQ(err, 0);
    // The caller gets back the normalised program path, not the name found on disk, and the table
    // keeps the same text.
    EXPECT_EQ(name, XbNormaliseFileName(programPath));
    EXPECT_EQ(DbfTable[handle].FileName, name);
}

// Slots are handed out from 1 to 10 and the next open gets 101. Closing table 4 leaves one free
// slot, so the following open must return 4.
TEST_F(XbaseTest, EleventhOpenTableFindsNoSlot) {
    writeFileBytes(path("T.DBF"), makeDbf({{"A", 'C', 1}}));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(open(path("T.DBF"), XB_OPEN + XB_READ_ONLY), i);
    EXPECT_EQ(openCode(path("T.DBF"), XB_OPEN + XB_READ_ONLY), 101);
    close(4);
    EXPECT_EQ(open(path("T.DBF"), XB_OPEN + XB_READ_ONLY), 4);
}

TEST_F(XbaseTest, OpenModesAndActions) {
    writeFileBytes(path("T.DBF"), makeDbf({{"A", 'C', 1}}));
    // Flag 4 cannot go with 16 or 32 alone, so 20, 28, 36 and 44 are refused, while 52 and 60,
    // which carry it with 48, are accepted below.
    for (const int16_t bad : {20, 28, 36, 44, 64, 22, -1})
        EXPECT_EQ(openCode(path("T.DBF"), bad), 117) << bad;
    // Opening a missing file gives 53, and XB_CREATE_NEW over an existing one gives 58.
    EXPECT_EQ(openCode(path("MISSING.DBF"), XB_OPEN), 53);
    EXPECT_EQ(openCode(path("T.DBF"), XB_CREATE_NEW), 58);
    for (int16_t flags : {0, 4, 8, 12, 16, 24, 32, 40, 48, 52, 56, 60}) {
        const int16_t h = open(path("T.DBF"), flags);
        EXPECT_EQ(DbfTable[h].HeaderCached, (flags == 4 || flags == 12 || flags == 52 || flags == 60) ? -1 : 0);
        EXPECT_EQ(DbfTable[h].Shared, flags > 15 ? -1 : 0);
        close(h);
    }
    // A handle outside 1 to 10 gives 104. One inside the range with no open table, such as 3 after
    // the closes above, gives 105.
    for (const int16_t h : {0, 11, 41}) {
        int16_t err = 0;
        DbfClose(h, err, 0);
        EXPECT_EQ(err, 104);
    }
    int16_t err = 0;
    DbfClose(3, err, 0);
    EXPECT_EQ(err, 105);
}

TEST_F(XbaseTest, OpenHeaderReadsOnlyTheHeader) {
    Bytes b = makeDbf({{"A", 'x', 1}}, {}, 0x30); // nothing here would pass XB_OPEN
    writeFileBytes(path("H.DBF"), b);
    const int16_t h = open(path("H.DBF"), XB_OPEN_HEADER);
    // The descriptors are not read, so the field count stays 0, while the record length 2 comes
    // from the header itself.
    EXPECT_EQ(DbfTable[h].FieldCount, 0);
    EXPECT_EQ(DbfTable[h].RecLen, 2);
    EXPECT_EQ(DbfTable[h].Version, 0x30);
}

// The year byte is written as a plain number after "19", without padding, so 5 gives "195".
TEST_F(XbaseTest, InfoShowsTheYearByteAfter19) {
    const std::pair<uint8_t, const char*> cases[] = {{96, "12-31-1996"}, {26, "12-31-1926"}, {5, "12-31-195"}};
    for (const auto& [year, text] : cases) {
        Bytes b = makeDbf({{"A", 'C', 1}});
        // Year, month and day are single bytes at offsets 1 to 3.
        b[1] = year, b[2] = 12, b[3] = 31;
        writeFileBytes(path("I.DBF"), b);
        const int16_t h = open(path("I.DBF"));
        int16_t level = 0, memo = 0, fields = 0, recLen = 0, err = -1;
        int32_t count = 0;
        std::string date;
        DbfInfo(h, err, level, memo, count, fields, recLen, date);
        EXPECT_EQ(date, text);
        close(h);
    }
}

TEST_F(XbaseTest, FieldInfoByNumberAndByPartOfTheName) {
    writeFileBytes(path("F.DBF"), makeDbf({{"CITY", 'C', 9}, {"NAME", 'C', 5}, {"QTY", 'N', 6, 2}}));
    const int16_t h = open(path("F.DBF"));
    // The first two members go into the call and the rest are expected back. Where code is not 0
    // the members after it are not compared.
    struct Case {
        int16_t fieldNo;
        const char* name;
        int16_t code, foundNo;
        const char* nameOut;
        char type;
        int16_t len, dec;
    };
    // With number 0 the first field whose name contains the text is taken, whatever its case:
    // "ame" finds NAME. The empty text matches field 1 and comes back still empty, not as CITY.
    // With a number given, the name passed in plays no part and is replaced.
    const Case cases[] = {{0, "ame", 0, 2, "AME", 'C', 5, 0}, {0, "", 0, 1, "", 'C', 9, 0},
                          {3, "ignored", 0, 3, "QTY", 'N', 6, 2}, {0, "ZZ", 106, 0, "", 0, 0, 0},
                          {4, "", 116, 0, "", 0, 0, 0},           {-1, "", 116, 0, "", 0, 0, 0}};
    for (const Case& c : cases) {
        int16_t fieldNo = c.fieldNo, len = 0, dec = 0, err = -1;
        std::string name = c.name, type;
        DbfFieldInfo(h, err, fieldNo, name, type, len, dec);
        ASSERT_EQ(err, c.code) << c.name;
        if (err != 0)
            continue;
        EXPECT_EQ(fieldNo, c.foundNo);
        EXPECT_EQ(name, c.nameOut);
        EXPECT_EQ(type, std::string(1, c.type));
        EXPECT_EQ(len, c.len);
        EXPECT_EQ(dec, c.dec);
    }
}

// Flag 2 closes without writing the kept header, so the first 32 bytes stay zero although the
// record is there. The size is 32 + 32 + 1 for the front part and 4 for the flag and "abc".
TEST_F(XbaseTest, CloseWithFlag2LeavesTheHeaderAsTheFileHadIt) {
    const int16_t h = create(path("keep"), {{"A", 3}});
    int16_t err = 0;
    int32_t recNo = 0;
    DbfPutRecord(h, err, recNo, " abc");
    ASSERT_EQ(err, 0);
    close(h, 2);
    const Bytes file = readFileBytes(path("KEEP.DBF"));
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 32), Bytes(32, 0));
    EXPECT_EQ(file.size(), 32u + 32 + 1 + 4);
}

// Only a created table may have its header written this way. The refusal must also leave the
// record count of the opened table alone.
TEST_F(XbaseTest, HeaderIsNotRewrittenOverAnOpenedTable) {
    writeFileBytes(path("O.DBF"), makeDbf({{"A", 'C', 1}}, {" x"}));
    const int16_t h = open(path("O.DBF"), XB_OPEN);
    int16_t err = 0;
    DbfWriteHeader(h, err);
    EXPECT_EQ(err, 105);
    EXPECT_EQ(DbfTable[h].RecCount, 1);
}

// The table is created but no field is defined, so there is nothing to describe and the call gives
// 107.
TEST_F(XbaseTest, WriteHeaderNeedsFields) {
    int16_t handle = 0, err = -1, level = 3;
    std::string name = path("nofields");
    DbfOpen(handle, err, name, level, XB_CREATE);
    DbfWriteHeader(handle, err);
    EXPECT_EQ(err, 107);
}

struct SharingCase {
    int16_t first, second, code;
};

class SharingTest : public XbaseTest, public ::testing::WithParamInterface<SharingCase> {};

// A refused open is tried again with a pause each time, and gives 70 after kXbLockRetries pauses.
// The hook counts these instead of waiting, and an open that succeeds must not pause at all.
TEST_P(SharingTest, SecondOpenFollowsTheFirstOnesSharing) {
    writeFileBytes(path("S.DBF"), makeDbf({{"A", 'C', 1}}));
    const int16_t first = open(path("S.DBF"), GetParam().first);
    int pauses = 0;
    xbPlatform.pause = [&](int) { ++pauses; };
    EXPECT_EQ(openCode(path("S.DBF"), GetParam().second), GetParam().code);
    EXPECT_EQ(pauses, GetParam().code == 70 ? kXbLockRetries : 0);
    // The second table takes slot 2 when it opens; a refused one must leave that slot free.
    EXPECT_EQ(DbfTable[2].FileNo, GetParam().code == 0 ? 2 : -1);
    close(first);
}

// Each opener's sharing must accept the other's access, in both directions. XB_DENY_WRITE as the
// second mode succeeds beside a read-only first table and fails beside one opened with mode 0,
// which can write.
INSTANTIATE_TEST_SUITE_P(Modes, SharingTest,
                         ::testing::Values(SharingCase{XB_SHARED, XB_SHARED, 0},
                                           SharingCase{XB_EXCLUSIVE, XB_SHARED + XB_READ_ONLY, 70},
                                           SharingCase{XB_SHARED, XB_EXCLUSIVE, 70},
                                           SharingCase{XB_DENY_WRITE, XB_SHARED, 70},
                                           SharingCase{XB_DENY_WRITE, XB_SHARED + XB_READ_ONLY, 0},
                                           SharingCase{XB_READ_ONLY, XB_DENY_WRITE, 0},
                                           SharingCase{0, XB_DENY_WRITE, 70},
                                           SharingCase{0, 0, 0}));

} // namespace

namespace {

TEST_F(XbaseTest, ProgramPathsResolveWithoutRegardToCase) {
    std::filesystem::create_directories(path("Cat/Sub"));
    writeFileBytes(path("Cat/Sub/stock.dbf"), {});
    const std::string root = dir.path().toStdString();
    std::string back = root;
    std::replace(back.begin(), back.end(), '/', '\\');
    // Each part of the path is matched to the disk without regard to case, and the drive letter is
    // dropped. A last part that does not exist keeps the spelling given, so a new file lands in
    // the existing Cat/Sub. When an early part is missing, the rest stays as given.
    const std::pair<std::string, std::string> cases[] = {
        {root + "/Cat/Sub/stock.dbf", root + "/Cat/Sub/stock.dbf"},
        {root + "/CAT/SUB/STOCK.DBF", root + "/Cat/Sub/stock.dbf"},
        {"C:" + back + "\\cat\\sub\\STOCK.DBF", root + "/Cat/Sub/stock.dbf"},
        {root + "/CAT/SUB/NEW.DBF", root + "/Cat/Sub/NEW.DBF"},
        {root + "/NONE/SUB/X.DBF", root + "/NONE/SUB/X.DBF"},
    };
    for (const auto& [given, resolved] : cases)
        EXPECT_EQ(XbResolvePath(given), resolved) << given;
}

} // namespace

namespace {

// A create over a file whose sharing refuses it, either way round, is refused with 70
// and leaves that file's records in place; where the sharing agrees it empties the file.
TEST_F(XbaseTest, CreateOverAFileHeldByAnotherOpener) {
    struct Case {
        int16_t holderMode, createMode, code;
    };
    // The create empties the file, so it counts as writing: a holder that denies writing refuses
    // it, even though the holder itself only reads. A create that denies writing is refused by a
    // holder that can write, but not by one that is read-only.
    const Case cases[] = {{XB_OPEN + XB_EXCLUSIVE, XB_CREATE, 70},
                          {XB_OPEN + XB_DENY_WRITE + XB_READ_ONLY, XB_CREATE, 70},
                          {XB_OPEN + XB_SHARED, XB_CREATE + XB_EXCLUSIVE, 70},
                          {XB_OPEN, XB_CREATE + XB_DENY_WRITE, 70},
                          {XB_OPEN + XB_READ_ONLY, XB_CREATE + XB_DENY_WRITE, 0},
                          {XB_OPEN + XB_SHARED, XB_CREATE, 0}};
    for (const Case& c : cases) {
        // Written afresh for each case, because a create that succeeds leaves the file empty.
        writeFileBytes(path("S.DBF"), makeDbf({{"A", 'C', 1}}, {" x"}));
        const Bytes before = readFileBytes(path("S.DBF"));
        const int16_t holder = open(path("S.DBF"), c.holderMode);
        int pauses = 0;
        xbPlatform.pause = [&](int) { ++pauses; };
        int16_t handle = 0, err = -1, level = 3;
        std::string name = path("S.DBF");
        DbfOpen(handle, err, name, level, c.createMode);
        EXPECT_EQ(err, c.code) << c.holderMode << " " << c.createMode;
        EXPECT_EQ(pauses, c.code == 70 ? kXbLockRetries : 0);
        EXPECT_EQ(readFileBytes(path("S.DBF")), c.code == 0 ? Bytes{} : before) << c.holderMode << " " << c.createMode;
        // No field was defined, so there is no header to write and flag 2 closes without trying.
        if (err == 0)
            close(handle, 2);
        close(holder);
    }
}

} // namespace

namespace {

// The upper bound of the field list picks the level (above 128: dBASE IV), and a memo
// field marks the version byte the way each level writes it.
TEST_F(XbaseTest, CreatePicksLevelByListBoundAndMarksMemos) {
    struct Case {
        size_t rows;
        const char* type;
        const char* length;
        int16_t code;
        uint8_t version;
        int16_t level;
    };
    // The upper bound is one less than the rows: 129 rows give 128, still level 3, where type F is
    // refused with 103, and 130 rows give 129 and level 4. The lower-case "m" passes here, though
    // DbfDefineField refuses lower-case types.
    const Case cases[] = {{2, "M", "10", 0, 0x83, 3},
                          {130, "m", "10", 0, 0x8B, 4},
                          {129, "F", "10", 103, 0, 0},
                          {130, "F", "10", 0, 0x03, 4}};
    for (const Case& c : cases) {
        XbFieldList list(c.rows);
        list[0][0] = "1";
        list[1] = {"", "0", c.length, c.type, "NOTE", ""};
        std::string name = path("lvl");
        int16_t handle = 0, err = -1;
        DbfCreate(name, handle, list, XB_CREATE + XB_KEEP_HEADER, err);
        ASSERT_EQ(err, c.code) << c.rows << c.type;
        if (err != 0)
            continue;
        EXPECT_EQ(DbfTable[handle].Level, c.level);
        close(handle);
        EXPECT_EQ(readFileBytes(path("LVL.DBF"))[0], c.version) << c.rows << c.type;
        int16_t level = 0;
        EXPECT_EQ(openCode(path("LVL.DBF"), XB_OPEN, &level), 0);
        // For the F table the version byte 0x03 does not show level 4, so opening must find it
        // from the field type.
        EXPECT_EQ(level, c.level);
        close(1); // the only open table
    }
}

} // namespace

namespace {

// Without XB_KEEP_HEADER, and in every mode that lets others in, the header reaches the
// file as soon as it is written and each append is counted there at once.
TEST_F(XbaseTest, HeaderNotKeptReachesTheFileAtOnce) {
    const int16_t modes[] = {XB_CREATE, XB_CREATE + XB_SHARED, XB_CREATE + XB_DENY_WRITE};
    for (const int16_t mode : modes) {
        const int16_t h = create(path("now"), {{"A", 2}}, mode);
        Bytes file = readFileBytes(path("NOW.DBF"));
        // 32 + 32 + 1 + 1 bytes: header, one descriptor, 0x0D and 0x1A. Byte 8 is the header
        // length 65 and byte 10 the record length, 1 + 2 = 3.
        ASSERT_EQ(file.size(), 66u) << mode;
        EXPECT_EQ(file[0], 0x03);
        EXPECT_EQ(file[8], 65);
        EXPECT_EQ(file[10], 3);
        int32_t recNo = 0;
        int16_t err = -1;
        DbfPutRecord(h, err, recNo, " ab");
        ASSERT_EQ(err, 0);
        // Read before the close, so a count of 1 can only have been written by the append.
        EXPECT_EQ(readFileBytes(path("NOW.DBF"))[4], 1) << mode;
        close(h);
    }
}

} // namespace
