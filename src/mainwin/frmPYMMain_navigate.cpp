// Next and Previous: they continue the walk of the current navigation mode. Edit and
// Make Entries step by entry number; the search and list modes add their own steps.
#include "mainwin/frmPYMMain.h"

#include "mainwin/mainstate.h"
#include "mainwin/navigation.h"
#include "platform/msgbox.h"

namespace {

void ShowEndMessage(const char* text) {
    Beep();
    MsgBox(text);
}

} // namespace

// A step that found nothing new (0, or the entry already shown) leaves the screen alone;
// otherwise the entry found becomes the current one.
void frmPYMMain::showCandidate(const Entry& found, float candidate) {
    if (candidate == 0 || candidate == gEntryNo) return;
    gEntry = found;
    gEntryNo = candidate;
    ShowEntry(gEntry);
    showEntryNumber();
}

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
        candidate = NextStep(buffer, hAlphaIndex);
        break;
    }
    showCandidate(buffer, candidate);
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
        candidate = PreviousStep(buffer, hAlphaIndex);
        break;
    }
    showCandidate(buffer, candidate);
}

void frmPYMMain::mnuVSelNumber_Click() { SelectNumber(*this); }
