// Start-up, the security code, read-only access, the last catalog and exit.
#include "ui_support.h"

#include "mainwin/frmEnterName.h"
#include "mainwin/frmPYMMain.h"
#include "mainwin/mainstate.h"
#include "mainwin/security.h"
#include "store/appsettings.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace {

// Starts the main window against a prepared directory and checks what it opens, what it allows and
// what it leaves on disk. DecideAccess is tested alone by a table; the other tests write the
// catalog, PYM.INI and security code first, queue answers for the modal dialogs, and then run
// Form_Load. The answers must be queued beforehand, because Form_Load does not return until its
// dialogs are closed. Results are read from the window's panels and controls and from globals such
// as gEntryNo, gNavMode and gAppSettings.
struct AccessCase {
    const char* name;
    int16_t stored;
    int16_t entered;
    bool cancelled;
    Access expected;
};

class SecurityDecision : public ::testing::TestWithParam<AccessCase> {};

TEST_P(SecurityDecision, FollowsTheTable) {
    const AccessCase& c = GetParam();
    EXPECT_EQ(DecideAccess(c.stored, c.entered, c.cancelled), c.expected);
}

// The rows sit on the borders of the rule. A stored 712 or 9999 gives full access even when
// cancelled. Below that the right code gives full access, and a wrong one gives read-only at 711
// and 268 but denial at 267. Cancelling counts as a wrong answer even when the entered number
// equals the stored one, as in the rows with 711 and 5.
INSTANTIATE_TEST_SUITE_P(
    Codes, SecurityDecision,
    ::testing::Values(AccessCase{"NoPromptAt712", 712, 0, true, Access::Full},
                      AccessCase{"RightCode", 711, 711, false, Access::Full},
                      AccessCase{"WrongCode", 711, 710, false, Access::ReadOnly},
                      AccessCase{"Cancelled", 711, 711, true, Access::ReadOnly},
                      AccessCase{"LowestReadOnly", 268, 1, false, Access::ReadOnly},
                      AccessCase{"LockedWrong", 267, 1, false, Access::Denied},
                      AccessCase{"LockedCancelled", 5, 5, true, Access::Denied},
                      AccessCase{"LockedRight", 7, 7, false, Access::Full},
                      AccessCase{"StoredNineThousand", 9999, 0, true, Access::Full}),
    [](const auto& info) { return std::string(info.param.name); });

// A prepared program directory with catalog BOOKS of three entries named in PYM.INI.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        session.writeCatalog("BOOKS", {{0, 12, FIELD_KEY, "Title"}, {3, 6}},
                             {{{"Dune", "", "", "1965"}}, {{"Emma", "", "", "1815"}},
                              {{"Ivanhoe", "", "", "1819"}}});
        session.writeIni("Database", "CurrentDB", session.path("BOOKS"));
    }
    // Runs start-up, answering the prompts with the queued actions and the splash.
    bool load(std::vector<ModalDriver::Action> prompts = {}) {
        // The code prompt comes up before the splash, so its answer has to be queued ahead of the
        // key press that closes the splash.
        for (auto& action : prompts) driver.then(std::move(action));
        driver.then(PressKeyOnSplash());
        // Shown before Form_Load, so a window found invisible afterwards was hidden by the
        // start-up itself.
        window.show();
        const bool loaded = window.Form_Load();
        return loaded;
    }

    // Members are destroyed in reverse order, so the window and the driver are gone before the
    // session they run in.
    UiSession session;
    ModalDriver driver;
    frmPYMMain window;
};

