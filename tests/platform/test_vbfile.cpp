/*
 * Drives numbered files against real files in a temporary directory and compares return values,
 * error numbers and the bytes left on disk. A typical case gets a number from the fixture's open,
 * writes or reads through it, and then looks at the file independently after Flush or Close,
 * because written data may sit in a buffer until then. Expected failures go through ErrorOf, which
 * turns a thrown FileError into its number. File numbers are state shared by the whole process, so
 * checks on FreeFile and IsOpen depend on what was opened and closed before them. The errno
 * mapping is checked separately, without files.
 */
#include "platform/vbfile.h"
#include "support/temp_dirs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

class VbFileTest : public TempDirsTest {
protected:
    // Asks for the free number right before opening, so consecutive calls get consecutive numbers.
    // A FileError from vb::Open passes through to the caller, which is how ErrorOf can wrap this
    // helper.
    int16_t open(const std::string& name, int16_t mode, int16_t recLen = 0) {
        int16_t n = vb::FreeFile();
        vb::Open(n, catFile(name), mode, recLen);
        return n;
    }
};

// Gives 0 when the action throws nothing, so comparing with an error constant also fails if the
// expected error did not happen. Exceptions of other types are not caught here and fail the test.
int16_t ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const vb::FileError& e) {
        return e.number();
    }
    return 0;
}

TEST_F(VbFileTest, MissingFileIsCreatedEmptyByWritingModesAndRefusedForInput) {
    for (int16_t mode : {vb::ModeOutput, vb::ModeAppend, vb::ModeRandom, vb::ModeBinary}) {
        const std::string name = "NEW" + std::to_string(mode) + ".DAT";
        int16_t n = open(name, mode, 16);
        EXPECT_EQ(vb::LOF(n), 0) << "mode " << mode;
        vb::Close(n);
        EXPECT_EQ(ReadFileBytes(catFile(name)), "") << "mode " << mode;
    }
    EXPECT_EQ(ErrorOf([&] { open("MISSING.DAT", vb::ModeInput); }), vb::ErrFileNotFound);
    // Number 1 is the one the failed open asked for, since the loop closed its files. A refused
    // open must not leave its number in use.
    EXPECT_FALSE(vb::IsOpen(1));
}

TEST_F(VbFileTest, FreeFileIsTheLowestUnusedNumber) {
    EXPECT_EQ(vb::FreeFile(), 1);
    // The three declarators are initialized from left to right, so a, b and c get 1, 2 and 3 in
    // that order.
    int16_t a = open("A", vb::ModeBinary), b = open("B", vb::ModeBinary), c = open("C", vb::ModeBinary);
    EXPECT_EQ(std::vector<int16_t>({a, b, c}), std::vector<int16_t>({1, 2, 3}));
    vb::Close(b);
    EXPECT_EQ(vb::FreeFile(), 2);
    // The file name is new but number a is still open, so the error here concerns the number and
    // not the file.
    EXPECT_EQ(ErrorOf([&] { vb::Open(a, catFile("D"), vb::ModeBinary); }), vb::ErrFileAlreadyOpen);
}

