#include "xbase/xb_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "xbase/xb_errors.h"

namespace {

// Sharing is kept in four marker bytes far beyond any table's data. Every opener holds a
// read lock on the markers of what it does (reads, writes) and of what it denies others;
// a new opener tests the markers of the others before it takes its own.
constexpr int64_t kMarkerBase = std::numeric_limits<off_t>::max() - 8;
constexpr int64_t kMarkReads = kMarkerBase + 0;
constexpr int64_t kMarkWrites = kMarkerBase + 1;
constexpr int64_t kMarkDeniesRead = kMarkerBase + 2;
constexpr int64_t kMarkDeniesWrite = kMarkerBase + 3;

flock rangeOf(short type, int64_t offset, int64_t length) {
    flock fl{};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;
    return fl;
}

int16_t lockError(int err) {
    return (err == EAGAIN || err == EACCES) ? XbErr::PermissionDenied : XbErrorFromErrno(err);
}

// True when another open file description holds a lock on the marker byte.
bool markerHeldByOthers(int fd, int64_t marker, bool& failed) {
    flock fl = rangeOf(F_WRLCK, marker, 1);
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        failed = true;
        return false;
    }
    return fl.l_type != F_UNLCK;
}

bool lockSupported(int err) { return err != ENOLCK && err != EOPNOTSUPP && err != EINVAL; }

bool deniesReaders(XbSharing sharing) { return sharing == XbSharing::DenyReadWrite; }
bool deniesWriters(XbSharing sharing) { return sharing == XbSharing::DenyReadWrite || sharing == XbSharing::DenyWrite; }

// Tests an opener of fd's file that writes (or not) and shares as given against the
// markers of the other openers: 0 when they agree, 70 when they do not, the lock error
// when the markers cannot be read. A file system without locks lets only the default
// sharing do without them (0 then).
int16_t testSharing(int fd, bool writes, XbSharing sharing) {
    bool failed = false;
    const bool conflict = markerHeldByOthers(fd, kMarkDeniesRead, failed) ||
                          (writes && markerHeldByOthers(fd, kMarkDeniesWrite, failed)) ||
                          (deniesReaders(sharing) && markerHeldByOthers(fd, kMarkReads, failed)) ||
                          (deniesWriters(sharing) && markerHeldByOthers(fd, kMarkWrites, failed));
    if (failed) {
        const int err = errno;
        return sharing == XbSharing::PlatformDefault && !lockSupported(err) ? XbErr::None : lockError(err);
    }
    return conflict ? XbErr::PermissionDenied : XbErr::None;
}

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
}

bool exists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case; the first in byte
// order when several do. Empty when none.
std::string findIgnoringCase(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr)
        return {};
    std::vector<std::string> found;
    while (dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (sameIgnoringCase(entry, name))
            found.push_back(entry);
    }
    ::closedir(d);
    if (found.empty())
        return {};
    return *std::min_element(found.begin(), found.end());
}

} // namespace

XbFile::XbFile(XbFile&& other) noexcept : fd_(other.fd_), access_(other.access_) { other.fd_ = -1; }

XbFile& XbFile::operator=(XbFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        access_ = other.access_;
        other.fd_ = -1;
    }
    return *this;
}

XbFile::~XbFile() { close(); }

int16_t XbFile::open(const std::string& path, XbAccess access, XbSharing sharing) {
    close();
    const int flags = (access == XbAccess::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return XbErrorFromErrno(errno);
    fd_ = fd;
    access_ = access;

    struct stat st{};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return XbErr::PathFileAccess;
    }

    const bool writes = access == XbAccess::ReadWrite;
    if (const int16_t code = testSharing(fd_, writes, sharing)) {
        close();
        return code;
    }

    const int64_t marks[] = {kMarkReads, writes ? kMarkWrites : -1, deniesReaders(sharing) ? kMarkDeniesRead : -1,
                             deniesWriters(sharing) ? kMarkDeniesWrite : -1};
    for (const int64_t mark : marks) {
        if (mark < 0)
            continue;
        flock fl = rangeOf(F_RDLCK, mark, 1);
        if (fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
            const int err = errno;
            if (sharing == XbSharing::PlatformDefault && !lockSupported(err))
                return XbErr::None;
            close();
            return lockError(err);
        }
    }
    return XbErr::None;
}

int16_t XbFile::createEmpty(const std::string& path, XbSharing sharing) {
    // Opened without truncating first: the file of another opener that keeps writers out,
    // or that the sharing asked for would keep out, must not lose its contents to a
    // create that is then refused.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return XbErrorFromErrno(errno);
    int16_t code = testSharing(fd, true, sharing);
    if (code == XbErr::None && ::ftruncate(fd, 0) != 0)
        code = XbErrorFromErrno(errno);
    if (::close(fd) != 0 && code == XbErr::None)
        code = XbErrorFromErrno(errno);
    return code;
}

int16_t XbFile::readAt(int64_t offset, void* buffer, size_t count, size_t& got) const {
    got = 0;
    if (fd_ < 0)
        return XbErr::PathFileAccess;
    auto* out = static_cast<char*>(buffer);
    while (got < count) {
        const ssize_t n = ::pread(fd_, out + got, count - got, static_cast<off_t>(offset + static_cast<int64_t>(got)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return XbErrorFromErrno(errno);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return XbErr::None;
}

int16_t XbFile::writeAt(int64_t offset, const void* buffer, size_t count) {
    if (fd_ < 0 || access_ != XbAccess::ReadWrite)
        return XbErr::PathFileAccess;
    const auto* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd_, in + done, count - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return XbErrorFromErrno(errno);
        }
        if (n == 0)
            return XbErr::DiskFull;
        done += static_cast<size_t>(n);
    }
    return XbErr::None;
}

int16_t XbFile::lock(int64_t offset, int64_t length) {
    if (fd_ < 0)
        return XbErr::PathFileAccess;
    flock fl = rangeOf(writable() ? F_WRLCK : F_RDLCK, offset, length);
    if (fcntl(fd_, F_OFD_SETLK, &fl) != 0)
        return lockError(errno);
    return XbErr::None;
}

int16_t XbFile::unlock(int64_t offset, int64_t length) {
    if (fd_ < 0)
        return XbErr::PathFileAccess;
    flock fl = rangeOf(F_UNLCK, offset, length);
    if (fcntl(fd_, F_OFD_SETLK, &fl) != 0)
        return lockError(errno);
    return XbErr::None;
}

int16_t XbFile::lockAll() { return lock(0, kMarkerBase); }
int16_t XbFile::unlockAll() { return unlock(0, kMarkerBase); }

int16_t XbFile::close() {
    if (fd_ < 0)
        return XbErr::None;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? XbErr::None : XbErrorFromErrno(errno);
}

std::string XbResolvePath(const std::string& programPath) {
    std::string path = programPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        path.erase(0, 2);
    if (path.empty() || exists(path))
        return path;

    std::string resolved = path[0] == '/' ? "/" : "";
    size_t start = 0;
    bool lost = false; // a component was found nowhere: the rest is kept as given
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        const std::string dir = resolved;
        std::string name = part;
        if (!lost && part != "." && part != ".." && !exists(dir + part)) {
            const std::string match = findIgnoringCase(dir.empty() ? "." : dir, part);
            if (match.empty())
                lost = true;
            else
                name = match;
        }
        resolved = dir + name;
        if (end < path.size())
            resolved += '/';
    }
    return resolved;
}
