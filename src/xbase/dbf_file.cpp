/*
 * Opens and creates dBASE table files and defines their fields. DbfOpen claims a file number and a
 * slot, then openInSlot either reads an existing header or makes an empty file whose header is
 * still to be written. DbfCreate builds on this: it opens, passes the rows of its list to
 * DbfDefineField, and writes the header last. The state is shared in DbfTable and FieldTable, both
 * indexed by handle. Results come back in errCode, and a failed open or create resets its slot.
 */
#include "xbase/dbf_file.h"

#include <algorithm>
#include <sys/stat.h>

#include "xbase/xb_config.h"
#include "xbase/xb_errors.h"
#include "xbase/xb_internal.h"

namespace {

// The low two bits are the action, the rest a sum of flags that must be in the list. Mode 50 is
// action 2 with flags 48 and passes; mode 22 has flags 20 and is refused.
bool isAcceptedMode(int16_t mode) {
    if (mode < 0)
        return false;
    switch (mode & ~3) {
    case 0: case 4: case 8: case 12: case 16: case 24:
    case 32: case 40: case 48: case 52: case 56: case 60:
        return true;
    default:
        return false;
    }
}

struct ModeChoice {
    int16_t action;
    XbAccess access;
    XbSharing sharing;
    bool headerCached;
    bool shared;
};

ModeChoice chooseMode(int16_t mode) {
    const int16_t flags = static_cast<int16_t>(mode & ~3);
    ModeChoice c{};
    c.action = static_cast<int16_t>(mode & 3);
    c.access = (flags & XB_READ_ONLY) ? XbAccess::ReadOnly : XbAccess::ReadWrite;
    c.shared = flags > 15;
    // The sharing levels are ranges of the flag sum, not separate bits, so the highest must be
    // tested first; in the other order the lowest test would catch them all.
    if (flags >= XB_EXCLUSIVE)
        c.sharing = XbSharing::DenyReadWrite;
    else if (flags >= XB_DENY_WRITE)
        c.sharing = XbSharing::DenyWrite;
    else if (flags >= XB_SHARED)
        c.sharing = XbSharing::DenyNone;
    else
        c.sharing = XbSharing::PlatformDefault;
    // A request to keep the header is honoured without a sharing level or with the exclusive one;
    // for the levels in between it is dropped without an error.
    c.headerCached = (flags & XB_KEEP_HEADER) && (flags < XB_SHARED || flags >= XB_EXCLUSIVE);
    return c;
}

bool fileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// The lowest engine file number not held by an open slot.
int16_t lowestFreeFileNo() {
    // With k slots in use the search ends at k + 1 at the latest. Numbers 1, 2 and 4 in use give
    // 3.
    for (int16_t n = 1;; ++n) {
        bool used = false;
        for (const DbfSlot& s : DbfTable)
            used = used || s.FileNo == n;
        if (!used)
            return n;
    }
}

// The range of lengths a field of this type may have when read from a file, and when
// defined at the given level; false for an unknown type.
bool readRange(char type, int& lo, int& hi) {
    switch (type) {
    case 'C': lo = 1; hi = 254; return true;
    case 'N': case 'F': lo = 1; hi = 20; return true;
    case 'L': lo = hi = 1; return true;
    case 'D': lo = hi = 8; return true;
    case 'M': lo = hi = 10; return true;
    default: return false;
    }
}

bool definedRange(char type, int16_t level, int& lo, int& hi) {
    if (type == 'F' && level != 4)
        return false;
    if (!readRange(type, lo, hi))
        return false;
    // Below level 4 a new N field stops at 19 characters, while readRange allows 20.
    if (type == 'N' && level != 4)
        hi = 19;
    return true;
}

// Reads and checks the field descriptors and the terminator of an XB_OPEN.
int16_t readFields(DbfSlot& slot, int16_t handle) {
    if (slot.Version != kDbfVersion3 && slot.Version != kDbfVersion3Memo && slot.Version != kDbfVersion4Memo &&
        slot.Version != kDbfVersion4)
        return XbErr::NotADbf;
    // The header is 32 bytes, 32 more per field and the terminator, which the integer division
    // drops: length 97 gives 65 / 32 = 2 fields.
    const int n = (slot.HeaderLen - 32) / 32;
    if (n > xbMaxFlds)
        return XbErr::FieldNoTooHigh;
    if (n <= 0)
        return XbErr::NotADbf;

    std::vector<uint8_t> bytes(static_cast<size_t>(n) * kDbfDescriptorSize);
    size_t got = 0;
    if (const int16_t err = slot.File.readAt(kDbfHeaderSize, bytes.data(), bytes.size(), got))
        return err;
    if (got < bytes.size())
        return XbErr::NotADbf; // descriptors cut short

    bool level4 = slot.Version == kDbfVersion4Memo || slot.Version == kDbfVersion4;
    // Positions count from 1 and the first byte of a record is its deletion mark, so fields start
    // at 2. Lengths 10 and 5 give positions 2 and 12; pos ends at 17 and RecLen is 16.
    int pos = 2;
    for (int k = 1; k <= n; ++k) {
        DbfDescriptorBytes raw{};
        std::copy_n(bytes.begin() + (k - 1) * kDbfDescriptorSize, kDbfDescriptorSize, raw.begin());
        const DbfFieldDesc d = DbfFieldDesc::decode(raw);
        int lo = 0, hi = 0;
        if (!readRange(d.FieldType, lo, hi))
            return XbErr::NotADbf;
        const int hiHere = d.FieldType == 'N' ? 20 : hi;
        if (d.FieldLen < lo || d.FieldLen > hiHere)
            return XbErr::InvalidFieldLength;
        // Either of these can be defined at level 4 only, so it raises the level whatever the
        // version byte says.
        if (d.FieldType == 'F' || (d.FieldType == 'N' && d.FieldLen == 20))
            level4 = true;
        // Rows are filled as descriptors pass, so a later failure leaves the earlier ones in
        // FieldTable; the field count is set only after the loop.
        FieldSlot& f = FieldTable(k, handle);
        f.Type = d.FieldType;
        f.Name = d.FieldName;
        f.Length = d.FieldLen;
        f.Decimals = d.FieldDec;
        f.Pos = static_cast<int16_t>(pos);
        pos += d.FieldLen;
        if (pos > 32767)
            return XbErr::NotADbf; // no record length fits 16 bits
    }
    slot.FieldCount = static_cast<int16_t>(n);
    slot.RecLen = static_cast<int16_t>(pos - 1);
    slot.Level = level4 ? 4 : 3;

    // The terminator may be in either of the last two header bytes, and an end-of-file byte will
    // do in the first of them. A byte that could not be read counts as 0.
    uint8_t last[2] = {0, 0};
    if (const int16_t err = slot.File.readAt(slot.HeaderLen - 2, last, 2, got))
        return err;
    const uint8_t beforeLast = got >= 1 ? last[0] : 0;
    const uint8_t atLast = got >= 2 ? last[1] : 0;
    if (atLast != kDbfTerminator && beforeLast != kDbfTerminator && beforeLast != kDbfEndOfFile)
        return XbErr::NotADbf;
    return XbErr::None;
}

// Steps 4 to 9 of an open, on a slot already taken.
int16_t openInSlot(DbfSlot& slot, int16_t handle, const std::string& path, int16_t& level, int16_t mode) {
    if (!isAcceptedMode(mode))
        return XbErr::InvalidModeRequest;
    const ModeChoice c = chooseMode(mode);
    XbRetry retry;
    const auto openFile = [&] { return retry.run([&] { return slot.File.open(path, c.access, c.sharing); }); };

    if (c.action == XB_OPEN) {
        // Asked before the retried open, so that a missing file is reported at once.
        if (!fileExists(path))
            return XbErr::FileNotFound;
        if (const int16_t err = openFile())
            return err;
        DbfHeaderBytes bytes{};
        size_t got = 0;
        if (const int16_t err = slot.File.readAt(0, bytes.data(), bytes.size(), got))
            return err;
        if (got < bytes.size())
            return XbErr::NotADbf;
        slot.header() = DbfHeader::decode(bytes);
        if (const int16_t err = readFields(slot, handle))
            return err;
    } else if (c.action == XB_OPEN_HEADER) {
        if (const int16_t err = openFile())
            return err;
        if (const int16_t err = XbReadHeader(slot))
            return err;
        // The version byte alone decides here, without the look at the field types that readFields
        // takes.
        slot.Level = (slot.Version == kDbfVersion4Memo || slot.Version == kDbfVersion4) ? 4 : 3;
    } else {
        if (c.action == XB_CREATE_NEW && fileExists(path))
            return XbErr::FileAlreadyExists;
        if (const int16_t err = retry.run([&] { return XbFile::createEmpty(path, c.sharing); }))
            return err;
        if (const int16_t err = openFile())
            return err;
        slot.Version = kDbfVersion3;
        slot.Level = level == 4 ? 4 : 3;
        // Flags hold -1 for true and 0 for false. The new file has no header yet, so the slot
        // starts out dirty.
        slot.Dirty = -1;
    }
    // The caller's level is an input only when creating, where a value other than 4 means 3; after
    // success it holds the level in force.
    level = slot.Level;
    slot.HeaderCached = c.headerCached ? -1 : 0;
    slot.Shared = c.shared ? -1 : 0;
    slot.Mode = mode;
    slot.CurRec = 0;
    return XbErr::None;
}

void freeSlot(int16_t handle) { DbfTable[static_cast<size_t>(handle)] = DbfSlot{}; }

} // namespace

