// Entry editing: Save with its saving window and key upkeep, Delete, Undelete, Copy Last,
// Copy Any Previous and the one-line ditto.
#include "test_edit_support.h"

#include "mainwin/frmBldIndex.h"
#include "mainwin/mainstate.h"
#include "platform/vbfile.h"

#include <QApplication>
#include <QTimer>

namespace {

// Field 0 plain, field 1 a key field of 30 characters, field 20 the picture/sound names.
const std::vector<TestField> kFields = {{0, 10}, {1, 30, FIELD_KEY}, {20, 10}};

class EntryEditing : public EditWindowTest {
protected:
    // The keys rise with the entry numbers, so the index order equals the entry order until a test
    // changes a key. Entry 2 carries memo number 4, which lets tests see whether a save keeps it.
    // Afterwards the blank entry 4 is the current one.
    void openThree() {
        open(kFields, {{Fields({{0, "one"}, {1, "Apple"}})},
                       {Fields({{0, "two"}, {1, "Banana"}}), ENTRY_ACTIVE, 4},
                       {Fields({{0, "three"}, {1, "Cherry"}})}});
    }
};

// An empty catalog starts at entry 1. The test follows one save through the window shown
// meanwhile, the stored entry, the index, the header on disk and the blank screen for entry 2.
TEST_F(EntryEditing, FirstSaveOfAnEmptyCatalogStoresEntryOneAndMovesOn) {
    open(kFields);
    ASSERT_EQ(gEntryNo, 1);
    type(0, "Alpha");
    type(1, "Key one");
    // The saving window is up while pending events run after the write.
    QString caption, number;
    // The timer must be set before the call, since the save runs to its end inside it. It fires
    // when the save processes events; if that happened without a visible saving window, caption
    // and number would stay empty and the checks below would fail.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* saving = qobject_cast<frmBldIndex*>(w); saving && saving->isVisible()) {
                caption = saving->windowTitle();
                number = saving->ui.lblRecNum->text();
            }
        }
    });
    window->mnuESaveEntry_Click();
    EXPECT_EQ(caption, QStringLiteral("Saving..."));
    EXPECT_EQ(number, QStringLiteral("1"));
    // The saving window must be gone from the application's top-level windows, not merely hidden,
    // or repeated saves would pile them up.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<frmBldIndex*>(w), nullptr);

    EXPECT_EQ(gCatHeader.Count, 1);
    EXPECT_EQ(stored(1).Status, ENTRY_ACTIVE);
    // The stored text is padded to the field's 10 characters, while the key read back from the
    // index below has no trailing blanks.
    EXPECT_EQ(stored(1).Fields[0], "Alpha     ");
    EXPECT_EQ(indexKeys(1), (Keys{{"Key one", 1}}));
    // The header on disk: Count 1 as MBF (00 00 00 81).
    vb::Flush(gDatFile);
    // The file is read apart from gDatFile, so the flush above is needed for the written header to
    // be seen.
    const std::vector<unsigned char> dat = session.readFile("CAT.DAT");
    ASSERT_GE(dat.size(), 4u);
    EXPECT_EQ((std::vector<unsigned char>(dat.begin(), dat.begin() + 4)),
              (std::vector<unsigned char>{0, 0, 0, 0x81}));
    // The blank screen for the next entry.
    EXPECT_EQ(gEntryNo, 2);
    EXPECT_EQ(window->PanelText("Entry"), QStringLiteral("Entry # 2"));
    EXPECT_EQ(window->PanelText("SearchMode"), QStringLiteral("Make Entries"));
    EXPECT_TRUE(line(0).isEmpty());
    EXPECT_TRUE(session.messages.empty());
}

// Three commands meet a closed file: saving a new entry, saving a changed one and deleting. A key
// may change only if the entry was written; otherwise the index would name text or a number the
// catalog does not hold.
TEST_F(EntryEditing, AFailedWriteLeavesTheCatalogAndItsIndexAsTheyWere) {
    openThree();
    vb::Close(gDatFile);  // every write through the number now fails
    type(0, "four");
    type(1, "Damson");
    window->mnuESaveEntry_Click();
    EXPECT_EQ(session.messages.size(), 1u);  // the file error, reported once
    EXPECT_EQ(gCatHeader.Count, 3);
    // The new entry stays current with its typed text on screen, so the user can try the save
    // again.
    EXPECT_EQ(gEntryNo, 4);
    EXPECT_EQ(line(1), QStringLiteral("Damson"));
    EXPECT_EQ(indexKeys(1), (Keys{{"Apple", 1}, {"Banana", 2}, {"Cherry", 3}}));

    // Showing entry 2 needs a readable file, so the catalog is opened again and closed only after
    // the entry has been read.
    gDatFile = OpenCatalog(gCatalogDir, gCurCatalog);
    showEntry(2);
    vb::Close(gDatFile);
    type(1, "Blueberry");
    session.messages.clear();
    window->mnuESaveEntry_Click();
    EXPECT_EQ(session.messages.size(), 1u);
    // gEntry goes back to the stored text, although the screen says "Blueberry". Later key upkeep
    // works from the old key, which is still the one in the index.
    EXPECT_EQ(gEntry.Fields[1].substr(0, 6), "Banana");
    EXPECT_EQ(indexKeys(1), (Keys{{"Apple", 1}, {"Banana", 2}, {"Cherry", 3}}));

    window->mnuEDeleteEntry_Click();
    EXPECT_EQ(gEntry.Status, ENTRY_ACTIVE);
    EXPECT_NE(window->PanelText("Deleted"), QStringLiteral("DELETED"));
    EXPECT_EQ(indexKeys(1), (Keys{{"Apple", 1}, {"Banana", 2}, {"Cherry", 3}}));
    // A failed delete gives back whatever status the entry had (here that of a blank slot).
    gEntry.Status = 0;
    window->mnuEDeleteEntry_Click();
    EXPECT_EQ(gEntry.Status, 0);
}