TEST_F(VbFileTest, BadModesNumbersAndNames) {
    EXPECT_EQ(ErrorOf([&] { open("X", 6); }), vb::ErrBadFileMode);
    EXPECT_EQ(ErrorOf([&] { open("X", 0); }), vb::ErrBadFileMode);
    EXPECT_EQ(ErrorOf([&] { open("*.DAT", vb::ModeBinary); }), vb::ErrBadFileName);
    // Calls vb::Open directly because the helper would pass the name through catFile, and the name
    // has to arrive empty.
    EXPECT_EQ(ErrorOf([&] { vb::Open(1, "", vb::ModeBinary); }), vb::ErrBadFileName);
    EXPECT_EQ(ErrorOf([&] { vb::LOF(9); }), vb::ErrBadFileNameOrNumber);
    // A missing directory is told apart from a missing file, in a mode that creates files as well
    // as in Input mode.
    EXPECT_EQ(ErrorOf([&] { open("NODIR/X.DAT", vb::ModeBinary); }), vb::ErrPathNotFound);
    EXPECT_EQ(ErrorOf([&] { open("NODIR/X.DAT", vb::ModeInput); }), vb::ErrPathNotFound);
    // A directory stands where the file should be, which must give an access error in both modes
    // instead of "not found".
    ASSERT_EQ(::mkdir(catFile("SUB").c_str(), 0755), 0);
    EXPECT_EQ(ErrorOf([&] { open("SUB", vb::ModeBinary); }), vb::ErrPathFileAccess);
    EXPECT_EQ(ErrorOf([&] { open("SUB", vb::ModeInput); }), vb::ErrPathFileAccess);
    // 300 characters exceed the 255-byte limit that common Linux file systems put on one name.
    EXPECT_EQ(ErrorOf([&] { open(std::string(300, 'N'), vb::ModeBinary); }), vb::ErrBadFileName);
}

TEST_F(VbFileTest, WriteIsSeenByTheNextReadAndReadsPastTheEndGiveZeros) {
    int16_t n = open("B.DAT", vb::ModeBinary);
    vb::PutBytes(n, 0, "abcdef", 6);
    vb::PutBytes(n, 10, "XY", 2);  // leaves a gap of zero bytes
    EXPECT_EQ(vb::LOF(n), 12);
    char buf[16];
    // Filling the buffer with 'q' makes any byte that GetBytes leaves untouched visible in the
    // comparison below.
    std::memset(buf, 'q', sizeof buf);
    // Offsets count from zero: the file has 12 bytes, so a read of 16 at offset 2 finds 10, and
    // the remaining 6 bytes of the buffer become zeros.
    EXPECT_EQ(vb::GetBytes(n, 2, buf, 16), 10u);
    EXPECT_EQ(std::string(buf, 16), std::string("cdef\0\0\0\0XY\0\0\0\0\0\0", 16));
    EXPECT_EQ(vb::GetBytes(n, 100, buf, 4), 0u);
    EXPECT_EQ(std::string(buf, 4), std::string(4, '\0'));
    vb::Flush(n);
    EXPECT_EQ(ReadFileBytes(catFile("B.DAT")), std::string("abcdef\0\0\0\0XY", 12));
    vb::PutBytes(n, 0, "A", 1);
    vb::Close(n);
    EXPECT_EQ(ReadFileBytes(catFile("B.DAT")), std::string("Abcdef\0\0\0\0XY", 12));
}

TEST_F(VbFileTest, WriteFailureIsReportedWhenTheBufferIsWritten) {
    // The device lies outside the test directory, so the helper cannot be used. On Linux each
    // write to /dev/full fails with ENOSPC, but PutBytes only fills the buffer; the error surfaces
    // in Close, which must release the number all the same.
    int16_t n = vb::FreeFile();
    vb::Open(n, "/dev/full", vb::ModeBinary);
    vb::PutBytes(n, 0, "data", 4);
    EXPECT_EQ(ErrorOf([&] { vb::Close(n); }), vb::ErrDiskFull);
    EXPECT_FALSE(vb::IsOpen(n));
}

