/*
 * Exercises the index files through their handle calls: keys are added and deleted, sought, and
 * walked in both directions, and the contents are checked again after a close and a new open. A
 * handle carries its own position, while the rows belong to the file and are shared by the handles
 * open on it. Changes become lasting at CloseNDX, so the later tests end a child process before
 * that call, or make a write fail, and look at what the file still holds. Damaged and foreign
 * files are opened as well, to see that they end in an error code.
 */
#include "companion/ndx.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// One row of an index. Rows sort by text without regard to case, then by extra, then by entry; the
// text is in Windows-1252 bytes.
struct Key {
    std::string text;
    int32_t entry;
    int32_t extra;
};

// Gives each test a temporary directory of its own. InitIndexes runs before and after the test
// because several tests end with handles still open; the second call comes while the directory
// still exists, as dir_ is destroyed only after TearDown.
class NdxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        InitIndexes();
    }
    void TearDown() override { InitIndexes(); }

    // Only joins the names: the file need not exist, and nothing is created.
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // Creates the index with keys and closes it.
    void MakeIndex(const std::string& path, const std::vector<Key>& keys) {
        // A failing ASSERT in here leaves only this helper, and the calling test goes on with
        // whatever file there is.
        int16_t h = -1;
        ASSERT_EQ(OpenNDX(h, path, NDX_MODE_CREATE), NDX_OK);
        for (const Key& k : keys) ASSERT_EQ(AddKey(h, k.text, k.entry, k.extra), NDX_OK);
        ASSERT_EQ(CloseNDX(h), NDX_OK);
    }

    // Every entry number from the first key on.
    static std::vector<int32_t> WalkForward(int16_t h) {
        std::vector<int32_t> entries;
        int32_t entry = 0;
        // Any result but NDX_OK ends the walk, so a read failure looks like the end of the index
        // here; tests that must tell the two apart look at the code themselves.
        for (int32_t r = GetFirst(h, entry); r == NDX_OK; r = GetNext(h, entry)) entries.push_back(entry);
        return entries;
    }

    std::vector<int32_t> ContentsOf(const std::string& path) {
        int16_t h = -1;
        // EXPECT and not ASSERT, because gtest's ASSERT macros can only be used in functions that
        // return void.
        EXPECT_EQ(OpenNDX(h, path, NDX_MODE_OPEN), NDX_OK);
        std::vector<int32_t> entries = WalkForward(h);
        EXPECT_EQ(CloseNDX(h), NDX_OK);
        return entries;
    }

    QTemporaryDir dir_;
};

TEST_F(NdxTest, KeysComeBackWithoutRegardToCaseThenExtraThenEntry) {
    const std::string path = Path("COINSX03.WDX");
    // The literal is split after \xE9 because the c of "clair" is a hex digit too and would be
    // taken into the escape.
    MakeIndex(path, {{"cherry", 1, 0}, {"Banana", 2, 0}, {"apple", 3, 0}, {"\xE9" "clair", 4, 0},
                     {"same", 10, 7}, {"SAME", 11, 3}, {"Same", 12, 3}, {"banana", 5, 0},
                     {"", 13, 0}, {"dup", 20, 0}, {"dup", 20, 0}});
    // "" < apple < Banana/banana (entry order) < cherry < dup twice < same (extra 3: 11,
    // 12; 7: 10) < Éclair (É is C9, above the letters).
    const std::vector<int32_t> expected{13, 3, 2, 5, 1, 20, 20, 11, 12, 10, 4};
    EXPECT_EQ(ContentsOf(path), expected);

    int16_t h = -1;
    ASSERT_EQ(OpenNDX(h, path, NDX_MODE_OPEN), NDX_OK);
    std::vector<int32_t> backwards;
    int32_t entry = 0;
    // Seeks the last key in its other case, so the walk back starts at the end. The loop begins
    // with NDX_OK in order to record the entry the seek itself found before the first GetPrev.
    ASSERT_EQ(GetKey(h, "\xC9" "CLAIR", entry), NDX_OK);
    for (int32_t r = NDX_OK; r == NDX_OK; r = GetPrev(h, entry)) backwards.push_back(entry);
    EXPECT_EQ(backwards, std::vector<int32_t>(expected.rbegin(), expected.rend()));
}

