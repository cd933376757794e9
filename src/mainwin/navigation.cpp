// The step operations of the navigation modes 2 to 7 and the dispatch of Next and
// Previous to them.
#include "mainwin/navigation.h"

#include "companion/substr.h"
#include "mainwin/criteria.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "store/keyindex.h"
#include "store/windowhelpers.h"

#include <cmath>
#include <vector>

namespace {

enum class Direction { Forward, Backward };

// Set while a deleted-entry walk lets window events run. A Next or Previous arriving
// then is refused: it would start a second walk from the entry the first one has not
// left yet.
bool gDeletedWalkRunning = false;

class DeletedWalkMark {
public:
    DeletedWalkMark() { gDeletedWalkRunning = true; }
    ~DeletedWalkMark() { gDeletedWalkRunning = false; }
    DeletedWalkMark(const DeletedWalkMark&) = delete;
    DeletedWalkMark& operator=(const DeletedWalkMark&) = delete;
};

float Read(Entry& buffer, float entryNo) {
    ReadEntry(buffer, gCatHeader, entryNo, gDatFile);
    return entryNo;
}

// The end of a walk that showed the hourglass: normal pointer, the message (after a beep
// when asked), and the entry shown stays.
float EndWalk(const char* text, bool beep = true) {
    SetNormalPointer();
    if (beep) Beep();
    MsgBox(text);
    return gEntryNo;
}

float Found(float entryNo) {
    SetNormalPointer();
    return entryNo;
}

// The first entry number after (before) the one shown, by number up to Count (down to
// 1), whose entry read into buffer satisfies qualifies; 0 when none does. Every 20th
// number lets window events run when eventsEvery20 is set.
template <typename Qualifies>
float ScanByNumber(Entry& buffer, Direction direction, Qualifies qualifies, bool eventsEvery20 = false) {
    const float step = direction == Direction::Forward ? 1.0f : -1.0f;
    for (float n = gEntryNo + step; n >= 1 && n <= gCatHeader.Count; n += step) {
        if (eventsEvery20 && std::fmod(n, 20.0f) == 0) DoEvents();
        Read(buffer, n);
        if (qualifies(buffer)) return n;
    }
    return 0;
}

bool IsEntryNumber(float n) { return n >= 1 && n <= gCatHeader.Count && n == std::floor(n); }

// Follows the sorted chain from the entry shown to the first entry that MatchesCriteria.
// The walk ends at an entry linked to itself (either end of the chain), and as well at
// a link outside 1 to Count or one back to an entry already passed: links left stale by
// a change of the catalog must not send the walk round for ever. 0 when it ends.
float FollowChain(Entry& buffer, Direction direction) {
    auto link = [direction](const Entry& e) { return direction == Direction::Forward ? e.NextLink : e.PrevLink; };
    if (!IsEntryNumber(gEntryNo)) return 0;
    std::vector<bool> passed(static_cast<size_t>(gCatHeader.Count) + 1, false);
    passed[static_cast<size_t>(gEntryNo)] = true;
    Read(buffer, gEntryNo);
    for (float n = link(buffer); IsEntryNumber(n) && !passed[static_cast<size_t>(n)]; n = link(buffer)) {
        passed[static_cast<size_t>(n)] = true;
        Read(buffer, n);
        if (MatchesCriteria(buffer)) return n;
    }
    return 0;
}

float SeqMatch(Entry& buffer, Direction direction) {
    SetHourglass();
    const float n = gCatSettings.IsSorted == 1
                        ? FollowChain(buffer, direction)
                        : ScanByNumber(buffer, direction, [](const Entry& e) { return MatchesCriteria(e); });
    if (n > 0) return Found(n);
    return EndWalk("No Match Found", direction == Direction::Forward);
}

float AlphaMatch(Entry& buffer, int16_t alphaIndex, Direction direction) {
    SetHourglass();
    for (;;) {
        const float n = direction == Direction::Forward ? IndexNext(alphaIndex) : IndexPrev(alphaIndex);
        if (n <= 0) break;
        Read(buffer, n);
        const int16_t answer = TestAlphaCriteria(buffer);
        if (answer == ALPHA_STOP) break;
        if (answer == ALPHA_SKIP) continue;
        if (direction == Direction::Forward && IsPastAlphaEnd(buffer)) break;
        if (n != gEntryNo) return Found(n);
    }
    return EndWalk(direction == Direction::Forward ? "You are at the end." : "You are at the beginning.");
}

float ByIndex(Entry& buffer, int16_t alphaIndex, Direction direction) {
    const float n = direction == Direction::Forward ? IndexNext(alphaIndex) : IndexPrev(alphaIndex);
    if (n > 0) return Read(buffer, n);
    Beep();
    MsgBox(direction == Direction::Forward ? "You are at the end." : "You are at the beginning.");
    return 0;
}

float Deleted(Entry& buffer, Direction direction) {
    const DeletedWalkMark mark;
    SetHourglass();
    const float n = ScanByNumber(
        buffer, direction, [](const Entry& e) { return e.Status == ENTRY_DELETED; }, true);
    if (n > 0) return Found(n);
    return EndWalk(direction == Direction::Forward ? "No More Deleted Records" : "Start of Current List");
}

float GlobalMatch(Entry& buffer, Direction direction) {
    SetHourglass();
    const int16_t caseFlag = gCaseSensitive ? -1 : 0;
    const float n = ScanByNumber(buffer, direction, [caseFlag](const Entry& e) {
        for (const std::string& field : e.Fields) {
            if (IsSubstr(gSearchText, field, caseFlag) != 0) return true;
        }
        return false;
    });
    if (n > 0) return Found(n);
    return EndWalk("No matches found.");
}

} // namespace

