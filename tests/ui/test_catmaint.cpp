// Catalog maintenance: the list, the button rules and the file commands.
#include "admin/catnames.h"
#include "admin/frmCatMaint.h"
#include "admin/frmCatSetup.h"
#include "mainwin/frmEnterName.h"
#include "mainwin/frmEnterNumber.h"
#include "platform/profile.h"
#include "support/modal.h"
#include "test_catmaint_support.h"

#include <QCoreApplication>
#include <QDir>

#include <filesystem>

namespace {

// Types text into the name or number prompt that opens next and presses OK; then runs
// next on the dialog that follows it, when given.
void AnswerPrompt(const QString& text, std::function<void(QWidget*)> next = {}) {
    // The action is only registered here and runs later, when the command under test opens its
    // prompt. The text and next are captured by value because this function has returned by then.
    OnNextModal([text, next](QWidget* dialog) {
        // Registered before OK is pressed: once the prompt closes, the command may open the
        // following dialog at once, and its answer must already be waiting.
        if (next) OnNextModal(next);
        if (auto* name = qobject_cast<frmEnterName*>(dialog)) {
            name->ui.txtName->setText(text);
            name->cmdOK_Click();
        } else if (auto* number = qobject_cast<frmEnterNumber*>(dialog)) {
            number->ui.txtNumber->setText(text);
            number->cmdOK_Click();
        } else {
            // An unexpected dialog is named in the failure, which shows where the command took
            // another path.
            ADD_FAILURE() << "unexpected dialog " << dialog->metaObject()->className();
        }
    });
}

// The entry count in the header of dir/NAME.DAT.
float StoredCount(const std::string& dir, const std::string& name) {
    // Reads the definition from disk, not the gCatHeader of the open catalog, so the result shows
    // what was really written. The field definitions are filled only because the call delivers
    // both.
    FieldDefs defs;
    CatHeader header;
    ReadCatalogDefinition(dir, name, defs, header);
    return header.Count;
}

// Each line is the name padded to eight characters, a tab and the entry count, such as BOOKS,
// three spaces, a tab and 0.
std::vector<std::string> ListLines(const frmCatMaint& window) {
    std::vector<std::string> lines;
    for (int i = 0; i < window.ui.lstDB->count(); ++i)
        lines.push_back(window.ui.lstDB->item(i)->text().toStdString());
    return lines;
}

class CatMaintTest : public CatalogWindowTest {};

TEST_F(CatMaintTest, EmptyDirectoryLeavesOnlyNewAndImport) {
    frmCatMaint window;
    EXPECT_EQ(window.ui.lstDB->count(), 0);
    // Each of these commands acts on a highlighted catalog, and an empty list has none.
    for (QPushButton* off : {window.ui.cmdBackup, window.ui.cmdChangeFormat, window.ui.cmdRename,
                             window.ui.cmdDelete, window.ui.cmdReserveSpace, window.ui.cmdSelect})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(window.ui.cmdNew->isEnabled());
    EXPECT_TRUE(window.ui.cmdImportDBase->isEnabled());
    EXPECT_TRUE(window.ui.cmdOK->isDefault());
}

TEST_F(CatMaintTest, ListsCatalogsWithCountsAndMarksTheOpenOne) {
    MakeCatalog(catDir, "COINS", {{0, 10}}, {{}, {}});
    MakeCatalog(catDir, "BOOKS", {{1, 5}});
    // A data file with no settings file beside it: LOST is reported and left out of the list.
    // TOO-LONG is left out as well, but without a message.
    WriteFileBytes(catFile("LOST.DAT"), std::string(54, '\0'));
    WriteFileBytes(catFile("TOO-LONG.DAT"), std::string(54, '\0'));
    OpenAsCurrent(catDir, "COINS");
    frmCatMaint window;
    // BOOKS was made second yet is listed first, so the order is by name.
    EXPECT_EQ(ListLines(window), (std::vector<std::string>{"BOOKS   \t0", "COINS   \t2"}));
    EXPECT_EQ(window.HighlightedCatalog(), "COINS");
    EXPECT_EQ(window.ui.lblCurCatalog->text(), "COINS");
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"Error loading catalog LOST"});
    EXPECT_TRUE(window.ui.cmdSelect->isEnabled());
}