TEST_F(VbFileTest, RecordsAreNumberedFromOneAcrossManyBufferWindows) {
    constexpr int16_t kLen = 54;
    constexpr int kRecords = 5000;  // several buffer windows
    int16_t n = open("R.DAT", vb::ModeRandom, kLen);
    EXPECT_EQ(vb::RecordLength(n), kLen);
    std::string rec(kLen, ' ');
    for (int r = 1; r <= kRecords; ++r) {
        // Writes 12 characters and a terminating zero; the rest of the 54 bytes stays blank. That
        // is why only the first 12 characters are compared after reading.
        std::snprintf(rec.data(), rec.size(), "record %05d", r);
        vb::PutRecord(n, r, rec.data());
    }
    EXPECT_EQ(vb::LOF(n), int64_t{kLen} * kRecords);
    vb::Close(n);
    n = open("r.dat", vb::ModeRandom, kLen);  // case-insensitive lookup
    std::string got(kLen, '\0');
    // Record 1214 covers bytes 65502 to 65555 and so crosses the 64 KiB mark. The final jump from
    // record 5000 back to 3 makes the reader go backwards.
    for (int r : {1, 1213, 1214, 2427, kRecords, 3}) {
        ASSERT_EQ(vb::GetRecord(n, r, got.data()), size_t{kLen});
        EXPECT_EQ(got.substr(0, 12), "record " + std::string(5 - std::to_string(r).size(), '0') +
                                         std::to_string(r)) << r;
    }
    // One record past the end is no error and just reports 0 bytes, while record 0 is refused
    // because numbering starts at one.
    EXPECT_EQ(vb::GetRecord(n, kRecords + 1, got.data()), 0u);
    EXPECT_EQ(ErrorOf([&] { vb::GetRecord(n, 0, got.data()); }), vb::ErrBadRecordNumber);
    EXPECT_EQ(ErrorOf([&] { vb::PrintLine(n, "x"); }), vb::ErrBadFileMode);
}

TEST_F(VbFileTest, TwoNumbersOnOneFileSeeEachOthersWrites) {
    int16_t a = open("S.DAT", vb::ModeBinary);
    int16_t b = open("S.DAT", vb::ModeRandom, 4);
    vb::PutBytes(a, 0, "1111", 4);
    char buf[4];
    vb::GetRecord(b, 1, buf);
    EXPECT_EQ(std::string(buf, 4), "1111");
    vb::PutRecord(b, 1, "2222");
    vb::GetBytes(a, 0, buf, 4);
    EXPECT_EQ(std::string(buf, 4), "2222");
    EXPECT_EQ(vb::LOF(a), 4);
    // A write far past the other number's buffer grows the file for both; a text reader
    // opened later sees what is still buffered.
    vb::PutBytes(a, 70000, "end", 3);
    EXPECT_EQ(vb::LOF(b), 70003);
    // Offset 69999 is the last byte of the gap, so the four bytes read are one zero and "end".
    EXPECT_EQ(vb::GetBytes(b, 69999, buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), std::string("\0end", 4));
    vb::PutBytes(b, 0, "ab\r\n", 4);
    int16_t text = open("S.DAT", vb::ModeInput);
    EXPECT_EQ(vb::LineInput(text), "ab");
}