float NextByIndex(Entry& buffer, int16_t alphaIndex) { return ByIndex(buffer, alphaIndex, Direction::Forward); }
float PrevByIndex(Entry& buffer, int16_t alphaIndex) { return ByIndex(buffer, alphaIndex, Direction::Backward); }

float NextAlphaMatch(Entry& buffer, int16_t alphaIndex) {
    return AlphaMatch(buffer, alphaIndex, Direction::Forward);
}
float PrevAlphaMatch(Entry& buffer, int16_t alphaIndex) {
    return AlphaMatch(buffer, alphaIndex, Direction::Backward);
}

float NextDeleted(Entry& buffer) { return Deleted(buffer, Direction::Forward); }
float PrevDeleted(Entry& buffer) { return Deleted(buffer, Direction::Backward); }

float NextGlobalMatch(Entry& buffer) { return GlobalMatch(buffer, Direction::Forward); }
float PrevGlobalMatch(Entry& buffer) { return GlobalMatch(buffer, Direction::Backward); }

float NextInRange(Entry& buffer) {
    if (gEntryNo == gListEnd) {
        Beep();
        MsgBox("End of Current List");
        return gEntryNo;
    }
    return Read(buffer, gEntryNo + 1);
}

float PrevInRange(Entry& buffer) {
    if (gEntryNo == gListStart) {
        Beep();
        MsgBox("Start of Current List");
        return gEntryNo;
    }
    return Read(buffer, gEntryNo - 1);
}

float NextSeqMatch(Entry& buffer) { return SeqMatch(buffer, Direction::Forward); }
float PrevSeqMatch(Entry& buffer) { return SeqMatch(buffer, Direction::Backward); }

float NextStep(Entry& buffer, int16_t alphaIndex) {
    if (gDeletedWalkRunning) return 0;
    switch (gNavMode) {
    case NAV_SEQ_SEARCH: return NextSeqMatch(buffer);
    case NAV_ALPHA_SEARCH: return NextAlphaMatch(buffer, alphaIndex);
    case NAV_GLOBAL_SEARCH: return NextGlobalMatch(buffer);
    case NAV_SEQ_LIST: return NextInRange(buffer);
    case NAV_ALPHA_LIST: return NextByIndex(buffer, alphaIndex);
    case NAV_FIND_DELETED: return NextDeleted(buffer);
    default: return 0;
    }
}

float PreviousStep(Entry& buffer, int16_t alphaIndex) {
    if (gDeletedWalkRunning) return 0;
    switch (gNavMode) {
    case NAV_SEQ_SEARCH: return PrevSeqMatch(buffer);
    case NAV_ALPHA_SEARCH: return PrevAlphaMatch(buffer, alphaIndex);
    case NAV_GLOBAL_SEARCH: return PrevGlobalMatch(buffer);
    case NAV_SEQ_LIST: return PrevInRange(buffer);
    case NAV_ALPHA_LIST: return PrevByIndex(buffer, alphaIndex);
    case NAV_FIND_DELETED: return PrevDeleted(buffer);
    default: return 0;
    }
}

void resetNavigationState() {
    gSearchText.clear();
    gListStart = 0;
    gListEnd = 0;
}
