#pragma once
// The compiled-expression interpreter. A compiled expression is a text: a two-byte length
// word, a result type letter, the table handle and the step count (one byte each), then
// the body framed by the call marker and the end marker. In the body a field reference is
// NUL, call marker, field number, one further byte; a call is the function code, the call
// marker, up to three arguments split by the separator, and the end marker.
#include <cstdint>
#include <string>

inline constexpr char kXbCallMarker = '\xFE';
inline constexpr char kXbEndMarker = '\xFF';
inline constexpr char kXbArgSeparator = '\xFD';

// Longest text that a function builds (padding, repetition, fixed width). A longer one is
// refused as the function's failure, as the original refused it for want of memory.
inline constexpr int32_t kXbMaxMacroText = 65535;

// Evaluates macro against record (deletion flag first, then the fields at the positions
// of the engine's field table for the macro's handle); recNo is the record's number.
// errCode 0 and result set when done; otherwise errCode is the failing stage's code and
// result keeps what it held. Starts the engine when it is not started.
void XbEvalMacro(int16_t& errCode, const std::string& macro, int32_t recNo, const std::string& record,
                 std::string& result);
