#pragma once
// Catalog texts are Windows-1252 bytes; field names go to disk in code page 437.
#include <QString>
#include <string>

// Windows-1252 bytes <-> QString (for widgets). A character with no 1252 form becomes "?".
QString FromAnsi(const std::string& ansi);
std::string ToAnsi(const QString& text);

// Windows-1252 <-> code page 437, byte by byte by table; no mapping gives "?".
std::string AnsiToOem(const std::string& ansi);
std::string OemToAnsi(const std::string& oem);

// Windows-1252 upper case of one byte (accented letters included).
unsigned char AnsiUpper(unsigned char c);
std::string AnsiUpper(const std::string& text);

// A path as the file system holds it (bytes of the local encoding) for Qt's file classes.
QString FromPathBytes(const std::string& path);
