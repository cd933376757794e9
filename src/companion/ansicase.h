#pragma once
// Windows-1252 upper case as a table, for the comparisons that run once per byte.
#include <array>

const std::array<unsigned char, 256>& AnsiUpperTable();