TEST_F(CatMaintTest, BrowsingToAnotherDirectoryListsItsCatalogs) {
    const std::string other = catDir + "/other";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(other)));
    MakeCatalog(other, "STAMPS", {{0, 8}});
    frmCatMaint window;
    // Changing the directory control is enough: the window takes the new path into sCatDir and
    // fills the list again without a further call.
    ASSERT_TRUE(window.ui.dirList->SetPath(other));
    EXPECT_EQ(window.sCatDir, other);
    EXPECT_EQ(ListLines(window), std::vector<std::string>{"STAMPS  \t0"});
    EXPECT_TRUE(window.ui.cmdDelete->isEnabled());
}

// A name as typed into the prompt and the whole message that must refuse it.
struct RefusedName {
    const char* typed;
    const char* message;
};

class NewNameRefused : public CatMaintTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(NewNameRefused, NothingIsWritten) {
    MakeCatalog(catDir, "COINS", {{0, 10}});
    MakeCatalog(catDir, "STAMPCOL", {{0, 10}});
    // A macro file with no catalog of its own. It does not show in the list but still blocks the
    // name BOOKS.
    WriteFileBytes(catFile("BOOKS.MCR"), "macros of a catalog gone");
    const auto before = std::filesystem::directory_iterator(catDir);
    // Counts the directory's files before the command, so that a file left behind under whatever
    // name is noticed.
    const size_t filesBefore = std::distance(before, std::filesystem::directory_iterator());
    frmCatMaint window;
    AnswerPrompt(GetParam().typed);
    window.cmdNew_Click();
    EXPECT_EQ(msg.texts(), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(msg.boxes().at(0).beepsBefore, 1);
    EXPECT_EQ(window.ui.lstDB->count(), 2);
    const auto after = std::filesystem::directory_iterator(catDir);
    EXPECT_EQ(static_cast<size_t>(std::distance(after, std::filesystem::directory_iterator())), filesBefore);
}

// Index files are named after six characters, with shorter names filled up by X. STAMPCAT and
// STAMPCOL both give STAMPC, and COINS gives COINSX, which is why the new name COINSX clashes with
// it. The rows with coins and books check that case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Names, NewNameRefused,
    ::testing::Values(
        RefusedName{"coins", "Catalog already exists. NEW Aborted."},
        RefusedName{"STAMPCAT", "Catalog STAMPCOL uses the same index files (the first six characters "
                                "of the name are the same). NEW Aborted."},
        RefusedName{"COINSX", "Catalog COINS uses the same index files (the first six characters of "
                              "the name are the same). NEW Aborted."},
        RefusedName{"books", "Catalog files named BOOKS exist already (BOOKS.MCR). NEW Aborted."}));

