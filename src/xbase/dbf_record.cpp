/*
 * Moves whole fixed-length record texts between the caller and a table's file, and builds such a
 * text from separate field values. DbfAppendValues lays the values out by field position and hands
 * the result to DbfPutRecord, which for a shared table holds a lock on the header bytes while
 * putLocked does the work. Reading and writing both refresh an uncached header first, because
 * RecCount decides which record numbers are valid. CurRec is the reading position: DbfGetRecord
 * moves it, writing leaves it alone.
 */
#include "xbase/dbf_record.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "xbase/xb_config.h"
#include "xbase/xb_dates.h"
#include "xbase/xb_errors.h"
#include "xbase/xb_internal.h"

namespace {

constexpr int kMaxRecLen = 4096;

// Offset of record n, or -1 when the header places records nowhere sensible.
int64_t recordOffset(const DbfSlot& slot, int32_t n) {
    if (slot.HeaderLen < 0)
        return -1;
    // Records follow the header without gaps, counted from 1: with HeaderLen 97 and RecLen 21,
    // record 3 starts at 97 + 2 * 21 = 139. The 64-bit arithmetic keeps large tables from
    // overflowing.
    return int64_t{slot.HeaderLen} + (int64_t{n} - 1) * slot.RecLen;
}

// Reading the header again brings in a RecCount that another opener of the table may have raised
// since the last call.
int16_t readHeaderWhenNotCached(DbfSlot& slot) {
    return slot.HeaderCached == 0 ? XbReadHeader(slot) : XbErr::None;
}

// Steps 3 to 10 of DbfPutRecord, inside the header lock of a shared table. lockedNo is
// the record handed to the record-lock hook for an append, 0 when none was.
int16_t putLocked(DbfSlot& slot, int16_t handle, int32_t& recNo, const std::string& record, int32_t& lockedNo) {
    if (const int16_t err = readHeaderWhenNotCached(slot))
        return err;
    const bool append = recNo == 0;
    // RecCount + 1 is computed below for an append and would overflow here.
    if (append && slot.RecCount == std::numeric_limits<int32_t>::max())
        return XbErr::InvalidRecordNumber;
    if (append && slot.Shared) {
        int16_t code = XbErr::None;
        DbfLockRecordHook(handle, code, slot.RecCount + 1, 1);
        if (code != XbErr::None)
            return code;
        // Noted only after the hook has succeeded, so DbfPutRecord releases a record lock only
        // when one was granted.
        lockedNo = slot.RecCount + 1;
    }
    int32_t n = 0;
    if (append)
        n = slot.RecCount + 1;
    else if (recNo >= 1 && recNo <= slot.RecCount)
        n = recNo;
    else
        return XbErr::InvalidRecordNumber;
    if (static_cast<int64_t>(record.size()) != slot.RecLen)
        return XbErr::RecordLengthMismatch;
    // An empty record passes the length comparison when RecLen is 0, so this case needs its own
    // test.
    if (slot.RecLen < 1)
        return XbErr::PoolInvalid;
    const int64_t offset = recordOffset(slot, n);
    if (offset < 0)
        return XbErr::PoolInvalid;
    if (const int16_t err = slot.File.writeAt(offset, record.data(), record.size()))
        return err;
    // The count grows only after the record's bytes are written; a failed write leaves RecCount as
    // it was, and the next append uses the same number.
    if (append)
        slot.RecCount = n;
    recNo = n;
    if (slot.HeaderCached == 0) {
        if (const int16_t err = XbWriteHeaderBytes(slot))
            return err;
    }
    // Tells DbfClose that a header is due. With a cached header, the new RecCount reaches the file
    // only then, and only if its flag is below 2.
    slot.Dirty = -1;
    return XbErr::None;
}

} // namespace

