#pragma once
// One open table file over POSIX descriptors: positioned reads and writes, the sharing
// choice of the open mode, and byte-range locks. Locks are open-file-description locks
// (F_OFD_*), so two opens of one file conflict even inside one process, as on the
// platform the files come from. Every result is an engine error code (0 = done).
#include <cstddef>
#include <cstdint>
#include <string>

enum class XbAccess { ReadWrite, ReadOnly };

// What other openers may do while the file is open. PlatformDefault is the modes without
// a sharing request: it denies nothing (like a plain open here), but still counts as a
// reader/writer against openers that deny.
enum class XbSharing { PlatformDefault, DenyNone, DenyWrite, DenyReadWrite };

class XbFile {
public:
    XbFile() = default;
    XbFile(const XbFile&) = delete;
    XbFile& operator=(const XbFile&) = delete;
    XbFile(XbFile&& other) noexcept;
    XbFile& operator=(XbFile&& other) noexcept;
    ~XbFile();

    // Opens an existing file. Returns 53 when missing, 70 when another opener's sharing
    // refuses this access (or this sharing refuses theirs), another file error else.
    int16_t open(const std::string& path, XbAccess access, XbSharing sharing);
    // Creates the file empty, or empties an existing one, and closes it again. Returns 70,
    // and leaves the file as it was, when another opener denies writers or sharing (the
    // sharing the new table will be opened with) denies what another opener does.
    static int16_t createEmpty(const std::string& path, XbSharing sharing = XbSharing::PlatformDefault);

    bool isOpen() const { return fd_ >= 0; }
    bool writable() const { return access_ == XbAccess::ReadWrite; }

    // Reads up to count bytes at offset; got = bytes read (fewer at the end of the file).
    int16_t readAt(int64_t offset, void* buffer, size_t count, size_t& got) const;
    int16_t writeAt(int64_t offset, const void* buffer, size_t count);

    // Byte-range locks of the data (length > 0). Conflicts give 70 without waiting.
    int16_t lock(int64_t offset, int64_t length);
    int16_t unlock(int64_t offset, int64_t length);
    // The whole data range of the file (every offset a table can use).
    int16_t lockAll();
    int16_t unlockAll();

    // Closes the file (its locks go with it). Returns the close result.
    int16_t close();

private:
    int fd_ = -1;
    XbAccess access_ = XbAccess::ReadOnly;
};

// The path of a name as the program builds it: "\" is a separator, a leading drive
// ("C:") is dropped, and each component that does not exist as written is looked up
// without regard to case (an exact match wins). Components found nowhere stay as given.
std::string XbResolvePath(const std::string& programPath);