TEST_F(CatMaintTest, NewAfterNoStartsFromTheDefaultDefinitionInTheBrowsedDirectory) {
    MakeCatalog(catDir, "COINS", {{0, 10}, {3, 20}});
    const std::string elsewhere = progDir;  // the open catalog's directory differs
    // Set apart from the browsed directory, so files written through the global by mistake would
    // land in the wrong place.
    gCatalogDir = elsewhere;
    frmCatMaint window;
    ASSERT_TRUE(window.ui.dirList->SetPath(catDir));
    std::vector<std::string> namesShown;
    msg.answer(IDNO);
    // Runs inside cmdNew_Click below, so the reference to namesShown is still valid when it is
    // used.
    AnswerPrompt("books", [&](QWidget* dialog) {
        auto* setup = qobject_cast<frmCatSetup*>(dialog);
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(setup->windowTitle(), "Catalog Setup  (BOOKS)");
        for (int i = 0; i < kFieldCount; ++i) namesShown.push_back(setup->txtFieldName(i)->text().toStdString());
        // COINS has a length of 20 on this line. A blank here shows that answering No kept its
        // format out.
        EXPECT_TRUE(setup->txtFieldLength(3)->text().isEmpty());
        setup->txtFieldLength(0)->setText("5");
        setup->cmdOK_Click();
    });
    window.cmdNew_Click();
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"Copy format from highlighted catalog COINS?"});
    EXPECT_EQ(msg.boxes().at(0).flags, 36);
    // Stops the test on a wrong size, since front and back on an empty vector are undefined.
    ASSERT_EQ(namesShown.size(), 21u);
    EXPECT_EQ(namesShown.front(), "Line 1");
    EXPECT_EQ(namesShown.back(), "Line 21");
    EXPECT_EQ(ListLines(window), (std::vector<std::string>{"BOOKS   \t0", "COINS   \t0"}));
    // The command may work in the browsed directory but must leave the global as it found it.
    EXPECT_EQ(gCatalogDir, elsewhere);

    FieldDefs defs;
    CatHeader header;
    ReadCatalogDefinition(catDir, "BOOKS", defs, header);
    // A single line of five characters still gives records of 54 bytes.
    EXPECT_EQ(header.RecLen, 54);
    EXPECT_EQ(header.Length[0], 5);
    EXPECT_EQ(defs[20].Name, "Line 21       ");
    EXPECT_EQ(ReadFileBytes(catFile("BOOKS.SET")).size(), static_cast<size_t>(kSetFileBytes));
    // ReadCatSettings takes its directory from this global, so it is moved only after the check
    // that New left it alone.
    gCatalogDir = catDir;
    CatSettings settings;
    ReadCatSettings("BOOKS", settings);
    EXPECT_EQ(settings.PageLength, 60);
    EXPECT_EQ(settings.QVMaxLines, 2000);
    EXPECT_FALSE(Exists(elsewhere + "/BOOKS.SET"));
}

TEST_F(CatMaintTest, NewWithCopiedFormatAndCancelledSetupLeavesNoFiles) {
    MakeCatalog(catDir, "COINS", {{0, 10}, {3, 20}}, {{}});
    frmCatMaint window;
    msg.answer(IDYES);
    AnswerPrompt("BOOKS", [](QWidget* dialog) {
        auto* setup = qobject_cast<frmCatSetup*>(dialog);
        ASSERT_NE(setup, nullptr);
        // The counterpart of the test before: after Yes the length 20 comes over from COINS.
        EXPECT_EQ(setup->txtFieldLength(3)->text(), "20");
        setup->cmdCancel_Click();
    });
    window.cmdNew_Click();
    // Cancelling the setup must leave neither half of the new catalog behind.
    EXPECT_FALSE(Exists(catFile("BOOKS.DAT")));
    EXPECT_FALSE(Exists(catFile("BOOKS.SET")));
    EXPECT_EQ(window.ui.lstDB->count(), 1);
}

TEST_F(CatMaintTest, NewOnAFullDiskListsNothingAndLeavesNoFiles) {
    MakeCatalog(catDir, "COINS", {{0, 10}});
    frmCatMaint window;
    AnswerPrompt("BOOKS", [](QWidget* dialog) {
        auto* setup = qobject_cast<frmCatSetup*>(dialog);
        ASSERT_NE(setup, nullptr);
        setup->txtFieldLength(0)->setText("5");
        setup->cmdOK_Click();
    });
    msg.answer(IDNO);
    {
        // The limit sits in a block of its own, so it is gone before the checks that follow.
        const FileSizeLimit full(0);
        window.cmdNew_Click();
    }
    ASSERT_FALSE(msg.texts().empty());
    // Looks only at the last message, because the question about copying the format and reports of
    // failed writes may come before it.
    EXPECT_EQ(msg.texts().back(), "The catalog could not be created. NEW Aborted.");
    EXPECT_FALSE(Exists(catFile("BOOKS.DAT")));
    EXPECT_FALSE(Exists(catFile("BOOKS.SET")));
    EXPECT_EQ(ListLines(window), std::vector<std::string>{"COINS   \t0"});
}

