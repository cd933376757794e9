/*
 * Sets up the engine's shared state: the slot tables, the index buffers, the file handles and the
 * date settings. XbConfig stores sizes and options beforehand; XbInit, which the record and table
 * operations call first, does the work once and afterwards returns at once. Sizes shrink when
 * memory is short, and the kept maximum follows, so the numbers match the tables. Whatever the
 * engine cannot run without ends the program through fatal. resetXbState takes everything back to
 * the state before initialisation.
 */
#include "xbase/xb_config.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include "xbase/xb_errors.h"
#include "xbase/xb_internal.h"
#include "xbase/xb_platform.h"

namespace {

constexpr int16_t kFlagsExclamation = 48;
const char* const kInternalError = "Internal Error";
const char* const kUnexpected = "Unexpected Application Error";

void showBox(const std::string& text) {
    if (xbPlatform.message)
        xbPlatform.message(text, kFlagsExclamation, kInternalError);
}

// Does not return to its caller, so the setup code after a call can rely on its tables and handles
// being there.
[[noreturn]] void fatal(const std::string& secondLine) {
    showBox(std::string(kUnexpected) + "\r\n" + secondLine);
    if (xbPlatform.fatalExit)
        xbPlatform.fatalExit();
    // A connected exit that returns must not let the engine run half made.
    std::exit(EXIT_FAILURE);
}

// Without a connected grantFileHandles the answer is 0, which obtainFileHandles treats as fatal;
// the platform hook must be in place before the first XbInit.
int32_t grantHandles(int32_t wanted) { return xbPlatform.grantFileHandles ? xbPlatform.grantFileHandles(wanted) : 0; }

// Added up in 32 bits, since three 16-bit maxima can exceed the 16-bit range.
int32_t handleSum() { return int32_t{xbMaxDbts} + xbMaxDbfs + xbMaxNdxs; }

// Creates tables of bound + 1 entries through make; on a shortage lowers bound by one
// and tries again. Returns false when even one entry could not be had.
template <typename Make>
bool createLowering(int16_t& bound, Make make) {
    // bound is the caller's own maximum, so it ends at the size really obtained: starting at 120
    // with two failures it is left at 118.
    while (bound >= 1) {
        try {
            make(bound);
            return true;
        } catch (const std::bad_alloc&) {
            --bound;
        }
    }
    return false;
}

// Unlike the other tables, these buffers may be missing: a shortage is reported, xbMaxBufs becomes
// 0 and initialisation goes on.
void createIndexBuffers() {
    const bool made = createLowering(xbMaxBufs, [](int16_t n) {
        NodeBuf.assign(static_cast<size_t>(n) + 1, {});
        // One entry longer than NodeBuf, with each link starting at -1.
        NodeBufLink.assign(static_cast<size_t>(n) + 2, -1);
    });
    if (!made) {
        showBox("Insufficient memory to create index internal buffers.\r\nIndex files will be non-buffered only.");
        NodeBuf.clear();
        NodeBufLink.clear();
        xbMaxBufs = 0;
    }
}

void createTables() {
    // Fields and table slots are made in one step because FieldTable is indexed by handle too; a
    // shortage in either lowers the bound for both.
    if (!createLowering(xbMaxDbfs, [](int16_t n) {
            FieldTable.create(xbMaxFlds + 1, n + 1);
            DbfTable.clear();
            // resize constructs the slots in place, whereas assign would have to copy a DbfSlot.
            DbfTable.resize(static_cast<size_t>(n) + 1);
        }))
        fatal("Insufficient memory to create internal database buffers.");
    if (!createLowering(xbMaxDbts, [](int16_t n) { DbtTable.assign(static_cast<size_t>(n) + 1, {}); }))
        fatal("Insufficient memory to create internal memo file buffers.");
    if (!createLowering(xbMaxNdxs, [](int16_t n) {
            NdxTable.assign(static_cast<size_t>(n) + 1, {});
            NdxFileTable.assign(static_cast<size_t>(n) + 1, {});
        }))
        fatal("Insufficient memory to create internal index file buffers.");
}

void obtainFileHandles() {
    if (xbVbFiles < 1)
        xbVbFiles = kXbDefaultVbFiles;
    const int32_t sum = handleSum();
    // Asks for the configured number, but never for less than the tables could use at once.
    const int32_t wanted = std::max<int32_t>(xbVbFiles, sum);
    const int32_t granted = grantHandles(wanted);
    // A grant below the configured number is accepted while it covers the tables: with 50
    // configured, a sum of 30 and 40 granted, xbVbFiles becomes 40.
    if (granted <= 0 || granted < sum)
        fatal("Couldn't allocate enough Windows file handles.");
    xbVbFiles = static_cast<int16_t>(std::min<int32_t>(granted, std::numeric_limits<int16_t>::max()));
}

} // namespace

