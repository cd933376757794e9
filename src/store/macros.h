#pragma once
// NAME.MCR: the catalog's 30 keyboard macros, 70 bytes each: 68 characters of the stored
// (keystroke) form padded with blanks, then the 16-bit value 2 (never read).
#include <array>
#include <string>

constexpr int kMacroCount = 30;
constexpr int kMacroTextBytes = 68;
constexpr int kMacroRecordBytes = 70;

// Macros 0 to 29 of the open catalog, without trailing blanks.
inline std::array<std::string, kMacroCount> gMacros;

// Reads gCatalogDir/gCurCatalog.MCR into gMacros (kept as they were when it cannot be
// opened). Callers load only when the file exists.
void LoadMacros();
// Writes all 30 macros to gCatalogDir/gCurCatalog.MCR (created when missing); nothing is
// written when the file cannot be opened.
void SaveMacros();

// Empties gMacros (used by tests).
void resetMacroState();