TEST_F(CatMaintTest, DeletingTheOpenCatalogLeavesNoneOpen) {
    MakeCatalog(catDir, "COINS", {{0, 10}, {2, 8}}, {{}}, {{2, FIELD_KEY}});
    WriteFileBytes(catFile("COINS.MEM"), "memo");
    // The lower-case name checks that the catalog's files are found without regard to case.
    WriteFileBytes(catFile("coins.mcr"), "macros");
    WriteFileBytes(catFile(IndexFileName(2, "COINS")), "index");
    WriteFileBytes(catFile("COINSX05.WDX"), "not a key field");
    OpenAsCurrent(catDir, "COINS");
    WriteProfileString(gIniFile, "Database", "CurrentDB", catDir + "/COINS");
    frmCatMaint window;
    msg.answer(IDYES);
    window.cmdDelete_Click();
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"Really want to delete catalog COINS?"});
    for (const char* gone : {"COINS.DAT", "COINS.SET", "COINS.MEM", "coins.mcr", "COINSX02.WDX"})
        EXPECT_FALSE(Exists(catFile(gone))) << gone;
    EXPECT_TRUE(Exists(catFile("COINSX05.WDX")));
    EXPECT_TRUE(gCurCatalog.empty());
    EXPECT_EQ(gDatFile, 0);
    // Asking with a question mark as the fallback tells an entry that was emptied from one that is
    // missing.
    EXPECT_EQ(GetProfileString(gIniFile, "Database", "CurrentDB", "?"), "");
    // The main window is told once to switch off its catalog commands, since no catalog is open
    // any more.
    EXPECT_EQ(disabledCommands, 1);
    EXPECT_TRUE(window.ui.lblCurCatalog->text().isEmpty());
    EXPECT_FALSE(window.ui.cmdSelect->isEnabled());
}

// A catalog is known by its directory and name together. Comparing names alone would close the
// open COINS when the other one is deleted.
TEST_F(CatMaintTest, DeleteOfASameNamedCatalogElsewhereLeavesTheOpenOne) {
    const std::string other = catDir + "/other";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(other)));
    MakeCatalog(catDir, "COINS", {{0, 10}});
    MakeCatalog(other, "COINS", {{0, 10}});
    OpenAsCurrent(catDir, "COINS");
    frmCatMaint window;
    ASSERT_TRUE(window.ui.dirList->SetPath(other));
    // The label keeps naming the open catalog while another directory is browsed.
    EXPECT_EQ(window.ui.lblCurCatalog->text(), "COINS");
    msg.answer(IDYES);
    window.cmdDelete_Click();
    EXPECT_FALSE(Exists(other + "/COINS.DAT"));
    EXPECT_EQ(gCurCatalog, "COINS");
    EXPECT_NE(gDatFile, 0);
    // The handle must still be open, not merely different from zero.
    EXPECT_TRUE(vb::IsOpen(gDatFile));
    EXPECT_EQ(disabledCommands, 0);
}

TEST_F(CatMaintTest, RenamingTheOpenCatalogReopensItUnderTheNewName) {
    MakeCatalog(catDir, "COINS", {{0, 10}, {4, 6}}, {{{{0, "penny"}}}}, {{4, FIELD_KEYSUM}});
    WriteFileBytes(catFile("COINS.MEM"), "memo");
    WriteFileBytes(catFile(IndexFileName(4, "COINS")), "index");
    OpenAsCurrent(catDir, "COINS");
    frmCatMaint window;
    // Typed in lower case; the files, the global and the list must all carry MONEY.
    AnswerPrompt("money");
    window.cmdRename_Click();
    EXPECT_TRUE(msg.texts().empty());
    for (const char* moved : {"MONEY.DAT", "MONEY.SET", "MONEY.MEM", "MONEYX04.WDX"})
        EXPECT_TRUE(Exists(catFile(moved))) << moved;
    EXPECT_FALSE(Exists(catFile("COINS.DAT")));
    EXPECT_FALSE(Exists(catFile("COINSX04.WDX")));
    EXPECT_EQ(gCurCatalog, "MONEY");
    // The file has to be closed for the move and opened again afterwards. The count of 1 below
    // shows that the header belongs to the moved file.
    EXPECT_NE(gDatFile, 0);
    EXPECT_EQ(gCatHeader.Count, 1);
    // The last catalog in the INI must follow the rename, or the next start would look for a name
    // that is gone.
    EXPECT_EQ(GetProfileString(gIniFile, "Database", "CurrentDB", ""), catDir + "/MONEY");
    EXPECT_EQ(ListLines(window), std::vector<std::string>{"MONEY   \t1"});
    EXPECT_EQ(window.HighlightedCatalog(), "MONEY");
    EXPECT_EQ(window.ui.lblCurCatalog->text(), "MONEY");
}

