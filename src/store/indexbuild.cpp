// The two index builds of the multi-level sort. Their keys keep the trailing blanks of
// the field's first 24 characters, and every key carries an extra number that orders
// equal keys: the last level's build numbers the entries, each level above it takes the
// running order of the level below.
#include "store/catalog_bytes.h"
#include "store/gauge.h"
#include "store/keyindex.h"
#include "store/windowhelpers.h"

#include "platform/msgbox.h"

#include <cstdint>

namespace {

using storefile::IsFieldNo;

std::string FieldName(const FieldDefs& defs, int16_t fieldNo) {
    return storefile::TrimTrailingBlanks(defs[fieldNo].Name);
}

std::string BuildingMessage(const std::string& fieldName) {
    return "Building " + fieldName + " Index....";
}

void ReportAbortedBuild(int16_t fieldNo, const std::string& catalogName,
                        const std::string& fieldName) {
    DeleteIndexFile(fieldNo, catalogName);
    MsgBox("Sorting aborted. " + fieldName + " index has been deleted.");
}

}  // namespace

bool BuildFieldIndex(int16_t fieldNo, const CatHeader& header, const FieldDefs& defs,
                     int16_t datFile, const std::string& catalogName) {
    if (!IsFieldNo(fieldNo)) return false;
    const int16_t handle = OpenFieldIndex(fieldNo, header, catalogName, NDX_CREATE);
    if (handle < 0) return false;

    const std::string fieldName = FieldName(defs, fieldNo);
    ShowGauge(header.Count, BuildingMessage(fieldName), true);
    EnableMainWindow(false);
    SetHourglass();

    const auto count = static_cast<int32_t>(header.Count);
    bool complete = true;
    Entry entry;
    for (int32_t n = 1; n <= count; ++n) {
        if (StepGauge()) {
            complete = false;
            break;
        }
        ReadEntry(entry, header, static_cast<float>(n), datFile);
        IndexAddKey(handle, SortKey(entry.Fields[fieldNo]), n, n);
    }

    SetNormalPointer();
    EnableMainWindow(true);
    HideGauge();
    IndexClose(handle);
    if (!complete) ReportAbortedBuild(fieldNo, catalogName, fieldName);
    return complete;
}

bool BuildIndexFromIndex(int16_t fieldA, int16_t fieldB) {
    if (!IsFieldNo(fieldA) || !IsFieldNo(fieldB)) return false;
    const int16_t handleA = OpenFieldIndex(fieldA, gCatHeader, gCurCatalog, NDX_CREATE);
    if (handleA < 0) return false;
    const int16_t handleB = OpenFieldIndex(fieldB, gCatHeader, gCurCatalog, NDX_OPEN);
    // Without B's index there is nothing to walk; the build then falls short and A's
    // index is removed like a cancelled one.
    float entryNo = handleB < 0 ? 0.0f : IndexFirst(handleB);

    const std::string fieldName = FieldName(gFieldDef, fieldA);
    ShowGauge(gCatHeader.Count, BuildingMessage(fieldName), true);

    int32_t sequence = 0;
    Entry entry;
    while (entryNo > 0) {
        if (StepGauge()) break;
        ReadEntry(entry, gCatHeader, entryNo, gDatFile);
        ++sequence;
        IndexAddKey(handleA, SortKey(entry.Fields[fieldA]), static_cast<int32_t>(entryNo), sequence);
        entryNo = IndexNext(handleB);
    }

    IndexClose(handleA);
    if (handleB >= 0) IndexClose(handleB);
    HideGauge();
    const bool complete = static_cast<float>(sequence) >= gCatHeader.Count;
    if (!complete) ReportAbortedBuild(fieldA, gCurCatalog, fieldName);
    return complete;
}
