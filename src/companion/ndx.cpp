/*
 * Keeps a table of open indexes, each slot pairing a database connection with a cursor of its own,
 * and turns calls on a handle into queries. Handles on the same file share one connection, found
 * by the file's identity and not by its path. A positioning call looks up the handle, queries from
 * the cursor's place and lets Arrive record the outcome. Adds and deletes go straight to the
 * database and leave the cursors alone; CloseNDX commits them.
 */
#include "companion/ndx.h"

#include "companion/indexdb.h"
#include "platform/paths.h"

#include <sys/stat.h>

#include <array>
#include <memory>
#include <optional>

namespace {

// A handle's position: before the first key, on a row, or after the last key.
struct Cursor {
    enum class Where { BeforeFirst, OnRow, AfterLast };
    Where where = Where::BeforeFirst;
    // Meaningful only while where is OnRow. The row's values are kept here, so a move can start
    // from them even after the row itself has been deleted.
    IndexRow row;
};

struct OpenIndex {
    std::shared_ptr<IndexDb> db;
    Cursor cursor;
};

// Handle h lives at gHandles[h - 1].
std::array<std::optional<OpenIndex>, kMaxIndexHandles> gHandles;

// Null for a number out of range as well as for a free slot, so callers need one test. The pointer
// leads into gHandles and must not be used once the slot is reset.
OpenIndex* Lookup(int16_t handle) {
    if (handle < 1 || handle > kMaxIndexHandles) return nullptr;
    auto& slot = gHandles[static_cast<size_t>(handle - 1)];
    return slot ? &*slot : nullptr;
}

// Add, delete and seek must all cut alike, or a key longer than the limit would not be found again
// under the text it was added with.
std::string CutKey(const std::string& key) {
    return key.size() > kMaxKeyLen ? key.substr(0, kMaxKeyLen) : key;
}

// The connection already open on the file at path, if any.
std::shared_ptr<IndexDb> SharedConnection(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return nullptr;
    // Device and inode name the file itself, so another spelling of the path or a link to it still
    // finds the open connection.
    const IndexFileId id{info.st_dev, info.st_ino};
    for (const auto& slot : gHandles) {
        if (slot && slot->db->fileId() == id) return slot->db;
    }
    return nullptr;
}

int32_t OpenConnection(const std::string& path, int16_t mode, std::shared_ptr<IndexDb>& db) {
    db = SharedConnection(path);
    // A file that is already open is emptied through its own connection, not created again
    // underneath the handles that use it.
    if (db) return mode == NDX_MODE_CREATE ? db->Clear() : NDX_OK;
    std::unique_ptr<IndexDb> opened;
    const int32_t result = mode == NDX_MODE_CREATE ? IndexDb::Create(path, opened)
                                                   : IndexDb::OpenExisting(path, opened);
    db = std::move(opened);
    return result;
}

// Moves the cursor to the row a query found; NDX_END leaves it where it was.
int32_t Arrive(Cursor& cursor, int32_t found, const IndexRow& row, int32_t& entryNo) {
    if (found == NDX_OK) {
        cursor.where = Cursor::Where::OnRow;
        cursor.row = row;
        entryNo = static_cast<int32_t>(row.entry);
    }
    return found;
}

} // namespace

int32_t InitIndexes() {
    int32_t result = NDX_OK;
    for (int16_t h = 1; h <= kMaxIndexHandles; ++h) {
        // A failed close is remembered but does not end the loop. CloseNDX frees the slot before
        // it commits, so every handle is free afterwards either way.
        if (Lookup(h) && CloseNDX(h) != NDX_OK) result = NDX_FAILED;
    }
    return result;
}

int32_t OpenNDX(int16_t& handle, const std::string& path, int16_t mode) {
    handle = -1;
    if (mode != NDX_MODE_OPEN && mode != NDX_MODE_CREATE) return NDX_BAD_ARGUMENT;
    size_t free = 0;
    while (free < gHandles.size() && gHandles[free]) ++free;
    // Tested before the file is touched: with a full table, create mode must not empty a file it
    // can give no handle for.
    if (free == gHandles.size()) return NDX_FAILED;
    // A relative name goes in as "./name" so that SQLite never reads it as a URI.
    std::string resolved = ResolvePath(path);
    if (resolved.empty() || resolved.front() != '/') resolved.insert(0, "./");
    std::shared_ptr<IndexDb> db;
    const int32_t result = OpenConnection(resolved, mode, db);
    if (result != NDX_OK) return result;
    if (mode == NDX_MODE_CREATE) {
        // Emptying a shared file leaves the other handles on it with nothing to stand on.
        for (auto& slot : gHandles) {
            if (slot && slot->db == db) slot->cursor = Cursor{};
        }
    }
    gHandles[free] = OpenIndex{std::move(db), Cursor{}};
    handle = static_cast<int16_t>(free + 1);
    return NDX_OK;
}

