#pragma once
// Error codes of the engine and their texts. Every operation reports through an in/out
// code: 0 success, 100-201 the engine's own codes, other numbers file errors.
#include <cstdint>
#include <string>

namespace XbErr {
inline constexpr int16_t None = 0;
inline constexpr int16_t FileNotFound = 53;
inline constexpr int16_t DeviceIO = 57;         // any platform failure without a number of its own
inline constexpr int16_t FileAlreadyExists = 58;
inline constexpr int16_t DiskFull = 61;
inline constexpr int16_t BadFileName = 64;
inline constexpr int16_t TooManyFiles = 67;
inline constexpr int16_t PermissionDenied = 70; // locked or refused by another process
inline constexpr int16_t PathFileAccess = 75;
inline constexpr int16_t PathNotFound = 76;
inline constexpr int16_t NoMoreHandles = 100;
inline constexpr int16_t NoPoolSpace = 101;
inline constexpr int16_t InvalidFileName = 102;
inline constexpr int16_t InvalidType = 103;
inline constexpr int16_t InvalidHandle = 104;
inline constexpr int16_t InvalidMode = 105;
inline constexpr int16_t InvalidFieldName = 106;
inline constexpr int16_t NoFieldsDefined = 107;
inline constexpr int16_t FieldNumberTooHigh = 108;
inline constexpr int16_t FieldNameInUse = 109;
inline constexpr int16_t InvalidFieldLength = 110;
inline constexpr int16_t InvalidDecimals = 111;
inline constexpr int16_t RecordTooLong = 112;
inline constexpr int16_t InvalidRecordNumber = 113;
inline constexpr int16_t RecordLengthMismatch = 114;
inline constexpr int16_t NotADbf = 115;
inline constexpr int16_t FieldNoTooHigh = 116;
inline constexpr int16_t InvalidModeRequest = 117;
inline constexpr int16_t PoolInvalid = 118;
inline constexpr int16_t InvalidOperator = 134;
inline constexpr int16_t MissingArgument = 138;
inline constexpr int16_t MacroCorrupted = 139;
inline constexpr int16_t InvalidDateString = 146;
inline constexpr int16_t InvalidDateFormat = 149;
inline constexpr int16_t InvalidJulianDate = 156;
inline constexpr int16_t InvalidCalendarDate = 157;
} // namespace XbErr

// msg = "Error " + the code + CR LF + the code's text (file errors get their own texts).
void XbErrorText(int16_t errNum, std::string& msg);

// The text of one code alone, without the "Error n" line.
std::string XbErrorMessage(int16_t errNum);

// The engine's code for an errno value of a failed system call.
int16_t XbErrorFromErrno(int err);
