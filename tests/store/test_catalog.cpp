// NAME.DAT slots and the catalog definition: exact bytes written, hand-made bytes read.
#include "support/scripted_msgbox.h"
#include "support/temp_dirs.h"
#include "store_bytes.h"

#include "platform/vbfile.h"
#include "store/catalog.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// RecLen is computed last because it depends on the lengths. Fields without a given length keep
// the header's default, and the list must not be longer than the field count.
CatHeader HeaderWith(const std::vector<int16_t>& lengths, float count = 0) {
    CatHeader header;
    header.Count = count;
    for (size_t i = 0; i < lengths.size(); ++i) header.Length[i] = lengths[i];
    header.RecLen = ComputeRecLen(header);
    return header;
}

class CatalogTest : public TempDirsTest {
protected:
    int16_t openBinary(const std::string& name) {
        const int16_t fileNo = vb::FreeFile();
        vb::Open(fileNo, catFile(name), vb::ModeBinary);
        return fileNo;
    }
};

// One slot layout: the name becomes the test's suffix, recLen is the expected slot size and
// padBytes the zeros that fill the slot after the links.
struct SlotCase {
    const char* name;
    std::vector<int16_t> lengths;
    int recLen;
    size_t padBytes;
};

class SlotLayout : public CatalogTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotLayout, WritesStatusFieldsLinksAndPadAtItsSlot) {
    const SlotCase& c = GetParam();
    CatHeader header = HeaderWith(c.lengths);
    ASSERT_EQ(header.RecLen, c.recLen);

    Entry entry;
    entry.Status = ENTRY_ACTIVE;
    std::string fieldBytes;
    for (int i = 0; i < kFieldCount; ++i) {
        // Each field is filled to its exact length with its own letter, 'a' for the first and 'u'
        // for the 21st, so a swapped or shifted field shows in the bytes.
        entry.Fields[i] = std::string(header.Length[i], static_cast<char>('a' + i));
        fieldBytes += entry.Fields[i];
    }
    // The three links get different values, so that writing them in the wrong order cannot go
    // unnoticed.
    entry.NextLink = 2;
    entry.PrevLink = 0;
    entry.MemoNo = 1;
    const int16_t fileNo = openBinary("T.DAT");
    WriteEntry(entry, header, 2, fileNo);
    vb::Close(fileNo);

    const std::string expected =
        kMbf5 + fieldBytes + kMbf2 + kMbf0 + kMbf1 + std::string(c.padBytes, '\0');
    // Checks the test's own arithmetic: 4 status bytes, the fields, three links of 4 bytes and the
    // padding must add up to the slot size.
    ASSERT_EQ(expected.size(), static_cast<size_t>(c.recLen));
    const std::string file = ReadFileBytes(catFile("T.DAT"));
    // Entry 2 starts at twice the slot length, so the file ends after three slots. The first two
    // were not written and read as zeros.
    ASSERT_EQ(file.size(), 3u * c.recLen);
    EXPECT_EQ(file.substr(0, 2 * c.recLen), std::string(2 * c.recLen, '\0'));
    EXPECT_EQ(file.substr(2 * c.recLen), expected);
    // WriteEntry also sets the padding in the caller's entry.
    EXPECT_EQ(entry.Pad, std::string(c.padBytes, '\0'));
    EXPECT_EQ(entry.Status, ENTRY_ACTIVE);  // the record keeps its IEEE values

    Entry back;
    const int16_t again = openBinary("T.DAT");
    // ReadEntry returns -1 for success and 0 for failure.
    EXPECT_EQ(ReadEntry(back, header, 2, again), -1);
    EXPECT_EQ(back.Status, ENTRY_ACTIVE);
    EXPECT_EQ(back.Fields, entry.Fields);
    EXPECT_EQ(back.NextLink, 2);
    EXPECT_EQ(back.MemoNo, 1);
}

