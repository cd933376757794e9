// The program's layer over the companion library's index functions: its result
// conventions (entry numbers as single values, 0 at either end) and its four messages.
#include "store/keyindex.h"

#include "companion/ndx.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "store/catalog_bytes.h"

namespace {

constexpr int32_t kNoSuchFile = -3;
constexpr int32_t kPastEnd = -4;

// The walking calls give 0 past either end and otherwise whatever entry number the
// library set (0 when it set none).
float WalkResult(int32_t result, int32_t entryNo) {
    return result == kPastEnd ? 0.0f : static_cast<float>(entryNo);
}

}  // namespace

bool IndexOpen(const std::string& path, int16_t& handle, const std::string& /*text*/,
               int16_t /*keyLength*/, int16_t mode) {
    int32_t result = OpenNDX(handle, path, mode);
    if (result == kNoSuchFile) result = OpenNDX(handle, path, NDX_CREATE);
    if (result == 0) return true;
    // A file that is there but cannot be opened as an index, or a missing file that
    // cannot be created, ends here: the caller gets no handle.
    handle = -1;
    MsgBox("The index file " + PathFileName(path) + " could not be opened.", MB_ICONEXCLAMATION,
           "ERROR OPENING INDEX FILE");
    return false;
}

void IndexClose(int16_t handle) {
    if (CloseNDX(handle) != 0) MsgBox("Error Closing Index File");
}

void IndexAddKey(int16_t handle, const std::string& key, int32_t entryNo, int32_t extra) {
    if (AddKey(handle, key, entryNo, extra > 0 ? extra : 0) != 0) MsgBox("Error adding Key to Index");
}

void IndexDeleteKey(int16_t handle, const std::string& key, int32_t entryNo) {
    DeleteKey(handle, storefile::TrimTrailingBlanks(key), entryNo);
}

float IndexFirst(int16_t handle) {
    int32_t entryNo = 0;
    const int32_t result = GetFirst(handle, entryNo);
    if (result == 0) return static_cast<float>(entryNo);
    // No first key, an empty index included: the callers stop their run on a result
    // below 0, where an entry number of 0 would send them on to read entry 0.
    MsgBox("Error Getting Key");
    return -1.0f;
}

float IndexNext(int16_t handle) {
    int32_t entryNo = 0;
    const int32_t result = GetNext(handle, entryNo);
    return WalkResult(result, entryNo);
}

float IndexPrev(int16_t handle) {
    int32_t entryNo = 0;
    const int32_t result = GetPrev(handle, entryNo);
    return WalkResult(result, entryNo);
}

float IndexFind(int16_t handle, const std::string& key) {
    int32_t entryNo = 0;
    const int32_t result = GetKey(handle, storefile::TrimTrailingBlanks(key), entryNo);
    return WalkResult(result, entryNo);
}
