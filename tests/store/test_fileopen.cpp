/*
 * Checks opening, error reporting, existence tests and file name input against real files in a
 * temporary directory. ScriptedMsgBox plays the user: answers are queued beforehand, and the boxes
 * that appear are recorded for comparison. An open can fail silently, fail after a box, or be
 * repeated for as long as Retry is answered. UnavailableDeviceTest brings about the repeatable
 * error with a bound Unix socket, while a separate table fixes the text and result of
 * ShowFileError for each error number.
 */
#include "platform/msgbox.h"
#include "platform/vbfile.h"
#include "support/scripted_msgbox.h"
#include "store/fileopen.h"
#include "support/temp_dirs.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

class FileOpenTest : public TempDirsTest {
protected:
    // Made anew for each test, so recorded boxes start at none.
    ScriptedMsgBox script;
};

TEST_F(FileOpenTest, RecordModeCreatesAnEmptyFile) {
    // Mode 4 creates a missing file, and the last argument becomes its record length. A result
    // above 0 is an open file number, which the caller has to close.
    int16_t n = OpenFileChecked(catFile("NEW.FMT"), 4, 16);
    ASSERT_GT(n, 0);
    EXPECT_EQ(vb::RecordLength(n), 16);
    vb::Close(n);
    EXPECT_EQ(ReadFileBytes(catFile("NEW.FMT")), "");
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(FileOpenTest, SilentFailures) {
    EXPECT_EQ(OpenFileChecked(catFile("MISSING.TXT"), 2), 0);  // 53: the caller reports it
    // Modes 6 and 0 are refused without touching the disk: X.DAT must still be absent at the end
    // of the test.
    EXPECT_EQ(OpenFileChecked(catFile("X.DAT"), 6), 0);
    EXPECT_EQ(OpenFileChecked(catFile("X.DAT"), 0), 0);
    ASSERT_EQ(::mkdir(catFile("DIR").c_str(), 0755), 0);
    EXPECT_EQ(OpenFileChecked(catFile("DIR"), 5), 0);  // 75
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_FALSE(FileExists(catFile("X.DAT")));
    // File number 1 being free again shows that none of the failed opens kept a number in use.
    EXPECT_EQ(vb::FreeFile(), 1);
}

// A missing directory is reported with a box, whereas a missing file in an existing directory is
// left to the caller.
TEST_F(FileOpenTest, MissingDirectoryShowsThePathBox) {
    EXPECT_EQ(OpenFileChecked(catFile("NODIR/COINS.DAT"), 5), 0);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, "That path doesn't exist.");
    EXPECT_EQ(script.boxes()[0].title, "File Error");
    EXPECT_EQ(script.boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
}

// A socket cannot be opened as a file: the device-unavailable error, which may be retried.
class UnavailableDeviceTest : public FileOpenTest {
protected:
    void SetUp() override {
        FileOpenTest::SetUp();
        path = catFile("DEVICE");
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // sun_path is a fixed array, and strcpy also needs room for the closing null, so the path
        // must be strictly shorter.
        ASSERT_LT(path.size(), sizeof addr.sun_path);
        std::strcpy(addr.sun_path, path.c_str());
        // Binding is what creates the directory entry that the open then runs into.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    }
    void TearDown() override {
        ::close(fd);
        FileOpenTest::TearDown();
    }
    std::string path;
    // Stays -1 if SetUp stops before the socket exists; TearDown still runs then, and closing -1
    // merely fails.
    int fd = -1;
};

TEST_F(UnavailableDeviceTest, RetryRepeatsTheOpenUntilCancel) {
    // Three failed opens use up the three answers: two repeat the open and the third ends it with
    // 0.
    script.answer(IDRETRY).answer(IDRETRY).answer(IDCANCEL);
    EXPECT_EQ(OpenFileChecked(path, 5), 0);
    ASSERT_EQ(script.boxes().size(), 3u);
    for (const auto& box : script.boxes()) {
        EXPECT_EQ(box.text, "That device appears to be unavailable.");
        EXPECT_EQ(box.flags, MB_RETRYCANCEL | MB_ICONEXCLAMATION);
    }
}

TEST_F(UnavailableDeviceTest, RetrySucceedsOnceTheDeviceIsBack) {
    // The socket's name is removed while the box is up, so the repeated open finds nothing there
    // and creates an ordinary file.
    script.onBox([&](const ScriptedMsgBox::Box&) { ::unlink(path.c_str()); });
    int16_t n = OpenFileChecked(path, 5);
    EXPECT_GT(n, 0);
    EXPECT_EQ(script.boxes().size(), 1u);
}

TEST_F(FileOpenTest, PromptAsksBeforeReplacingOrCreating) {
    const std::string existing = catFile("OLD.TXT");
    WriteFileBytes(existing, "keep");
    script.answer(IDCANCEL);
    // The last argument turns the question on. Cancel has to be honoured before the file is opened
    // for writing, or "keep" would already be gone.
    EXPECT_EQ(OpenFileChecked(existing, 1, 0, true), 0);
    EXPECT_EQ(ReadFileBytes(existing), "keep");
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, "Replace contents of " + existing + "?");
    EXPECT_EQ(script.boxes()[0].title, "Replace File?");
    EXPECT_EQ(script.boxes()[0].flags, MB_OKCANCEL | MB_ICONEXCLAMATION);

    // Forgets the replace box, so the counts and positions below refer to the two create boxes
    // only.
    script.clear();
    const std::string fresh = catFile("NEW.TXT");
    script.answer(IDCANCEL);
    EXPECT_EQ(OpenFileChecked(fresh, 3, 0, true), 0);
    EXPECT_FALSE(FileExists(fresh));
    // The first request was cancelled and left no file, so the same question comes again and this
    // time leads to an open file.
    script.answer(IDOK);
    int16_t n = OpenFileChecked(fresh, 3, 0, true);
    EXPECT_GT(n, 0);
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[1].text, "The file " + fresh + " does not exist. Do you want to create it?");
    EXPECT_EQ(script.boxes()[1].title, "Create File?");
    EXPECT_EQ(script.boxes()[1].flags, MB_OKCANCEL);
}

