#pragma once
// Byte-level helpers shared by the store's file formats (NAME.DAT, NAME.SET, NAME.MEM,
// NAME.MCR, RPTNAME.FMT): little-endian 16-bit values, MBF singles, blank-padded texts,
// and files opened through OpenFileChecked for the length of one operation.
#include "store/catalog.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vb {
class FileError;
}

namespace storefile {

// A run of bytes read from or to be written to a file. `valid` counts the bytes that
// really came from the file; a read past the end of the file leaves the rest zero, so
// numbers there read as 0 and texts (through text()) as blanks.
class ByteBlock {
public:
    explicit ByteBlock(size_t size) : bytes_(size, 0), valid_(size) {}

    // size zero bytes of which none came from a file (a read wholly past the end).
    static ByteBlock PastEnd(size_t size);
    // Reads size bytes at offset of an open file (vb::GetBytes); throws vb::FileError.
    static ByteBlock Read(int16_t fileNo, int64_t offset, size_t size);
    // Writes the whole block at offset (vb::PutBytes); throws vb::FileError.
    void Write(int16_t fileNo, int64_t offset) const;

    size_t size() const { return bytes_.size(); }
    size_t valid() const { return valid_; }
    // True when the width bytes at offset all came from the file.
    bool HasBytes(size_t offset, size_t width) const { return offset + width <= valid_; }

    int16_t Int16(size_t offset) const;
    float Mbf(size_t offset) const;  // MBF on disk -> IEEE
    // width bytes as a text; bytes past the end of the file become blanks.
    std::string Text(size_t offset, size_t width) const;
    // width raw bytes (past the end of the file they stay NUL).
    std::string Raw(size_t offset, size_t width) const;

    void PutInt16(size_t offset, int16_t value);
    void PutMbf(size_t offset, float value);  // IEEE -> MBF on a copy
    // text laid over width copies of fill: cut when longer, padded when shorter.
    void PutText(size_t offset, const std::string& text, size_t width, char fill = ' ');

private:
    std::vector<unsigned char> bytes_;
    size_t valid_;
};

// A file opened through OpenFileChecked for one operation and closed when it goes out of
// scope (a close error there is swallowed: call Close() where the close must succeed).
class ScopedFile {
public:
    ScopedFile(const std::string& path, int16_t mode, int16_t recLen = 0);
    ~ScopedFile();
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;

    int16_t number() const { return fileNo_; }
    explicit operator bool() const { return fileNo_ != 0; }
    // Closes now and reports nothing; throws vb::FileError (a failed final flush).
    void Close();

private:
    int16_t fileNo_;
};

// dir/fileName as it exists on disk (case-insensitive lookup), or as given when missing.
std::string FilePath(const std::string& dir, const std::string& fileName);
// Size in bytes of an ordinary file, or -1 when it does not exist or cannot be examined.
int64_t FileLength(const std::string& path);

// Tells the user about a failed read or write: the "File Error" box for the numbers it
// reports, otherwise a box with the number and the system's reason.
void ReportFileFailure(const vb::FileError& error);

// The text without its trailing blanks (only blanks: tabs and line breaks stay).
std::string TrimTrailingBlanks(std::string text);

// True for the numbers of the 21 fields, 0 to 20.
inline bool IsFieldNo(int16_t fieldNo) { return fieldNo >= 0 && fieldNo < kFieldCount; }

// A stored whole number (entry, record or memo number) as an integer, rounded half to even.
// Returns -1 for values that are not finite or too large to address a file position.
int64_t WholeNumber(float value);

} // namespace storefile
