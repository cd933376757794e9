#pragma once
// Substring search and replacement on Windows-1252 texts. A case flag of 0 compares
// letters without regard to case (Windows-1252 upper case); any other value respects case.
#include <cstdint>
#include <string>

// -1 when pattern occurs in text, 0 otherwise. An empty pattern occurs in every text.
int16_t IsSubstr(const std::string& pattern, const std::string& text, int16_t caseFlag);

// buffer is a fixed-size buffer: a text followed by NULs (callers give 255 of them). Every
// occurrence of search in the text (up to the first NUL) is replaced, left to right and
// without rescanning replaced text; the new text is written back, the rest of the buffer
// NUL-filled, and its size never changes. Returns the new length, 0 when search does not
// occur (or is empty); a replacement that leaves no text at all also gives 0. A result longer than the buffer is cut at the buffer's size and the
// returned length is that size; callers cut the result to a field length anyway.
int16_t ReplaceSubstr(const std::string& search, const std::string& replacement,
                      std::string& buffer, int16_t caseFlag);