TEST_F(CatMaintTest, RenameToAnExistingNameIsRefused) {
    MakeCatalog(catDir, "COINS", {{0, 10}});
    MakeCatalog(catDir, "BOOKS", {{0, 10}});
    frmCatMaint window;
    AnswerPrompt("COINS");
    window.cmdRename_Click();
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"Catalog already exists. Rename Aborted."});
    EXPECT_TRUE(Exists(catFile("BOOKS.DAT")));
}

class RenameOntoLeftover : public CatMaintTest, public ::testing::WithParamInterface<const char*> {};

// A file already under the new name is never written over, nor taken over by the catalog.
TEST_P(RenameOntoLeftover, IsRefusedAndMovesNothing) {
    MakeCatalog(catDir, "COINS", {{0, 10}, {4, 6}}, {{}}, {{4, FIELD_KEY}});
    WriteFileBytes(catFile("COINS.MEM"), "memo");
    WriteFileBytes(catFile("COINS.MCR"), "macros");
    WriteFileBytes(catFile(IndexFileName(4, "COINS")), "index");
    WriteFileBytes(catFile(GetParam()), "left over");
    const std::vector<std::string> kept{"COINS.DAT", "COINS.SET", "COINS.MEM", "COINS.MCR", "COINSX04.WDX"};
    std::vector<std::string> before;
    // Keeps the contents, not just the names, so a file that was moved and put back damaged would
    // also be noticed.
    for (const std::string& file : kept) before.push_back(ReadFileBytes(catFile(file)));
    frmCatMaint window;
    AnswerPrompt("money");
    window.cmdRename_Click();
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"Catalog files named MONEY exist already (" +
                                                    std::string(GetParam()) + "). Rename Aborted."});
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ReadFileBytes(catFile(kept[i])), before[i]) << kept[i];
    EXPECT_EQ(ReadFileBytes(catFile(GetParam())), "left over");
    EXPECT_FALSE(Exists(catFile("MONEY.DAT")));
    EXPECT_EQ(ListLines(window), std::vector<std::string>{"COINS   \t1"});
}

INSTANTIATE_TEST_SUITE_P(Files, RenameOntoLeftover,
                         ::testing::Values("MONEY.SET", "money.mcr", "MONEY.MEM", "MONEYX04.WDX"));

// The two names differ within their first six characters, so their index files do not clash and
// the rename goes through without a message.
TEST_F(CatMaintTest, RenameWithinTheSameIndexNamesIsAllowed) {
    MakeCatalog(catDir, "COINSA", {{0, 10}});
    frmCatMaint window;
    AnswerPrompt("COINSB");
    window.cmdRename_Click();
    EXPECT_TRUE(msg.texts().empty());
    EXPECT_TRUE(Exists(catFile("COINSB.DAT")));
}

TEST_F(CatMaintTest, ReserveSpaceWritesBlankSlotsAfterTheLastEntry) {
    MakeCatalog(catDir, "COINS", {{0, 10}, {2, 3}}, std::vector<TestCatalogEntry>(10));
    frmCatMaint window;
    msg.answer(IDYES);
    AnswerPrompt("3");
    window.cmdReserveSpace_Click();
    // Three slots of 54 bytes are 162 bytes, or 0.158 K, shown as .2 without a leading zero.
    EXPECT_EQ(msg.texts(), std::vector<std::string>{".2 K will be used. Proceed?"});
    const std::string dat = ReadFileBytes(catFile("COINS.DAT"));
    // One slot for the header, ten entries and three reserved slots make 14.
    ASSERT_EQ(dat.size(), 14u * 54u);
    std::string blankSlot(54, '\0');
    // A blank slot has four zero bytes, then spaces over the 13 characters of the two lines (10 +
    // 3), then zeros up to 54.
    blankSlot.replace(4, 13, std::string(13, ' '));
    // The header fills slot 0, so entry n starts at byte n * 54 and the first reserved slot is
    // number 11.
    for (int n = 11; n <= 13; ++n) EXPECT_EQ(dat.substr(n * 54, 54), blankSlot) << n;
    // Reserved slots are not entries, so the stored count stays at 10.
    EXPECT_EQ(StoredCount(catDir, "COINS"), 10);
}