// Status and links take 16 bytes and at least one byte of padding follows, with 54 as the smallest
// slot. A field sum of 10 needs 26 bytes and gets 28 of padding; 37 needs 53 and just fits with 1;
// 38 needs 54 and pushes the slot to 55. All 21 fields at 64 give 1344 + 16 + 1 = 1361.
INSTANTIATE_TEST_SUITE_P(
    Catalog, SlotLayout,
    ::testing::Values(SlotCase{"OneField10", {10}, 54, 28},
                      SlotCase{"AllFields64", std::vector<int16_t>(21, 64), 1361, 1},
                      SlotCase{"Sum36", {30, 0, 6}, 54, 2},
                      SlotCase{"Sum37", {30, 0, 7}, 54, 1},
                      SlotCase{"Sum38", {38}, 55, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogTest, WriteEntryKeepsTheSlotAlignedWhateverTheTextLength) {
    CatHeader header = HeaderWith({4, 3});
    Entry entry;
    entry.Status = ENTRY_ACTIVE;
    entry.Fields[0] = "toolong";
    entry.Fields[1] = "x";
    const int16_t fileNo = openBinary("T.DAT");
    WriteEntry(entry, header, 1, fileNo);
    vb::Close(fileNo);
    // "toolong" is cut to 4 characters and "x" is filled with blanks to 3. Otherwise the bytes
    // behind them, links included, would move and be misread.
    EXPECT_EQ(ReadFileBytes(catFile("T.DAT")).substr(54, 11), kMbf5 + "tool" + "x  ");
    EXPECT_EQ(entry.Fields[0], "toolong");
}

TEST_F(CatalogTest, ReadsHandMadeEntryByteForByteAndKeepsUnusedFields) {
    CatHeader header = HeaderWith({5, 0, 3});
    // Builds 4 + 5 + 3 + 12 = 24 bytes, and zeros fill the slot up to 54. The accented bytes must
    // come back unchanged, since entry text is not converted between code pages.
    const std::string slot = kMbf5 + "Caf\xe9 " + "\xe8\xe9x" + kMbf2 + kMbf1 + kMbf0;
    WriteFileBytes(catFile("T.DAT"), std::string(54, '\0') + slot + std::string(54 - slot.size(), '\0'));
    Entry entry;
    entry.Fields[1] = "kept";
    const int16_t fileNo = openBinary("T.DAT");
    ASSERT_EQ(ReadEntry(entry, header, 1, fileNo), -1);
    EXPECT_EQ(entry.Fields[0], "Caf\xe9 ");
    // The field has length 0 and so no bytes in the slot; reading leaves the old text in place
    // instead of clearing it.
    EXPECT_EQ(entry.Fields[1], "kept");
    EXPECT_EQ(entry.Fields[2], "\xe8\xe9x");
    EXPECT_EQ(entry.NextLink, 2);
    EXPECT_EQ(entry.PrevLink, 1);
    EXPECT_EQ(entry.MemoNo, 0);
}

TEST_F(CatalogTest, SlotsPastTheEndReadAsBlankEntries) {
    CatHeader header = HeaderWith({6, 4});
    // Entry 1 cut off after three characters of its first field.
    WriteFileBytes(catFile("T.DAT"), std::string(54, '\0') + kMbf5 + "abc");
    const int16_t fileNo = openBinary("T.DAT");
    Entry cut;
    ASSERT_EQ(ReadEntry(cut, header, 1, fileNo), -1);
    EXPECT_EQ(cut.Status, ENTRY_ACTIVE);
    // The file ends after 61 bytes, in the middle of slot 1. Missing text reads as blanks and
    // missing numbers as zero.
    EXPECT_EQ(cut.Fields[0], "abc   ");
    EXPECT_EQ(cut.Fields[1], "    ");
    EXPECT_EQ(cut.NextLink, 0);
    Entry beyond;
    // Values are set beforehand to show that reading past the end overwrites them and does not
    // just leave a fresh entry alone.
    beyond.Status = ENTRY_ACTIVE;
    beyond.MemoNo = 7;
    ASSERT_EQ(ReadEntry(beyond, header, 40, fileNo), -1);
    EXPECT_EQ(beyond.Status, 0);
    EXPECT_EQ(beyond.Fields[0], "      ");
    EXPECT_EQ(beyond.MemoNo, 0);
}

TEST_F(CatalogTest, EntryNumbersBelowOneShowBadRecNumAndTouchNothing) {
    CatHeader header = HeaderWith({4});
    WriteFileBytes(catFile("T.DAT"), std::string(54, '\0'));
    const int16_t fileNo = openBinary("T.DAT");
    // 0.5 is included because the limit is one, not zero. Slot 0 holds the header, so a write
    // there would destroy it.
    for (float number : {0.0f, -1.0f, 0.5f}) {
        ScriptedMsgBox boxes;
        Entry entry;
        entry.Fields[0] = "same";
        EXPECT_EQ(ReadEntry(entry, header, number, fileNo), 0) << number;
        EXPECT_EQ(entry.Fields[0], "same");
        WriteEntry(entry, header, number, fileNo);
        // One box comes from the read and one from the write. The message box script is created
        // anew for each number, so the count starts from zero.
        ASSERT_EQ(boxes.boxes().size(), 2u) << number;
        for (const auto& box : boxes.boxes()) {
            EXPECT_EQ(box.text, "Bad RecNum");
            EXPECT_EQ(box.flags, 0);
            EXPECT_EQ(box.title, kProgramTitle);
        }
    }
    vb::Close(fileNo);
    EXPECT_EQ(ReadFileBytes(catFile("T.DAT")), std::string(54, '\0'));
}

TEST_F(CatalogTest, FailedReadsAndWritesAreReportedNotPassedOver) {
    const CatHeader header = HeaderWith({4});
    const int16_t notOpen = 99;
    ScriptedMsgBox boxes;
    Entry entry;
    entry.Fields[0] = "same";
    // Number 99 was not opened, so the file layer fails. The failure ends in a message box and a
    // return value of 0, and the entry keeps its text.
    EXPECT_EQ(ReadEntry(entry, header, 1, notOpen), 0);
    EXPECT_EQ(entry.Fields[0], "same");
    WriteEntry(entry, header, 1, notOpen);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, "File Error");
    EXPECT_EQ(boxes.boxes()[1].title, "File Error");
}

TEST_F(CatalogTest, HeaderIsCountLengthsRecLenAndSixNuls) {
    CatHeader header = HeaderWith({10, 0, 3}, 2);
    header.Tag = "junk!!";
    // The old content is longer than the header, so the trailing x characters prove that writing
    // stops after 54 bytes: 4 for the count, 42 for the lengths, 2 for RecLen and 6 for the tag.
    WriteFileBytes(catFile("T.DAT"), std::string(60, 'x'));
    const int16_t fileNo = openBinary("T.DAT");
    WriteCatHeader(fileNo, header);
    vb::Close(fileNo);
    std::string lengths = Le16(10) + Le16(0) + Le16(3);
    for (int i = 3; i < kFieldCount; ++i) lengths += Le16(0);
    EXPECT_EQ(ReadFileBytes(catFile("T.DAT")), kMbf2 + lengths + Le16(54) + "junk!!" + "xxxxxx");

    gCatHeader = header;
    gCatHeader.Count = 1;
    gCatHeader.Tag = std::string(6, '\0');
    const int16_t again = openBinary("T.DAT");
    // Closing writes the global header first, which is why the count on disk changes from 2 to 1.
    CloseCatalogFile(again);
    EXPECT_FALSE(vb::IsOpen(again));
    EXPECT_EQ(ReadFileBytes(catFile("T.DAT")).substr(0, 4), kMbf1);
    // The global header would otherwise carry over into later tests.
    resetCatalogState();
}

TEST_F(CatalogTest, NewCatalogDefinitionMakesA1076ByteSetFile) {
    // Must be set before the definition is written, because the file stores the setting as
    // IgnoreCase, checked at offset 686.
    gCaseSensitive = false;
    FieldDefs defs;
    CatHeader header;
    InitCatalogDefinition("NEWCAT", defs, header);
    EXPECT_EQ(defs[0].Name, "Line 1        ");
    EXPECT_EQ(defs[20].Name, "Line 21       ");
    EXPECT_EQ(defs[7].Option, FIELD_PLAIN);
    EXPECT_EQ(header.Count, 0);
    EXPECT_EQ(header.RecLen, 0);

    header.Length[0] = 10;
    // A blank definition has RecLen 0, so it has to be computed once a length is set.
    header.RecLen = ComputeRecLen(header);
    WriteCatalogDefinition(catFile("NEWCAT"), defs, header);
    const std::string set = ReadFileBytes(catFile("NEWCAT.SET"));
    ASSERT_EQ(set.size(), static_cast<size_t>(kSetFileBytes));
    EXPECT_EQ(set.substr(0, 16), "Line 1        " + Le16(2));
    // Each field takes 16 bytes, a 14-character name and a 2-byte option, so field 21 starts at 20
    // * 16 = 320 and the table ends at 336.
    EXPECT_EQ(set.substr(320, 16), "Line 21       " + Le16(2));
    EXPECT_EQ(set.substr(336, 14), std::string(14, ' '));   // no report
    EXPECT_EQ(set.substr(382, 2), Le16(60));                // PageLength
    EXPECT_EQ(set.substr(412, 210), std::string(210, '\0'));
    EXPECT_EQ(set.substr(638, 2), Le16(20));                // QVColumnWidth
    EXPECT_EQ(set.substr(670, 2), Le16(2000));              // QVMaxLines
    EXPECT_EQ(set.substr(686, 2), Le16(1));                 // IgnoreCase
    EXPECT_EQ(set.substr(736, 336), std::string(336, '\0'));
    EXPECT_EQ(set.substr(1072), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(ReadFileBytes(catFile("NEWCAT.DAT")).size(), static_cast<size_t>(kHeaderBytes));
}

TEST_F(CatalogTest, DefinitionWritesOnlyItsOwnBytesAndTheSameBytesEachTime) {
    FieldDefs defs;
    CatHeader header;
    SetBlankDefinition(defs, header);
    // The literal is split because the following "e" would otherwise be read as part of the
    // hexadecimal escape.
    defs[0].Name = "Ann\xe9" "e         ";  // Windows-1252 é
    defs[0].Option = FIELD_KEYSUM;
    header.Length[0] = 12;
    header.RecLen = ComputeRecLen(header);
    header.Count = 1;
    // Both files exist beforehand, filled with 0xAA, so each byte the writer leaves alone can be
    // recognized.
    for (const char* name : {"A.SET", "B.SET"}) WriteFileBytes(catFile(name), std::string(1200, '\xaa'));
    WriteCatalogDefinition(catFile("A"), defs, header);
    WriteCatalogDefinition(catFile("B"), defs, header);
    EXPECT_EQ(defs[0].Name, "Ann\xe9" "e         ");  // the caller's name is not converted

    const std::string a = ReadFileBytes(catFile("A.SET"));
    EXPECT_EQ(a, ReadFileBytes(catFile("B.SET")));
    ASSERT_EQ(a.size(), 1200u);
    EXPECT_EQ(a.substr(0, 16), "Ann\x82" "e         " + Le16(5));  // code page 437 é
    // An existing file keeps its bytes from 336 to 1071; the default settings seen in the previous
    // test go only into a new file. Just the field table and the 4 bytes at 1072 are replaced.
    EXPECT_EQ(a.substr(336, 736), std::string(736, '\xaa'));
    EXPECT_EQ(a.substr(1072, 4), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(a.substr(1076), std::string(124, '\xaa'));
    EXPECT_EQ(ReadFileBytes(catFile("A.DAT")), ReadFileBytes(catFile("B.DAT")));

    FieldDefs back;
    CatHeader backHeader;
    ReadCatalogDefinition(catDir, "A", back, backHeader);
    // The name is stored in code page 437 and converted back to Windows-1252 on reading, so the
    // round trip restores the accent.
    EXPECT_EQ(back[0].Name, defs[0].Name);
    EXPECT_EQ(back[0].Option, FIELD_KEYSUM);
    EXPECT_EQ(back[1].Name, "Line 2        ");
    EXPECT_EQ(backHeader.Count, 1);
    EXPECT_EQ(backHeader.Length[0], 12);
    EXPECT_EQ(backHeader.RecLen, 54);
    EXPECT_EQ(backHeader.Tag, std::string(6, '\0'));
}

TEST_F(CatalogTest, ShortFilesReadAsBlankNamesPlainFieldsAndZeroHeader) {
    WriteFileBytes(catFile("S.SET"), "Title     ");   // 10 bytes
    WriteFileBytes(catFile("S.DAT"), kMbf2 + Le16(8));  // Count and one length
    FieldDefs defs;
    CatHeader header;
    ReadCatalogDefinition(catDir, "S", defs, header);
    EXPECT_EQ(defs[0].Name, "Title         ");
    // The option lies beyond the 10 bytes present, yet it reads as plain and not as zero.
    EXPECT_EQ(defs[0].Option, FIELD_PLAIN);
    EXPECT_EQ(defs[20].Name, std::string(14, ' '));
    EXPECT_EQ(header.Count, 2);
    EXPECT_EQ(header.Length[0], 8);
    EXPECT_EQ(header.Length[1], 0);
    // RecLen is taken from the file, where it is missing, and is not worked out again from the
    // length that was read.
    EXPECT_EQ(header.RecLen, 0);
}

TEST(CatalogOptions, KeyAndSumCodes) {
    // 3 is a key, 4 a sum and 5 both. The values 0 and 6 on either side of the known codes must
    // count as neither.
    const struct {
        int16_t option;
        bool key, sum;
    } cases[] = {{0, false, false}, {2, false, false}, {3, true, false},
                 {4, false, true},  {5, true, true},   {6, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsKeyOption(c.option), c.key) << c.option;
        EXPECT_EQ(IsSumOption(c.option), c.sum) << c.option;
    }
}

TEST(CatalogExtensions, FourInOrderFromOne) {
    InitCatExtensions();
    // The table is used from index 1, and resetCatalogState empties it again.
    EXPECT_EQ(gCatExt[1], ".DAT");
    EXPECT_EQ(gCatExt[2], ".SET");
    EXPECT_EQ(gCatExt[3], ".MCR");
    EXPECT_EQ(gCatExt[4], ".MEM");
    resetCatalogState();
    EXPECT_EQ(gCatExt[1], "");
}

} // namespace