std::string XbNormaliseFileName(const std::string& fileName) {
    std::string name = XbUpper(fileName);
    // Only a name without a dot is trimmed and extended: "coins" becomes "COINS.DBF".
    if (name.find('.') == std::string::npos)
        name = XbTrim(name) + ".DBF";
    return name;
}

void DbfOpen(int16_t& handle, int16_t& errCode, std::string& fileName, int16_t& level, int16_t mode) {
    XbInit();
    const int16_t fileNo = lowestFreeFileNo();
    // On this error the caller's handle and fileName are untouched; when no slot is free, the name
    // has been normalised and handle is 0.
    if (fileNo > xbVbFiles) {
        errCode = XbErr::NoMoreHandles;
        return;
    }
    fileName = XbNormaliseFileName(fileName);
    handle = 0;
    for (int16_t h = 1; h <= xbMaxDbfs && static_cast<size_t>(h) < DbfTable.size(); ++h) {
        if (DbfTable[static_cast<size_t>(h)].FileNo == -1) {
            handle = h;
            break;
        }
    }
    if (handle == 0) {
        errCode = XbErr::NoPoolSpace;
        return;
    }
    DbfSlot& slot = DbfTable[static_cast<size_t>(handle)];
    slot = DbfSlot{};
    // Setting the number claims the slot, as the search above takes -1 for free.
    slot.FileNo = fileNo;
    slot.FileName = fileName;

    errCode = openInSlot(slot, handle, XbResolvePath(fileName), level, mode);
    // The handle keeps the number of the slot just given up, so callers must go by errCode.
    if (errCode != XbErr::None)
        freeSlot(handle);
}