TEST_F(StartUp, OpensTheLastCatalogOnABlankNewEntry) {
    ASSERT_TRUE(load());
    EXPECT_EQ(driver.seen, (std::vector<std::string>{"frmStart"}));
    EXPECT_TRUE(window.windowTitle().startsWith("Quillery"));
    EXPECT_EQ(gCurCatalog, "BOOKS");
    EXPECT_EQ(window.PanelText("CatName"), QStringLiteral("BOOKS"));
    EXPECT_EQ(window.PanelText("Sorted"), QStringLiteral("UNSORTED"));
    // The catalog holds three entries, so the blank new one is number 4.
    EXPECT_EQ(window.PanelText("Entry"), QStringLiteral("Entry # 4"));
    EXPECT_EQ(window.PanelText("SearchMode"), QStringLiteral("Make Entries"));
    EXPECT_FALSE(window.txtFieldData(0)->isHidden());
    EXPECT_FALSE(window.txtFieldData(3)->isHidden());
    EXPECT_TRUE(window.txtFieldData(1)->isHidden());
    EXPECT_TRUE(window.ui.mnuVSpeed1->isVisible());
    EXPECT_TRUE(gSoundOK);
    EXPECT_TRUE(session.messages.empty());
}

TEST_F(StartUp, ReportDestinationFromIniShowsItsText) {
    session.writeIni("Reports", "ReportDest", "1");
    ASSERT_TRUE(load());
    EXPECT_EQ(gRptDest, DEST_PRINTER);
    EXPECT_EQ(window.PanelText("RptDest"), QStringLiteral("PRINTER"));
}

