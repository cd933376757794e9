#pragma once
// Macro texts are stored in the form in which they are sent as keystrokes: each character
// with a special meaning to keystroke sending (+ ^ % ~ ( ) { } [ ]) stands in braces, so
// "1+1" is stored as "1{+}1". The reverse turns a stored text back into the typed one.
#include <cstdint>
#include <string>

// Writes the keystroke form of text into buffer (callers give 64 characters; the file keeps
// 68) and returns its length; the rest of the buffer is blank-filled and its size never
// changes. When the form would not fit, only the characters whose whole form fits are
// written, so a brace group is never cut in half; the rest of the text is dropped.
int16_t FilterMacro(const std::string& text, std::string& buffer);

// Writes the typed form of a stored text into buffer and returns its length, with the same
// buffer rules. Brace groups other than one special character in braces ("{ENTER}",
// "{a}") and unmatched braces are kept as they stand.
int16_t UnFilterMacro(const std::string& stored, std::string& buffer);