void DbfGetRecord(int16_t handle, int16_t& errCode, int32_t& recNo, std::string& record) {
    XbInit();
    DbfSlot* slot = XbOpenSlot(handle, errCode);
    if (slot == nullptr)
        return;
    if (slot->RecLen <= 0) {
        errCode = XbErr::PoolInvalid;
        return;
    }
    if (const int16_t err = readHeaderWhenNotCached(*slot)) {
        errCode = err;
        return;
    }
    int32_t n = 0;
    if (recNo == 0) {
        // At the last record there is no next one; on an empty table CurRec 0 meets RecCount 0 and
        // ends here too.
        if (slot->CurRec >= slot->RecCount) {
            errCode = XbErr::InvalidRecordNumber;
            return;
        }
        n = slot->CurRec + 1;
    } else if (recNo == -1) {
        // From record 1, or before anything was read, there is no record to go back to; from
        // record 5 this gives 4.
        if (slot->CurRec - 1 <= 0) {
            errCode = XbErr::InvalidRecordNumber;
            return;
        }
        n = slot->CurRec - 1;
    } else if (recNo < -1 || recNo > slot->RecCount) {
        errCode = XbErr::InvalidRecordNumber;
        return;
    } else {
        n = recNo;
    }
    const int64_t offset = recordOffset(*slot, n);
    if (slot->RecLen < 1 || slot->RecLen > kMaxRecLen || offset < 0) {
        errCode = XbErr::PoolInvalid;
        return;
    }
    // A record the file does not hold in full reads as blanks where the file ends.
    std::string text(static_cast<size_t>(slot->RecLen), ' ');
    size_t got = 0;
    if (const int16_t err = slot->File.readAt(offset, text.data(), text.size(), got)) {
        errCode = err;
        return;
    }
    // CurRec moves only after a successful read, so repeating a failed "next" asks for the same
    // record again.
    slot->CurRec = n;
    record = std::move(text);
    recNo = n;
    errCode = XbErr::None;
}

void DbfPutRecord(int16_t handle, int16_t& errCode, int32_t& recNo, const std::string& record) {
    XbInit();
    DbfSlot* slot = XbOpenSlot(handle, errCode);
    if (slot == nullptr)
        return;
    int32_t lockedNo = 0;
    if (!slot->Shared) {
        errCode = putLocked(*slot, handle, recNo, record, lockedNo);
        return;
    }
    // Worked out once, before the header is read again, so that the unlock below names exactly the
    // range that was locked even if HeaderLen changes in between. A table without a header length
    // yet locks the fixed 32 bytes.
    const int64_t headerBytes = slot->HeaderLen > 0 ? slot->HeaderLen : kDbfHeaderSize;
    XbRetry retry;
    if (const int16_t err = retry.run([&] { return slot->File.lock(0, headerBytes); })) {
        errCode = err;
        return;
    }
    // The record released is the one locked, counted from the header read under the lock.
    const int16_t code = putLocked(*slot, handle, recNo, record, lockedNo);
    // The record lock goes before the header lock, in reverse order of taking. Its result is
    // dropped so that it cannot hide the outcome of the write.
    if (lockedNo != 0) {
        int16_t ignored = XbErr::None;
        DbfUnlockRecordHook(handle, ignored, lockedNo, 1);
    }
    const int16_t unlockErr = slot->File.unlock(0, headerBytes);
    // A failed unlock replaces the write's own code, so an error here does not prove that the
    // record was not written.
    errCode = unlockErr != XbErr::None ? unlockErr : code;
}

