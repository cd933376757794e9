#pragma once
// The criteria of a search and the start and end values of an alphabetical search or
// list, with the tests that the search runs and the browsing after them apply to each
// entry, and the seek that puts the key field's index on the first key of a walk.
#include "mainwin/mainstate.h"  // gSearchCritCount, gAlphaStartCount, gAlphaEndCount
#include "store/catalog.h"
#include "store/keyindex.h"     // KEY_MAX_LEN

#include <array>
#include <cstdint>
#include <string>

// One criterion, start value or end value: the text typed for a field, exactly as typed.
struct CriteriaItem {
    int16_t FieldIndex = 0;  // 0 to 20
    std::string Text;
};

// Room for one item per field; the counts in mainstate.h say how many are in use.
using CriteriaList = std::array<CriteriaItem, kFieldCount>;

inline CriteriaList gSearchCrit;  // every item's text must occur in its field
inline CriteriaList gAlphaStart;  // where an alphabetical walk starts
inline CriteriaList gAlphaEnd;    // where an alphabetical walk stops

// The field whose index alphabetical searches and lists walk.
inline int16_t gKeyField = 0;
// The start key of the last SeekAlphaStart.
inline std::string gAlphaKeyText;

// Answers of TestAlphaCriteria.
constexpr int16_t ALPHA_STOP = 0;  // no hit; a walk past its first hit ends here
constexpr int16_t ALPHA_HIT = 1;
constexpr int16_t ALPHA_SKIP = 2;  // no hit; walk on

// True when every search criterion's text occurs in its field (case ignored). With no
// criteria every entry matches, deleted ones included; otherwise deleted entries do not.
bool MatchesCriteria(const Entry& entry);

// The test of an alphabetical walk: on the key field an item must begin the field, on any
// other field occur anywhere in it (case ignored). ALPHA_HIT when every item holds; the
// first failing item gives ALPHA_STOP on the key field and ALPHA_SKIP on another field;
// a deleted entry gives ALPHA_STOP. With no criteria every entry is a hit.
int16_t TestAlphaCriteria(const Entry& entry);

// True when some end value is exceeded: the entry's field, compared with the end text
// over the shorter of their lengths and in upper case, sorts after it. A field that
// begins with the end text is not past it.
bool IsPastAlphaEnd(const Entry& entry);

// Opens the key field's index into handle and positions it on the first key at or after
// the start key (the last start value on the key field; with no start values at all, the
// last search criterion on the key field; otherwise empty). Returns that key's entry
// number, 0 when no key lies there or the index does not open (the handle is then -1).
float SeekAlphaStart(int16_t& handle);

// Cuts key to the key length of the key field's index: its field length, at most
// KEY_MAX_LEN characters.
void TrimToKeyLength(std::string& key);

// Clears the lists, the key field and the start key (used by tests).
void resetCriteriaState();
