#pragma once
// The step operations of the navigation modes 2 to 7: what Next and Previous of the main
// window continue after a search or a list to the main window. Each step reads into the
// caller's buffer and returns an entry number: 0 or the number shown (gEntryNo) when
// there is nothing to show (the step has said why where it says anything), any other
// number when the buffer holds that entry. The modes themselves (gNavMode, NAV_*,
// NavModeText) are in mainwin/mainstate.h.
#include "mainwin/mainstate.h"
#include "store/catalog.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class frmPYMMain;
class QWidget;

// Mode 4: the text sought in every field (case by gCaseSensitive of store/catalog.h).
inline std::string gSearchText;
// Mode 5: the range listed, 1 <= gListStart <= gListEnd <= Count.
inline float gListStart = 0;
inline float gListEnd = 0;

// The step of the current mode for Next (Previous), for modes 2 to 7; 0 for any other
// mode, and while a deleted-entry walk of an earlier Next or Previous is still running
// (it lets window events run, and a second walk would start from a stale entry).
// alphaIndex is the main window's open key-field index (hAlphaIndex).
float NextStep(Entry& buffer, int16_t alphaIndex);
float PreviousStep(Entry& buffer, int16_t alphaIndex);

// Mode 6: every key of the index in turn; 0 after "You are at the end." (beginning).
float NextByIndex(Entry& buffer, int16_t alphaIndex);
float PrevByIndex(Entry& buffer, int16_t alphaIndex);
// Mode 3: the next (previous) key of the index that TestAlphaCriteria accepts, never the
// entry shown; Next also ends past the end values. gEntryNo after the end message.
float NextAlphaMatch(Entry& buffer, int16_t alphaIndex);
float PrevAlphaMatch(Entry& buffer, int16_t alphaIndex);
// Mode 7: the next (previous) deleted entry by number; gEntryNo after the end message.
float NextDeleted(Entry& buffer);
float PrevDeleted(Entry& buffer);
// Mode 4: the next (previous) entry with gSearchText in any of its 21 fields, deleted
// entries included; gEntryNo after "No matches found.".
float NextGlobalMatch(Entry& buffer);
float PrevGlobalMatch(Entry& buffer);
// Mode 5: the following (preceding) entry number within gListStart..gListEnd.
float NextInRange(Entry& buffer);
float PrevInRange(Entry& buffer);
// Mode 2: the next (previous) entry that MatchesCriteria, along the sorted chain when the
// catalog is sorted, else by entry number; gEntryNo after "No Match Found". A chain link
// outside 1 to Count, or back to an entry already passed, ends the walk like the end of
// the chain.
float NextSeqMatch(Entry& buffer);
float PrevSeqMatch(Entry& buffer);

// Asks for an entry number with frmEnterNumber under the caption and prompt given.
// Returns the number; nothing when the prompt was cancelled, or when the number lies
// outside 1 to Count, after "Entry number is out of range.".
std::optional<float> AskEntryNumber(QWidget& parent, const QString& caption, const QString& prompt);

// Select Number: asks for an entry number and shows that entry in mode 0 (Edit), or says
// "Entry number is out of range.".
void SelectNumber(frmPYMMain& window);

// Clears the state above (used by tests).
void resetNavigationState();
