// Next and Previous: they continue the walk of the current navigation mode. Edit and
// Make Entries step by entry number; the search and list modes add their own steps.
#include "mainwin/frmPYMMain.h"

#include "mainwin/mainstate.h"
#include "platform/msgbox.h"

namespace {

void ShowEndMessage(const char* text) {
    Beep();
    MsgBox(text);
}

} // namespace

void frmPYMMain::mnuVNext_Click() {
    Entry buffer;
    float candidate = 0;
    switch (gNavMode) {
    case NAV_EDIT:
    case NAV_MAKE_ENTRIES:
        if (gEntryNo + 1 > gCatHeader.Count) {
            ShowEndMessage("End of List");
            return;
        }
        candidate = gEntryNo + 1;
        ReadEntry(buffer, gCatHeader, candidate, gDatFile);
        break;
    default:
        break;
    }
    if (candidate == 0 || candidate == gEntryNo) return;
    gEntry = buffer;
    gEntryNo = candidate;
    ShowEntry(gEntry);
    showEntryNumber();
}

void frmPYMMain::mnuVPrevious_Click() {
    Entry buffer;
    float candidate = 0;
    switch (gNavMode) {
    case NAV_MAKE_ENTRIES:
    case NAV_EDIT:
        if (gEntryNo == 1) {
            ShowEndMessage("Start of List");
            return;
        }
        if (gNavMode == NAV_MAKE_ENTRIES) {
            gNavMode = NAV_EDIT;
            SetPanelText(QStringLiteral("SearchMode"), QString::fromStdString(NavModeText(NAV_EDIT)));
        }
        candidate = gEntryNo - 1;
        ReadEntry(buffer, gCatHeader, candidate, gDatFile);
        break;
    default:
        break;
    }
    if (candidate == 0 || candidate == gEntryNo) return;
    gEntry = buffer;
    gEntryNo = candidate;
    ShowEntry(gEntry);
    showEntryNumber();
}
