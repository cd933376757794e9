#pragma once
// Program-wide settings and paths.
#include <string>

inline std::string gAppDir;   // the program directory, no trailing separator
inline std::string gIniFile;  // gAppDir + "/PYM.INI"
