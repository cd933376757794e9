#pragma once
// Program-wide settings and paths: the program directory and PYM.INI found from it, the
// three PYM.INI values (last catalog, report destination, search mode) and the opening of
// the last catalog at start-up. FENNIMOR.SET, the text metrics, the macro key maps and
// the single-instance window search live in the headers included below.
#include "store/appsettings.h"
#include "store/macrokeys.h"
#include "store/singleinstance.h"
#include "store/textmetrics.h"

#include <cstdint>
#include <string>

inline std::string gAppDir;   // the program directory, no trailing separator
inline std::string gIniFile;  // gAppDir + "/PYM.INI"

// Resets the companion library's indexes (InitIndexes), sets gAppDir, gIniFile and
// gCatalogDir (= gAppDir) and fills the macro key maps.
void InitPaths();

// The directory of the running executable (/proc/self/exe), without a trailing "/".
std::string ExecutableDirectory();
// The per-user data directory: $XDG_DATA_HOME/pym, else ~/.local/share/pym. It is
// created when missing; returns an empty text when it cannot be made.
std::string UserDataDirectory();
// The program directory for an executable in exeDir: exeDir itself when it is writable,
// otherwise (an installed program) the per-user data directory.
std::string ProgramDirectoryFor(const std::string& exeDir, bool exeDirWritable);

// The catalog named by Database/CurrentDB of PYM.INI, or empty when none is named or
// its NAME.DAT no longer exists. When the value has a directory, gCatalogDir becomes it.
std::string GetLastCatalog();
// At start-up: opens the last catalog into gCurCatalog/gDatFile and reads its settings;
// leaves gCurCatalog empty when there is none or it does not open.
void OpenLastCatalog();

// Reports/ReportDest (0 to 4, default 0) and Search/SearchMode (0 alphabetical,
// 1 sequential; default 1). A value out of range reads as the default.
int16_t GetReportDest();
void SaveReportDest(int16_t destination);
int16_t GetSearchMode();
void SaveSearchMode(int16_t mode);

// The text after the last "\" or "/" of path, or the whole text when it has neither.
std::string FileNamePart(const std::string& path);

// Clears every value of the settings headers (used by tests).
void resetSettingsState();