// The 28 letters fit the field of 30 but not the key. The old key "Banana" must go, or entry 2
// would be found under two names. The new key sorts behind "Cherry", hence its place at the end.
TEST_F(EntryEditing, SavingAnEditedKeyFieldReplacesItsKeyUnderTheSameNumber) {
    openThree();
    showEntry(2);
    type(1, QString(28, 'z'));  // the key keeps the first 24 characters
    window->mnuESaveEntry_Click();
    EXPECT_EQ(indexKeys(1), (Keys{{"Apple", 1}, {"Cherry", 3}, {std::string(24, 'z'), 2}}));
    EXPECT_EQ(gCatHeader.Count, 3);
    // Saving a stored entry stays on it and leaves the count alone, unlike saving a new one, which
    // moves on to a blank screen.
    EXPECT_EQ(gEntryNo, 2);
    EXPECT_EQ(line(1), QString(28, 'z'));
    EXPECT_EQ(stored(2).MemoNo, 4);
}

// The 24 characters typed exceed field 20's length of 10, so "LONGNAME.W" is what remains. Uncut,
// the text would lengthen the record and run beyond its slot.
TEST_F(EntryEditing, NamesLongerThanTheTwentyFirstFieldAreCutToIt) {
    openThree();
    type(0, "four");
    type(20, "LONGNAME.WAV PICTURE.BMP");
    window->mnuESaveEntry_Click();
    vb::Flush(gDatFile);
    EXPECT_EQ(stored(4).Fields[20], "LONGNAME.W");
    // The factor 5 stands for four entries and one slot ahead of them, where the header lies.
    EXPECT_EQ(stored(4).Fields[0], "four      ");
    // Every slot keeps its length: the file ends with entry 4's slot.
    EXPECT_EQ(session.readFile("CAT.DAT").size(), static_cast<size_t>(5 * gCatHeader.RecLen));
}

// On a deleted entry the Delete command works as a save that also reactivates. The fixture gives
// keys to active entries alone, so "Damson" is not in the index at first and its key must come
// from this command.
TEST_F(EntryEditing, DeleteOfADeletedEntrySavesTheScreenAndReactivatesIt) {
    open(kFields, {{Fields({{0, "gone"}, {1, "Damson"}}), ENTRY_DELETED}});
    showEntry(1);
    EXPECT_EQ(window->PanelText("Deleted"), QStringLiteral("DELETED"));
    type(0, "back");
    window->mnuEDeleteEntry_Click();
    EXPECT_EQ(stored(1).Status, ENTRY_ACTIVE);
    EXPECT_EQ(stored(1).Fields[0], "back      ");
    EXPECT_EQ(window->PanelText("Deleted"), QString());
    EXPECT_EQ(indexKeys(1), (Keys{{"Damson", 1}}));
}

// Delete changes the status and the keys but not the stored texts, and the text typed before it
// survives on screen through both commands.
TEST_F(EntryEditing, DeleteThenUndeleteTakesTheKeysOutAndPutsThemBack) {
    openThree();
    showEntry(2);
    type(0, "unsaved");
    window->mnuEDeleteEntry_Click();
    EXPECT_EQ(stored(2).Status, ENTRY_DELETED);
    EXPECT_EQ(stored(2).Fields[0], "two       ");  // the screen is not read
    EXPECT_EQ(window->PanelText("Deleted"), QStringLiteral("DELETED"));
    EXPECT_EQ(indexKeys(1), (Keys{{"Apple", 1}, {"Cherry", 3}}));

    window->mnuEUndeleteEntry_Click();
    EXPECT_EQ(stored(2).Status, ENTRY_ACTIVE);
    EXPECT_EQ(window->PanelText("Deleted"), QString());
    EXPECT_EQ(indexKeys(1), (Keys{{"Apple", 1}, {"Banana", 2}, {"Cherry", 3}}));

    // Undelete of an active entry changes nothing (no second key).
    window->mnuEUndeleteEntry_Click();
    // A repeated Undelete that added keys again would give "Banana" twice and four keys in all.
    EXPECT_EQ(indexKeys(1).size(), 3u);
    EXPECT_EQ(line(0), QStringLiteral("unsaved"));
}

