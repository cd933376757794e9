#pragma once
// Checked file opening: every file the program reads or writes itself (the dBASE
// engine's tables aside) is opened here, and a failed open is explained to the user.
#include <cstdint>
#include <string>

// Opens fileName in mode (1 to 5, see platform/vbfile.h; recLen is used by mode 4).
// Returns the file number, or 0 when no file was opened (after the "File Error" box
// where the error is one that is reported). prompt asks before replacing or creating.
int16_t OpenFileChecked(const std::string& fileName, int16_t mode, int16_t recLen = 0,
                        bool prompt = false);

// Shows the message for a file-error number. Returns 0 Retry, 1 Ignore, 2 OK/Cancel/Abort,
// 3 when the number is not one that is reported (no box shown).
int16_t ShowFileError(int16_t errorNumber);

// True when an ordinary, visible file of that name exists; a pattern with * or ? counts
// when any file matches. Directories and hidden files do not count; errors give false.
bool FileExists(const std::string& path);

// The answer typed into an input box titled "Enter File Name", upper-cased and trimmed.
std::string AskFileName(const std::string& prompt);
