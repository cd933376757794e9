#pragma once
// The help file opened at its contents. A help file named NAME.HLP is looked for as
// NAME.html (any case) in the given directory and shown in a help window.
#include <string>

class QWidget;

// Opens (or brings forward) the help window on the file's first page. When no such file
// exists it says so in a message box, as a help system does, and returns false.
bool ShowHelpContents(QWidget* parent, const std::string& directory, const std::string& helpFile);

// The path of the page that stands for helpFile in directory, or empty when none exists.
std::string HelpPagePath(const std::string& directory, const std::string& helpFile);
