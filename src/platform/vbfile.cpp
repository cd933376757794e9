// Numbered files over POSIX descriptors, each with one buffered window of the file.
#include "platform/vbfile.h"

#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace vb {

FileError::FileError(int16_t number, const std::string& what)
    : std::runtime_error(what), number_(number) {}

// The one errno -> file-error table. ENOENT means "file not found" here; Open turns it
// into "path not found" when the directory of the file is what is missing.
//   ENOENT                          53 file not found
//   ENOTDIR, ELOOP                  76 path not found
//   EACCES, EPERM, EROFS, ETXTBSY   70 permission denied
//   EISDIR, EBUSY, EEXIST           75 path/file access error
//   ENOSPC, EDQUOT, EFBIG           61 disk full
//   EIO                             57 device I/O error
//   ENXIO, ENODEV, ENOMEDIUM        68 device unavailable
//   EAGAIN, ETIMEDOUT               71 disk not ready
//   ENAMETOOLONG, EINVAL, EILSEQ    64 bad file name
//   EBADF                           52 bad file name or number
//   EMFILE, ENFILE                  67 too many files
//   anything else                   75 path/file access error
int16_t FileErrorFromErrno(int err) {
    switch (err) {
    case ENOENT: return ErrFileNotFound;
    case ENOTDIR:
    case ELOOP: return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return ErrPermissionDenied;
    case EISDIR:
    case EBUSY:
    case EEXIST: return ErrPathFileAccess;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrDiskFull;
    case EIO: return ErrDeviceIO;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return ErrDeviceUnavailable;
    case EAGAIN:
    case ETIMEDOUT: return ErrDiskNotReady;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return ErrBadFileName;
    case EBADF: return ErrBadFileNameOrNumber;
    case EMFILE:
    case ENFILE: return ErrTooManyFiles;
    default: return ErrPathFileAccess;
    }
}

namespace {

constexpr size_t kWindowBytes = 64 * 1024;
constexpr int16_t kDefaultRecLen = 128;

[[noreturn]] void ThrowErrno(int err, const std::string& what) {
    throw FileError(FileErrorFromErrno(err), what + ": " + std::strerror(err));
}

// One open file. The window holds the file's bytes [winStart, winStart + winLen) as the
// program sees them (buffered writes included); bytes [dirtyLo, dirtyHi) of it are not yet
// written. winLen < window size only where the file ends inside the window.
struct OpenFile {
    int fd = -1;
    int16_t mode = 0;
    int16_t recLen = 0;
    bool writable = false;
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    int64_t size = 0;      // length including buffered writes
    int64_t pos = 0;       // sequential position
    std::vector<char> window = std::vector<char>(kWindowBytes);
    int64_t winStart = 0;
    size_t winLen = 0;
    bool winValid = false;
    size_t dirtyLo = 0, dirtyHi = 0;
    // Another number on the same file was closed, perhaps after growing it: the length
    // is taken from the disk again before the next use.
    bool stale = false;

    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }

    void flush() {
        while (dirtyLo < dirtyHi) {
            ssize_t n = ::pwrite(fd, window.data() + dirtyLo, dirtyHi - dirtyLo,
                                 winStart + static_cast<int64_t>(dirtyLo));
            if (n < 0) {
                if (errno == EINTR) continue;
                ThrowErrno(errno, "write " + path);
            }
            if (n == 0) ThrowErrno(ENOSPC, "write " + path);
            dirtyLo += static_cast<size_t>(n);
        }
        dirtyLo = dirtyHi = 0;
    }

    // Forgets the window (after flushing it) and takes the length from the disk again.
    void reload() {
        flush();
        winValid = false;
        struct stat st{};
        if (::fstat(fd, &st) != 0) ThrowErrno(errno, "stat " + path);
        size = st.st_size;
        stale = false;
    }