TEST_F(NdxTest, EndsGiveMinusFourAndKeepThePosition) {
    const std::string path = Path("ends.wdx");
    MakeIndex(path, {{"a", 1, 0}, {"b", 2, 0}, {"c", 3, 0}});
    int16_t h = -1;
    ASSERT_EQ(OpenNDX(h, path, NDX_MODE_OPEN), NDX_OK);
    // A value no row has, to show that a call answering NDX_END sets the entry to 0 and does not
    // leave it alone.
    int32_t entry = -7;
    EXPECT_EQ(GetPrev(h, entry), NDX_END);  // a new handle stands before the first key
    EXPECT_EQ(entry, 0);
    ASSERT_EQ(GetFirst(h, entry), NDX_OK);
    EXPECT_EQ(GetPrev(h, entry), NDX_END);
    // Gives entry 2 and not 1: the failed GetPrev left the handle on the first key instead of
    // moving it before that key.
    EXPECT_EQ(GetNext(h, entry), NDX_OK);
    EXPECT_EQ(entry, 2);
    EXPECT_EQ(GetNext(h, entry), NDX_OK);
    EXPECT_EQ(GetNext(h, entry), NDX_END);
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(GetNext(h, entry), NDX_END);
    EXPECT_EQ(GetPrev(h, entry), NDX_OK);  // still on the last key: one back is "b"
    EXPECT_EQ(entry, 2);

    // In an empty index a first, a next and a seek all report the end, not a failure.
    int16_t empty = -1;
    ASSERT_EQ(OpenNDX(empty, Path("empty.wdx"), NDX_MODE_CREATE), NDX_OK);
    EXPECT_EQ(GetFirst(empty, entry), NDX_END);
    EXPECT_EQ(GetNext(empty, entry), NDX_END);
    EXPECT_EQ(GetKey(empty, "a", entry), NDX_END);
}

// One seek in the index apple 1, Banana 2, cherry 3, with what lies on either side of the place it
// reaches.
struct SeekCase {
    const char* key;
    int32_t result;
    int32_t entry;       // entry reached
    int32_t nextEntry;   // GetNext after it (0: NDX_END)
    int32_t prevEntry;   // GetPrev after it, on a fresh seek (0: NDX_END)
};

void PrintTo(const SeekCase& c, std::ostream* os) { *os << '"' << c.key << '"'; }

class NdxSeek : public NdxTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(NdxSeek, GoesToFirstKeyNotLess) {
    const std::string path = Path("seek.wdx");
    MakeIndex(path, {{"apple", 1, 0}, {"Banana", 2, 0}, {"cherry", 3, 0}});
    const SeekCase& c = GetParam();
    int16_t h = -1;
    ASSERT_EQ(OpenNDX(h, path, NDX_MODE_OPEN), NDX_OK);
    int32_t entry = -1;
    ASSERT_EQ(GetKey(h, c.key, entry), c.result);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(GetNext(h, entry) == NDX_OK ? entry : 0, c.nextEntry);
    // GetNext has moved the handle, so the seek is done again before looking the other way.
    ASSERT_EQ(GetKey(h, c.key, entry), c.result);
    EXPECT_EQ(GetPrev(h, entry) == NDX_OK ? entry : 0, c.prevEntry);
}

// A seek lands on the first key that is not less than the one asked for. "b" sorts before "banana"
// and so reaches entry 2; "banana!" sorts after it and reaches cherry, entry 3, with nothing
// following and entry 2 before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NdxSeek,
    ::testing::Values(SeekCase{"", NDX_OK, 1, 2, 0}, SeekCase{"b", NDX_OK, 2, 3, 1},
                      SeekCase{"BANANA", NDX_OK, 2, 3, 1}, SeekCase{"banana", NDX_OK, 2, 3, 1},
                      SeekCase{"banana!", NDX_OK, 3, 0, 2}, SeekCase{"Apple", NDX_OK, 1, 2, 0},
                      // None: the handle stands after the last key.
                      SeekCase{"z", NDX_END, 0, 0, 3}));

