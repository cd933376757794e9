/*
 * Finds the HTML page that stands for a help file and shows it in one text browser, which later
 * calls reuse while it exists. ShowHelpContents checks the page before it touches the window, so a
 * missing page leaves an open window unchanged.
 */
#include "platform/help.h"

#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {

// Becomes null by itself when the window is deleted on closing or along with its parent; the next
// call then creates a new one.
QPointer<QTextBrowser> gHelpWindow;

// The page that stands for a help file: its name with the extension .html.
std::string PageName(const std::string& helpFile) {
    // Only the last extension is replaced: "A.B.HLP" gives "A.B.html".
    const auto dot = helpFile.rfind('.');
    return (dot == std::string::npos ? helpFile : helpFile.substr(0, dot)) + ".html";
}

} // namespace

std::string HelpPagePath(const std::string& directory, const std::string& helpFile) {
    const std::string path = ResolvePath(JoinPath(directory, PageName(helpFile)));
    // ResolvePath returns a path even when nothing matches, so the file is checked here.
    return QFileInfo(FromPathBytes(path)).isFile() ? path : std::string();
}

bool ShowHelpContents(QWidget* parent, const std::string& directory, const std::string& helpFile) {
    const std::string page = HelpPagePath(directory, helpFile);
    if (page.empty()) {
        MsgBox("Cannot find the help file " + PageName(helpFile) + ".", MB_ICONEXCLAMATION, "Help");
        return false;
    }
    if (!gHelpWindow) {
        gHelpWindow = new QTextBrowser(parent);
        gHelpWindow->setWindowFlag(Qt::Window);
        gHelpWindow->setAttribute(Qt::WA_DeleteOnClose);
        gHelpWindow->setOpenExternalLinks(true);
        gHelpWindow->resize(640, 480);
    }
    gHelpWindow->setSource(QUrl::fromLocalFile(QString::fromStdString(page)));
    // Read after setSource, as the title comes from the loaded page.
    gHelpWindow->setWindowTitle(gHelpWindow->documentTitle().isEmpty()
                                    ? QString::fromStdString(helpFile)
                                    : gHelpWindow->documentTitle());
    gHelpWindow->show();
    gHelpWindow->raise();
    gHelpWindow->activateWindow();
    return true;
}
