/*
 * Tests entries against the search criteria and the end values, and finds where an alphabetical
 * walk begins. SeekAlphaStart opens the key field's index and seeks the start key;
 * TestAlphaCriteria and IsPastAlphaEnd then judge the entries of the walk, while MatchesCriteria
 * is the test that needs no key order. They work on shared lists, counts and the key field, which
 * must be set beforehand.
 */
#include "mainwin/criteria.h"

#include "companion/ansicase.h"
#include "companion/substr.h"

#include <algorithm>

namespace {

constexpr int16_t kIgnoreCase = 0;

// Items of a list in use; a count outside the list's room is held to it.
int ItemsInUse(int16_t count) { return std::clamp<int>(count, 0, kFieldCount); }

// The text of field f of the entry; a field number outside 0 to 20 has none.
const std::string& FieldText(const Entry& entry, int16_t f) {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string none;
    if (f < 0 || f >= kFieldCount) return none;
    return entry.Fields[static_cast<size_t>(f)];
}

bool Occurs(const std::string& pattern, const std::string& text) {
    return IsSubstr(pattern, text, kIgnoreCase) != 0;
}

std::string RTrim(const std::string& text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// RTrim of the text of the last item on the key field, or "" when none is on it.
std::string KeyFieldText(const CriteriaList& list, int16_t count) {
    std::string key;
    for (int i = 0; i < ItemsInUse(count); ++i) {
        const CriteriaItem& item = list[static_cast<size_t>(i)];
        // There is no break, so a later item on the key field replaces an earlier one.
        if (item.FieldIndex == gKeyField) key = RTrim(item.Text);
    }
    return key;
}

} // namespace

bool MatchesCriteria(const Entry& entry) {
    const int count = ItemsInUse(gSearchCritCount);
    if (count == 0) return true;
    if (entry.Status == ENTRY_DELETED) return false;
    for (int i = 0; i < count; ++i) {
        const CriteriaItem& item = gSearchCrit[static_cast<size_t>(i)];
        if (!Occurs(item.Text, FieldText(entry, item.FieldIndex))) return false;
    }
    return true;
}

int16_t TestAlphaCriteria(const Entry& entry) {
    const int count = ItemsInUse(gSearchCritCount);
    if (count == 0) return ALPHA_HIT;
    if (entry.Status == ENTRY_DELETED) return ALPHA_STOP;
    for (int i = 0; i < count; ++i) {
        const CriteriaItem& item = gSearchCrit[static_cast<size_t>(i)];
        const std::string& field = FieldText(entry, item.FieldIndex);
        const bool onKey = item.FieldIndex == gKeyField;
        // On the key field only the field's first Len(Text) characters are searched, so
        // the text must begin the field.
        const std::string tested = onKey ? field.substr(0, item.Text.size()) : field;
        // With "SMI" on the key field, "SMITH" is cut to "SMI" and holds, while "ASMITH" is cut to
        // "ASM" and stops the walk. The order of the items matters: if one on another field fails
        // first, the answer is ALPHA_SKIP, even when the key item would fail too.
        if (!Occurs(item.Text, tested)) return onKey ? ALPHA_STOP : ALPHA_SKIP;
    }
    return ALPHA_HIT;
}

bool IsPastAlphaEnd(const Entry& entry) {
    const auto& upper = AnsiUpperTable();
    for (int i = 0; i < ItemsInUse(gAlphaEndCount); ++i) {
        const CriteriaItem& item = gAlphaEnd[static_cast<size_t>(i)];
        const std::string& field = FieldText(entry, item.FieldIndex);
        const size_t n = std::min(field.size(), item.Text.size());
        for (size_t c = 0; c < n; ++c) {
            // Unsigned, so that accented letters, with codes from 128 up, sort after the plain
            // ones even where char is signed.
            const unsigned char a = upper[static_cast<unsigned char>(field[c])];
            const unsigned char b = upper[static_cast<unsigned char>(item.Text[c])];
            if (a > b) return true;
            // Settles this end value only; the next one is still tested. For the end text "M",
            // "MILLER" is equal over one character and not past it, whereas "NASH" is.
            if (a < b) break;
        }
    }
    return false;
}

float SeekAlphaStart(int16_t& handle) {
    handle = OpenFieldIndex(gKeyField, gCatHeader, gCurCatalog, NDX_OPEN);
    // The start key of the previous seek is left in gAlphaKeyText in this case.
    if (handle == -1) return 0;
    // The number of start values decides, not their fields: if there are some but none on the key
    // field, the start key is empty and the search criteria are not consulted.
    gAlphaKeyText = gAlphaStartCount > 0 ? KeyFieldText(gAlphaStart, gAlphaStartCount)
                                         : KeyFieldText(gSearchCrit, gSearchCritCount);
    // An uncut key would sort after the shortened key in the index, and the seek would pass over
    // it.
    TrimToKeyLength(gAlphaKeyText);
    return IndexFind(handle, gAlphaKeyText);
}

void TrimToKeyLength(std::string& key) {
    const int fieldLength =
        gKeyField >= 0 && gKeyField < kFieldCount ? gCatHeader.Length[static_cast<size_t>(gKeyField)] : 0;
    // A negative length must become 0 before the cast, or it would turn into a huge limit. A key
    // field out of range also gives 0, which empties the key.
    const size_t limit = static_cast<size_t>(std::clamp(fieldLength, 0, KEY_MAX_LEN));
    if (key.size() > limit) key.resize(limit);
}

// The counts in mainstate.h stay as they are. If one is still above 0, the tests run over cleared
// items, whose empty text occurs in every field.
void resetCriteriaState() {
    gSearchCrit = {};
    gAlphaStart = {};
    gAlphaEnd = {};
    gKeyField = 0;
    gAlphaKeyText.clear();
}