void XbFieldTable::create(int fields, int handles) {
    // The new rows are allocated before anything changes, so a bad_alloc leaves the present table
    // and its bounds as they were.
    std::vector<FieldSlot> rows(static_cast<size_t>(fields) * static_cast<size_t>(handles));
    rows_.swap(rows);
    fields_ = fields;
    handles_ = handles;
}

size_t XbFieldTable::index(int k, int h) const {
    // Callers check k and h against the bounds; an outside index is a programming fault.
    if (k < 0 || k >= fields_ || h < 0 || h >= handles_)
        std::abort();
    // The fields of one handle lie next to each other: with 129 fields per handle, field 3 of
    // handle 2 is entry 2 * 129 + 3 = 261.
    return static_cast<size_t>(h) * static_cast<size_t>(fields_) + static_cast<size_t>(k);
}

void XbInit() {
    if (xbInitialized == -1)
        return;
    // Unset sizes take their defaults (a negative size, which no key can give, too).
    if (xbMaxFlds <= 0) xbMaxFlds = kXbDefaultMaxFlds;
    if (xbMaxDbfs <= 0) xbMaxDbfs = kXbDefaultMaxDbfs;
    if (xbMaxDbts <= 0) xbMaxDbts = kXbDefaultMaxDbts;
    if (xbMaxNdxs <= 0) xbMaxNdxs = kXbDefaultMaxNdxs;
    if (xbMaxBufs <= 0) xbMaxBufs = kXbDefaultMaxBufs;

    createIndexBuffers();
    // Must come before createTables, which sizes FieldTable from this number.
    if (xbMaxFlds > kXbMostFlds)
        xbMaxFlds = kXbMostFlds;
    createTables();
    // Runs after the tables are made, so the handles are requested for the sizes that memory
    // really allowed.
    obtainFileHandles();

    // Entry 0 keeps its defaults here and below; the tables are one entry larger than their
    // maximum so that numbers from 1 can index them directly.
    for (size_t i = 1; i < DbfTable.size(); ++i)
        DbfTable[i].FileNo = -1;
    for (size_t i = 1; i < DbtTable.size(); ++i)
        DbtTable[i].FileNo = -1;
    for (size_t i = 1; i < NdxFileTable.size(); ++i)
        NdxFileTable[i].FileNo = -1;
    if (xbDateFormat.empty())
        xbDateFormat = "A7";

    // Only the first letter decides: "dd.MM.yyyy" sets day first, while "M/d/yyyy" or a missing
    // pattern leaves xbDayFirst alone.
    const std::string pattern = xbPlatform.shortDatePattern ? XbUpper(XbTrim(xbPlatform.shortDatePattern())) : "";
    if (!pattern.empty() && pattern[0] == 'D')
        xbDayFirst = -1;
    // The date display writes month and weekday names in the user's language.
    if (xbPlatform.dateNames)
        xbDateNames = xbPlatform.dateNames();
    // From here on XbInit does nothing and XbConfig no longer changes the table sizes.
    xbInitialized = -1;
}