TEST_F(CatMaintTest, ReserveSpaceOnAFullDiskStopsAtTheFirstFailure) {
    MakeCatalog(catDir, "COINS", {{0, 10}}, std::vector<TestCatalogEntry>(2));
    frmCatMaint window;
    msg.answer(IDYES);
    AnswerPrompt("9999");
    {
        // High enough for the header and two entries already there, far too low for the 9999 slots
        // asked for, so writing fails part of the way through.
        const FileSizeLimit full(4096);
        window.cmdReserveSpace_Click();
    }
    // The question, then one report of the failed write, not one for each slot.
    ASSERT_EQ(msg.texts().size(), 2u);
    // 9999 slots of 54 bytes are 539,946 bytes, which is 527.3 K.
    EXPECT_EQ(msg.texts().front(), "527.3 K will be used. Proceed?");
    // Slots written before the failure must not be counted as entries.
    EXPECT_EQ(StoredCount(catDir, "COINS"), 2);
}

TEST_F(CatMaintTest, ReserveSpaceAnsweredNoWritesNothing) {
    MakeCatalog(catDir, "COINS", {{0, 37}}, std::vector<TestCatalogEntry>(2));
    frmCatMaint window;
    msg.answer(IDNO);
    AnswerPrompt("100");
    window.cmdReserveSpace_Click();
    // 100 slots of 54 bytes are 5400 bytes, or 5.27 K, rounded to one decimal.
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"5.3 K will be used. Proceed?"});
    // The header and two entries, just as they were before the question.
    EXPECT_EQ(ReadFileBytes(catFile("COINS.DAT")).size(), 3u * 54u);
}

TEST(ReserveEstimate, FollowsTheFourPointOnePattern) {
    // One decimal is kept after rounding, and zeros at either end are dropped while the point
    // stays. So 10.0 gives 10. with its point, and both 0 and 0.04 give a lone point. The last row
    // shows that a fifth digit before the point is not cut off.
    const std::pair<float, const char*> cases[] = {
        {54.0f * 100 / 1024, "5.3"}, {100.0f * 100 / 1024, "9.8"}, {0, "."},
        {10.0f, "10."}, {0.04f, "."}, {1361.0f * 9999 / 1024, "13289.7"}};
    for (const auto& [kilobytes, text] : cases) EXPECT_EQ(FormatReserveEstimate(kilobytes), text) << kilobytes;
}

TEST_F(CatMaintTest, SelectingTheOpenCatalogClosesAndReopensIt) {
    MakeCatalog(catDir, "COINS", {{0, 10}}, {{}, {}});
    // An empty macro file must not cause a message; the check for no texts below covers it.
    WriteFileBytes(catFile("COINS.MCR"), "");
    OpenAsCurrent(catDir, "COINS");
    // Changed in memory only, so the value can survive the reopening only if the close writes it
    // to the settings file.
    gCatSettings.PageLength = 33;
    gCatHeader.Count = 5;  // as if three entries had been added since the open
    frmCatMaint window;
    window.cmdSelect_Click();
    EXPECT_TRUE(msg.texts().empty());
    EXPECT_NE(gDatFile, 0);
    EXPECT_EQ(gCurCatalog, "COINS");
    EXPECT_EQ(gCatSettings.PageLength, 33);  // written at the close, read at the open
    // The count made its way through the file too: without the header being written at the close,
    // the 2 from MakeCatalog would come back.
    EXPECT_EQ(gCatHeader.Count, 5);
    EXPECT_EQ(GetProfileString(gIniFile, "Database", "CurrentDB", ""), catDir + "/COINS");
    EXPECT_EQ(window.ui.lblCurCatalog->text(), "COINS");
}

