// Writing the header and descriptors of a new table, closing, and the table and field
// queries.
#include <cstdio>
#include <limits>

#include "xbase/dbf_file.h"
#include "xbase/xb_config.h"
#include "xbase/xb_errors.h"
#include "xbase/xb_internal.h"

namespace {

constexpr int kLevel3MaxRecLen = 4096;

// Releases the lock taken for an operation; a failure to release replaces a success.
// Locks the whole table of a shared slot, retrying while another opener holds it.
int16_t lockAllRetrying(DbfSlot& slot) {
    XbRetry retry;
    return retry.run([&] { return slot.File.lockAll(); });
}

int16_t releaseAll(DbfSlot& slot, int16_t code) {
    const int16_t unlockErr = slot.File.unlockAll();
    return unlockErr != XbErr::None ? unlockErr : code;
}

// Steps 3 to 7 of DbfWriteHeader: descriptors, record length, terminator, header.
int16_t writeDescriptors(DbfSlot& slot, int16_t handle) {
    const int n = slot.FieldCount;
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(n) * kDbfDescriptorSize);
    int32_t pos = 2;
    for (int k = 1; k <= n; ++k) {
        FieldSlot& f = FieldTable(k, handle);
        DbfFieldDesc d;
        d.FieldName = f.Name;
        d.FieldType = f.Type;
        d.FieldLen = static_cast<uint8_t>(f.Length);
        d.FieldDec = static_cast<uint8_t>(f.Decimals);
        const DbfDescriptorBytes raw = d.encode();
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        if (f.Type == 'M')
            slot.Version = slot.Level == 4 ? kDbfVersion4Memo : kDbfVersion3Memo;
        f.Pos = static_cast<int16_t>(std::min<int32_t>(pos, std::numeric_limits<int16_t>::max()));
        pos += f.Length;
    }
    if (const int16_t err = slot.File.writeAt(kDbfHeaderSize, bytes.data(), bytes.size()))
        return err;

    const int32_t recLen = pos - 1;
    // Level 3 keeps its 4096-byte limit; level 4 is only bound by the 16-bit RecLen.
    if ((slot.Level != 4 && recLen > kLevel3MaxRecLen) || recLen > std::numeric_limits<int16_t>::max())
        return XbErr::RecordTooLong;
    slot.RecLen = static_cast<int16_t>(recLen);
    XbStampToday(slot);
    slot.RecCount = 0;
    slot.HeaderLen = static_cast<int16_t>(33 + 32 * n);

    const uint8_t terminator[2] = {kDbfTerminator, kDbfEndOfFile};
    if (const int16_t err = slot.File.writeAt(kDbfHeaderSize + int64_t{32} * n, terminator, 2))
        return err;
    slot.Dirty = -1;
    if (slot.HeaderCached == 0)
        return XbWriteHeaderBytes(slot);
    return XbErr::None;
}

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

} // namespace

void DbfWriteHeader(int16_t handle, int16_t& errCode) {
    XbInit();
    DbfSlot* slot = XbOpenSlot(handle, errCode);
    if (slot == nullptr)
        return;
    if (slot->FieldCount <= 0) {
        errCode = XbErr::NoFieldsDefined;
        return;
    }
    if (slot->FieldCount > xbMaxFlds) {
        errCode = XbErr::FieldNumberTooHigh;
        return;
    }
    // Writing the header resets RecCount; on a table opened from an existing file that
    // would leave its records uncounted, so only the create actions may do it.
    const int16_t action = static_cast<int16_t>(slot->Mode & 3);
    if (action == XB_OPEN || action == XB_OPEN_HEADER) {
        errCode = XbErr::InvalidMode;
        return;
    }
    // A descriptor holds the decimal places in one byte: refuse what it cannot hold
    // before anything is written.
    for (int k = 1; k <= slot->FieldCount; ++k) {
        if (FieldTable(k, handle).Decimals < 0 || FieldTable(k, handle).Decimals > 255) {
            errCode = XbErr::InvalidDecimals;
            return;
        }
    }

    if (slot->Shared) {
        if (const int16_t err = lockAllRetrying(*slot)) {
            errCode = err;
            return;
        }
        errCode = releaseAll(*slot, writeDescriptors(*slot, handle));
        return;
    }
    errCode = writeDescriptors(*slot, handle);
}

