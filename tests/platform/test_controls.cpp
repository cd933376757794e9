// The drive, directory and file lists.
#include "platform/dirlist.h"
#include "platform/drivelist.h"
#include "platform/filelist.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>

namespace {

// Fixture that gives each test an empty temporary directory of its own, deleted with everything in
// it when temp_ is destroyed.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        // The canonical path has symbolic links resolved, so expected strings built from root also
        // match where the temporary directory is reached through a link.
        root = QDir(temp_.path()).canonicalPath().toStdString();
    }
    void MakeDir(const std::string& relative) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "/" + relative)));
    }
    // The stream is a temporary, so the one-byte file is closed on disk before the statement ends.
    // It creates no directories: a parent must exist already.
    void MakeFile(const std::string& relative) {
        std::ofstream(root + "/" + relative) << "x";
    }
    std::string root;

private:
    QTemporaryDir temp_;
};

TEST_F(ControlsTest, FileListMatchesThePatternWithoutRegardToCase) {
    // The hidden file and the directory made below both fit *.DAT, yet the count of 2 requires
    // them to be left out.
    for (const char* file : {"coins.dat", "BOOKS.DAT", "notes.txt", ".hidden.dat", "pic.BMP"}) MakeFile(file);
    MakeDir("folder.dat");
    FileList files;
    QSignalSpy changes(&files, &FileList::Change);
    ASSERT_TRUE(files.SetPath(root));
    files.SetPattern("*.DAT");
    ASSERT_EQ(files.ListCount(), 2);
    EXPECT_EQ(files.List(0), "BOOKS.DAT");
    EXPECT_EQ(files.List(1), "coins.dat");
    EXPECT_EQ(files.List(2), "");
    // A semicolon separates patterns, and the blank after it is not part of the second one.
    files.SetPattern("*.bmp; *.TXT");
    EXPECT_EQ(files.ListCount(), 2);
    EXPECT_EQ(files.List(0), "notes.txt");
    // SetPath and the two SetPattern calls account for the three signals.
    EXPECT_EQ(changes.count(), 3);
    files.SetListIndex(1);
    EXPECT_EQ(files.FileName(), "pic.BMP");
}

TEST_F(ControlsTest, FileListKeepsItsPathWhenTheNewOneCannotBeRead) {
    MakeFile("a.dat");
    FileList files;
    ASSERT_TRUE(files.SetPath(root));
    // Two kinds of failure, a missing directory and a plain file; either must leave both path and
    // list as they were.
    for (const std::string& bad : {root + "/missing", root + "/a.dat"}) {
        EXPECT_FALSE(files.SetPath(bad)) << bad;
        EXPECT_EQ(files.Path(), root);
        EXPECT_EQ(files.ListCount(), 1);
    }
}

TEST_F(ControlsTest, DirListShowsParentsThenSubdirectories) {
    for (const char* dir : {"top/here/beta", "top/here/Alpha", "top/here/.hidden", "top/here/gamma"}) MakeDir(dir);
    MakeFile("top/here/file");
    DirList dirs;
    QSignalSpy changes(&dirs, &DirList::Change);
    ASSERT_TRUE(dirs.SetPath(root + "/top/here/"));
    EXPECT_EQ(dirs.Path(), root + "/top/here");
    EXPECT_EQ(changes.count(), 1);
    // Index -1 is the open directory, -2 its parent and so on up to the root, while subdirectories
    // count from 0.
    EXPECT_EQ(dirs.ListIndex(), -1);
    EXPECT_EQ(dirs.List(-1), root + "/top/here");
    EXPECT_EQ(dirs.List(-2), root + "/top");
    ASSERT_EQ(dirs.ListCount(), 3);
    EXPECT_EQ(dirs.List(0), root + "/top/here/Alpha");
    EXPECT_EQ(dirs.List(1), root + "/top/here/beta");
    EXPECT_EQ(dirs.List(2), root + "/top/here/gamma");
    EXPECT_EQ(dirs.List(3), "");
    // Each slash stands for one ancestor. With /tmp/x/top/here there are 4, so List(-5) is "/" and
    // List(-6) is empty; the widget has 4 + 1 + 3 = 8 rows, with Alpha in row 5.
    const int levels = static_cast<int>(std::count(dirs.Path().begin(), dirs.Path().end(), '/'));
    EXPECT_EQ(dirs.List(-1 - levels), "/");
    EXPECT_EQ(dirs.List(-2 - levels), "");
    EXPECT_EQ(dirs.count(), levels + 1 + 3);
    EXPECT_EQ(dirs.item(0)->text(), "/");
    EXPECT_EQ(dirs.item(levels + 1)->text().trimmed(), "Alpha");

    ASSERT_TRUE(dirs.SetPath(root + "/top/here"));
    EXPECT_EQ(changes.count(), 1);  // the same path is no change
}

TEST_F(ControlsTest, DirListOpensALineOnEnterAndIgnoresOneThatCannotBeRead) {
    MakeDir("a/b");
    DirList dirs;
    ASSERT_TRUE(dirs.SetPath(root + "/a"));
    dirs.SetListIndex(0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dirs, &enter);
    EXPECT_EQ(dirs.Path(), root + "/a/b");

    // The spy starts after the successful move, so the final count of 0 covers just the failed
    // ones.
    QSignalSpy changes(&dirs, &DirList::Change);
    for (const std::string& bad : {root + "/nowhere", root + "/a/b/missing/c"}) {
        EXPECT_FALSE(dirs.SetPath(bad));
        EXPECT_EQ(dirs.Path(), root + "/a/b");
    }
    QDir(QString::fromStdString(root + "/a/b")).removeRecursively();
    dirs.SetListIndex(-1);
    // sendEvent does not take ownership, so the same stack event can be sent again.
    QApplication::sendEvent(&dirs, &enter);  // the open directory has gone
    EXPECT_EQ(dirs.Path(), root + "/a/b");
    EXPECT_EQ(changes.count(), 0);
}

TEST(DriveListTest, ListsTheRootFirstAndFindsTheRootOfAPath) {
    DriveList drives;
    ASSERT_GE(drives.count(), 1);
    EXPECT_EQ(drives.List(0), "/");
    // The roots are passed in, so the result does not depend on what is mounted. The longest root
    // wins, but it must end at a component boundary: "/mnt/usb" begins "/mnt/usbx/a" as text, yet
    // that path belongs to "/".
    const std::vector<std::string> roots{"/", "/mnt/usb", "/mnt/usb2", "/home"};
    const std::pair<const char*, const char*> cases[] = {
        {"/mnt/usb/cats", "/mnt/usb"}, {"/mnt/usb2", "/mnt/usb2"}, {"/mnt/usbx/a", "/"},
        {"/home/ann", "/home"},        {"/", "/"},                  {"/etc", "/"}};
    for (const auto& [path, root] : cases) EXPECT_EQ(DriveList::RootOf(path, roots), root) << path;
    drives.SetDrive("/");
    EXPECT_EQ(drives.Drive(), "/");
}

} // namespace
