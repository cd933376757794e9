// Checked file opening and the file-error messages.
#include "store/fileopen.h"

#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/vbfile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace {

// One reported error number with its text; flags choose the buttons and so which answers
// ShowFileError can get.
struct FileErrorMessage {
    int16_t number;
    const char* text;
    int flags;
};

constexpr int kOkBox = MB_OK | MB_ICONEXCLAMATION;

// Only the first row offers Retry, so it alone can send OpenFileChecked round its loop again.
const FileErrorMessage kFileErrorMessages[] = {
    {vb::ErrDeviceUnavailable, "That device appears to be unavailable.", MB_RETRYCANCEL | MB_ICONEXCLAMATION},
    {vb::ErrDiskNotReady, "The disk is not ready.", kOkBox},
    {vb::ErrDeviceIO, "The disk is full.", kOkBox},
    {vb::ErrBadFileName, "That file name is illegal.", kOkBox},
    {vb::ErrBadFileNameOrNumber, "That file name is illegal.", kOkBox},
    {vb::ErrPathNotFound, "That path doesn't exist.", kOkBox},
    {vb::ErrBadFileMode, "Can't open your file for that type of access.", kOkBox},
    {vb::ErrFileAlreadyOpen, "That file is already open.", kOkBox},
    {vb::ErrInputPastEnd,
     "This file has a nonstandard end-of-file marker,"
     "or an attempt was made to read beyond "
     "the end-of-file marker.",
     kOkBox},
};

// The leading-dot test also drops "." and ".." from a directory scan. stat follows symbolic links,
// so a link to an ordinary file counts, and a failed stat gives false.
bool IsVisibleRegularFile(const std::string& path) {
    if (PathFileName(path).empty() || PathFileName(path)[0] == '.') return false;
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool AnyFileMatches(const std::string& dir, const std::string& pattern) {
    // The handle closes the directory on every return, including the early one at the first match;
    // a null handle is never passed to closedir.
    std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), &::closedir);
    if (!handle) return false;
    while (dirent* entry = ::readdir(handle.get())) {
        std::string name = entry->d_name;
        if (MatchesPattern(name, pattern) && IsVisibleRegularFile(JoinPath(dir, name))) return true;
    }
    return false;
}

} // namespace

// 3 covers both a number without a row and an unexpected answer from the box.
int16_t ShowFileError(int16_t errorNumber) {
    for (const FileErrorMessage& message : kFileErrorMessages) {
        if (message.number != errorNumber) continue;
        switch (MsgBox(message.text, message.flags, "File Error")) {
        case IDRETRY: return 0;
        case IDIGNORE: return 1;
        case IDOK:
        case IDCANCEL:
        case IDABORT: return 2;
        default: return 3;
        }
    }
    return 3;
}

int16_t OpenFileChecked(const std::string& fileName, int16_t mode, int16_t recLen, bool prompt) {
    // Refused without a box, so a caller cannot take 0 to mean that the user was told why.
    if (mode < vb::ModeOutput || mode > vb::ModeBinary) return 0;
    if (prompt) {
        const bool exists = FileExists(fileName);
        // Only output mode asks about an existing file, while a missing file is asked about in any
        // mode. Declining returns 0 with no error box.
        if (mode == vb::ModeOutput && exists &&
            MsgBox("Replace contents of " + fileName + "?", MB_OKCANCEL | MB_ICONEXCLAMATION,
                   "Replace File?") != IDOK)
            return 0;
        if (!exists && MsgBox("The file " + fileName + " does not exist. Do you want to create it?",
                              MB_OKCANCEL, "Create File?") != IDOK)
            return 0;
    }
    // Each retry takes a fresh file number. Any result but Retry ends the loop, so an error number
    // without a row returns 0 silently.
    for (;;) {
        try {
            const int16_t fileNo = vb::FreeFile();
            vb::Open(fileNo, fileName, mode, recLen);
            return fileNo;
        } catch (const vb::FileError& error) {
            if (ShowFileError(error.number()) != 0) return 0;
        }
    }
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    const std::string name = PathFileName(path);
    if (!HasWildcards(name)) return IsVisibleRegularFile(ResolvePath(path));
    std::string dir = PathDirectory(path);
    // Wildcards work in the last path component only, since just one directory is scanned.
    if (HasWildcards(dir)) return false;
    if (path.find('/') == std::string::npos) dir = ".";
    else if (dir.empty()) dir = "/";
    return AnyFileMatches(ResolvePath(dir), name);
}

std::string AskFileName(const std::string& prompt) {
    std::string answer = InputBox(prompt, "Enter File Name");
    const size_t first = answer.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // For "  ab " first is 2 and last is 3, so two characters are kept and "AB" is returned.
    const size_t last = answer.find_last_not_of(' ');
    return AnsiUpper(answer.substr(first, last - first + 1));
}