TEST_F(StartUp, VanishedCatalogGivesNoLinesAndNoCatalogCommands) {
    // Replaces the path from SetUp with one that has no files. Start-up still succeeds, with no
    // catalog open and the catalog commands off.
    session.writeIni("Database", "CurrentDB", session.path("GONE"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(gCurCatalog.empty());
    for (int i = 0; i < window.FieldLineCount(); ++i) EXPECT_TRUE(window.txtFieldData(i)->isHidden()) << i;
    EXPECT_EQ(window.PanelText("Sorted"), QString());
    EXPECT_FALSE(window.ui.mnuEdit->menuAction()->isEnabled());
    EXPECT_FALSE(window.ui.mnuView->menuAction()->isEnabled());
    EXPECT_FALSE(window.ui.cmdNext->isEnabled());
    EXPECT_FALSE(window.ui.mnuUReIndex->isEnabled());
}

TEST_F(StartUp, MissingReportFormatIsReportedAndDropped) {
    // WriteCatSettings is given only the catalog's name, so the directory has to be set in the
    // global first.
    gCatalogDir = session.dir();
    CatSettings settings;
    settings.ListingKind = 2;
    settings.ReportName = "LABELS";
    gReportName = "LABELS";
    WriteCatSettings("BOOKS", settings);
    // Cleared after the write, so the LABELS in the message below must have been read back from
    // the settings file.
    gReportName.clear();
    ASSERT_TRUE(load());
    // Events keep beeps and messages in one sequence, which lets the test check that the beep
    // comes first.
    EXPECT_EQ(session.events, (std::vector<std::string>{
                                  "beep", "Report LABELS is missing or invalid. No report selected."}));
    EXPECT_TRUE(gReportName.empty());
}

TEST_F(StartUp, StoredCodeOf712AsksNothing) {
    session.writeSecurityCode(712);
    ASSERT_TRUE(load());
    EXPECT_EQ(driver.seen, (std::vector<std::string>{"frmStart"}));
    EXPECT_EQ(gAppSettings.SecurityCode, 712);
}

TEST_F(StartUp, RightCodeGivesFullAccess) {
    session.writeSecurityCode(711);
    ASSERT_TRUE(load({EnterNumberAndOk("711")}));
    EXPECT_EQ(driver.seen, (std::vector<std::string>{"frmEnterNumber", "frmStart"}));
    EXPECT_EQ(gAppSettings.SecurityCode, 711);
    EXPECT_TRUE(window.ui.cmdSave->isEnabled());
    EXPECT_FALSE(window.txtFieldData(0)->isReadOnly());
}

// The parameter chooses the answer: true cancels the prompt, false enters the wrong code 007. Both
// must end in the same state.
class ReadOnlyStart : public StartUp, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadOnlyStart, WrongOrCancelledCodeShowsTheLastEntryReadOnly) {
    session.writeSecurityCode(711);
    ASSERT_TRUE(load({GetParam() ? CancelDialog() : EnterNumberAndOk("007")}));
    // The code in memory gives way to -1, which stands for read-only access while the program
    // runs.
    EXPECT_EQ(gAppSettings.SecurityCode, -1);
    // Read-only access starts on the last stored entry, 3, in Edit mode, not on the blank entry 4
    // that full access gets.
    EXPECT_EQ(gEntryNo, 3);
    EXPECT_EQ(window.txtFieldData(0)->text(), QStringLiteral("Ivanhoe"));
    EXPECT_EQ(window.PanelText("SearchMode"), QStringLiteral("Edit"));
    EXPECT_EQ(window.PanelText("Entry"), QStringLiteral("Entry # 3"));
    // Covers hidden lines as well, so a line without a length is locked too.
    for (int i = 0; i < window.FieldLineCount(); ++i) EXPECT_TRUE(window.txtFieldData(i)->isReadOnly()) << i;
    for (QAction* item : {window.ui.mnuESaveEntry, window.ui.mnuEDeleteEntry, window.ui.mnuEUndeleteEntry,
                          window.ui.mnuECopyPrev, window.ui.mnuECopyLast, window.ui.mnuERemoveMemo,
                          window.ui.mnuUtilities->menuAction(), window.ui.mnuEMemo, window.ui.mnuVReplace,
                          window.ui.mnuVFindDeleted, window.ui.mnuEPicSound, window.ui.mnuUSetSecurityCode}) {
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    }
    for (QPushButton* button : {window.ui.cmdClear, window.ui.cmdDelete, window.ui.cmdCopyLast, window.ui.cmdSave}) {
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }
    // Moving and searching change nothing in the catalog and stay available.
    EXPECT_TRUE(window.ui.cmdNext->isEnabled());
    EXPECT_TRUE(window.ui.mnuVSearch->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Answers, ReadOnlyStart, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Cancelled" : "Wrong"; });

TEST_F(StartUp, LockedCodeWrongDeniesAccessWithoutOpeningTheCatalog) {
    // 200 lies below 268, so a wrong answer denies access altogether instead of giving read-only.
    session.writeSecurityCode(200);
    EXPECT_FALSE(load({EnterNumberAndOk("201")}));
    EXPECT_EQ(session.events, (std::vector<std::string>{"beep", "ACCESS DENIED!!!"}));
    EXPECT_TRUE(gCurCatalog.empty());
    EXPECT_EQ(gDatFile, 0);
    EXPECT_FALSE(window.isVisible());
    // The splash never came up, so its queued key press is left unused.
    EXPECT_EQ(driver.seen, (std::vector<std::string>{"frmEnterNumber"}));
}

TEST_F(StartUp, ExitWithUnsavedNewEntryWritesOnlyHeaderAndSettings) {
    // Taken before start-up, so the comparison covers whatever start-up and closing write to the
    // data file. The entry count has not changed, so a rewritten header must give the same bytes.
    const auto datBefore = session.readFile("BOOKS.DAT");
    ASSERT_TRUE(load());
    window.txtFieldData(0)->setText("Never saved");
    window.close();
    EXPECT_EQ(gDatFile, 0);
    EXPECT_EQ(session.readFile("BOOKS.DAT"), datBefore);
    EXPECT_EQ(session.readFile("BOOKS.SET").size(), 1076u);
    window.close();  // a second close does not unload again
}

TEST_F(StartUp, SetSecurityCodeStoresTheDigitsAsANumber) {
    ASSERT_TRUE(load());
    // Runs while mnuUSetSecurityCode_Click waits in the prompt, so every try has to be made inside
    // this one action. The last OK must be accepted, or the click would not return.
    driver.then([](QWidget* modal) {
        auto* prompt = qobject_cast<frmEnterName*>(modal);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Set Security Code"));
        EXPECT_EQ(prompt->ui.txtName->maxLength(), 3);
        prompt->ui.txtName->setText("abc");
        prompt->ui.cmdOK->click();  // stays open
        prompt->ui.txtName->setText("");
        prompt->ui.cmdOK->click();  // stays open
        prompt->ui.txtName->setText("007");
        prompt->ui.cmdOK->click();
    });
    window.mnuUSetSecurityCode_Click();
    // One message for the letters and one for the blank text; the accepted 007 adds none.
    EXPECT_EQ(session.messages, (std::vector<std::string>{"Invalid Code", "Invalid Code"}));
    EXPECT_EQ(gAppSettings.SecurityCode, 7);
    const auto bytes = session.readFile("FENNIMOR.SET");
    ASSERT_GE(bytes.size(), 86u);
    // The code is stored as 16 bits with the low byte first: 7 gives 07 00, while 711 would give
    // C7 02.
    EXPECT_EQ(bytes[84], 7);
    EXPECT_EQ(bytes[85], 0);
}

TEST_F(StartUp, NextAndPreviousStepByNumberWithEndMessages) {
    ASSERT_TRUE(load());
    // Start-up stands on the blank entry 4, past the last stored one, so there is nothing further
    // to go to.
    window.mnuVNext_Click();  // on the new entry
    EXPECT_EQ(session.events, (std::vector<std::string>{"beep", "End of List"}));
    window.mnuVPrevious_Click();
    EXPECT_EQ(gEntryNo, 3);
    EXPECT_EQ(gNavMode, NAV_EDIT);
    EXPECT_EQ(window.PanelText("SearchMode"), QStringLiteral("Edit"));
    // Two steps back from entry 3 reach entry 1.
    window.mnuVPrevious_Click();
    window.mnuVPrevious_Click();
    EXPECT_EQ(window.txtFieldData(0)->text(), QStringLiteral("Dune"));
    EXPECT_EQ(window.txtFieldData(3)->text(), QStringLiteral("1965"));
    EXPECT_EQ(window.PanelText("Entry"), QStringLiteral("Entry # 1"));
    // Emptied so that the next comparison sees only what the following step adds.
    session.events.clear();
    window.mnuVPrevious_Click();
    EXPECT_EQ(session.events, (std::vector<std::string>{"beep", "Start of List"}));
    EXPECT_EQ(gEntryNo, 1);
    window.ui.cmdNext->click();
    EXPECT_EQ(gEntryNo, 2);
    // Compares just the name, whatever follows it in the field.
    EXPECT_EQ(gEntry.Fields[0].substr(0, 4), "Emma");
    window.mnuVNext_Click();
    session.events.clear();
    // From entry 3 Next reports the end and stays there; it does not move on to a blank entry 4.
    window.mnuVNext_Click();
    EXPECT_EQ(session.events, (std::vector<std::string>{"beep", "End of List"}));
    EXPECT_EQ(gEntryNo, 3);
}

// Uses its own session instead of the StartUp fixture, whose SetUp would make BOOKS the current
// catalog. With no entry to go back to, Previous must not switch to Edit mode.
TEST(StartUpEmpty, PreviousInAnEmptyCatalogKeepsMakingEntries) {
    UiSession session;
    session.writeCatalog("EMPTY", {{0, 5}});
    session.writeIni("Database", "CurrentDB", session.path("EMPTY"));
    ModalDriver driver;
    driver.then(PressKeyOnSplash());
    frmPYMMain window;
    window.show();
    ASSERT_TRUE(window.Form_Load());
    window.mnuVPrevious_Click();
    EXPECT_EQ(session.events, (std::vector<std::string>{"beep", "Start of List"}));
    EXPECT_EQ(gNavMode, NAV_MAKE_ENTRIES);
    EXPECT_EQ(window.PanelText("SearchMode"), QStringLiteral("Make Entries"));
}

} // namespace
