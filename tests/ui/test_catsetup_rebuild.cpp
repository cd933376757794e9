// Change Format: the definition written back and the rebuild of the data file.
#include "admin/catrebuild.h"
#include "admin/frmCatMaint.h"
#include "admin/frmCatSetup.h"
#include "support/modal.h"
#include "test_catmaint_support.h"

#include <filesystem>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks that Change Format and RebuildCatalog either give every entry the new layout or leave
// COINS.DAT and COINS.SET byte for byte as they were. ChangeFormat goes through the maintenance
// window and the setup dialog, while the failure tests call RebuildCatalog directly with a
// PlannedChange and, where it has to break at a given entry, use its callback. The fixture writes
// these entries, and they are the reference afterwards; they cover short and full texts, a deleted
// entry, a memo number and a missing field 5.
const std::vector<TestCatalogEntry> kEntries = {
    {{{0, "Euro"}, {2, "Half dime!"}, {5, "x"}}, ENTRY_ACTIVE, 3, 0, 0},
    {{{0, "Yen"}, {2, "Sen"}}, ENTRY_DELETED, 0, 3, 4},
    {{{0, "Pound"}, {2, "Sovereign."}, {5, "y"}}, ENTRY_ACTIVE, 2, 1, 0},
};

class ChangeFormatTest : public CatalogWindowTest {
protected:
    void SetUp() override {
        CatalogWindowTest::SetUp();
        MakeCatalog(catDir, "COINS", {{0, 8}, {2, 10}, {5, 1}}, kEntries, {{2, FIELD_KEY}});
        // Settings that a rebuild must carry over.
        gCatalogDir = catDir;
        // The report name is not set through CatSettings: WriteCatSettings takes it from this
        // global. Clearing it afterwards means that LABELS can only come back by being read from
        // COINS.SET.
        gReportName = "LABELS";
        CatSettings settings;
        settings.ListingKind = 2;
        settings.PageLength = 44;
        settings.IsSorted = 1;
        settings.FirstSorted = 2;
        settings.LastSorted = 3;
        settings.QVMaxLines = 120;
        WriteCatSettings("COINS", settings);
        gReportName.clear();
    }

    // Change Format of COINS with row 2's length box set to length and its name to name.
    void ChangeFormat(frmCatMaint& window, const QString& length, const QString& name) {
        // The handler runs later, inside cmdChangeFormat_Click, when the dialog opens, so it must
        // be set before that call. Capturing by value gives it its own length and name.
        OnNextModal([=](QWidget* dialog) {
            auto* setup = qobject_cast<frmCatSetup*>(dialog);
            ASSERT_NE(setup, nullptr);
            EXPECT_EQ(setup->windowTitle(), "Catalog Setup  (COINS)");
            setup->txtFieldLength(2)->setText(length);
            setup->txtFieldName(2)->setText(name);
            setup->cmdOK_Click();
        });
        window.cmdChangeFormat_Click();
    }

    // The definition of COINS as on disk, and the header it gets with field 2 at length2.
    struct PlannedChange {
        FieldDefs defs;
        CatHeader oldHeader, newHeader;
    };
    PlannedChange Plan(int16_t length2) {
        PlannedChange plan;
        ReadCatalogDefinition(catDir, "COINS", plan.defs, plan.oldHeader);
        // Only the length of field 2 and the record length that depends on it differ from the
        // header on disk; plan.defs keeps the old names and options until a test changes them.
        plan.newHeader = plan.oldHeader;
        plan.newHeader.Length[2] = length2;
        plan.newHeader.RecLen = ComputeRecLen(plan.newHeader);
        return plan;
    }

    void ExpectCatalogUnchanged(const std::string& datBefore, const std::string& setBefore) {
        EXPECT_EQ(ReadFileBytes(catFile("COINS.DAT")), datBefore);
        EXPECT_EQ(ReadFileBytes(catFile("COINS.SET")), setBefore);
        // The TMP$$$ files are the rebuild's working files; one left here would mean that a failed
        // run did not clean up.
        EXPECT_FALSE(Exists(catFile("TMP$$$.DAT")));
        EXPECT_FALSE(Exists(catFile("TMP$$$.SET")));
    }

    std::vector<Entry> ReadAll(const CatHeader& header) {
        std::vector<Entry> entries;
        const int16_t file = OpenFileChecked(catFile("COINS.DAT"), vb::ModeBinary);
        for (float n = 1; n <= header.Count; ++n) {
            Entry e;
            ReadEntry(e, header, n, file);
            entries.push_back(e);
        }
        vb::Close(file);
        return entries;
    }
};

struct LengthCase {
    const char* name;
    const char* length;
    std::vector<std::string> field2;  // field 2 of each entry afterwards
};

class RebuildLengths : public ChangeFormatTest,
                       public ::testing::WithParamInterface<std::tuple<LengthCase, bool>> {};