// The result tells the caller how to go on: 0 means try again, 2 means give up after a box was
// shown, and 3 means nothing was shown and the error is still the caller's to handle.
struct ErrorBoxCase {
    int16_t number;
    const char* text;  // nullptr: not reported
    int answer;
    int16_t result;
};

class ShowFileErrorTest : public ::testing::TestWithParam<ErrorBoxCase> {};

TEST_P(ShowFileErrorTest, MessageAndResult) {
    const ErrorBoxCase c = GetParam();
    ScriptedMsgBox script;
    // Queued for the silent rows as well, where no box appears to use it.
    script.answer(c.answer);
    EXPECT_EQ(ShowFileError(c.number), c.result);
    if (!c.text) {
        EXPECT_TRUE(script.boxes().empty());
        return;
    }
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, c.text);
    EXPECT_EQ(script.boxes()[0].title, "File Error");
    // The mask keeps the icon bits and drops the button bits, which differ between the Retry box
    // and the others.
    EXPECT_EQ(script.boxes()[0].flags & 0x70, MB_ICONEXCLAMATION);
}

// Error 68 has two rows because its result depends on the button: Retry gives 0 and Cancel gives
// 2. The last four numbers are the silent ones.
INSTANTIATE_TEST_SUITE_P(
    Table, ShowFileErrorTest,
    ::testing::Values(
        ErrorBoxCase{68, "That device appears to be unavailable.", IDRETRY, 0},
        ErrorBoxCase{68, "That device appears to be unavailable.", IDCANCEL, 2},
        ErrorBoxCase{71, "The disk is not ready.", IDOK, 2},
        ErrorBoxCase{57, "The disk is full.", IDOK, 2},
        ErrorBoxCase{64, "That file name is illegal.", IDOK, 2},
        ErrorBoxCase{52, "That file name is illegal.", IDOK, 2},
        ErrorBoxCase{76, "That path doesn't exist.", IDOK, 2},
        ErrorBoxCase{54, "Can't open your file for that type of access.", IDOK, 2},
        ErrorBoxCase{55, "That file is already open.", IDOK, 2},
        ErrorBoxCase{62,
                     "This file has a nonstandard end-of-file marker,or an attempt was made to "
                     "read beyond the end-of-file marker.",
                     IDOK, 2},
        ErrorBoxCase{53, nullptr, IDOK, 3}, ErrorBoxCase{61, nullptr, IDOK, 3},
        ErrorBoxCase{70, nullptr, IDOK, 3}, ErrorBoxCase{75, nullptr, IDOK, 3}));

// Matching ignores case and accepts wildcards in the name, as in C?INS.* for coins.dat. Names that
// begin with a dot and directories do not count, even when the pattern fits them.
TEST_F(FileOpenTest, FileExistsCountsVisibleOrdinaryFilesOnly) {
    WriteFileBytes(catFile("coins.dat"), "x");
    WriteFileBytes(catFile(".hidden.set"), "x");
    ASSERT_EQ(::mkdir(catFile("DIR.DAT").c_str(), 0755), 0);
    EXPECT_TRUE(FileExists(catFile("coins.dat")));
    EXPECT_TRUE(FileExists(catFile("COINS.DAT")));
    EXPECT_TRUE(FileExists(catFile("*.DAT")));
    EXPECT_TRUE(FileExists(catFile("C?INS.*")));
    EXPECT_FALSE(FileExists(catFile("*.SET")));  // only a hidden one
    EXPECT_FALSE(FileExists(catFile(".hidden.set")));
    EXPECT_FALSE(FileExists(catFile("DIR.DAT")));
    EXPECT_FALSE(FileExists(catDir));
    EXPECT_FALSE(FileExists(catFile("NODIR/*.DAT")));
    EXPECT_FALSE(FileExists(catFile("*/coins.dat")));
    EXPECT_FALSE(FileExists(""));
}

TEST(AskFileName, TrimsAndUpperCases) {
    ScriptedMsgBox script;
    // Blanks are trimmed at both ends only; the one inside the name stays.
    script.type("  my list.txt  ");
    EXPECT_EQ(AskFileName("Name of the file:"), "MY LIST.TXT");
    ASSERT_EQ(script.inputs().size(), 1u);
    EXPECT_EQ(script.inputs()[0].title, "Enter File Name");
    EXPECT_EQ(script.inputs()[0].prompt, "Name of the file:");
    // With no further text queued, the request gives an empty name.
    EXPECT_EQ(AskFileName("again"), "");
}

} // namespace
