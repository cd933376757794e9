// Opening a catalog and the incompatible-catalog window.
#include "support/modal.h"
#include "support/scripted_msgbox.h"
#include "support/temp_dirs.h"
#include "store_bytes.h"

#include "platform/vbfile.h"
#include "store/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

std::string Fixture(const std::string& name) {
    return ReadFileBytes(std::string(PYM_TEST_DATA) + "/store/" + name);
}

// Closes every modal window that appears while it lives and counts them, so that a test
// expecting none fails instead of hanging.
class ModalCounter {
public:
    // A modal dialog runs its own event loop, and the timer fires inside it, so a call blocked in
    // the dialog gets released after about 20 ms. The title is read before the window is closed.
    ModalCounter() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                title_ = modal->windowTitle().toStdString();
                ++count_;
                modal->close();
            }
        });
        timer_.start(20);
    }
    int count() const { return count_; }
    const std::string& lastTitle() const { return title_; }

private:
    QTimer timer_;
    int count_ = 0;
    std::string title_;
};

// Makes one file unreadable while it lives: mode 000 and, for a run as root (which reads
// any file), an unprivileged effective user that can still reach the directory.
class UnreadableFile {
public:
    explicit UnreadableFile(const std::string& path) : path_(path) {
        const std::filesystem::path dir = std::filesystem::path(path).parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            // Opens the other files to all users, so that after the switch of user just the chosen
            // file is refused. It must run before the chosen file gets mode 0, which it would
            // undo.
            chmod(entry.path().c_str(), 0644);
        }
        chmod(path.c_str(), 0);
        if (geteuid() == 0) {
            // The directories are opened up while the process is still root, since it may lack the
            // right to do so after seteuid.
            chmod(dir.parent_path().c_str(), 0755);
            chmod(dir.c_str(), 0755);
            switched_ = seteuid(65534) == 0;
        }
        // Tests the result instead of assuming it. AT_EACCESS makes the check use the effective
        // user; a plain access call would use the real one, which is still root.
        unreadable_ = faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0;
    }
    ~UnreadableFile() {
        // Root must come back first, because the file's mode can be changed only by its owner or
        // root.
        if (switched_ && seteuid(0) != 0) ADD_FAILURE() << "cannot return to root";
        chmod(path_.c_str(), 0644);
    }
    // A copy would restore the user and the file mode a second time, so copying is ruled out.
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;
    bool unreadable() const { return unreadable_; }

private:
    std::string path_;
    bool switched_ = false;
    bool unreadable_ = false;
};

class OpenCatalogTest : public TempDirsTest {
protected:
    void SetUp() override {
        // The base class goes first because the fixtures are copied into the directories it
        // prepares. TearDown runs in the reverse order.
        TempDirsTest::SetUp();
        resetCatalogState();
        copyFixtures();
    }
    // Also called inside loops, to put back files that the previous case removed, emptied or
    // overwrote.
    void copyFixtures() {
        WriteFileBytes(catFile("OLDCAT.DAT"), Fixture("OLDCAT.DAT"));
        WriteFileBytes(catFile("OLDCAT.SET"), Fixture("OLDCAT.SET"));
    }
    void TearDown() override {
        resetCatalogState();
        TempDirsTest::TearDown();
    }
    // Overwrites as many bytes as are given and keeps the file's length, provided they lie within
    // it. An offset beyond the end makes std::string::replace throw.
    void replaceDat(size_t offset, const std::string& bytes) {
        std::string dat = ReadFileBytes(catFile("OLDCAT.DAT"));
        dat.replace(offset, bytes.size(), bytes);
        WriteFileBytes(catFile("OLDCAT.DAT"), dat);
    }
    void expectBlankDefinition() {
        EXPECT_EQ(gCatHeader.Count, 0);
        EXPECT_EQ(gCatHeader.RecLen, 0);
        for (int i = 0; i < kFieldCount; ++i) {
            EXPECT_EQ(gCatHeader.Length[i], 0);
            EXPECT_EQ(gFieldDef[i].Option, FIELD_PLAIN);
            std::string name = "Line " + std::to_string(i + 1);
            name.resize(kFieldNameLen, ' ');
            EXPECT_EQ(gFieldDef[i].Name, name);
        }
    }
};