    // Makes the window start at offset, filled from the file.
    void loadWindow(int64_t offset) {
        flush();
        winValid = false;
        winStart = offset;
        winLen = 0;
        size_t want = offset < size
                          ? static_cast<size_t>(std::min<int64_t>(kWindowBytes, size - offset))
                          : 0;
        while (winLen < want) {
            ssize_t n = ::pread(fd, window.data() + winLen, want - winLen,
                                offset + static_cast<int64_t>(winLen));
            if (n < 0) {
                if (errno == EINTR) continue;
                ThrowErrno(errno, "read " + path);
            }
            if (n == 0) break;  // the file shrank under us
            winLen += static_cast<size_t>(n);
        }
        winValid = true;
    }

    bool inWindow(int64_t offset) const {
        return winValid && offset >= winStart && offset < winStart + static_cast<int64_t>(winLen);
    }

    size_t read(int64_t offset, char* out, size_t count) {
        size_t avail = offset < size ? static_cast<size_t>(std::min<int64_t>(count, size - offset)) : 0;
        size_t done = 0;
        while (done < avail) {
            int64_t at = offset + static_cast<int64_t>(done);
            if (!inWindow(at)) loadWindow(at);
            if (!inWindow(at)) break;
            size_t from = static_cast<size_t>(at - winStart);
            size_t n = std::min(avail - done, winLen - from);
            std::memcpy(out + done, window.data() + from, n);
            done += n;
        }
        std::memset(out + done, 0, count - done);
        return done;
    }

    void write(int64_t offset, const char* in, size_t count) {
        if (!writable) throw FileError(ErrPathFileAccess, "file is open read-only: " + path);
        size_t done = 0;
        while (done < count) {
            int64_t at = offset + static_cast<int64_t>(done);
            // The window may grow up to its end; a gap after its data is past the end of
            // the file and reads as zero bytes.
            bool fits = winValid && at >= winStart &&
                        at <= winStart + static_cast<int64_t>(winLen) &&
                        at < winStart + static_cast<int64_t>(kWindowBytes);
            if (!fits) loadWindow(at);
            size_t from = static_cast<size_t>(at - winStart);
            size_t n = std::min(count - done, kWindowBytes - from);
            std::memcpy(window.data() + from, in + done, n);
            if (dirtyLo == dirtyHi) {
                dirtyLo = from;
                dirtyHi = from + n;
            } else {
                dirtyLo = std::min(dirtyLo, from);
                dirtyHi = std::max(dirtyHi, from + n);
            }
            winLen = std::max(winLen, from + n);
            done += n;
        }
        size = std::max(size, offset + static_cast<int64_t>(count));
    }
};

std::array<std::unique_ptr<OpenFile>, kMaxFileNumber + 1> gFiles;
// Several numbers may be open on one file (modes 4 and 5). Only the last one used holds a
// window; switching to another number flushes and drops the windows of the others.
OpenFile* gLastUsed = nullptr;

OpenFile& Use(int16_t fileNo) {
    if (fileNo < 1 || fileNo > kMaxFileNumber || !gFiles[fileNo])
        throw FileError(ErrBadFileNameOrNumber, "file number not open: " + std::to_string(fileNo));
    OpenFile& f = *gFiles[fileNo];
    if (gLastUsed != &f) {
        bool shared = false;
        for (auto& other : gFiles) {
            if (other && other.get() != &f && other->dev == f.dev && other->ino == f.ino) {
                other->reload();
                shared = true;
            }
        }
        if (shared) f.reload();
        gLastUsed = &f;
    }
    if (f.stale) f.reload();
    return f;
}

OpenFile& UseInMode(int16_t fileNo, std::initializer_list<int16_t> modes) {
    OpenFile& f = Use(fileNo);
    if (std::find(modes.begin(), modes.end(), f.mode) == modes.end())
        throw FileError(ErrBadFileMode, "wrong file mode for this operation: " + f.path);
    return f;
}

bool IsTextWriteMode(int16_t mode) { return mode == ModeOutput || mode == ModeAppend; }

