#include "admin/catrebuild.h"

#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/vbfile.h"
#include "store/fileopen.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

const char kRebuildFailed[] = "The catalog could not be rebuilt. It is unchanged.";

// Existing files are found without regard to case; a missing one keeps the name given.
std::string CatalogFile(const std::string& dir, const std::string& name, const std::string& ext) {
    return ResolvePath(JoinPath(dir, name + ext));
}

void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Forces the file's contents to the disk, so that a rename never publishes a file whose
// data a power failure could still lose.
bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// An open file number closed on every way out.
class OpenedFile {
public:
    explicit OpenedFile(const std::string& path) : fileNo_(OpenFileChecked(path, vb::ModeBinary)) {}
    ~OpenedFile() {
        if (fileNo_ == 0) return;
        try {
            vb::Close(fileNo_);
        } catch (const vb::FileError&) {
            // Only reached on a failed rebuild, which is reported already.
        }
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int16_t number() const { return fileNo_; }
    // Flushes and closes now; false when the last writes did not reach the file.
    bool Close() {
        const int16_t fileNo = fileNo_;
        fileNo_ = 0;
        try {
            vb::Close(fileNo);
            return true;
        } catch (const vb::FileError&) {
            return false;
        }
    }

private:
    int16_t fileNo_;
};

bool CopyEntries(const std::string& oldDat, const std::string& newDat, const CatHeader& oldHeader,
                 const CatHeader& newHeader,
                 const std::function<bool(float)>& beforeEntry) {
    OpenedFile source(oldDat);
    OpenedFile target(newDat);
    if (source.number() == 0 || target.number() == 0) return false;
    for (float n = 1; n <= oldHeader.Count; ++n) {
        if (beforeEntry && !beforeEntry(n)) return false;
        Entry old;
        if (!ReadEntry(old, oldHeader, n, source.number())) return false;
        Entry reshaped = ReshapeEntry(old, oldHeader, newHeader);
        // WriteEntry has reported the failure; one report is enough.
        if (!WriteEntry(reshaped, newHeader, n, target.number())) return false;
    }
    // A buffered write can fail only at the flush: the length shows whether every slot
    // went in.
    const int64_t count = static_cast<int64_t>(oldHeader.Count);
    const int64_t expected = count > 0 ? (count + 1) * newHeader.RecLen : 54;
    int64_t length = 0;
    try {
        vb::Flush(target.number());
        length = vb::LOF(target.number());
    } catch (const vb::FileError&) {
        return false;
    }
    return length >= expected && target.Close();
}

} // namespace

Entry ReshapeEntry(const Entry& old, const CatHeader& oldHeader, const CatHeader& newHeader) {
    Entry reshaped;
    reshaped.Status = old.Status;
    reshaped.NextLink = old.NextLink;
    reshaped.PrevLink = old.PrevLink;
    reshaped.MemoNo = old.MemoNo;
    for (int i = 0; i < kFieldCount; ++i) {
        const int length = newHeader.Length[i];
        if (length <= 0) continue;
        std::string text = oldHeader.Length[i] > 0 ? old.Fields[i] : std::string();
        text.resize(static_cast<size_t>(length), ' ');
        reshaped.Fields[i] = std::move(text);
    }
    return reshaped;
}

bool RebuildCatalog(const std::string& dir, const std::string& name, const CatHeader& oldHeader,
                    const FieldDefs& newDefs, CatHeader& newHeader,
                    const std::function<bool(float)>& beforeEntry) {
    const std::string oldDat = CatalogFile(dir, name, ".DAT");
    const std::string oldSet = CatalogFile(dir, name, ".SET");
    const std::string tmpDat = CatalogFile(dir, kRebuildCatalog, ".DAT");
    const std::string tmpSet = CatalogFile(dir, kRebuildCatalog, ".SET");
    auto fail = [&] {
        RemoveQuietly(tmpDat);
        RemoveQuietly(tmpSet);
        MsgBox(kRebuildFailed, MB_ICONEXCLAMATION);
        return false;
    };

    // Leftovers of an earlier run would leave stale bytes in the new files.
    RemoveQuietly(tmpDat);
    RemoveQuietly(tmpSet);
    RemoveQuietly(CatalogFile(dir, kRebuildCatalog, ".OLD"));
    std::error_code error;
    // The copy carries the settings and every other byte of NAME.SET; the field records
    // are then written over it.
    fs::copy_file(oldSet, tmpSet, fs::copy_options::overwrite_existing, error);
    if (error) return fail();
    WriteCatalogDefinition(JoinPath(dir, kRebuildCatalog), newDefs, newHeader);
    if (!fs::exists(tmpDat, error) || fs::file_size(tmpDat, error) < 54 || error) return fail();
    if (!CopyEntries(oldDat, tmpDat, oldHeader, newHeader, beforeEntry)) return fail();
    if (!SyncFile(tmpDat) || !SyncFile(tmpSet)) return fail();

    // The data file carries the lengths, so once it is in place the entries and the header
    // agree; the field records follow. A second name of the old data file lets a failed
    // replacement of NAME.SET put the old catalog back whole.
    const std::string keptDat = CatalogFile(dir, kRebuildCatalog, ".OLD");
    RemoveQuietly(keptDat);
    fs::create_hard_link(oldDat, keptDat, error);
    const bool kept = !error;
    fs::rename(tmpDat, oldDat, error);
    if (error) {
        RemoveQuietly(keptDat);
        return fail();
    }
    fs::rename(tmpSet, oldSet, error);
    if (error && kept) {
        std::error_code restored;
        fs::rename(keptDat, oldDat, restored);
        if (!restored) return fail();
    }
    RemoveQuietly(keptDat);
    if (error) {
        RemoveQuietly(tmpSet);
        MsgBox("The field names of the catalog could not be updated.", MB_ICONEXCLAMATION);
    }
    return true;
}