// Deleting goes by exact text and entry together, unlike seeking, which ignores case.
TEST_F(NdxTest, DeleteKeyRemovesOnlyThatPair) {
    const std::string path = Path("del.wdx");
    MakeIndex(path, {{"k", 1, 0}, {"k", 2, 0}, {"K", 3, 0}, {"j", 1, 0}});
    int16_t h = -1;
    ASSERT_EQ(OpenNDX(h, path, NDX_MODE_OPEN), NDX_OK);
    EXPECT_EQ(DeleteKey(h, "k", 1), NDX_OK);
    EXPECT_EQ(DeleteKey(h, "k", 1), NDX_END);  // gone already
    EXPECT_EQ(DeleteKey(h, "K", 2), NDX_END);  // the text must match exactly
    // The 1 that remains belongs to "j", which shares its entry number with the deleted "k" row.
    EXPECT_EQ(WalkForward(h), (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(CloseNDX(h), NDX_OK);
    EXPECT_EQ(ContentsOf(path), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(NdxTest, PositionSurvivesChangesAround) {
    const std::string path = Path("cursor.wdx");
    MakeIndex(path, {{"a", 1, 0}, {"b", 2, 0}, {"c", 3, 0}});
    int16_t h = -1;
    ASSERT_EQ(OpenNDX(h, path, NDX_MODE_OPEN), NDX_OK);
    int32_t entry = 0;
    ASSERT_EQ(GetKey(h, "b", entry), NDX_OK);
    // Removes the very row the handle stands on. The handle keeps the key as its place, so
    // GetCurrentKey still answers "b", and GetNext finds "bb" although that row was added later.
    ASSERT_EQ(DeleteKey(h, "b", 2), NDX_OK);
    ASSERT_EQ(AddKey(h, "bb", 4, 0), NDX_OK);
    std::string key;
    EXPECT_EQ(GetCurrentKey(h, key), NDX_OK);
    EXPECT_EQ(key, "b");
    ASSERT_EQ(GetNext(h, entry), NDX_OK);
    EXPECT_EQ(entry, 4);
    // With "b" gone this seek lands on "bb", the first key not less, and one step back is "a" with
    // entry 1.
    ASSERT_EQ(GetKey(h, "b", entry), NDX_OK);
    ASSERT_EQ(GetPrev(h, entry), NDX_OK);
    EXPECT_EQ(entry, 1);
}

// Rows equal but for the case of their text, with one entry and extra, follow the order
// they were added in, whether added to an empty index or to a filled one.
TEST_F(NdxTest, EqualRowsFollowTheOrderOfAdding) {
    const std::string path = Path("ties.wdx");
    MakeIndex(path, {{"dup", 5, 0}, {"Dup", 5, 0}, {"a", 1, 0}});
    // Collects the key texts, since the tied rows all have entry 5 and only their spelling tells
    // them apart.
    const auto keysFromFirst = [](int16_t h) {
        std::vector<std::string> keys;
        std::string key;
        int32_t entry = 0;
        for (int32_t r = GetFirst(h, entry); r == NDX_OK; r = GetNext(h, entry)) {
            EXPECT_EQ(GetCurrentKey(h, key), NDX_OK);
            keys.push_back(key);
        }
        return keys;
    };
    int16_t h = -1;
    ASSERT_EQ(OpenNDX(h, path, NDX_MODE_OPEN), NDX_OK);
    int32_t entry = 0;
    // The three spellings compare equal in a seek, so this lands on the tied row that was added
    // first, "dup".
    ASSERT_EQ(GetKey(h, "DUP", entry), NDX_OK);
    ASSERT_EQ(AddKey(h, "DUP", 5, 0), NDX_OK);
    ASSERT_EQ(AddKey(h, "dup", 5, 0), NDX_OK);
    // The handle stays on the first of them.
    std::string key;
    ASSERT_EQ(GetNext(h, entry), NDX_OK);
    ASSERT_EQ(GetCurrentKey(h, key), NDX_OK);
    EXPECT_EQ(key, "Dup");
    EXPECT_EQ(keysFromFirst(h), (std::vector<std::string>{"a", "dup", "Dup", "DUP", "dup"}));
    // Two rows now have exactly this text and entry, and one call removes both; "Dup" and "DUP"
    // stay because their case differs.
    ASSERT_EQ(DeleteKey(h, "dup", 5), NDX_OK);
    ASSERT_EQ(CloseNDX(h), NDX_OK);
    ASSERT_EQ(OpenNDX(h, path, NDX_MODE_OPEN), NDX_OK);
    EXPECT_EQ(keysFromFirst(h), (std::vector<std::string>{"a", "Dup", "DUP"}));
}

TEST_F(NdxTest, KeysAreCutTo24Bytes) {
    const std::string path = Path("long.wdx");
    // 30 bytes, of which the first 24, "a" to "x", are kept. Seeking and deleting must cut their
    // argument in the same way: the full text sorts after the stored key and would miss it.
    const std::string longKey = "abcdefghijklmnopqrstuvwxyz0123";
    int16_t h = -1;
    ASSERT_EQ(OpenNDX(h, path, NDX_MODE_CREATE), NDX_OK);
    ASSERT_EQ(AddKey(h, longKey, 9, 0), NDX_OK);
    int32_t entry = 0;
    ASSERT_EQ(GetKey(h, longKey, entry), NDX_OK);
    std::string key;
    ASSERT_EQ(GetCurrentKey(h, key), NDX_OK);
    EXPECT_EQ(key, longKey.substr(0, 24));
    EXPECT_EQ(DeleteKey(h, longKey, 9), NDX_OK);
    EXPECT_EQ(GetFirst(h, entry), NDX_END);
}

TEST_F(NdxTest, MissingFileAndCreation) {
    // Starts at a value that could be a handle, to show that a failed open resets it to -1.
    int16_t h = 5;
    EXPECT_EQ(OpenNDX(h, Path("NOPE.WDX"), NDX_MODE_OPEN), NDX_NO_FILE);
    EXPECT_EQ(h, -1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("NOPE.WDX"))));
    // Creating in a directory that does not exist is a failure and not NDX_NO_FILE, which is the
    // answer when opening a file that is not there.
    EXPECT_EQ(OpenNDX(h, Path("nodir/NOPE.WDX"), NDX_MODE_CREATE), NDX_FAILED);

    // Created under its given name, found again whatever the case of the path.
    MakeIndex(Path("STAMPC12.WDX"), {{"x", 1, 0}});
    EXPECT_EQ(ContentsOf(Path("stampc12.wdx")), std::vector<int32_t>{1});
    // Creating anew empties an existing index.
    MakeIndex(Path("stampc12.wdx"), {});
    EXPECT_EQ(ContentsOf(Path("STAMPC12.WDX")), std::vector<int32_t>{});
    // A closed index is exactly one file.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"STAMPC12.WDX"});
}

TEST_F(NdxTest, WrongArgumentsAreRefused) {
    int16_t h = -1;
    // Mode 1 is neither NDX_MODE_OPEN nor NDX_MODE_CREATE.
    EXPECT_EQ(OpenNDX(h, Path("x.wdx"), 1), NDX_BAD_ARGUMENT);
    ASSERT_EQ(OpenNDX(h, Path("x.wdx"), NDX_MODE_CREATE), NDX_OK);
    EXPECT_EQ(AddKey(h, "k", 1, -1), NDX_BAD_ARGUMENT);
    int32_t entry = 0;
    // An index is open during this loop, so 0 is refused because it is no handle and not because
    // nothing is open. The last value lies just beyond the largest handle.
    for (int16_t bad : {int16_t{0}, int16_t{-1}, int16_t{99}, int16_t{kMaxIndexHandles + 1}}) {
        EXPECT_EQ(GetFirst(bad, entry), NDX_BAD_HANDLE);
        EXPECT_EQ(AddKey(bad, "k", 1, 0), NDX_BAD_HANDLE);
        EXPECT_EQ(CloseNDX(bad), NDX_BAD_HANDLE);
    }
    ASSERT_EQ(CloseNDX(h), NDX_OK);
    // A handle is dead once closed, and a second close is reported, not ignored.
    EXPECT_EQ(CloseNDX(h), NDX_BAD_HANDLE);
}

TEST_F(NdxTest, ManyIndexesOpenAtOnceAndSharedFiles) {
    std::vector<int16_t> handles;
    for (int i = 0; i < 25; ++i) {
        int16_t h = -1;
        ASSERT_EQ(OpenNDX(h, Path(("F" + std::to_string(i) + ".WDX").c_str()), NDX_MODE_CREATE),
                  NDX_OK);
        ASSERT_EQ(AddKey(h, "key", i + 1, 0), NDX_OK);
        handles.push_back(h);
    }
    // A second handle on one of the files sees what the first added and walks on its own.
    int16_t again = -1;
    ASSERT_EQ(OpenNDX(again, Path("f3.wdx"), NDX_MODE_OPEN), NDX_OK);
    ASSERT_EQ(AddKey(again, "another", 100, 0), NDX_OK);
    // "another" sorts before "key", and the fourth file, F3, got entry 3 + 1 = 4.
    EXPECT_EQ(WalkForward(again), (std::vector<int32_t>{100, 4}));
    int32_t entry = 0;
    ASSERT_EQ(GetFirst(handles[3], entry), NDX_OK);
    EXPECT_EQ(entry, 100);
    ASSERT_EQ(CloseNDX(again), NDX_OK);
    // Closing the second handle must not end the use of the file through the first, which can
    // still add rows and commit them at its own close.
    ASSERT_EQ(AddKey(handles[3], "zebra", 101, 0), NDX_OK);
    for (int16_t h : handles) ASSERT_EQ(CloseNDX(h), NDX_OK);
    EXPECT_EQ(ContentsOf(Path("F3.WDX")), (std::vector<int32_t>{100, 4, 101}));
    EXPECT_EQ(ContentsOf(Path("F24.WDX")), std::vector<int32_t>{25});
}

TEST_F(NdxTest, CreatingAnOpenFileAnewEmptiesItForEveryHandle) {
    const std::string path = Path("shared.wdx");
    MakeIndex(path, {{"a", 1, 0}, {"b", 2, 0}});
    int16_t reader = -1;
    ASSERT_EQ(OpenNDX(reader, path, NDX_MODE_OPEN), NDX_OK);
    int32_t entry = 0;
    ASSERT_EQ(GetFirst(reader, entry), NDX_OK);
    int16_t writer = -1;
    // The reader stands on "a" while the file is emptied under it, so its row is gone although its
    // handle stays valid.
    ASSERT_EQ(OpenNDX(writer, path, NDX_MODE_CREATE), NDX_OK);
    // Filled beforehand to show that the call clears the text when there is no current key.
    std::string key = "stale";
    EXPECT_EQ(GetCurrentKey(reader, key), NDX_END);
    EXPECT_EQ(key, "");
    EXPECT_EQ(GetNext(reader, entry), NDX_END);
    ASSERT_EQ(AddKey(writer, "c", 3, 0), NDX_OK);
    // The reader sees the new row before either handle is closed, as both work on the same open
    // file.
    EXPECT_EQ(WalkForward(reader), std::vector<int32_t>{3});
    ASSERT_EQ(CloseNDX(writer), NDX_OK);
    ASSERT_EQ(CloseNDX(reader), NDX_OK);
    EXPECT_EQ(ContentsOf(path), std::vector<int32_t>{3});
}

// ---- Files that are no index ---------------------------------------------------------

enum class Damage { Garbage, Empty, Truncated, ForeignDatabase, OtherLayout, Directory };

// Runs once for each kind of damage: the file is spoiled first, then opened and read, then created
// anew.
class NdxBadFile : public NdxTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(NdxBadFile, IsAFailureNeverACrash) {
    const std::string path = Path("BAD.WDX");
    const QString qpath = QString::fromStdString(path);
    switch (GetParam()) {
    case Damage::Garbage: {
        QFile f(qpath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, '\x5A'));
        break;
    }
    case Damage::Empty: {
        QFile f(qpath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        break;
    }
    case Damage::Truncated: {
        std::vector<Key> keys;
        // 7919 is prime and does not divide 5000, so the numbers 0 to 4999 come up once each in
        // scattered order: i = 1 gives 2919, i = 2 gives 838.
        for (int i = 0; i < 5000; ++i) keys.push_back({"key" + std::to_string(i * 7919 % 5000), i, 0});
        MakeIndex(path, keys);
        // Half the length keeps the file's header and first pages but cuts off pages that they
        // refer to.
        ASSERT_TRUE(QFile::resize(qpath, QFileInfo(qpath).size() / 2));
        break;
    }
    case Damage::ForeignDatabase: {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // SQLite writes the file only when something is stored, so without a table this would be
        // just another empty file.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other(a)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        break;
    }
    case Damage::OtherLayout: {
        // Marked as one of ours (application id "PYMX"), but with a table of another shape.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The id is 0x50594D58, the ASCII codes of the four letters. The id alone must not be
        // enough: the columns here lack the declarations of a real index.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE ndx_keys(key, extra, entry);"
                                   "INSERT INTO ndx_keys VALUES ('k', 0, 1);"
                                   "PRAGMA application_id = 1348029784",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        break;
    }
    case Damage::Directory:
        ASSERT_TRUE(QDir(dir_.path()).mkdir("BAD.WDX"));
        break;
    }
    int16_t h = -1;
    const int32_t opened = OpenNDX(h, path, NDX_MODE_OPEN);
    // This kind has to be refused at the open itself. For the other kinds either a failed open or
    // a failure while reading will do.
    if (GetParam() == Damage::OtherLayout) {
        EXPECT_EQ(opened, NDX_FAILED);
    }
    if (opened == NDX_OK) {
        // Damage beyond the first pages shows only when reading: every call reports it.
        int32_t entry = 0;
        int32_t r = GetFirst(h, entry);
        // The limit is twice the 5000 rows of the largest file made here, so a damaged file whose
        // walk never ends fails the check below instead of hanging the test.
        for (int i = 0; r == NDX_OK && i < 10000; ++i) r = GetNext(h, entry);
        EXPECT_NE(r, NDX_OK);
        EXPECT_TRUE(r == NDX_END || r == NDX_FAILED);
        // The result is not checked, since closing a damaged index may itself report a failure.
        CloseNDX(h);
    } else {
        EXPECT_LT(opened, 0);
        // NDX_NO_FILE would tell the caller that nothing is there, while here something stands at
        // the path that cannot be used.
        EXPECT_NE(opened, NDX_NO_FILE);
        EXPECT_EQ(h, -1);
    }
    // Creating anew replaces whatever file stands there (a directory stays and fails).
    const int32_t created = OpenNDX(h, path, NDX_MODE_CREATE);
    if (GetParam() == Damage::Directory) {
        EXPECT_EQ(created, NDX_FAILED);
        return;
    }
    ASSERT_EQ(created, NDX_OK);
    ASSERT_EQ(AddKey(h, "fresh", 1, 0), NDX_OK);
    ASSERT_EQ(CloseNDX(h), NDX_OK);
    EXPECT_EQ(ContentsOf(path), std::vector<int32_t>{1});
}

// Names the cases in the test report. The array is indexed by the enum's value, so a new kind of
// damage needs its name at the same position.
std::string DamageName(const ::testing::TestParamInfo<Damage>& info) {
    constexpr const char* kNames[] = {"Garbage",         "Empty",       "Truncated",
                                      "ForeignDatabase", "OtherLayout", "Directory"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Kinds, NdxBadFile,
                         ::testing::Values(Damage::Garbage, Damage::Empty, Damage::Truncated,
                                           Damage::ForeignDatabase, Damage::OtherLayout,
                                           Damage::Directory),
                         DamageName);

// ---- Transactions --------------------------------------------------------------------

TEST_F(NdxTest, CloseThenReopenKeepsData) {
    const std::string path = Path("keep.wdx");
    MakeIndex(path, {{"one", 1, 0}});
    int16_t h = -1;
    ASSERT_EQ(OpenNDX(h, path, NDX_MODE_OPEN), NDX_OK);
    ASSERT_EQ(AddKey(h, "two", 2, 0), NDX_OK);
    ASSERT_EQ(CloseNDX(h), NDX_OK);
    EXPECT_EQ(ContentsOf(path), (std::vector<int32_t>{1, 2}));
}

// A process that dies with its index open leaves the file as it was at the open.
TEST_F(NdxTest, CrashBeforeCloseLeavesOldContents) {
    for (int16_t mode : {NDX_MODE_OPEN, NDX_MODE_CREATE}) {
        const std::string path = Path(mode == NDX_MODE_OPEN ? "crash0.wdx" : "crash2.wdx");
        MakeIndex(path, {{"alpha", 1, 0}, {"beta", 2, 0}, {"gamma", 3, 0}});
        // The crash is played in a child process. It leaves through _exit, which runs no
        // destructors or exit handlers, so nothing closes the index on the way out and the
        // parent's temporary directory is not removed.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int16_t h = -1;
            if (OpenNDX(h, path, mode) != NDX_OK) _exit(2);
            DeleteKey(h, "beta", 2);
            // Entries start at 10 to stay clear of the three old ones. 7919 and 20000 have no
            // common factor, so the keys are all different and arrive in scattered order.
            for (int i = 0; i < 20000; ++i) {
                if (AddKey(h, "key number " + std::to_string(i * 7919 % 20000), i + 10, 0) != NDX_OK)
                    _exit(3);
            }
            _exit(0);  // no close
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        // In create mode this means that the emptying was undone too: it belongs to the same
        // uncommitted transaction as the new rows.
        EXPECT_EQ(ContentsOf(path), (std::vector<int32_t>{1, 2, 3})) << "mode " << mode;
    }
}


// A write failure in mid-transaction makes SQLite roll the whole transaction back; what
// is added after it must not be committed on its own.
TEST_F(NdxTest, ChangesAfterAFailedWriteAreRefusedUntilTheClose) {
    const std::string path = Path("full.wdx");
    std::vector<Key> keys;
    // 7 and 300 have no common factor, so key0 to key299 occur once each; key0 has entry 1, which
    // the child tries to delete later.
    for (int i = 0; i < 300; ++i) keys.push_back({"key" + std::to_string(i * 7 % 300), i + 1, 0});
    MakeIndex(path, keys);
    const std::vector<int32_t> before = ContentsOf(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int16_t h = -1;
        if (OpenNDX(h, path, NDX_MODE_OPEN) != NDX_OK) _exit(2);
        // No file may grow beyond the index's size: once the new keys, spread among the
        // old ones, have touched every page, the rollback journal holding their old
        // contents outgrows it.
        std::signal(SIGXFSZ, SIG_IGN);
        // With the signal ignored, a write beyond the limit fails with an error instead of killing
        // the process. Only the soft limit is lowered, which allows raising it again further down.
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        const rlimit full = limit;
        limit.rlim_cur = static_cast<rlim_t>(QFileInfo(QString::fromStdString(path)).size());
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        int i = 0;
        // Puts each new key next to an old one: n = 301 gives "key1+301", which sorts just after
        // "key1".
        const auto spreadKey = [](int n) {
            return "key" + std::to_string(n % 300) + "+" + std::to_string(n);
        };
        while (i < 100000 && AddKey(h, spreadKey(i), 1000 + i, 0) == NDX_OK) ++i;
        if (i == 100000) _exit(4);  // never failed: the test shows nothing
        // The limit is lifted before the next changes, so that their refusal comes from the failed
        // transaction and not from a file that still cannot grow.
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(3);
        const bool refused = AddKey(h, "later", 99999, 0) != NDX_OK &&
                             DeleteKey(h, "key0", 1) != NDX_OK;
        // The close must fail as well, as it is the caller's last chance to learn that the changes
        // were lost.
        const bool closeFailed = CloseNDX(h) != NDX_OK;
        _exit(refused && closeFailed ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ContentsOf(path), before);
}

} // namespace
