#pragma once
// The single-instance test: a running copy is found by its main window's title.
#include "platform/winlist.h"

#include <string>

// The product's long name; the main window's title begins with it.
inline const std::string kProductTitle = "Quillery";

inline std::string gTitleBuffer;  // the title last read by FindWindowByTitle (255 at most)

constexpr size_t kMaxTitleLen = 255;

// True when windowTitle is longer than text and begins with it, without regard to case
// (Windows-1252 upper case).
bool TitleMatches(const std::string& windowTitle, const std::string& text);

// The first top-level window whose title matches text; 0 when there is none (also
// without a display).
WindowHandle FindWindowByTitle(const std::string& text);

// The window's title as Windows-1252 bytes, at most 255 of them; empty for 0 or a
// window that is gone.
std::string GetWindowTitle(WindowHandle window);