TEST_P(RebuildLengths, EveryEntryTakesTheNewLayout) {
    const LengthCase& param = std::get<0>(GetParam());
    const bool open = std::get<1>(GetParam());
    {
        if (open) OpenAsCurrent(catDir, "COINS");
        const std::string setBefore = ReadFileBytes(catFile("COINS.SET"));
        frmCatMaint window;
        ChangeFormat(window, param.length, "Name");
        EXPECT_EQ(msg.texts(), std::vector<std::string>{"Field lengths were changed. About to rebuild catalog."});
        msg.clear();

        FieldDefs defs;
        CatHeader header;
        ReadCatalogDefinition(catDir, "COINS", defs, header);
        EXPECT_EQ(header.Length[2], std::atoi(param.length));
        EXPECT_EQ(header.RecLen, ComputeRecLen(header));
        EXPECT_EQ(header.Count, 3);
        EXPECT_EQ(defs[2].Name, "Name          ");
        EXPECT_EQ(defs[2].Option, FIELD_KEY);
        // The three entries take three slots and the file has one slot more, so its size is four
        // record lengths; a RecLen of 54 gives 216 bytes.
        EXPECT_EQ(ReadFileBytes(catFile("COINS.DAT")).size(), 4u * header.RecLen);
        const std::string setAfter = ReadFileBytes(catFile("COINS.SET"));
        // Only the part before offset 336 may differ, which leaves room for the new definition.
        EXPECT_EQ(setAfter.substr(336), setBefore.substr(336));  // settings untouched
        EXPECT_FALSE(Exists(catFile("TMP$$$.DAT")));
        EXPECT_FALSE(Exists(catFile("TMP$$$.SET")));

        const std::vector<Entry> entries = ReadAll(header);
        for (size_t i = 0; i < kEntries.size(); ++i) {
            EXPECT_EQ(entries[i].Status, kEntries[i].status);
            // Links are entry numbers and stay valid because no entry moves, not even the deleted
            // one: the chain runs 1, 3, 2 before and after.
            EXPECT_EQ(entries[i].NextLink, kEntries[i].next);
            EXPECT_EQ(entries[i].PrevLink, kEntries[i].prev);
            EXPECT_EQ(entries[i].MemoNo, kEntries[i].memo);
            std::string name0 = kEntries[i].fields.at(0);
            name0.resize(8, ' ');
            EXPECT_EQ(entries[i].Fields[0], name0);
            // In the Blanked case field 2 has no length and param.field2 is empty, so it must not
            // be indexed.
            if (header.Length[2] > 0) {
                EXPECT_EQ(entries[i].Fields[2], param.field2[i]);
            }
            // Field 5 lies after field 2 in the slot: it shows the slot is aligned.
            const auto field5 = kEntries[i].fields.find(5);
            EXPECT_EQ(entries[i].Fields[5], field5 == kEntries[i].fields.end() ? " " : field5->second);
        }
        gCatalogDir = catDir;
        CatSettings settings;
        ReadCatSettings("COINS", settings);
        EXPECT_EQ(settings.PageLength, 44);
        EXPECT_EQ(settings.IsSorted, 1);
        EXPECT_EQ(settings.FirstSorted, 2);
        EXPECT_EQ(settings.QVMaxLines, 120);
        EXPECT_EQ(gReportName, "LABELS");
        // A catalog that was open has to be open again, with gCatHeader showing the new length
        // instead of the old 10.
        if (open) {
            EXPECT_NE(gDatFile, 0);
            EXPECT_EQ(gCatHeader.Length[2], header.Length[2]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Field2, RebuildLengths,
    ::testing::Combine(
        ::testing::Values(
            LengthCase{"Lengthened", "15", {"Half dime!     ", "Sen            ", "Sovereign.     "}},
            LengthCase{"Shortened", "4", {"Half", "Sen ", "Sove"}},
            LengthCase{"Blanked", "", {}}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Open" : "Closed");
    });

TEST_F(ChangeFormatTest, NamesAndMarksAloneRebuildNothing) {
    const std::string datBefore = ReadFileBytes(catFile("COINS.DAT"));
    frmCatMaint window;
    // 10 is the length field 2 already has, so only the definition changes and the data file must
    // stay the same.
    ChangeFormat(window, "10", "Renamed");
    EXPECT_TRUE(msg.texts().empty());
    EXPECT_EQ(ReadFileBytes(catFile("COINS.DAT")), datBefore);
    FieldDefs defs;
    CatHeader header;
    ReadCatalogDefinition(catDir, "COINS", defs, header);
    EXPECT_EQ(defs[2].Name, "Renamed       ");
}

TEST_F(ChangeFormatTest, AFailedRebuildLeavesTheCatalogAsItWas) {
    const std::string datBefore = ReadFileBytes(catFile("COINS.DAT"));
    const std::string setBefore = ReadFileBytes(catFile("COINS.SET"));
    PlannedChange plan = Plan(30);
    // A different name makes the COINS.SET comparison fail if the new definition reaches the file
    // although the rebuild does not succeed.
    plan.defs[2].Name = "Changed       ";
    int entriesDone = 0;
    const bool rebuilt = RebuildCatalog(catDir, "COINS", plan.oldHeader, plan.defs, plan.newHeader, [&](float n) {
        // Returning false makes the rebuild give up: entries 1 and 2 pass and are counted, entry 3
        // is refused.
        if (n > 2) return false;  // a fault after two of the three entries
        ++entriesDone;
        return true;
    });
    EXPECT_FALSE(rebuilt);
    EXPECT_EQ(entriesDone, 2);
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"The catalog could not be rebuilt. It is unchanged."});
    ExpectCatalogUnchanged(datBefore, setBefore);
}

TEST_F(ChangeFormatTest, AFullDiskStopsTheRebuildAtTheFirstFailedWrite) {
    MakeCatalog(catDir, "COINS", {{0, 8}, {2, 10}, {5, 1}}, std::vector<TestCatalogEntry>(3000));
    const std::string datBefore = ReadFileBytes(catFile("COINS.DAT"));
    const std::string setBefore = ReadFileBytes(catFile("COINS.SET"));
    PlannedChange plan = Plan(64);  // slots of 90 bytes: the new file outgrows the limit
    bool rebuilt = true;
    {
        // The limit lies 1024 bytes above the old file's size, while the new file needs 3001 slots
        // of 90 bytes, 270090 in all. It applies only inside the block, so the checks run without
        // it.
        const FileSizeLimit full(datBefore.size() + 1024);
        rebuilt = RebuildCatalog(catDir, "COINS", plan.oldHeader, plan.defs, plan.newHeader);
    }
    EXPECT_FALSE(rebuilt);
    // One report of the failed write and the rebuild's own, not one for each entry.
    ASSERT_EQ(msg.texts().size(), 2u);
    EXPECT_EQ(msg.texts().back(), "The catalog could not be rebuilt. It is unchanged.");
    ExpectCatalogUnchanged(datBefore, setBefore);
}

TEST_F(ChangeFormatTest, AFailedReplacementOfTheSettingsFilePutsTheOldCatalogBack) {
    const std::string datBefore = ReadFileBytes(catFile("COINS.DAT"));
    const std::string setBefore = ReadFileBytes(catFile("COINS.SET"));
    const PlannedChange plan = Plan(30);
    CatHeader newHeader = plan.newHeader;
    const std::filesystem::path set = catFile("COINS.SET"), moved = catFile("COINS.KEEP");
    // At the last entry NAME.SET turns into a directory: no file can be renamed onto it.
    const bool rebuilt = RebuildCatalog(catDir, "COINS", plan.oldHeader, plan.defs, newHeader, [&](float n) {
        // Entry 3 is the last, so the failure falls in the step that puts the new files in place
        // and not in the copying of earlier entries.
        if (n == 3) {
            std::filesystem::rename(set, moved);
            std::filesystem::create_directory(set);
        }
        return true;
    });
    // The directory has to go before the real file can take its name back, and both must happen
    // before the comparison reads COINS.SET.
    std::filesystem::remove(set);
    std::filesystem::rename(moved, set);
    EXPECT_FALSE(rebuilt);
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"The catalog could not be rebuilt. It is unchanged."});
    ExpectCatalogUnchanged(datBefore, setBefore);
    EXPECT_FALSE(Exists(catFile("TMP$$$.OLD")));
}