TEST_F(VbFileTest, ClosingANumberThatGrewTheFileShowsTheNewLengthToTheOthers) {
    int16_t reader = open("G.DAT", vb::ModeBinary);
    int16_t writer = open("G.DAT", vb::ModeRandom, 4);
    // Asking for the length before the file grows makes sure that a length remembered by the
    // reader would show up as stale below.
    EXPECT_EQ(vb::LOF(reader), 0);
    // Record 2 of length 4 occupies bytes 4 to 7, which makes the file 8 bytes long.
    vb::PutRecord(writer, 2, "grow");
    vb::Close(writer);
    EXPECT_EQ(vb::LOF(reader), 8);
    char buf[4];
    EXPECT_EQ(vb::GetBytes(reader, 4, buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "grow");
}

// Exclusion works both ways: a file open for Output refuses a second number, and a file already
// open in Binary mode refuses Append.
TEST_F(VbFileTest, SequentialWriteIsExclusive) {
    int16_t a = open("T.TXT", vb::ModeOutput);
    EXPECT_EQ(ErrorOf([&] { open("T.TXT", vb::ModeBinary); }), vb::ErrFileAlreadyOpen);
    vb::Close(a);
    int16_t b = open("T.TXT", vb::ModeBinary);
    EXPECT_EQ(ErrorOf([&] { open("T.TXT", vb::ModeAppend); }), vb::ErrFileAlreadyOpen);
    vb::Close(b);
}

TEST_F(VbFileTest, TextLinesWrittenWithCrLfReadWithAnyLineEnd) {
    int16_t n = open("T.TXT", vb::ModeOutput);
    vb::PrintLine(n, "first");
    vb::PrintText(n, "sec");
    vb::PrintLine(n, "ond");
    vb::Close(n);
    n = open("T.TXT", vb::ModeAppend);
    vb::PrintText(n, "third\nfourth\rfifth\r\n\r\nlast");
    vb::Close(n);
    EXPECT_EQ(ReadFileBytes(catFile("T.TXT")),
              "first\r\nsecond\r\nthird\nfourth\rfifth\r\n\r\nlast");
    n = open("T.TXT", vb::ModeInput);
    std::vector<std::string> lines;
    while (!vb::Eof(n)) lines.push_back(vb::LineInput(n));
    // A CR LF pair counts as one line end, otherwise extra empty lines would appear. The single
    // empty entry comes from the two pairs in a row, and "last" is returned although no line end
    // follows it.
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "third", "fourth", "fifth", "", "last"}));
    EXPECT_EQ(ErrorOf([&] { vb::LineInput(n); }), vb::ErrInputPastEnd);
    EXPECT_EQ(ErrorOf([&] { vb::PrintLine(n, "x"); }), vb::ErrBadFileMode);
    EXPECT_EQ(ErrorOf([&] { open("T.TXT", vb::ModeOutput); }), vb::ErrFileAlreadyOpen);
    vb::Close(n);
    n = open("T.TXT", vb::ModeOutput);  // empties the file
    vb::Close(n);
    EXPECT_EQ(ReadFileBytes(catFile("T.TXT")), "");
}

TEST_F(VbFileTest, ReadOnlyFileOpensForReadingOnly) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
    WriteFileBytes(catFile("RO.DAT"), "data");
    ASSERT_EQ(::chmod(catFile("RO.DAT").c_str(), 0444), 0);
    int16_t n = open("RO.DAT", vb::ModeBinary);
    char buf[4];
    vb::GetBytes(n, 0, buf, 4);
    EXPECT_EQ(std::string(buf, 4), "data");
    // Opening in Binary mode succeeds without write permission, and the refusal comes with the
    // first PutBytes. Output mode has to write, so it is refused at the open itself.
    EXPECT_EQ(ErrorOf([&] { vb::PutBytes(n, 0, "x", 1); }), vb::ErrPathFileAccess);
    EXPECT_EQ(ErrorOf([&] { open("RO.DAT", vb::ModeOutput); }), vb::ErrPermissionDenied);
}

struct ErrnoCase {
    int err;
    int16_t number;
};

class ErrnoTable : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoTable, MapsToTheFileErrorNumber) {
    EXPECT_EQ(vb::FileErrorFromErrno(GetParam().err), GetParam().number);
}

// Plain numbers are used in place of the vb constants, so a changed constant value is noticed too.
// Several causes share one number, for example EACCES, EPERM and EROFS all give 70, so the number
// does not lead back to a single errno value.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrnoTable,
    ::testing::Values(ErrnoCase{ENOENT, 53}, ErrnoCase{ENOTDIR, 76}, ErrnoCase{EACCES, 70},
                      ErrnoCase{EPERM, 70}, ErrnoCase{EROFS, 70}, ErrnoCase{EISDIR, 75},
                      ErrnoCase{ENOSPC, 61}, ErrnoCase{EDQUOT, 61}, ErrnoCase{EIO, 57},
                      ErrnoCase{ENXIO, 68}, ErrnoCase{ENODEV, 68}, ErrnoCase{ENOMEDIUM, 68},
                      ErrnoCase{ENAMETOOLONG, 64}, ErrnoCase{EINVAL, 64}, ErrnoCase{EBADF, 52},
                      ErrnoCase{EMFILE, 67}, ErrnoCase{EAGAIN, 71}, ErrnoCase{EXDEV, 75}));

} // namespace
