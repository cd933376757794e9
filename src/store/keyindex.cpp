// Index file names, keys, and the operations that keep a catalog's key indexes in step
// with its entries.
#include "store/keyindex.h"

#include "platform/paths.h"
#include "platform/vbfile.h"
#include "store/catalog_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kNamePrefixLen = 6;

int16_t KeyLengthOf(const CatHeader& header, int16_t fieldNo) {
    return static_cast<int16_t>(std::min<int>(header.Length[fieldNo], KEY_MAX_LEN));
}

using storefile::IsFieldNo;

}  // namespace

std::string SortKey(const std::string& fieldText) { return fieldText.substr(0, KEY_MAX_LEN); }

std::string EntryKey(const std::string& fieldText) {
    return storefile::TrimTrailingBlanks(SortKey(fieldText));
}

// Catalogs in one directory whose names agree in their first six characters share these
// names. The names are part of the catalog's file set that catalog maintenance renames,
// copies and deletes, so they stay as designed; nothing is refused here.
std::string IndexFileName(int16_t fieldNo, const std::string& catalogName) {
    std::string name = catalogName.substr(0, kNamePrefixLen);
    name.resize(kNamePrefixLen, 'X');
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(fieldNo));
    return name + digits + ".WDX";
}

int16_t OpenFieldIndex(int16_t fieldNo, const CatHeader& header, const std::string& catalogName,
                       int16_t mode) {
    if (!IsFieldNo(fieldNo)) return -1;
    const std::string path = JoinPath(gCatalogDir, IndexFileName(fieldNo, catalogName));
    int16_t handle = -1;
    if (!IndexOpen(path, handle, std::string(), KeyLengthOf(header, fieldNo), mode)) return -1;
    return handle;
}

void OpenKeyIndexes(IndexSlots& indexSlots) {
    gKeyFieldCount = 0;
    for (int16_t f = 0; f < kFieldCount; ++f) {
        if (!IsKeyOption(gFieldDef[f].Option)) continue;
        IndexSlot& slot = indexSlots[++gKeyFieldCount];
        slot.FieldNo = f;
        slot.Handle = OpenFieldIndex(f, gCatHeader, gCurCatalog, NDX_OPEN);
    }
}

void CloseKeyIndexes(IndexSlots& indexSlots) {
    for (int i = 1; i <= gKeyFieldCount; ++i) {
        // A slot whose open failed holds no index.
        if (indexSlots[i].Handle < 0) continue;
        IndexClose(indexSlots[i].Handle);
        indexSlots[i].Handle = -1;
    }
}

bool CreateKeyIndexes(IndexSlots& indexSlots, const FieldDefs& defs, const CatHeader& header) {
    bool result = false;
    gKeyFieldCount = 0;
    for (int16_t f = 0; f < kFieldCount; ++f) {
        if (!IsKeyOption(defs[f].Option)) continue;
        result = true;
        IndexSlot& slot = indexSlots[++gKeyFieldCount];
        slot.FieldNo = f;
        slot.Handle = OpenFieldIndex(f, header, gCurCatalog, NDX_CREATE);
        if (slot.Handle < 0) {
            // The indexes created before this one are closed (empty) so that no handle is
            // left open behind a failure the caller does not clean up after.
            CloseKeyIndexes(indexSlots);
            gKeyFieldCount = 0;
            return false;
        }
    }
    return result;
}

void AddEntryKeys(const IndexSlots& indexSlots, const Entry& entry, float entryNo) {
    for (int i = 1; i <= gKeyFieldCount; ++i) {
        const IndexSlot& slot = indexSlots[i];
        if (slot.Handle < 0 || !IsFieldNo(slot.FieldNo)) continue;
        IndexAddKey(slot.Handle, EntryKey(entry.Fields[slot.FieldNo]), static_cast<int32_t>(entryNo),
                    0);
    }
}

void DeleteEntryKeys(const IndexSlots& indexSlots, const Entry& entry, float entryNo) {
    for (int i = 1; i <= gKeyFieldCount; ++i) {
        const IndexSlot& slot = indexSlots[i];
        if (slot.Handle < 0 || !IsFieldNo(slot.FieldNo)) continue;
        IndexDeleteKey(slot.Handle, EntryKey(entry.Fields[slot.FieldNo]),
                       static_cast<int32_t>(entryNo));
    }
}

void DeleteKeyIndexFiles() {
    for (int16_t f = 0; f < kFieldCount; ++f) {
        if (IsKeyOption(gFieldDef[f].Option)) DeleteIndexFile(f, gCurCatalog);
    }
}

void DeleteIndexFile(int16_t fieldNo, const std::string& catalogName) {
    // The file may have been written under another case of its name.
    const std::string path = ResolvePath(JoinPath(gCatalogDir, IndexFileName(fieldNo, catalogName)));
    if (std::remove(path.c_str()) == 0 || errno == ENOENT) return;
    // An index left behind would be taken for the field's index later: say so.
    const int err = errno;
    storefile::ReportFileFailure(
        vb::FileError(vb::FileErrorFromErrno(err), path + ": " + std::strerror(err)));
}

void resetKeyIndexState() { gKeyFieldCount = 0; }
