// Memos: the editor, the memo numbers it hands out, Remove Memo and a memo file that
// cannot be opened.
#include "test_edit_support.h"

#include "mainwin/frmMemo.h"
#include "mainwin/mainstate.h"
#include "platform/vbfile.h"
#include "store/memo.h"
#include "support/temp_dirs.h"

#include <QDir>
#include <QPlainTextEdit>

namespace {

// Length of one memo record in bytes. Records follow each other without separators, so memo n
// starts at (n - 1) * 1420.
constexpr size_t kRecord = 1420;

// Pads with blanks to a full record; resize would also cut a longer text without a word.
std::string Record(const std::string& text) {
    std::string record = text;
    record.resize(kRecord, ' ');
    return record;
}

class Memos : public EditWindowTest {
protected:
    void SetUp() override {
        // Entry 2 starts with memo number 3 while the other two have none. No memo file is written
        // here, so a test that reads memo 3 has to supply at least three records.
        open({{0, 10}}, {{Fields({{0, "one"}})}, {Fields({{0, "two"}}), ENTRY_ACTIVE, 3}, {Fields({{0, "three"}})}});
    }
    // Returns the whole file, so a comparison also catches a missing or surplus record.
    std::string memFile() const {
        const std::vector<unsigned char> bytes = session.readFile("CAT.MEM");
        return std::string(bytes.begin(), bytes.end());
    }
    // Runs Memo; the action gets the editor while it is open.
    void editMemo(const std::function<void(frmMemo&)>& action) {
        // The action is queued before the command because the editor is modal: the click returns
        // only once it has closed. Each action therefore ends with OK or Cancel.
        ModalDriver driver;
        driver.then([&](QWidget* modal) {
            auto* editor = qobject_cast<frmMemo*>(modal);
            // A failed ASSERT leaves only this lambda, not the test that called editMemo.
            ASSERT_NE(editor, nullptr);
            action(*editor);
        });
        window->mnuEMemo_Click();
        EXPECT_TRUE(driver.done());
    }
    static auto WriteAndOk(const QString& text) {
        return [text](frmMemo& editor) {
            editor.ui.txtMemo->setPlainText(text);
            editor.ui.cmdOK->click();
        };
    }
};

TEST_F(Memos, NewMemosTakeTheNextRecordAndAnEditKeepsItsOwn) {
    showEntry(1);
    editMemo(WriteAndOk("Hello\nWorld"));
    EXPECT_EQ(gEntry.MemoNo, 1);
    EXPECT_EQ(stored(1).MemoNo, 1);
    // The editor's single line feed is stored as CR LF, so a line break uses two of the record's
    // 1420 bytes.
    EXPECT_EQ(memFile(), Record("Hello\r\nWorld"));
    EXPECT_EQ(window->PanelText("Deleted"), QStringLiteral("SEE MEMO"));

    showEntry(3);
    editMemo(WriteAndOk("Second"));
    // The number comes from the file, not from the entries: one record is there, so the new memo
    // is 2, although this is entry 3 and entry 2 already carries memo number 3.
    EXPECT_EQ(stored(3).MemoNo, 2);
    EXPECT_EQ(memFile(), Record("Hello\r\nWorld") + Record("Second"));

    showEntry(1);
    editMemo([](frmMemo& editor) {
        EXPECT_EQ(editor.ui.txtMemo->toPlainText(), QStringLiteral("Hello\nWorld"));
        editor.ui.txtMemo->setPlainText("Changed");
        editor.ui.cmdOK->click();
    });
    EXPECT_EQ(stored(1).MemoNo, 1);
    EXPECT_EQ(memFile(), Record("Changed") + Record("Second"));
}

TEST_F(Memos, AMemoOfExactlyTheRecordLengthIsStoredAndNoMoreCanBeTyped) {
    showEntry(1);
    editMemo([](frmMemo& editor) {
        // One character short of a full record. Enter needs two and is refused, "y" fills the last
        // place and "z" is refused.
        editor.ui.txtMemo->setPlainText(QString(1419, 'x'));
        editor.ui.txtMemo->setFocus();
        // setPlainText leaves the cursor at the start, so it is moved to put the typed keys after
        // the text.
        editor.ui.txtMemo->moveCursor(QTextCursor::End);
        QTest::keyClick(editor.ui.txtMemo, Qt::Key_Return);  // a line break takes two
        EXPECT_EQ(editor.ui.txtMemo->toPlainText(), QString(1419, 'x'));
        QTest::keyClicks(editor.ui.txtMemo, "yz");
        EXPECT_EQ(editor.ui.txtMemo->toPlainText(), QString(1419, 'x') + 'y');
        editor.ui.cmdOK->click();
    });
    EXPECT_EQ(memFile(), std::string(1419, 'x') + 'y');
}

TEST_F(Memos, EnterInTheEditorStartsANewLine) {
    showEntry(1);
    editMemo([](frmMemo& editor) {
        editor.ui.txtMemo->setFocus();
        QTest::keyClicks(editor.ui.txtMemo, "ab");
        QTest::keyClick(editor.ui.txtMemo, Qt::Key_Return);
        QTest::keyClicks(editor.ui.txtMemo, "c");
        // Enter must not press a default button: the editor is still open and takes the "c" typed
        // after it.
        EXPECT_TRUE(editor.isVisible());
        editor.ui.cmdOK->click();
    });
    EXPECT_EQ(memFile(), Record("ab\r\nc"));
}

TEST_F(Memos, TrailingBlanksAreDroppedOnReadingButALineBreakBeforeThemStays) {
    // The first two records are fillers that put the text into record 3, the one entry 2 points
    // to.
    WriteFileBytes(session.path("CAT.MEM"), Record("x") + Record("y") + Record("Line one\r\n   "));
    showEntry(2);
    EXPECT_EQ(ReadMemo(), "Line one\r\n");
    editMemo([](frmMemo& editor) {
        EXPECT_EQ(editor.ui.txtMemo->toPlainText(), QStringLiteral("Line one\n"));
        editor.ui.cmdCancel->click();
    });
    EXPECT_EQ(gCancel, -1);
    // Cancel leaves the file as it was, including the three blanks that reading had dropped.
    EXPECT_EQ(memFile(), Record("x") + Record("y") + Record("Line one\r\n   "));
}

TEST_F(Memos, RemovingMemoThreeBlanksOnlyItsRecord) {
    std::string before;
    // Four records with a different letter each, so blanking the wrong one, or running over into a
    // neighbour, shows up in the comparison.
    for (char c : std::string("abcd")) before += std::string(kRecord, c);
    WriteFileBytes(session.path("CAT.MEM"), before);
    showEntry(2);
    EXPECT_EQ(window->PanelText("Deleted"), QStringLiteral("SEE MEMO"));
    window->mnuERemoveMemo_Click();
    std::string expected = before;
    // Memo 3 starts at (3 - 1) * 1420 = 2840. The record is blanked in place and not cut out, so
    // memo 4 keeps its number.
    expected.replace(2840, kRecord, std::string(kRecord, ' '));
    EXPECT_EQ(memFile(), expected);
    EXPECT_EQ(gEntry.MemoNo, 0);
    EXPECT_EQ(stored(2).MemoNo, 0);
    EXPECT_EQ(window->PanelText("Deleted"), QString());
    EXPECT_TRUE(session.messages.empty());

    // The entry's memo number is 0 by now, so a second removal only gives the message and leaves
    // the file alone.
    window->mnuERemoveMemo_Click();
    EXPECT_EQ(session.messages, std::vector<std::string>{"No memo to delete."});
    EXPECT_EQ(memFile(), expected);
}

TEST_F(Memos, AMemoFileThatCannotBeOpenedWritesNothing) {
    // A directory with the memo file's name makes opening it fail.
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(session.path("CAT.MEM"))));
    showEntry(1);
    editMemo([](frmMemo& editor) {
        editor.ui.txtMemo->setPlainText("kept");
        editor.ui.cmdOK->click();
        // Nothing written: the editor stays open with the text.
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.ui.txtMemo->toPlainText(), QStringLiteral("kept"));
        editor.ui.cmdCancel->click();
    });
    EXPECT_EQ(gEntry.MemoNo, 0);
    EXPECT_EQ(stored(1).MemoNo, 0);
    EXPECT_EQ(window->PanelText("Deleted"), QString());

    showEntry(2);
    window->mnuERemoveMemo_Click();
    // The record could not be blanked, so the entry keeps its memo number in memory and on disk.
    EXPECT_EQ(gEntry.MemoNo, 3);
    EXPECT_EQ(stored(2).MemoNo, 3);
    EXPECT_EQ(window->PanelText("Deleted"), QStringLiteral("SEE MEMO"));
}

TEST_F(Memos, AnEntryThatCannotBeWrittenKeepsTheMemoNumberItHasOnDisk) {
    showEntry(1);
    vb::Close(gDatFile);  // every entry write now fails
    editMemo([](frmMemo& editor) {
        editor.ui.txtMemo->setPlainText("typed");
        editor.ui.cmdOK->click();
        EXPECT_TRUE(editor.isVisible());  // the text is not lost
        editor.ui.cmdCancel->click();
    });
    EXPECT_EQ(gEntry.MemoNo, 0);
    EXPECT_EQ(window->PanelText("Deleted"), QString());

    // Showing entry 2 needs a readable catalog, so it is opened again and closed only afterwards;
    // that way just the removal's write fails.
    gDatFile = OpenCatalog(gCatalogDir, gCurCatalog);
    showEntry(2);
    vb::Close(gDatFile);
    // Drops what the failed save reported, so the one message counted below belongs to the
    // removal.
    session.messages.clear();
    window->mnuERemoveMemo_Click();
    EXPECT_EQ(session.messages.size(), 1u);
    EXPECT_EQ(gEntry.MemoNo, 3);
    EXPECT_EQ(window->PanelText("Deleted"), QStringLiteral("SEE MEMO"));
}

} // namespace