TEST_F(ChangeFormatTest, AKilledRebuildLeavesTheCatalogAsItWas) {
    const std::string datBefore = ReadFileBytes(catFile("COINS.DAT"));
    const std::string setBefore = ReadFileBytes(catFile("COINS.SET"));
    PlannedChange plan = Plan(3);
    // A child process does the rebuild, since SIGKILL ends a process with no chance to clean up.
    // The child works on its own copy of memory, so plan stays usable here.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RebuildCatalog(catDir, "COINS", plan.oldHeader, plan.defs, plan.newHeader, [](float n) {
            // Entry 1 passes and the kill comes at entry 2, with the rebuild unfinished.
            if (n > 1) raise(SIGKILL);
            return true;
        });
        // Reached only if the rebuild was not killed; the normal end then fails the WIFSIGNALED
        // check. _exit skips the exit handlers inherited from the test program.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFileBytes(catFile("COINS.DAT")), datBefore);
    EXPECT_EQ(ReadFileBytes(catFile("COINS.SET")), setBefore);
    // The next Change Format starts afresh over the files left behind.
    EXPECT_TRUE(RebuildCatalog(catDir, "COINS", plan.oldHeader, plan.defs, plan.newHeader));
    FieldDefs defs;
    CatHeader header;
    ReadCatalogDefinition(catDir, "COINS", defs, header);
    EXPECT_EQ(header.Length[2], 3);
    EXPECT_EQ(ReadAll(header).at(2).Fields[2], "Sov");
    EXPECT_FALSE(Exists(catFile("TMP$$$.DAT")));
}

} // namespace