TEST_F(CatMaintTest, SelectOfABrokenCatalogReopensThePreviousOne) {
    MakeCatalog(catDir, "COINS", {{0, 10}}, {{}});
    MakeCatalog(catDir, "BROKEN", {{0, 10}});
    // With no bytes in the data file there is no header to read. The catalog is still listed
    // without a message, so the trouble shows only when it is selected.
    WriteFileBytes(catFile("BROKEN.DAT"), "");
    OpenAsCurrent(catDir, "COINS");
    frmCatMaint window;
    // BROKEN sorts before COINS and so stands in row 0. The assertion after this makes sure the
    // test selects the right one.
    window.ui.lstDB->setCurrentRow(0);
    ASSERT_EQ(window.HighlightedCatalog(), "BROKEN");
    window.cmdSelect_Click();
    EXPECT_EQ(msg.texts(),
              std::vector<std::string>{"The default catalog is invalid or missing. No catalog selected."});
    EXPECT_EQ(msg.boxes().at(0).flags, 48);
    EXPECT_EQ(gCurCatalog, "COINS");
    EXPECT_NE(gDatFile, 0);
    // The header must be that of COINS again, read anew after the failed attempt, and not
    // something left from BROKEN.
    EXPECT_EQ(gCatHeader.Length[0], 10);
    EXPECT_EQ(gCatHeader.Count, 1);
}

TEST_F(CatMaintTest, SelectReportsAMissingReportFormat) {
    MakeCatalog(catDir, "COINS", {{0, 10}});
    gCatalogDir = catDir;
    // The settings take the report's name from this global when they are written. It is cleared
    // afterwards, so the GONE in the message must come from the file.
    gReportName = "GONE";
    CatSettings settings;
    settings.ListingKind = 2;
    WriteCatSettings("COINS", settings);
    gReportName.clear();
    frmCatMaint window;
    window.cmdSelect_Click();
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"Report GONE is missing or invalid. No report selected."});
    EXPECT_EQ(msg.boxes().at(0).beepsBefore, 1);
    EXPECT_TRUE(gReportName.empty());
    // A missing report drops only the report; the catalog itself is opened.
    EXPECT_EQ(gCurCatalog, "COINS");
}

TEST_F(CatMaintTest, ReadOnlyAccessKeepsTheChangingCommandsOff) {
    // Set before the window is built, because the button rules are applied from its construction
    // on.
    gAppSettings.SecurityCode = kSecurityReadOnly;
    const std::string other = catDir + "/other";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(other)));
    MakeCatalog(other, "COINS", {{0, 10}});
    frmCatMaint window;
    // Filling the list again sets the buttons anew, and that must not switch the changing commands
    // back on.
    ASSERT_TRUE(window.ui.dirList->SetPath(other));
    for (QPushButton* off : {window.ui.cmdNew, window.ui.cmdChangeFormat, window.ui.cmdDelete,
                             window.ui.cmdReserveSpace, window.ui.cmdRename, window.ui.cmdImportDBase})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    // Selecting and backing up leave the catalogs as they are, so they stay available.
    for (QPushButton* on : {window.ui.cmdSelect, window.ui.cmdBackup, window.ui.cmdOK})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
}

TEST_F(CatMaintTest, OkEnablesTheMainWindowAgain) {
    std::vector<bool> enabled;
    MainWindowHooks hooks;
    hooks.setEnabled = [&](bool on) { enabled.push_back(on); };
    SetMainWindowHooks(hooks);
    {
        // Building the window turns the main window off and OK turns it on again. The block
        // destroys the window before the last check, so a further call from its destructor would
        // show as a third value.
        frmCatMaint window;
        EXPECT_EQ(enabled, std::vector<bool>{false});
        window.cmdOK_Click();
    }
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
}

} // namespace
