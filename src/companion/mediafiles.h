#pragma once
// The wave and picture file names held in an entry's 21st field ("SOUND.WAV PIC.BMP").
// A name is a blank-separated word ending in .WAV (.BMP), case ignored, with at least one
// character before the dot. Only a plain file name counts: a word holding "/", "\" or ".."
// names no file, since the field may come from an imported file and the name is joined to
// the catalog directory.
#include <cstdint>
#include <string>

// 0 when a name is found: the buffer (callers give 65 blanks) then begins with the name
// and is blank-filled after it, its size unchanged. -1 when none is found (buffer
// untouched); the first qualifying word wins, and a word longer than the buffer does not.
int16_t GetWAVName(const std::string& field, std::string& buffer);
int16_t GetBMPName(const std::string& field, std::string& buffer);