TEST_F(OpenCatalogTest, HandMadeCatalogOpensWithItsDefinition) {
    ModalCounter modals;
    // The files are named in capitals, so this call also depends on the lookup that ignores case.
    const int16_t fileNo = OpenCatalog(catDir, "oldcat");  // names ignore case
    ASSERT_NE(fileNo, 0);
    EXPECT_TRUE(vb::IsOpen(fileNo));
    EXPECT_EQ(modals.count(), 0);
    EXPECT_EQ(gCatHeader.Count, 2);
    EXPECT_EQ(gCatHeader.RecLen, 54);
    EXPECT_EQ(gFieldDef[0].Name, "Ann\xe9" "e         ");
    EXPECT_EQ(gFieldDef[0].Option, FIELD_KEY);
    EXPECT_EQ(gFieldDef[1].Option, FIELD_SUM);

    Entry entry;
    // Entry numbers start at one and the slot length comes from the header just loaded, so this
    // also proves that RecLen was read properly.
    ASSERT_EQ(ReadEntry(entry, gCatHeader, 2, fileNo), -1);
    EXPECT_EQ(entry.Status, ENTRY_DELETED);
    EXPECT_EQ(entry.Fields[0], "Th\xe9       ");
    EXPECT_EQ(entry.PrevLink, 1);
    // A slot past the end of the truncated file reads blank.
    ASSERT_EQ(ReadEntry(entry, gCatHeader, 3, fileNo), -1);
    EXPECT_EQ(entry.Status, 0);
    EXPECT_EQ(entry.Fields[1], "     ");
}

TEST_F(OpenCatalogTest, CountZeroOpensWithoutLookingAtEntryOne) {
    // Sets the count to 0 and keeps just the 54 header bytes. Entry 1 would read back with status
    // 0, which brings up the warning when the count is above zero.
    WriteFileBytes(catFile("OLDCAT.DAT"), kMbf0 + Fixture("OLDCAT.DAT").substr(4, 50));
    ModalCounter modals;
    EXPECT_NE(OpenCatalog(catDir, "OLDCAT"), 0);
    EXPECT_EQ(modals.count(), 0);
}

// The warning as shown: checked through its object names, as a user sees it.
void ExpectWarningLayout(QWidget* window) {
    EXPECT_STREQ(window->metaObject()->className(), "frmWrongCatalog");
    EXPECT_EQ(window->windowTitle(), QString(" CATALOG NOT COMPATIBLE"));
    EXPECT_EQ(window->size(), QSize(410, 262));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(192, 192, 192));
    auto* label = window->findChild<QLabel*>("Label1");
    // A failed ASSERT leaves only this function, so the caller still goes on to close the dialog.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString("WARNING: Cannot Read This Catalog "));
    EXPECT_EQ(label->font().family(), QString("DejaVu Sans"));
    EXPECT_EQ(label->font().pointSize(), 12);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    // Designed at 40, 16, 321 by 25; wider only when the whole warning needs it.
    EXPECT_EQ(label->pos(), QPoint(40, 16));
    EXPECT_EQ(label->height(), 25);
    // The expected width follows the font metrics of the machine, since the text can be wider than
    // the designed 321 pixels.
    EXPECT_EQ(label->width(), std::max(321, label->fontMetrics().horizontalAdvance(label->text())));
    EXPECT_LE(label->geometry().right(), window->width());
    auto* ok = window->findChild<QPushButton*>("cmdOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->geometry(), QRect(160, 224, 73, 25));
    EXPECT_EQ(ok->text(), QString("OK"));
}

TEST_F(OpenCatalogTest, FirstEntryOfStatusZeroShowsTheWarningAndBlanksTheDefinition) {
    // With slots of 54 bytes, entry 1 starts at offset 54, and its first 4 bytes are the status.
    replaceDat(54, kMbf0);
    const int16_t firstFree = vb::FreeFile();
    bool shown = false;
    // Has to be set up before OpenCatalog, which does not return until the dialog is closed.
    // Without an OK button the dialog is closed directly, so the test fails instead of hanging.
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        ExpectWarningLayout(dialog);
        if (auto* ok = dialog->findChild<QPushButton*>("cmdOK")) ok->click();
        else dialog->close();
    });
    EXPECT_EQ(OpenCatalog(catDir, "OLDCAT"), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(vb::FreeFile(), firstFree);  // the data file was closed
    expectBlankDefinition();
    // The count of 2 is still on disk: blanking the definition affects memory and not the catalog
    // file.
    EXPECT_EQ(ReadFileBytes(catFile("OLDCAT.DAT")).substr(0, 4), std::string("\0\0\0\x82", 4));
}

TEST_F(OpenCatalogTest, TruncatedHeaderWithoutASlotLengthIsIncompatible) {
    // Count 5 survives but RecLen is gone: entry 1 would be read from the header itself.
    WriteFileBytes(catFile("OLDCAT.DAT"), std::string("\0\0\x20\x83", 4) + std::string(16, '\0'));
    // With RecLen 0, entry 1 would start at offset 0, and the count of 5 found there equals the
    // status of an active entry. Looking at the status alone would therefore accept this file.
    ModalCounter modals;
    EXPECT_EQ(OpenCatalog(catDir, "OLDCAT"), 0);
    EXPECT_EQ(modals.count(), 1);
    EXPECT_EQ(modals.lastTitle(), " CATALOG NOT COMPATIBLE");
    expectBlankDefinition();
}

