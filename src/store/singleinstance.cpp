// Finding a running copy of the program by its main window's title.
#include "store/singleinstance.h"

#include "platform/codepage.h"

bool TitleMatches(const std::string& windowTitle, const std::string& text) {
    if (windowTitle.size() <= text.size()) return false;
    return AnsiUpper(windowTitle.substr(0, text.size())) == AnsiUpper(text);
}

WindowHandle FindWindowByTitle(const std::string& text) {
    for (const TopLevelWindow& window : ListTopLevelWindows()) {
        // The cut comes before the match, so a text of 255 characters or more can never match.
        // After a search that finds nothing among the windows listed, the buffer holds the last
        // title tried.
        gTitleBuffer = window.Title.substr(0, kMaxTitleLen);
        if (TitleMatches(gTitleBuffer, text)) return window.Handle;
    }
    return 0;
}

std::string GetWindowTitle(WindowHandle window) {
    return WindowTitle(window).substr(0, kMaxTitleLen);
}