// The error for a path that could not be opened: a missing file in a missing directory
// is "path not found".
int16_t OpenErrorNumber(int err, const std::string& path) {
    int16_t number = FileErrorFromErrno(err);
    if (number == ErrFileNotFound) {
        std::string dir = PathDirectory(path);
        struct stat st{};
        if (!dir.empty() && (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
            return ErrPathNotFound;
    }
    return number;
}

int OpenDescriptor(const std::string& path, int16_t mode, bool& writable) {
    // O_NONBLOCK keeps a FIFO from hanging the open; it is cleared again below.
    constexpr int common = O_CLOEXEC | O_NONBLOCK;
    int fd = -1;
    writable = mode != ModeInput;
    switch (mode) {
    case ModeOutput: fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | common, 0666); break;
    case ModeInput: fd = ::open(path.c_str(), O_RDONLY | common); break;
    case ModeAppend: fd = ::open(path.c_str(), O_WRONLY | O_CREAT | common, 0666); break;
    default:
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | common, 0666);
        // Like the original's default access: read and write, else read only.
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            int saved = errno;
            fd = ::open(path.c_str(), O_RDONLY | common);
            if (fd < 0) errno = saved;
            else writable = false;
        }
        break;
    }
    return fd;
}

} // namespace

int16_t FreeFile() {
    for (int16_t n = 1; n <= kMaxFileNumber; ++n)
        if (!gFiles[n]) return n;
    throw FileError(ErrTooManyFiles, "no free file number");
}

void Open(int16_t fileNo, const std::string& givenPath, int16_t mode, int16_t recLen) {
    if (mode < ModeOutput || mode > ModeBinary)
        throw FileError(ErrBadFileMode, "bad file mode " + std::to_string(mode));
    if (fileNo < 1 || fileNo > kMaxFileNumber)
        throw FileError(ErrBadFileNameOrNumber, "bad file number " + std::to_string(fileNo));
    if (gFiles[fileNo])
        throw FileError(ErrFileAlreadyOpen, "file number already in use: " + std::to_string(fileNo));
    // Names the original platform would refuse; creating a file called "*.DAT" helps no one.
    if (givenPath.empty() || PathFileName(givenPath).empty() || HasWildcards(givenPath) ||
        givenPath.find('\0') != std::string::npos)
        throw FileError(ErrBadFileName, "bad file name: " + givenPath);

    auto file = std::make_unique<OpenFile>();
    file->path = ResolvePath(givenPath);
    file->mode = mode;
    file->recLen = mode == ModeRandom ? (recLen > 0 ? recLen : kDefaultRecLen) : 0;

    // Decided for this program: a file being written sequentially is open only once;
    // neither a second open of it nor a sequential write of a file open elsewhere is
    // allowed (55), so nothing empties a file that another number is using.
    struct stat st{};
    if (::stat(file->path.c_str(), &st) == 0) {
        for (auto& other : gFiles) {
            if (other && other->dev == st.st_dev && other->ino == st.st_ino &&
                (IsTextWriteMode(other->mode) || IsTextWriteMode(mode)))
                throw FileError(ErrFileAlreadyOpen, "file already open: " + file->path);
        }
    }

    file->fd = OpenDescriptor(file->path, mode, file->writable);
    if (file->fd < 0) {
        int err = errno;
        throw FileError(OpenErrorNumber(err, file->path),
                        "open " + file->path + ": " + std::strerror(err));
    }
    int flags = ::fcntl(file->fd, F_GETFL);
    if (flags < 0 || ::fcntl(file->fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
        ThrowErrno(errno, "open " + file->path);
    if (::fstat(file->fd, &st) != 0) ThrowErrno(errno, "stat " + file->path);
    if (S_ISDIR(st.st_mode)) throw FileError(ErrPathFileAccess, "is a directory: " + file->path);
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))
        throw FileError(ErrDeviceUnavailable, "not a file: " + file->path);
    file->dev = st.st_dev;
    file->ino = st.st_ino;
    file->size = S_ISREG(st.st_mode) ? st.st_size : 0;
    file->pos = mode == ModeAppend ? file->size : 0;
    gFiles[fileNo] = std::move(file);
}

void Close(int16_t fileNo) {
    if (fileNo < 1 || fileNo > kMaxFileNumber || !gFiles[fileNo]) return;
    std::unique_ptr<OpenFile> file = std::move(gFiles[fileNo]);
    if (gLastUsed == file.get()) gLastUsed = nullptr;
    for (auto& other : gFiles) {
        if (other && other->dev == file->dev && other->ino == file->ino) other->stale = true;
    }
    file->flush();
    int fd = file->fd;
    file->fd = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, "close " + file->path);
}