TEST_F(OpenCatalogTest, NegativeCountGivesZeroWithoutWindowAndKeepsWhatWasRead) {
    replaceDat(0, kMbfMinus1);
    ModalCounter modals;
    EXPECT_EQ(OpenCatalog(catDir, "OLDCAT"), 0);
    EXPECT_EQ(modals.count(), 0);
    // Unlike the incompatible case, the definition is not blanked; the header and the field names
    // that were loaded stay in place.
    EXPECT_EQ(gCatHeader.Count, -1);
    EXPECT_EQ(gFieldDef[1].Name, "Prix          ");
}

TEST_F(OpenCatalogTest, MissingOrEmptyFilesGiveZeroAndLeaveTheOpenDefinition) {
    const struct {
        // Each of the two files is tested once missing and once present with zero bytes, and both
        // conditions must end in the same way.
        const char* file;
        bool remove;
    } cases[] = {{"OLDCAT.SET", true}, {"OLDCAT.SET", false}, {"OLDCAT.DAT", true}, {"OLDCAT.DAT", false}};
    for (const auto& c : cases) {
        copyFixtures();
        if (c.remove) ASSERT_EQ(std::remove(catFile(c.file).c_str()), 0);
        else WriteFileBytes(catFile(c.file), "");
        // These values do not occur in the fixtures, so finding them afterwards shows that nothing
        // was loaded over the open catalog.
        gFieldDef[0].Name = "Open catalog  ";
        gCatHeader.Count = 17;
        ModalCounter modals;
        ScriptedMsgBox boxes;
        EXPECT_EQ(OpenCatalog(catDir, "OLDCAT"), 0) << c.file << c.remove;
        EXPECT_EQ(modals.count(), 0);
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(gFieldDef[0].Name, "Open catalog  ");
        EXPECT_EQ(gCatHeader.Count, 17);
    }
}

TEST_F(OpenCatalogTest, UnreadableDefinitionFileGivesZeroAndNoMixedDefinition) {
    const struct {
        const char* file;
        const char* firstName;  // gFieldDef[0] afterwards
    } cases[] = {{"OLDCAT.SET", "Open catalog  "}, {"OLDCAT.DAT", "Ann\xe9" "e         "}};
    for (const auto& c : cases) {
        copyFixtures();
        gFieldDef[0].Name = "Open catalog  ";
        gCatHeader.Count = 17;
        // Taken before the attempt, so the later comparison shows whether a file number was left
        // open.
        const int16_t firstFree = vb::FreeFile();
        ModalCounter modals;
        ScriptedMsgBox boxes;
        // Starts at -1 so that the expected 0 can come only from OpenCatalog.
        int16_t fileNo = -1;
        {
            // The inner block ends the object's life before the checks below, so they run with the
            // file mode and the user already restored.
            UnreadableFile unreadable(catFile(c.file));
            if (!unreadable.unreadable()) GTEST_SKIP() << "files cannot be made unreadable here";
            fileNo = OpenCatalog(catDir, "OLDCAT");
        }
        EXPECT_EQ(fileNo, 0) << c.file;
        EXPECT_EQ(vb::FreeFile(), firstFree);
        EXPECT_EQ(modals.count(), 0);
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(gFieldDef[0].Name, c.firstName) << c.file;
        EXPECT_EQ(gCatHeader.Count, 17) << c.file;  // never the header of one file with
                                                    // the fields of another
    }
}

TEST_F(OpenCatalogTest, TenByteSetFileOpensWithBlankNames) {
    // Ten bytes are enough for the file to count as present, in contrast to an empty one. The
    // first name is filled up to 14 characters, and the rest of the table reads as blank names and
    // plain fields.
    WriteFileBytes(catFile("OLDCAT.SET"), "Name 1    ");
    ModalCounter modals;
    EXPECT_NE(OpenCatalog(catDir, "OLDCAT"), 0);
    EXPECT_EQ(modals.count(), 0);
    EXPECT_EQ(gFieldDef[0].Name, "Name 1        ");
    EXPECT_EQ(gFieldDef[1].Name, std::string(14, ' '));
    EXPECT_EQ(gFieldDef[1].Option, FIELD_PLAIN);
    // Lengths come from the data file, so the short definition file does not affect them.
    EXPECT_EQ(gCatHeader.Length[0], 10);
}

} // namespace
