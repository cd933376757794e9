// Pending events and the hourglass pointer.
#include "platform/events.h"

#include <QApplication>
#include <QCursor>

namespace {
bool gHourglassOn = false;
}

void DoEvents() { QCoreApplication::processEvents(); }

// The pointer is on or off, however often it is set: only the change is passed to Qt.
void SetHourglassPointer(bool on) {
    if (on == gHourglassOn) return;
    gHourglassOn = on;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (on) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else QApplication::restoreOverrideCursor();
}

bool IsHourglassPointer() { return gHourglassOn; }