int32_t CloseNDX(int16_t handle) {
    OpenIndex* index = Lookup(handle);
    if (!index) return NDX_BAD_HANDLE;
    // Taken out before the slot is cleared, so that the count below covers this pointer and the
    // other handles only. With two handles on a file, the first close counts 2 and keeps the
    // connection going; the second counts 1 and is the last.
    std::shared_ptr<IndexDb> db = std::move(index->db);
    gHandles[static_cast<size_t>(handle - 1)].reset();
    // Other handles on the same file carry on in a new transaction.
    const bool othersOpen = db.use_count() > 1;
    return db->Commit(othersOpen);
}

int32_t AddKey(int16_t handle, const std::string& key, int32_t entryNo, int32_t extra) {
    OpenIndex* index = Lookup(handle);
    if (!index) return NDX_BAD_HANDLE;
    if (extra < 0) return NDX_BAD_ARGUMENT;
    return index->db->Insert(CutKey(key), extra, entryNo);
}

int32_t DeleteKey(int16_t handle, const std::string& key, int32_t entryNo) {
    OpenIndex* index = Lookup(handle);
    if (!index) return NDX_BAD_HANDLE;
    return index->db->Remove(CutKey(key), entryNo);
}

int32_t GetFirst(int16_t handle, int32_t& entryNo) {
    entryNo = 0;
    OpenIndex* index = Lookup(handle);
    if (!index) return NDX_BAD_HANDLE;
    IndexRow row;
    // Arrive takes row by reference, so it sees what First wrote, whatever the order in which the
    // arguments are evaluated.
    return Arrive(index->cursor, index->db->First(row), row, entryNo);
}

int32_t GetNext(int16_t handle, int32_t& entryNo) {
    entryNo = 0;
    OpenIndex* index = Lookup(handle);
    if (!index) return NDX_BAD_HANDLE;
    Cursor& cursor = index->cursor;
    IndexRow row;
    switch (cursor.where) {
    case Cursor::Where::BeforeFirst: return Arrive(cursor, index->db->First(row), row, entryNo);
    case Cursor::Where::AfterLast: return NDX_END;
    case Cursor::Where::OnRow: break;
    }
    return Arrive(cursor, index->db->After(cursor.row, row), row, entryNo);
}

int32_t GetPrev(int16_t handle, int32_t& entryNo) {
    entryNo = 0;
    OpenIndex* index = Lookup(handle);
    if (!index) return NDX_BAD_HANDLE;
    Cursor& cursor = index->cursor;
    IndexRow row;
    switch (cursor.where) {
    case Cursor::Where::BeforeFirst: return NDX_END;
    // With keys A, B and C, a GetNext that fails on C stays on C, so GetPrev then gives B. After a
    // GetKey that found nothing the cursor is past C, and GetPrev gives C.
    case Cursor::Where::AfterLast: return Arrive(cursor, index->db->Last(row), row, entryNo);
    case Cursor::Where::OnRow: break;
    }
    return Arrive(cursor, index->db->Before(cursor.row, row), row, entryNo);
}

int32_t GetKey(int16_t handle, const std::string& key, int32_t& entryNo) {
    entryNo = 0;
    OpenIndex* index = Lookup(handle);
    if (!index) return NDX_BAD_HANDLE;
    IndexRow row;
    const int32_t found = index->db->Seek(CutKey(key), row);
    // Arrive leaves the cursor alone on NDX_END, so a miss has to move it here. Any other failure
    // keeps the old position.
    if (found == NDX_END) index->cursor = Cursor{Cursor::Where::AfterLast, {}};
    return Arrive(index->cursor, found, row, entryNo);
}

int32_t GetCurrentKey(int16_t handle, std::string& key) {
    key.clear();
    OpenIndex* index = Lookup(handle);
    if (!index) return NDX_BAD_HANDLE;
    if (index->cursor.where != Cursor::Where::OnRow) return NDX_END;
    // Read from the cursor's copy without a query, so the text is still given after the key has
    // been deleted.
    key = index->cursor.row.key;
    return NDX_OK;
}
