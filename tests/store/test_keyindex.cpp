/*
 * Tests the key indexes from the bottom up: file names and key texts first, then one index that is
 * opened, walked and searched, then the whole set that belongs to a catalog's key fields. Define
 * sets up the fields, and OpenKeyIndexes or CreateKeyIndexes fills the slots and gKeyFieldCount
 * from them. Key changes then go through the slots, and the tests close these before Walk or Keys
 * reads the index files back. Failures show up as a handle of -1 together with a message box.
 */
#include "test_keyindex_fixture.h"


#include <QDir>
#include <QFile>

#include <fstream>

namespace {

struct NameCase {
    int16_t field;
    const char* catalog;
    const char* expected;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.catalog << " field " << c.field; }

class IndexFileNameTest : public ::testing::TestWithParam<NameCase> {};

// The catalog name is brought to six characters, cut at the end or filled with X, and the field
// number follows in two digits: STAMPCOL with field 12 becomes STAMPC12, and A with field 7
// becomes AXXXXX07.
TEST_P(IndexFileNameTest, CutsOrPadsTheCatalogName) {
    EXPECT_EQ(IndexFileName(GetParam().field, GetParam().catalog), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, IndexFileNameTest,
                         ::testing::Values(NameCase{0, "COINS", "COINSX00.WDX"},
                                           NameCase{20, "COINS", "COINSX20.WDX"},
                                           NameCase{3, "COINS", "COINSX03.WDX"},
                                           NameCase{5, "ABCDEFGH", "ABCDEF05.WDX"},
                                           NameCase{12, "STAMPCOL", "STAMPC12.WDX"},
                                           NameCase{7, "A", "AXXXXX07.WDX"}));

// The field text is given with its padding. The entry key is cut and loses its trailing blanks,
// while the sort key is only cut, so the two differ when blanks remain within the first 24
// characters.
struct KeyCase {
    std::string field;
    std::string entryKey;
    std::string sortKey;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << '"' << c.field << '"'; }

class KeyTextTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTextTest, CutsTo24Characters) {
    EXPECT_EQ(EntryKey(GetParam().field), GetParam().entryKey);
    EXPECT_EQ(SortKey(GetParam().field), GetParam().sortKey);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTextTest,
    ::testing::Values(
        // Smith in a field of 30: the saved key drops the blanks, the sort keeps 24.
        KeyCase{"Smith" + std::string(25, ' '), "Smith", "Smith" + std::string(19, ' ')},
        // 30 letters in a field of 40: the first 24 letters either way.
        KeyCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcd" + std::string(10, ' '),
                "ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX"},
        // A short field is taken whole.
        KeyCase{"Ab  ", "Ab", "Ab  "},
        // Inner blanks stay; a blank field gives an empty key.
        KeyCase{"New York  ", "New York", "New York  "}, KeyCase{"    ", "", "    "}));

TEST_F(KeyIndexTest, OpeningAMissingIndexCreatesIt) {
    Define({{10, FIELD_KEY}});
    ScriptedMsgBox boxes;
    const int16_t handle = OpenFieldIndex(0, gCatHeader, gCurCatalog, NDX_OPEN);
    // 0 is a usable handle; only a negative one means failure.
    ASSERT_GE(handle, 0);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("COINSX00.WDX"))));
    // Empty: no first key, which stops a run rather than sending it on to entry 0.
    EXPECT_EQ(IndexFirst(handle), -1.0f);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Error Getting Key");
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK);
    EXPECT_EQ(boxes.boxes()[0].title, kProgramTitle);
    IndexClose(handle);
}

TEST_F(KeyIndexTest, WalkingGivesZeroAtBothEndsAndFindPositions) {
    Define({{10, FIELD_KEY}});
    const int16_t handle = OpenFieldIndex(0, gCatHeader, gCurCatalog, NDX_OPEN);
    ASSERT_GE(handle, 0);
    IndexAddKey(handle, "Miller", 1, 0);
    IndexAddKey(handle, "adams", 2, 0);
    IndexAddKey(handle, "Smith", 3, 0);
    // Case does not affect the order, so adams comes before Miller and Smith.
    EXPECT_EQ(IndexFirst(handle), 2.0f);
    EXPECT_EQ(IndexPrev(handle), 0.0f);
    EXPECT_EQ(IndexFind(handle, "smith   "), 3.0f);  // trailing blanks dropped, case ignored
    EXPECT_EQ(IndexNext(handle), 0.0f);
    // No key equals B, so the search stops at the next greater one, Miller, and walking continues
    // from there: the step back reaches adams.
    EXPECT_EQ(IndexFind(handle, "B"), 1.0f);
    EXPECT_EQ(IndexPrev(handle), 2.0f);
    // No key is equal or greater, which gives 0 as at the end of a walk.
    EXPECT_EQ(IndexFind(handle, "Z"), 0.0f);
    IndexClose(handle);
}