// Keys are compared in upper case and an unknown key is ignored. Since errCode stays untouched,
// the caller cannot tell from it whether a setting was taken.
void XbConfig(const std::string& key, int16_t& errCode, const std::string& value) {
    (void)errCode; // never written
    const std::string k = XbUpper(key);
    const int16_t n = XbLeadingNumber(value);
    // The tables keep the sizes they were made with: after initialisation the size keys
    // change nothing, so no kept number can come to exceed its table.
    const bool sizesOpen = xbInitialized != -1;
    if (k == "MAXDBFS") {
        if (sizesOpen) xbMaxDbfs = std::max<int16_t>(n, 1);
    } else if (k == "MAXDBTS") {
        if (sizesOpen) xbMaxDbts = std::max<int16_t>(n, 1);
    } else if (k == "MAXNDXS") {
        if (sizesOpen) xbMaxNdxs = std::max<int16_t>(n, 1);
    } else if (k == "MAXBUFS") {
        // Smaller requests are raised to 120, while the table counts above have a minimum of 1.
        if (sizesOpen) xbMaxBufs = std::max<int16_t>(n, 120);
    } else if (k == "MAXFLDS") {
        // A number below 1 selects 128 here, not the minimum of 1.
        if (sizesOpen) xbMaxFlds = n < 1 ? int16_t{128} : std::min<int16_t>(n, kXbMostFlds);
    } else if (k == "VBFILES") {
        // Works after initialisation as well. The number kept is what was granted, held between 0
        // and 32767; a 0 set beforehand is replaced by the default in XbInit.
        const int32_t granted = grantHandles(std::max<int32_t>(n, handleSum()));
        xbVbFiles = static_cast<int16_t>(std::clamp<int32_t>(granted, 0, std::numeric_limits<int16_t>::max()));
    } else if (k == "TEXTLIMIT") {
        if (xbPlatform.setTextLimit)
            xbPlatform.setTextLimit(n);
    } else if (k == "CHARACTERS") {
        xbAnsiChars = XbUpper(value) == "ANSI" ? -1 : 0;
    } else if (k == "DATE") {
        const std::string v = XbUpper(value);
        if (v == "DBASE") xbDateFormat = "A0";
        else if (v == "ANSI") xbDateFormat = "A11";
        else if (v == "FRENCH" || v == "BRITISH") xbDateFormat = "A12";
        else if (v == "ITALIAN") xbDateFormat = "A14";
        else if (v == "GERMAN") xbDateFormat = "A13";
        else xbDateFormat = "A7";
    }
}

// Clears a PermissionDenied after a pause as long as tries, raised on each call, is within
// kXbLockRetries. Another error, or one call too many, leaves errCode standing. Without a pause
// hook the code is cleared at once.
void XbLockRetryHook(int16_t& tries, int16_t& errCode) {
    ++tries;
    if (errCode != XbErr::PermissionDenied || tries > kXbLockRetries)
        return;
    if (xbPlatform.pause)
        xbPlatform.pause(kXbLockPauseMs);
    errCode = XbErr::None;
}

// These two lock nothing and report success; DbfPutRecord calls them around a shared append, which
// its header lock already covers.
void DbfLockRecordHook(int16_t, int16_t& errCode, int32_t, int32_t) { errCode = XbErr::None; }
void DbfUnlockRecordHook(int16_t, int16_t& errCode, int32_t, int32_t) { errCode = XbErr::None; }

void resetXbState() {
    DbfTable.clear(); // closes every open file
    FieldTable.clear();
    DbtTable.clear();
    NdxTable.clear();
    NdxFileTable.clear();
    NodeBuf.clear();
    NodeBufLink.clear();
    xbMaxDbfs = kXbDefaultMaxDbfs;
    xbMaxDbts = kXbDefaultMaxDbts;
    xbMaxNdxs = kXbDefaultMaxNdxs;
    xbMaxBufs = kXbDefaultMaxBufs;
    xbMaxFlds = kXbDefaultMaxFlds;
    xbVbFiles = kXbDefaultVbFiles;
    xbAnsiChars = 0;
    xbDateFormat = "A7";
    xbDayFirst = 0;
    // Needed because the tables are now empty: the next XbInit must build them again instead of
    // returning early.
    xbInitialized = 0;
    resetXbPlatformState();
    resetXbDateState();
}