void DbfAppendValues(int16_t handle, int16_t& errCode, int16_t& count, std::vector<std::string>& values,
                     int32_t& recNo) {
    XbInit();
    DbfSlot* slot = XbOpenSlot(handle, errCode);
    if (slot == nullptr)
        return;
    // Element 0 carries the flag in and the record out, so there always is one.
    if (values.empty())
        values.resize(1);
    const int upperBound = static_cast<int>(values.size()) - 1;
    int n = count < 1 ? upperBound : count;
    // The smallest limit wins: count 0 with four elements means three values, and a table of two
    // fields cuts that to 2. The caller gets the number used back in count.
    n = std::min({n, int{slot->FieldCount}, upperBound, FieldTable.fieldBound()});
    count = static_cast<int16_t>(n);

    std::string record(static_cast<size_t>(std::max<int16_t>(slot->RecLen, 0)), ' ');
    for (int k = 1; k <= n; ++k) {
        const FieldSlot& f = FieldTable(k, handle);
        if (f.Pos <= 0 || f.Length <= 0) {
            errCode = XbErr::InvalidFieldLength;
            return;
        }
        // Pos counts from 1 with the deletion flag at 1, so a field at 2 of length 10 ends at 11
        // and just fits RecLen 11 (12 is not above 12).
        if (f.Pos + f.Length > slot->RecLen + 1) {
            errCode = XbErr::RecordLengthMismatch;
            return;
        }
        std::string& value = values[static_cast<size_t>(k)];
        // A blank date is left as it is and stored as blanks; any other text must be readable as a
        // date or nothing is written.
        if (f.Type == 'D' && !XbTrim(value).empty()) {
            int y = 0, m = 0, d = 0;
            if (!XbReadUserDate(value, y, m, d)) {
                errCode = XbErr::InvalidDateString;
                return;
            }
            char digits[16];
            std::snprintf(digits, sizeof digits, "%04d%02d%02d", y, m, d);
            // value refers to the caller's element, so the converted text is also what the caller
            // sees: 5/3/26 with day first becomes 20260305.
            value = digits;
        }
        // Padding first and cutting afterwards gives exactly Length bytes, so the record keeps its
        // size: for length 5, "AB" gains three blanks and "ABCDEFG" becomes "ABCDE".
        record.replace(static_cast<size_t>(f.Pos - 1), static_cast<size_t>(f.Length),
                       (value + std::string(static_cast<size_t>(f.Length), ' ')).substr(0, static_cast<size_t>(f.Length)));
    }
    // Only the first character counts as the flag; with an empty element 0 the blank from the
    // initial fill remains.
    if (!values[0].empty() && !record.empty())
        record[0] = values[0][0];
    // Set before the write, so the caller gets the built record even when DbfPutRecord fails.
    values[0] = record;
    DbfPutRecord(handle, errCode, recNo, record);
}

int16_t XbCvi(const std::string& text) {
    // Padding makes both bytes exist for short texts: "A" is read as 0x41, 0x20 and gives 0x2041,
    // that is 8257.
    const std::string two = (text + "  ").substr(0, 2);
    const auto lo = static_cast<uint8_t>(two[0]);
    const auto hi = static_cast<uint8_t>(two[1]);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

// Accepts day, month and year as numbers separated by "/", "-", "." or a blank, in the
// user's order (day first when xbDayFirst), or year-month-day when the first number has
// four digits. One- and two-digit years fall in 1930-2029; month names and words such as
// "today" are not dates here.
bool XbReadUserDate(const std::string& text, int& year, int& month, int& day) {
    const std::string t = XbTrim(text);
    int parts[3] = {0, 0, 0};
    size_t widths[3] = {0, 0, 0};
    int count = 0;
    size_t i = 0;
    while (i < t.size()) {
        if (count == 3)
            return false;
        size_t start = i;
        int value = 0;
        // At most four digits are taken; a fifth then stands where a separator is expected and
        // makes the text fail.
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 4) {
            value = value * 10 + (t[i] - '0');
            ++i;
        }
        if (i == start)
            return false;
        parts[count] = value;
        widths[count] = i - start;
        ++count;
        if (i == t.size())
            break;
        const char sep = t[i];
        if (sep != '/' && sep != '-' && sep != '.' && sep != ' ')
            return false;
        ++i;
        // A separator must be followed by another number, so "1/2/26/" is refused.
        if (i == t.size())
            return false;
    }
    if (count != 3)
        return false;
    size_t yearWidth = 0;
    if (widths[0] == 4) {
        year = parts[0], month = parts[1], day = parts[2], yearWidth = 4;
    } else if (xbDayFirst) {
        day = parts[0], month = parts[1], year = parts[2], yearWidth = widths[2];
    } else {
        month = parts[0], day = parts[1], year = parts[2], yearWidth = widths[2];
    }
    // 26 becomes 2026, 30 becomes 1930. A year written with three or four digits is kept as it is.
    if (yearWidth <= 2)
        year += year < 30 ? 2000 : 1900;
    // The output arguments are already set at this point, so they count only when the result is
    // true.
    return year >= 100 && XbIsCalendarDate(year, month, day);
}