void DbfCreate(std::string& fileName, int16_t& handle, const XbFieldList& fieldList, int16_t mode,
               int16_t& errCode) {
    XbInit();
    // Row 0 holds the count, so 129 rows mean 128 fields and level 3, and 130 rows level 4. The
    // signed cast makes an empty list -1 instead of a huge number.
    int16_t level = static_cast<int64_t>(fieldList.size()) - 1 > 128 ? 4 : 3;
    DbfOpen(handle, errCode, fileName, level, mode);
    if (errCode != XbErr::None)
        return;

    const int16_t n = fieldList.empty() ? int16_t{0} : XbLeadingNumber(fieldList[0][0]);
    for (int16_t k = 1; k <= n; ++k) {
        if (static_cast<size_t>(k) >= fieldList.size()) {
            errCode = XbErr::FieldNumberTooHigh; // the count names rows the list does not have
            break;
        }
        // Columns used: 1 decimals, 2 length, 3 type (first letter only), 4 name.
        const auto& row = fieldList[static_cast<size_t>(k)];
        const std::string type = XbUpper(row[3].substr(0, 1));
        int16_t fieldNo = k;
        DbfDefineField(handle, errCode, fieldNo, XbUpper(XbTrim(row[4])), type, XbLeadingNumber(row[2]),
                       XbLeadingNumber(row[1]));
        if (errCode != XbErr::None)
            break;
    }
    if (errCode == XbErr::None) {
        DbfTable[static_cast<size_t>(handle)].FieldCount = n;
        DbfWriteHeader(handle, errCode);
    }
    // The slot is given up, but the file already created is not removed here.
    if (errCode != XbErr::None)
        freeSlot(handle);
}

