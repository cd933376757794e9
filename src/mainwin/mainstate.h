#pragma once
// State of the main window that other windows read and set: the navigation mode with its
// panel texts, the report destination, the search mode, the sound device flag, the shared
// cancel flag of the dialogs and the run settings that are not kept between runs.
#include <array>
#include <cstdint>
#include <string>

// Navigation modes: what Next and Previous continue.
constexpr int16_t NAV_EDIT = 0;
constexpr int16_t NAV_MAKE_ENTRIES = 1;
constexpr int16_t NAV_SEQ_SEARCH = 2;
constexpr int16_t NAV_ALPHA_SEARCH = 3;
constexpr int16_t NAV_GLOBAL_SEARCH = 4;
constexpr int16_t NAV_SEQ_LIST = 5;
constexpr int16_t NAV_ALPHA_LIST = 6;
constexpr int16_t NAV_FIND_DELETED = 7;

inline int16_t gNavMode = NAV_MAKE_ENTRIES;

// The "SearchMode" panel text of a mode; empty for a value outside 0 to 7.
std::string NavModeText(int16_t mode);

// Report destinations (PYM.INI Reports/ReportDest).
constexpr int16_t DEST_MAIN_WINDOW = 0;
constexpr int16_t DEST_PRINTER = 1;
constexpr int16_t DEST_QUICK_VIEW = 2;
constexpr int16_t DEST_ASCII_FILE = 3;
constexpr int16_t DEST_DBASE = 4;

inline int16_t gRptDest = DEST_MAIN_WINDOW;

// The "RptDest" panel text of a destination; empty for a value outside 0 to 4.
std::string ReportDestText(int16_t destination);

// Search mode of the Search command: 0 alphabetical, 1 sequential.
inline int16_t gSearchMode = 1;

// True once the sound device was prepared at start-up.
inline bool gSoundOK = false;

// Set by every prompt dialog: -1 cancelled, 0 confirmed.
inline int16_t gCancel = 0;

// Criteria counts and paper type: set by the search and paper dialogs, cleared at start-up.
inline int16_t gSearchCritCount = 0;
inline int16_t gAlphaStartCount = 0;
inline int16_t gAlphaEndCount = 0;
inline int16_t gPaperType = 0;

// Clears the state above (used by tests).
void resetMainState();