void DbfClose(int16_t handle, int16_t& errCode, int16_t flag) {
    XbInit();
    DbfSlot* slot = XbOpenSlot(handle, errCode);
    if (slot == nullptr)
        return;
    if (slot->Shared) {
        if (const int16_t err = lockAllRetrying(*slot)) {
            errCode = err;
            return;
        }
    }
    int16_t code = XbErr::None;
    if (slot->HeaderCached == 0)
        code = XbReadHeader(*slot);
    if (code == XbErr::None && flag < 2 && slot->Dirty == -1) {
        XbStampToday(*slot);
        code = XbWriteHeaderBytes(*slot);
    }
    if (code != XbErr::None) {
        errCode = slot->Shared ? releaseAll(*slot, code) : code;
        return;
    }
    // The descriptor is gone after close whatever it reports, so the slot is freed even
    // when the close itself fails; the failure is still the result.
    errCode = slot->File.close();
    DbfTable[static_cast<size_t>(handle)] = DbfSlot{};
}

void DbfInfo(int16_t handle, int16_t& errCode, int16_t& level, int16_t& hasMemo, int32_t& recCount,
             int16_t& fieldCount, int16_t& recLen, std::string& lastUpdate) {
    XbInit();
    DbfSlot* slot = XbOpenSlot(handle, errCode);
    if (slot == nullptr)
        return;
    if (slot->HeaderCached == 0) {
        if (const int16_t err = XbReadHeader(*slot)) {
            errCode = err;
            return;
        }
    }
    level = slot->Level;
    hasMemo = (slot->Version == kDbfVersion3Memo || slot->Version == kDbfVersion4Memo) ? -1 : 0;
    recCount = slot->RecCount;
    fieldCount = slot->FieldCount;
    recLen = slot->RecLen;
    // Month, day, then "19" and the year byte as it stands (26 reads 1926).
    lastUpdate = twoDigits(slot->UpdateDate[1]) + "-" + twoDigits(slot->UpdateDate[2]) + "-19" +
                 std::to_string(slot->UpdateDate[0]);
    errCode = XbErr::None;
}

void DbfFieldInfo(int16_t handle, int16_t& errCode, int16_t& fieldNo, std::string& name, std::string& type,
                  int16_t& length, int16_t& decimals) {
    XbInit();
    DbfSlot* slot = XbOpenSlot(handle, errCode);
    if (slot == nullptr)
        return;
    if (fieldNo < 0 || fieldNo > slot->FieldCount || fieldNo > FieldTable.fieldBound()) {
        errCode = XbErr::FieldNoTooHigh;
        return;
    }
    name = XbUpper(XbTrim(name));
    if (fieldNo > 0) {
        const auto& stored = FieldTable(fieldNo, handle).Name;
        name.assign(stored.begin(), stored.end());
    } else {
        for (int k = 1; k <= slot->FieldCount && k <= FieldTable.fieldBound(); ++k) {
            const auto& stored = FieldTable(k, handle).Name;
            if (std::string(stored.begin(), stored.end()).find(name) != std::string::npos) {
                fieldNo = static_cast<int16_t>(k);
                break;
            }
        }
        if (fieldNo == 0) {
            errCode = XbErr::InvalidFieldName;
            return;
        }
    }
    name = name.substr(0, name.find('\0'));
    const FieldSlot& f = FieldTable(fieldNo, handle);
    type = std::string(1, f.Type);
    length = f.Length;
    decimals = f.Decimals;
    errCode = XbErr::None;
}