// Closes every file, then throws the first failure, if any.
void CloseAll() {
    std::unique_ptr<FileError> first;
    for (int16_t n = 1; n <= kMaxFileNumber; ++n) {
        try {
            Close(n);
        } catch (const FileError& e) {
            if (!first) first = std::make_unique<FileError>(e);
        }
    }
    if (first) throw *first;
}

bool IsOpen(int16_t fileNo) {
    return fileNo >= 1 && fileNo <= kMaxFileNumber && gFiles[fileNo] != nullptr;
}

int64_t LOF(int16_t fileNo) { return Use(fileNo).size; }

size_t GetBytes(int16_t fileNo, int64_t offset, void* buffer, size_t count) {
    OpenFile& f = UseInMode(fileNo, {ModeRandom, ModeBinary});
    if (offset < 0) throw FileError(ErrBadRecordNumber, "negative file offset: " + f.path);
    size_t n = f.read(offset, static_cast<char*>(buffer), count);
    f.pos = offset + static_cast<int64_t>(count);
    return n;
}

void PutBytes(int16_t fileNo, int64_t offset, const void* buffer, size_t count) {
    OpenFile& f = UseInMode(fileNo, {ModeRandom, ModeBinary});
    if (offset < 0) throw FileError(ErrBadRecordNumber, "negative file offset: " + f.path);
    f.write(offset, static_cast<const char*>(buffer), count);
    f.pos = offset + static_cast<int64_t>(count);
}

size_t GetRecord(int16_t fileNo, int64_t recordNo, void* buffer) {
    OpenFile& f = UseInMode(fileNo, {ModeRandom});
    if (recordNo < 1) throw FileError(ErrBadRecordNumber, "bad record number: " + f.path);
    int64_t offset = (recordNo - 1) * f.recLen;
    size_t n = f.read(offset, static_cast<char*>(buffer), static_cast<size_t>(f.recLen));
    f.pos = offset + f.recLen;
    return n;
}

void PutRecord(int16_t fileNo, int64_t recordNo, const void* buffer) {
    OpenFile& f = UseInMode(fileNo, {ModeRandom});
    if (recordNo < 1) throw FileError(ErrBadRecordNumber, "bad record number: " + f.path);
    int64_t offset = (recordNo - 1) * f.recLen;
    f.write(offset, static_cast<const char*>(buffer), static_cast<size_t>(f.recLen));
    f.pos = offset + f.recLen;
}

int16_t RecordLength(int16_t fileNo) { return UseInMode(fileNo, {ModeRandom}).recLen; }

void PrintText(int16_t fileNo, const std::string& text) {
    OpenFile& f = UseInMode(fileNo, {ModeOutput, ModeAppend});
    f.write(f.pos, text.data(), text.size());
    f.pos += static_cast<int64_t>(text.size());
}

void PrintLine(int16_t fileNo, const std::string& text) {
    PrintText(fileNo, text);
    PrintText(fileNo, "\r\n");
}

std::string LineInput(int16_t fileNo) {
    OpenFile& f = UseInMode(fileNo, {ModeInput});
    if (f.pos >= f.size) throw FileError(ErrInputPastEnd, "input past end of file: " + f.path);
    std::string line;
    while (f.pos < f.size) {
        if (!f.inWindow(f.pos)) f.loadWindow(f.pos);
        if (!f.inWindow(f.pos)) break;
        size_t from = static_cast<size_t>(f.pos - f.winStart);
        const char* begin = f.window.data() + from;
        const char* end = f.window.data() + f.winLen;
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        line.append(begin, stop);
        f.pos += stop - begin;
        if (stop == end) continue;
        char ender = *stop;
        f.pos += 1;
        if (ender == '\r' && f.pos < f.size) {
            char next = 0;
            f.read(f.pos, &next, 1);
            if (next == '\n') f.pos += 1;
        }
        break;
    }
    return line;
}

bool Eof(int16_t fileNo) {
    OpenFile& f = Use(fileNo);
    return f.pos >= f.size;
}

void Flush(int16_t fileNo) { Use(fileNo).flush(); }

} // namespace vb
