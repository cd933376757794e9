#pragma once
// Top-level windows of the X display by title, and bringing one to the front. Without
// a display (DISPLAY unset or not reachable) there are no windows and nothing fails.
#include <string>
#include <vector>

// An X window id; 0 = no window.
using WindowHandle = unsigned long;

struct TopLevelWindow {
    WindowHandle Handle = 0;
    std::string Title;  // Windows-1252 bytes
};

// The top-level windows in the server's order, bottom to top. With a window manager
// these are the windows it manages (_NET_CLIENT_LIST, minimized ones included);
// without one, the viewable children of the root window.
std::vector<TopLevelWindow> ListTopLevelWindows();

// The title of one window (_NET_WM_NAME, else WM_NAME), Windows-1252; empty when it has
// none or is gone.
std::string WindowTitle(WindowHandle window);

// Shows the window in its normal state (un-minimized) and makes it the active window.
// Returns false when there is no display or no such window.
bool ActivateWindow(WindowHandle window);
