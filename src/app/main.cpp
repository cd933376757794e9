// The program's entry: a running copy is brought to the front instead of starting a
// second one; otherwise the main window opens and its load handler does the start-up.
#include "mainwin/frmPYMMain.h"
#include "platform/winlist.h"
#include "store/singleinstance.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("pym"));
    if (const WindowHandle running = FindWindowByTitle(kProductTitle)) {
        ActivateWindow(running);
        return 0;
    }
    frmPYMMain window;
    window.show();
    if (!window.Form_Load()) return 0;
    return app.exec();
}