// Copy Last fills the screen alone: gEntry keeps "two" until the save, which then writes the
// copied texts under number 2. The memo number is not copied and stays 4. Two entries may share
// the key "Apple"; the index tells them apart by entry number.
TEST_F(EntryEditing, CopyLastThenSaveStoresTheTextsAsTheCurrentEntry) {
    openThree();
    showEntry(1);
    window->mnuECopyLast_Click();  // entry 1: nothing to copy
    EXPECT_EQ(line(0), QStringLiteral("one"));

    showEntry(2);
    window->mnuECopyLast_Click();
    EXPECT_EQ(line(0), QStringLiteral("one"));
    EXPECT_EQ(line(1), QStringLiteral("Apple"));
    EXPECT_EQ(gEntryNo, 2);
    EXPECT_EQ(gEntry.Fields[0], "two       ");
    window->mnuESaveEntry_Click();
    EXPECT_EQ(stored(2).Fields[0], "one       ");
    EXPECT_EQ(stored(2).MemoNo, 4);
    EXPECT_EQ(stored(1).Fields[0], "one       ");
    EXPECT_EQ(indexKeys(1), (Keys{{"Apple", 1}, {"Apple", 2}, {"Cherry", 3}}));
}

// The cases build on one another: a refused number leaves the screen as it was, so "three" from
// the first case stays through the refusals. "4" is one beyond the count, and the 20-digit number
// is too large for an integer and must be refused, not wrapped into range.
TEST_F(EntryEditing, CopyAnyPreviousTakesAnyStoredEntryAndRefusesOthers) {
    openThree();
    showEntry(1);
    struct Case {
        const char* typed;
        const char* line0;  // on screen afterwards
        bool outOfRange;
    };
    for (const Case& c : {Case{"3", "three", false}, Case{"4", "three", true}, Case{"0", "three", true},
                          Case{"99999999999999999999", "three", true}, Case{"2", "two", false}}) {
        session.messages.clear();
        ModalDriver driver;
        // The action is queued before the click because the dialog is modal and the click does not
        // return until it is closed. done() then shows that the dialog did appear.
        driver.then(EnterNumberAndOk(c.typed));
        window->mnuECopyPrev_Click();
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(line(0).toStdString(), c.line0) << c.typed;
        EXPECT_EQ(session.messages, c.outOfRange ? std::vector<std::string>{"Entry number is out of range."}
                                                 : std::vector<std::string>{})
            << c.typed;
    }
    // Copying from other entries does not move to them; entry 1 is still the one a save would
    // write.
    EXPECT_EQ(gEntryNo, 1);
    ModalDriver driver;
    driver.then(CancelDialog());
    window->mnuECopyPrev_Click();
    EXPECT_EQ(line(0), QStringLiteral("two"));
}

TEST_F(EntryEditing, CtrlF3CopiesTheFocusedLinesFieldFromTheEntryBefore) {
    openThree();
    showWindow();
    showEntry(3);
    type(0, "mine");
    type(1, "");
    window->txtFieldData(1)->setFocus();
    QTest::keyClick(window->txtFieldData(1), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(line(1), QStringLiteral("Banana"));
    EXPECT_EQ(line(0), QStringLiteral("mine"));
    EXPECT_EQ(gEntry.Fields[1].substr(0, 6), "Cherry");  // only the screen changes

    // Entry 1 has no entry before it, so the ditto leaves the line empty.
    showEntry(1);
    type(1, "");
    window->DittoField();
    EXPECT_TRUE(line(1).isEmpty());
}

TEST_F(EntryEditing, ButtonsAndFunctionKeysRunTheCommands) {
    openThree();
    showWindow();
    window->txtFieldData(0)->setFocus();
    type(0, "by F5");
    QTest::keyClick(window->txtFieldData(0), Qt::Key_F5);
    EXPECT_EQ(gCatHeader.Count, 4);
    EXPECT_EQ(stored(4).Fields[0], "by F5     ");
    // The main window is active again once the saving window has gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window->txtFieldData(0); }));

    // The save moved on to a blank entry, so entry 4 has to be shown again before F4 can delete
    // it.
    showEntry(4);
    QTest::keyClick(window->txtFieldData(0), Qt::Key_F4);
    EXPECT_EQ(stored(4).Status, ENTRY_DELETED);
    // The Save button reactivates a deleted entry, which gives the Delete button an active one to
    // work on.
    window->ui.cmdSave->click();
    EXPECT_EQ(stored(4).Status, ENTRY_ACTIVE);
    window->ui.cmdDelete->click();
    EXPECT_EQ(stored(4).Status, ENTRY_DELETED);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Entry 4 is still current, so F3 copies the texts of entry 3.
    QTest::keyClick(window->txtFieldData(0), Qt::Key_F3);
    EXPECT_EQ(line(0), QStringLiteral("three"));
}

} // namespace
