#pragma once
// Numbered files in the manner the program was designed around: a free file number
// names an open file in every later read, write and close. Five open modes:
//   1 sequential text output (emptied or created), 2 sequential text input (must exist),
//   3 sequential text append (created when missing), 4 fixed-length records of a given
//   length, read and write (created when missing), 5 byte-addressed binary, read and
//   write (created when missing).
// Every failure throws vb::FileError carrying the program's file-error number.
// Each open file has its own buffer: a sequential scan costs a few system calls per
// thousand records, and a write is always seen by a later read of the same file number.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vb {

enum OpenMode : int16_t {
    ModeOutput = 1,
    ModeInput = 2,
    ModeAppend = 3,
    ModeRandom = 4,
    ModeBinary = 5,
};

// File-error numbers (mapped from errno in one table in vbfile.cpp).
enum FileErrorNumber : int16_t {
    ErrBadFileNameOrNumber = 52,
    ErrFileNotFound = 53,
    ErrBadFileMode = 54,
    ErrFileAlreadyOpen = 55,
    ErrDeviceIO = 57,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrBadRecordNumber = 63,
    ErrBadFileName = 64,
    ErrTooManyFiles = 67,
    ErrDeviceUnavailable = 68,
    ErrPermissionDenied = 70,
    ErrDiskNotReady = 71,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
};

class FileError : public std::runtime_error {
public:
    FileError(int16_t number, const std::string& what);
    int16_t number() const { return number_; }

private:
    int16_t number_;
};

// Maps an errno value to the program's file-error number.
int16_t FileErrorFromErrno(int err);

// The highest file number FreeFile hands out.
constexpr int16_t kMaxFileNumber = 255;

// The lowest file number not in use, from 1. Throws ErrTooManyFiles when all are in use.
int16_t FreeFile();

// Opens path in mode (1 to 5) under file number fileNo (normally FreeFile()).
// recLen is the record length of mode 4. Throws FileError; a mode outside 1..5 throws
// ErrBadFileMode, a file number already in use ErrFileAlreadyOpen.
// Modes 4 and 5 open read-only when the file may be read but not written; a write then
// throws ErrPathFileAccess. A recLen of 0 or less in mode 4 means 128 bytes.
void Open(int16_t fileNo, const std::string& path, int16_t mode, int16_t recLen = 0);
// Flushes and closes; a number that is not open is ignored. Throws when the flush fails
// (the file is closed all the same).
void Close(int16_t fileNo);
void CloseAll();
bool IsOpen(int16_t fileNo);

// Length of the open file in bytes.
int64_t LOF(int16_t fileNo);

// Byte-addressed access (modes 4 and 5; offsets from 0; a negative offset throws
// ErrBadRecordNumber). A read past the end of the file
// fills the rest of the buffer with zero bytes and returns the count actually read.
size_t GetBytes(int16_t fileNo, int64_t offset, void* buffer, size_t count);
void PutBytes(int16_t fileNo, int64_t offset, const void* buffer, size_t count);

// Fixed-length records of mode 4, numbered from 1 (record n at (n - 1) x recLen).
// The buffer holds exactly recLen bytes. A record number below 1 throws ErrBadRecordNumber.
size_t GetRecord(int16_t fileNo, int64_t recordNo, void* buffer);
void PutRecord(int16_t fileNo, int64_t recordNo, const void* buffer);
int16_t RecordLength(int16_t fileNo);

// Sequential text (modes 1 to 3): lines end in CR LF on writing; LF or CR LF on reading.
void PrintLine(int16_t fileNo, const std::string& text);   // text + CR LF
void PrintText(int16_t fileNo, const std::string& text);   // text only
// Reads the next line without its line end; throws ErrInputPastEnd at the end.
std::string LineInput(int16_t fileNo);
// True when the position of the file (after the last sequential or byte read) is at or
// past its end.
bool Eof(int16_t fileNo);

// Flushes every buffered write of the file to the operating system.
void Flush(int16_t fileNo);

} // namespace vb
