/*
 * Turns error numbers into message texts and system errno values into the engine's error numbers.
 * A failed system call is first mapped to a number, which callers pass on as their result; the
 * text is looked up only when a message is wanted. Lookup tries the engine's table, then the table
 * of file and run-time errors, and ends with a general text, so a message is produced for any
 * number. The tables are constant and no state is kept between calls.
 */
#include "xbase/xb_errors.h"

#include <cerrno>
#include <iterator>
#include <utility>

namespace {

struct CodeText {
    int16_t code;
    const char* text;
};

// The engine's own codes (texts as the engine has always written them).
constexpr CodeText kEngineTexts[] = {
    {0, "No errors detected"},
    {70, "Record or file locking error"},
    {100, "Internal error; no more file Handles"},
    {101, "Internal error; no more database pool storage space"},
    {102, "Invalid file name"},
    {103, "Invalid file or field type"},
    {104, "Invalid file Handle"},
    {105, "Invalid file mode for operation"},
    {106, "Invalid field name"},
    {107, "Invalid field(s) defined; none defined"},
    {108, "Invalid field(s) defined; field number too high"},
    {109, "Invalid field name; already in use"},
    {110, "Invalid field length"},
    {111, "Invalid number of decimal places"},
    {112, "Invalid record length; Record size is greater than 4096 bytes"},
    {113, "Invalid DBF record number or DBT sector number"},
    {114, "Invalid record length; doesn't match header"},
    {115, "Invalid file type; file is not a DBF"},
    {116, "Invalid field number; too high"},
    {117, "Invalid mode request"},
    {118, "Internal error; pool invalid"},
    {119, "Field Not found"},
    {120, "Invalid file type; file is not an NDX"},
    {121, "Invalid key expression; too long"},
    {122, "Key Not found"},
    {123, "End of index"},
    {124, "Invalid key name; duplicate keys not allowed"},
    {125, "Invalid key length; too long/short"},
    {132, "Quoataion mark missing from literal"},
    {133, "Invalid field or function"},
    {134, "Invalid operator"},
    {135, "Missing left parenthesis"},
    {136, "Missing right parenthesis"},
    {137, "Data type mismatch"},
    {138, "Missing function argument"},
    {139, "Expression macro corrupted"},
    {146, "Invalid date string"},
    {148, "Invalid date argument, must use YYYYMMDD format"},
    {149, "Invalid date format, must use A0 to A14"},
    {150, "Too many or no records requested for lock"},
    {152, "Unknown configuration parameter"},
    {153, "Invalid configuration definition"},
    {154, "Index lock error - file already locked or unlocked"},
    {155, "Index Corrupted"},
    {156, "Invalid Julian date in CALENDAR function"},
    {157, "Invalid Calendar date in JULIAN function"},
    {200, "Invalid cipher engine number"},
    {201, "Invalid cipher engine type"},
};

// Codes outside the engine's table: the run-time texts of the file errors and the few
// other numbers the engine can pass on; anything else gets the run-time's text for an
// unknown number.
constexpr CodeText kPlatformTexts[] = {
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {11, "Division by zero"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {71, "Disk not ready"},
    {75, "Path/File access error"},
    {76, "Path not found"},
};

// Linear search over the half-open range begin to end, so a table needs no sorting; if a code were
// listed twice, the first entry would win. The result points to a string literal and stays valid
// for the whole run; null means the code is not in this table.
const char* findText(const CodeText* begin, const CodeText* end, int16_t code) {
    for (const CodeText* it = begin; it != end; ++it)
        if (it->code == code)
            return it->text;
    return nullptr;
}

} // namespace

std::string XbErrorMessage(int16_t errNum) {
    // The engine's table has priority, which matters for a number added to both. Code 70 is a file
    // error too, but its text is kept here.
    if (const char* t = findText(std::begin(kEngineTexts), std::end(kEngineTexts), errNum))
        return t;
    if (const char* t = findText(std::begin(kPlatformTexts), std::end(kPlatformTexts), errNum))
        return t;
    // Gaps in the numbering end here as well, for example 126, which neither table lists.
    return "Application-defined or object-defined error";
}

void XbErrorText(int16_t errNum, std::string& msg) {
    // Code 53 gives "Error 53", CR LF, "File not found".
    msg = "Error " + std::to_string(errNum) + "\r\n" + XbErrorMessage(errNum);
}

// Call it only after a failure: no branch returns 0, and even an err of 0 comes out as 57. Pass
// errno before another call, such as a close, can change it.
int16_t XbErrorFromErrno(int err) {
    switch (err) {
    case ENOENT: return XbErr::FileNotFound;
    case EEXIST: return XbErr::FileAlreadyExists;
    case EACCES:
    case EPERM:
    case EAGAIN:
    // These become 70, the number XbLockRetryHook is asked about, so moving a case in or out of
    // this group changes which failures can be retried.
    case ETXTBSY: return XbErr::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    // A quota or file size limit counts as a full disk, the same code XbFile::writeAt returns when
    // a write makes no progress.
    case EFBIG: return XbErr::DiskFull;
    case ENAMETOOLONG:
    case EINVAL: return XbErr::BadFileName;
    case EMFILE:
    case ENFILE: return XbErr::TooManyFiles;
    case EISDIR:
    case EROFS:
    // XbFile gives this code itself for a closed file or one that is not a regular file, so both
    // routes report alike.
    case EBADF: return XbErr::PathFileAccess;
    case ENOTDIR: return XbErr::PathNotFound;
    default: return XbErr::DeviceIO;
    }
}