TEST_F(KeyIndexTest, EqualKeysComeBackInAscendingExtra) {
    Define({{10, FIELD_KEY}});
    const int16_t handle = OpenFieldIndex(0, gCatHeader, gCurCatalog, NDX_CREATE);
    ASSERT_GE(handle, 0);
    IndexAddKey(handle, "Same", 1, 7);
    IndexAddKey(handle, "Same", 2, 3);
    IndexAddKey(handle, "Same", 3, -5);  // a negative extra goes in as 0
    IndexClose(handle);
    // The extras count as 7, 3 and 0, so the entries come back in the reverse of the order they
    // were added.
    EXPECT_EQ(Walk(0), (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(KeyIndexTest, AFileThatIsNoIndexFailsToOpenWithAMessage) {
    Define({{10, FIELD_KEY}, {8, FIELD_PLAIN}, {6, FIELD_KEYSUM}});
    {
        std::ofstream garbage(Path("COINSX00.WDX"), std::ios::binary);
        garbage << "This is not an index file at all, just some text.";
    }
    ScriptedMsgBox boxes;
    // Opening creates a file only if none is there; one with unusable content is refused, not
    // overwritten.
    EXPECT_EQ(OpenFieldIndex(0, gCatHeader, gCurCatalog, NDX_OPEN), -1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, "ERROR OPENING INDEX FILE");
    EXPECT_EQ(boxes.boxes()[0].flags, MB_ICONEXCLAMATION);

    // Saving through the key indexSlots goes on with the other index and shows nothing more.
    IndexSlots indexSlots;
    OpenKeyIndexes(indexSlots);
    // The count covers both key fields, including the one whose index did not open.
    ASSERT_EQ(gKeyFieldCount, 2);
    EXPECT_EQ(indexSlots[1].Handle, -1);
    // The slot with handle -1 is passed over, so only Cent is added, to the index of field 2.
    AddEntryKeys(indexSlots, MakeEntry({"Penny", "", "Cent"}), 1);
    CloseKeyIndexes(indexSlots);
    EXPECT_EQ(boxes.boxes().size(), 2u);  // the second open of the damaged file
    EXPECT_EQ(Walk(2), (std::vector<int32_t>{1}));

    // Creating the index anew replaces the damaged file.
    const int16_t handle = OpenFieldIndex(0, gCatHeader, gCurCatalog, NDX_CREATE);
    EXPECT_GE(handle, 0);
    IndexClose(handle);
}

TEST_F(KeyIndexTest, AnIndexThatCannotBeCreatedFailsWithAMessage) {
    Define({{10, FIELD_KEY}});
    // With no directory to hold the file, the attempt to create the missing index fails too.
    gCatalogDir = Path("no such directory");
    ScriptedMsgBox boxes;
    EXPECT_EQ(OpenFieldIndex(0, gCatHeader, gCurCatalog, NDX_OPEN), -1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, "ERROR OPENING INDEX FILE");
}

TEST_F(KeyIndexTest, EntryKeysFollowSavesAndDeletes) {
    Define({{30, FIELD_KEY}, {8, FIELD_PLAIN}, {40, FIELD_KEYSUM}});
    const std::string letters30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
    IndexSlots indexSlots;
    OpenKeyIndexes(indexSlots);
    ASSERT_EQ(gKeyFieldCount, 2);
    // Slots are numbered from 1 and leave out the plain field, so FieldNo is needed to get from a
    // slot to its field: slot 2 belongs to field 2 here, but slot 1 to field 0.
    EXPECT_EQ(indexSlots[1].FieldNo, 0);
    EXPECT_EQ(indexSlots[2].FieldNo, 2);
    const Entry first = MakeEntry({"Smith", "x", letters30});
    const Entry second = MakeEntry({"Adams", "y", "Zebra"});
    AddEntryKeys(indexSlots, first, 1);
    AddEntryKeys(indexSlots, second, 2);
    CloseKeyIndexes(indexSlots);
    EXPECT_EQ(Keys(0), (std::vector<std::string>{"Adams", "Smith"}));
    // The index holds just the first 24 of the 30 letters.
    EXPECT_EQ(Keys(2), (std::vector<std::string>{letters30.substr(0, 24), "Zebra"}));

    // Saving entry 1 with a new key: its old key goes, the other entry's stays.
    OpenKeyIndexes(indexSlots);
    // The old keys are worked out from the entry's former content, so the delete needs the entry
    // as it was before the change, along with its number.
    DeleteEntryKeys(indexSlots, first, 1);
    AddEntryKeys(indexSlots, MakeEntry({"Baker", "x", letters30}), 1);
    CloseKeyIndexes(indexSlots);
    EXPECT_EQ(Keys(0), (std::vector<std::string>{"Adams", "Baker"}));
    EXPECT_EQ(Walk(0), (std::vector<int32_t>{2, 1}));
    // Field 2 had the same text before and after, so its key was removed and put back without
    // changing the order.
    EXPECT_EQ(Walk(2), (std::vector<int32_t>{1, 2}));
}

TEST_F(KeyIndexTest, CreateKeyIndexesEmptiesEveryKeyIndex) {
    Define({{10, FIELD_KEY}, {10, FIELD_PLAIN}, {10, FIELD_KEY}});
    IndexSlots indexSlots;
    OpenKeyIndexes(indexSlots);
    AddEntryKeys(indexSlots, MakeEntry({"one", "", "two"}), 1);
    CloseKeyIndexes(indexSlots);

    // The index files already exist and hold keys at this point; creating them again must leave
    // them empty.
    EXPECT_TRUE(CreateKeyIndexes(indexSlots, gFieldDef, gCatHeader));
    EXPECT_EQ(gKeyFieldCount, 2);
    CloseKeyIndexes(indexSlots);
    EXPECT_TRUE(Walk(0).empty());
    EXPECT_TRUE(Walk(2).empty());

    FieldDefs plain;  // every option 2
    // With no key field there is nothing to create, which also gives false, and the count from the
    // earlier call is reset to 0.
    EXPECT_FALSE(CreateKeyIndexes(indexSlots, plain, gCatHeader));
    EXPECT_EQ(gKeyFieldCount, 0);
}

TEST_F(KeyIndexTest, AFailedCreationClosesTheIndexesCreatedBeforeIt) {
    Define({{10, FIELD_KEY}, {10, FIELD_KEY}});
    // A directory with the file's name makes the second creation fail after the index of field 0
    // has been created.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("COINSX01.WDX")));  // cannot be an index
    ScriptedMsgBox boxes;
    IndexSlots indexSlots;
    EXPECT_FALSE(CreateKeyIndexes(indexSlots, gFieldDef, gCatHeader));
    EXPECT_EQ(gKeyFieldCount, 0);
    // The slot that had succeeded is closed and set back to -1, so no handle is left for the
    // caller to close.
    EXPECT_EQ(indexSlots[1].Handle, -1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, "ERROR OPENING INDEX FILE");
    // The first index stays on disk as a valid but empty file.
    EXPECT_TRUE(Walk(0).empty());
}

TEST_F(KeyIndexTest, DeletingIndexFilesFindsThemInAnyCase) {
    Define({{10, FIELD_KEY}, {10, FIELD_KEY}});
    IndexSlots indexSlots;
    // Opening and closing is enough to create both files, since a missing index is created.
    OpenKeyIndexes(indexSlots);
    CloseKeyIndexes(indexSlots);
    // The file name now differs in case from the one the delete call works out.
    ASSERT_TRUE(QFile::rename(QString::fromStdString(Path("COINSX01.WDX")),
                              QString::fromStdString(Path("coinsx01.wdx"))));
    DeleteIndexFile(5, gCurCatalog);  // missing: no error
    DeleteKeyIndexFiles();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("COINSX00.WDX"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("coinsx01.wdx"))));
}

TEST_F(KeyIndexTest, AnIndexFileThatCannotBeDeletedIsReported) {
    // The entry inside keeps the directory from being empty, so it cannot be removed in place of
    // the file.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("COINSX03.WDX/inside")));
    ScriptedMsgBox boxes;
    DeleteIndexFile(3, gCurCatalog);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, "File Error");
    // Only the file name is looked for, so the rest of the message is free to change.
    EXPECT_NE(boxes.boxes()[0].text.find("COINSX03.WDX"), std::string::npos);
}

}  // namespace
