/*
 * Uses the mode and destination numbers directly as positions in the text arrays, so the order of
 * the texts must follow the NAV_ and DEST_ constants: mode 3 picks "Alpha Search".
 */
#include "mainwin/mainstate.h"

std::string NavModeText(int16_t mode) {
    static const std::array<const char*, 8> texts = {
        "Edit",       "Make Entries", "Seq Search", "Alpha Search",
        "Global Search", "Seq List",  "Alpha List", "Find Deleted"};
    // The range is tested before the cast, since a negative mode would turn into a huge index.
    if (mode < 0 || mode >= static_cast<int16_t>(texts.size())) return {};
    return texts[static_cast<size_t>(mode)];
}

std::string ReportDestText(int16_t destination) {
    static const std::array<const char*, 5> texts = {"MAIN WINDOW", "PRINTER", "QUICK VIEW",
                                                     "ASCII FILE", "DBASE III"};
    if (destination < 0 || destination >= static_cast<int16_t>(texts.size())) return {};
    return texts[static_cast<size_t>(destination)];
}

void resetMainState() {
    gNavMode = NAV_MAKE_ENTRIES;
    gRptDest = DEST_MAIN_WINDOW;
    gSearchMode = 1;
    gSoundOK = false;
    gCancel = 0;
    gSearchCritCount = 0;
    gAlphaStartCount = 0;
    gAlphaEndCount = 0;
    gPaperType = 0;
}
