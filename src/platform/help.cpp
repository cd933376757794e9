#include "platform/help.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {

QPointer<QTextBrowser> gHelpWindow;

} // namespace

std::string HelpPagePath(const std::string& directory, const std::string& helpFile) {
    std::string base = helpFile;
    const auto dot = base.rfind('.');
    if (dot != std::string::npos) base.erase(dot);
    const std::string path = ResolvePath(JoinPath(directory, base + ".html"));
    return QFileInfo(QString::fromStdString(path)).isFile() ? path : std::string();
}

bool ShowHelpContents(QWidget* parent, const std::string& directory, const std::string& helpFile) {
    const std::string page = HelpPagePath(directory, helpFile);
    if (page.empty()) return false;
    if (!gHelpWindow) {
        gHelpWindow = new QTextBrowser(parent);
        gHelpWindow->setWindowFlag(Qt::Window);
        gHelpWindow->setAttribute(Qt::WA_DeleteOnClose);
        gHelpWindow->setOpenExternalLinks(true);
        gHelpWindow->resize(640, 480);
    }
    gHelpWindow->setSource(QUrl::fromLocalFile(QString::fromStdString(page)));
    gHelpWindow->setWindowTitle(gHelpWindow->documentTitle().isEmpty()
                                    ? QString::fromStdString(helpFile)
                                    : gHelpWindow->documentTitle());
    gHelpWindow->show();
    gHelpWindow->raise();
    gHelpWindow->activateWindow();
    return true;
}