// Changes the tables in memory only, and only after the checks have passed; DbfWriteHeader must
// follow to put the field in the file. Field number 0 means find by name: a known name is
// redefined, a new one is appended.
void DbfDefineField(int16_t handle, int16_t& errCode, int16_t& fieldNo, const std::string& name,
                    const std::string& type, int16_t length, int16_t decimals) {
    if (handle < 1 || handle > xbMaxDbfs || static_cast<size_t>(handle) >= DbfTable.size()) {
        errCode = XbErr::InvalidHandle;
        return;
    }
    if (fieldNo < 0) {
        errCode = XbErr::FieldNoTooHigh;
        return;
    }
    if (length < 1) {
        errCode = XbErr::InvalidFieldLength;
        return;
    }
    DbfSlot& slot = DbfTable[static_cast<size_t>(handle)];
    const char t = type.empty() ? '\0' : type[0];
    if (slot.Level == 4) {
        // At level 4 a length of 10 allows 8 decimals at most; at level 3 the limit is 15, and the
        // later test against length applies too.
        if ((t == 'N' || t == 'F') && decimals > length - 2) {
            errCode = XbErr::InvalidDecimals;
            return;
        }
    } else if (t == 'N' && decimals > 15) {
        errCode = XbErr::InvalidDecimals;
        return;
    }

    const std::string upperName = XbUpper(XbTrim(name));
    size_t digits = 0;
    while (digits < upperName.size() && upperName[digits] >= '0' && upperName[digits] <= '9')
        ++digits;
    // Leading digits are accepted only when they are all zeros: "00A" passes, "1A" and "01A" do
    // not. An empty name passes as well.
    const bool leadingNumberAboveZero = upperName.find_first_not_of('0') < digits;
    if (upperName.size() > 10 || (!upperName.empty() && upperName[0] == '_') || leadingNumberAboveZero) {
        errCode = XbErr::InvalidFieldName;
        return;
    }
    // No gaps: with 3 fields, number 4 is the highest accepted.
    if (fieldNo > slot.FieldCount + 1) {
        errCode = XbErr::FieldNumberTooHigh;
        return;
    }
    for (const char c : upperName) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_')) {
            errCode = XbErr::InvalidFieldName;
            return;
        }
    }
    int lo = 0, hi = 0;
    if (!definedRange(t, slot.Level, lo, hi)) {
        errCode = XbErr::InvalidType;
        return;
    }
    if (length < lo || length > hi) {
        errCode = XbErr::InvalidFieldLength;
        return;
    }
    if (decimals >= length) {
        errCode = XbErr::InvalidDecimals;
        return;
    }

    // The name has at most 10 characters by now, so the copy fits. The rest stays zero, and names
    // are compared over all 10 bytes.
    std::array<char, 10> padded{};
    std::copy(upperName.begin(), upperName.end(), padded.begin());
    const int fieldBound = FieldTable.fieldBound();
    const int known = std::min<int>(slot.FieldCount, fieldBound);
    int number = fieldNo;
    if (number == 0) {
        number = slot.FieldCount + 1;
        for (int k = 1; k <= known; ++k) {
            if (FieldTable(k, handle).Name == padded) {
                number = k;
                break;
            }
        }
    }
    for (int k = 1; k <= known; ++k) {
        // The field being redefined is skipped, so it may keep its own name.
        if (k != number && FieldTable(k, handle).Name == padded) {
            errCode = XbErr::FieldNameInUse;
            return;
        }
    }
    if (number > xbMaxFlds || number > fieldBound) {
        errCode = XbErr::FieldNoTooHigh;
        return;
    }
    // Tells a caller who passed 0 which number the field received.
    fieldNo = static_cast<int16_t>(number);
    if (slot.FieldCount < fieldNo)
        slot.FieldCount = fieldNo;
    FieldSlot& f = FieldTable(number, handle);
    f.Name = padded;
    f.Type = t;
    f.Length = length;
    f.Decimals = decimals;
    errCode = XbErr::None;
}
