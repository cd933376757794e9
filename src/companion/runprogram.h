#pragma once
// Starting another program from a command line.
#include <cstdint>
#include <string>

// The first blank-separated word of commandLine names the program; the rest of the line
// (leading blanks removed) is passed as its one argument, blanks and all (none when
// empty). A name ending in ".exe" (any case) stands for the same name without it. A name
// without "/" is looked for next to the running executable (case ignored), then on PATH.
// The program is started detached, never through a shell; this returns at once.
// Returns 0 when started, -1 when the program was not found or would not start.
int16_t RunProgram(const std::string& commandLine);
