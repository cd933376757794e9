// The criteria tests of searches and alphabetical walks, the end values, the start key
// and its cut to the index's key length.
#include "ui_support.h"

#include "mainwin/criteria.h"
#include "store/keyindex.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <initializer_list>

namespace {

// Field 0 and 5 plain, field 3 the key field.
constexpr int16_t kKey = 3;

// resize works both ways: "Smith" with length 12 becomes "Smith" and seven blanks, while a longer
// text loses its tail. The result has exactly the given length, as the text of a fixed-length
// field does.
std::string Padded(std::string text, int length) {
    text.resize(static_cast<size_t>(length), ' ');
    return text;
}

// Just fields 0, 3 and 5 are set, with lengths 10, 12 and 8 that stand here and are not read from
// gCatHeader. The expected answers below rest on these lengths, so changing one changes what the
// cases test.
Entry MakeEntry(const std::string& f0, const std::string& f3, const std::string& f5,
                float status = ENTRY_ACTIVE) {
    Entry e;
    e.Status = status;
    e.Fields[0] = Padded(f0, 10);
    e.Fields[3] = Padded(f3, 12);
    e.Fields[5] = Padded(f5, 8);
    return e;
}

// Resetting the count first makes the new items replace the old list. Slots beyond the new count
// keep their former contents, so readers must go by the count. The list needs room for the items
// passed.
void SetList(CriteriaList& list, int16_t& count, std::initializer_list<CriteriaItem> items) {
    count = 0;
    for (const CriteriaItem& item : items) list[static_cast<size_t>(count++)] = item;
}

// The criteria, start and end lists are globals, so the fixture resets them before and after a
// test to keep cases from affecting one another. The key field is set after the reset, which could
// otherwise undo it. As a member, session already exists when the constructor body runs and still
// exists during the reset in the destructor.
class CriteriaState : public ::testing::Test {
protected:
    CriteriaState() {
        resetCriteriaState();
        gKeyField = kKey;
    }
    ~CriteriaState() override { resetCriteriaState(); }
    UiSession session;
};

// A case holds two expected answers because the two functions can disagree on the same entry:
// "mit" lies inside "Smith" and so satisfies the search, but it is no prefix, so the alphabetical
// walk stops.
struct CriteriaCase {
    const char* name;
    std::vector<CriteriaItem> criteria;
    Entry entry;
    bool matches;       // MatchesCriteria
    int16_t alpha;      // TestAlphaCriteria
};

class CriteriaTests : public CriteriaState, public ::testing::WithParamInterface<CriteriaCase> {};

// Both functions read the same global list. The items go in as ordered in the case, and that order
// counts: with field 0 "zebra" before field 3 "Jones" the walk's answer is ALPHA_SKIP, the other
// way round it is ALPHA_STOP.
TEST_P(CriteriaTests, GiveTheirAnswers) {
    const CriteriaCase& c = GetParam();
    gSearchCritCount = 0;
    for (const CriteriaItem& item : c.criteria) gSearchCrit[static_cast<size_t>(gSearchCritCount++)] = item;
    EXPECT_EQ(MatchesCriteria(c.entry), c.matches);
    EXPECT_EQ(TestAlphaCriteria(c.entry), c.alpha);
}

// Field 3 holds "Smith" and seven blanks. The criterion "Smith " with its trailing blank therefore
// finds a real blank to match in TrailingBlankCountsOnKey.
const Entry kSmith = MakeEntry("Elephant", "Smith", "red");

// In the walk, the first failing item decides: a plain field gives ALPHA_SKIP, the key field
// ALPHA_STOP. "Smithsonian1" fills its 12 characters and has an s where "Smith " has the blank, so
// it fails. A deleted entry passes an empty list, but one criterion is enough to refuse it, even
// "Smi", which its key does begin with.
INSTANTIATE_TEST_SUITE_P(
    Cases, CriteriaTests,
    ::testing::Values(
        CriteriaCase{"NoCriteria", {}, kSmith, true, ALPHA_HIT},
        CriteriaCase{"NoCriteriaDeleted", {}, MakeEntry("x", "Smith", "", ENTRY_DELETED), true, ALPHA_HIT},
        CriteriaCase{"DeletedNeverMatches", {{3, "Smi"}}, MakeEntry("x", "Smith", "", ENTRY_DELETED), false,
                     ALPHA_STOP},
        CriteriaCase{"PlainFieldAnywhereAnyCase", {{0, "PHA"}}, kSmith, true, ALPHA_HIT},
        CriteriaCase{"KeyFieldPrefixAnyCase", {{3, "sMI"}}, kSmith, true, ALPHA_HIT},
        CriteriaCase{"KeyFieldInsideIsNoPrefix", {{3, "mit"}}, kSmith, true, ALPHA_STOP},
        CriteriaCase{"PlainFailsBeforeKeyGivesSkip", {{0, "zebra"}, {3, "Jones"}}, kSmith, false, ALPHA_SKIP},
        CriteriaCase{"KeyFailsBeforePlainGivesStop", {{3, "Jones"}, {0, "zebra"}}, kSmith, false, ALPHA_STOP},
        CriteriaCase{"PlainFailsAfterKeyHolds", {{3, "Sm"}, {5, "blue"}}, kSmith, false, ALPHA_SKIP},
        CriteriaCase{"AllItemsHold", {{0, "ant"}, {3, "SMITH"}, {5, "re"}}, kSmith, true, ALPHA_HIT},
        CriteriaCase{"TrailingBlankCountsOnKey", {{3, "Smith "}}, kSmith, true, ALPHA_HIT},
        CriteriaCase{"TrailingBlankFailsOnFullField", {{3, "Smith "}}, MakeEntry("", "Smithsonian1", ""), false,
                     ALPHA_STOP},
        CriteriaCase{"TextLongerThanKeyField", {{3, "Smith and sons"}}, kSmith, false, ALPHA_STOP}),
    [](const auto& info) { return std::string(info.param.name); });

// The key stands before field 0 here, while MakeEntry takes field 0 first, so the test passes the
// two in swapped order.
struct EndCase {
    const char* name;
    std::vector<CriteriaItem> ends;
    std::string key;   // field 3, length 12
    std::string f0;    // field 0, length 10
    bool past;
};

class EndValues : public CriteriaState, public ::testing::WithParamInterface<EndCase> {};

// An entry is past the end when its field, cut to the length of the end value, sorts after that
// value regardless of case. "johnson" gives "jo", equal to "Jo", and still belongs to the walk;
// "Jp" does not.
TEST_P(EndValues, AreExceededOnlyBeyondTheirPrefix) {
    const EndCase& c = GetParam();
    gAlphaEndCount = 0;
    for (const CriteriaItem& item : c.ends) gAlphaEnd[static_cast<size_t>(gAlphaEndCount++)] = item;
    EXPECT_EQ(IsPastAlphaEnd(MakeEntry(c.f0, c.key, "")), c.past);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndValues,
    ::testing::Values(EndCase{"NoEndValues", {}, "Zulu", "", false},
                      EndCase{"TwoLettersSamePrefix", {{3, "Jo"}}, "johnson", "", false},
                      EndCase{"TwoLettersUpperCase", {{3, "jo"}}, "JOAN", "", false},
                      EndCase{"TwoLettersBefore", {{3, "Jo"}}, "Jasper", "", false},
                      EndCase{"TwoLettersAfter", {{3, "Jo"}}, "Jp", "", true},
                      EndCase{"FirstLetterAfter", {{3, "Jo"}}, "kate", "", true},
                      EndCase{"FirstDifferenceDecides", {{3, "Jo"}}, "Ip", "", false},
                      EndCase{"LongerThanFieldComparesFieldLength", {{0, "Abcdefghijklmn"}}, "", "Abcdefghij",
                              false},
                      EndCase{"LongerThanFieldAfter", {{0, "Abcdefghijklmn"}}, "", "Abcdefghik", true},
                      EndCase{"OtherFieldTestedOnItsOwn", {{3, "Zz"}, {0, "M"}}, "Adams", "Nora", true},
                      EndCase{"AccentedLettersCompareUpperCased", {{3, "\xc9"}}, "\xe9tienne", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TrimCase {
    const char* name;
    int16_t fieldLength;
    std::string key;
    std::string cut;
};

class TrimTests : public CriteriaState, public ::testing::WithParamInterface<TrimCase> {};

// The limit is the smaller of the key field's length and KEY_MAX_LEN. The length is written at
// kKey, the field the fixture made the key field.
TEST_P(TrimTests, CutsToTheKeyLength) {
    const TrimCase& c = GetParam();
    gCatHeader.Length[kKey] = c.fieldLength;
    std::string key = c.key;
    TrimToKeyLength(key);
    EXPECT_EQ(key, c.cut);
}

// A short key is not padded: "ABC" stays three characters in a field of 10. With a field of 40,
// KEY_MAX_LEN takes over as the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimTests,
    ::testing::Values(TrimCase{"Shorter", 10, "ABC", "ABC"}, TrimCase{"FieldLength", 10, "ABCDEFGHIJKL", "ABCDEFGHIJ"},
                      TrimCase{"KeyMaximum", 40, std::string(30, 'x'), std::string(KEY_MAX_LEN, 'x')},
                      TrimCase{"Exact", 24, std::string(24, 'y'), std::string(24, 'y')}),
    [](const auto& info) { return std::string(info.param.name); });

// A catalog SEEK whose key field 3 (length 30) holds these keys, entry by entry.
class SeekStart : public CriteriaState {
protected:
    // The base constructor has already set gKeyField. The catalog must be written before it is
    // opened, and opened before the index is built, because the loop reads the entries back
    // through gDatFile and gCatHeader.
    SeekStart() {
        std::vector<UiSession::TestEntry> entries;
        // Entries are numbered from 1 in this order, so "Smith" is 1 and the alphabet is 5. The
        // mixed case and the 26 letters let the cases test case-blind order and the cut to the key
        // length.
        for (const char* key : {"Smith", "adams", "Brown", "Baker", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
            entries.push_back({{"", "", "", key}});
        }
        session.writeCatalog("SEEK", {{0, 10}, {3, 30, FIELD_KEY}}, entries);
        gCatalogDir = session.dir();
        gCurCatalog = "SEEK";
        gDatFile = OpenCatalog(gCatalogDir, gCurCatalog);
        const int16_t h = OpenFieldIndex(kKey, gCatHeader, gCurCatalog, NDX_CREATE);
        for (float n = 1; n <= gCatHeader.Count; ++n) {
            Entry e;
            ReadEntry(e, gCatHeader, n, gDatFile);
            IndexAddKey(h, EntryKey(e.Fields[kKey]), static_cast<int32_t>(n), 0);
        }
        // The building handle is closed here because SeekAlphaStart opens the index itself and
        // passes its handle back through the argument.
        IndexClose(h);
    }
    // A handle of -1 means that no index is open, so a test that opened none closes none. This
    // runs before the base class resets the globals.
    ~SeekStart() override {
        if (handle >= 0) IndexClose(handle);
    }
    int16_t handle = -1;
};

struct SeekCase {
    const char* name;
    std::vector<CriteriaItem> starts;
    std::vector<CriteriaItem> criteria;
    float entryNo;
    std::string keyText;
};

// The entries of SEEK in the order of their keys.
const std::vector<float> kKeyOrder = {5, 2, 4, 3, 1};

class SeekStartCases : public SeekStart, public ::testing::WithParamInterface<SeekCase> {};

// Besides the entry number, the position in the index is checked. For "Br" the seek gives 3
// (Brown) and the next key must be that of entry 1 (Smith); after entry 1, the last key, IndexNext
// gives 0. An expected 0 from the seek leaves no position to check.
TEST_P(SeekStartCases, FindsTheFirstKeyAtOrAfterTheStartKey) {
    const SeekCase& c = GetParam();
    gAlphaStartCount = gSearchCritCount = 0;
    for (const CriteriaItem& item : c.starts) gAlphaStart[static_cast<size_t>(gAlphaStartCount++)] = item;
    for (const CriteriaItem& item : c.criteria) gSearchCrit[static_cast<size_t>(gSearchCritCount++)] = item;
    EXPECT_EQ(SeekAlphaStart(handle), c.entryNo);
    EXPECT_EQ(gAlphaKeyText, c.keyText);
    ASSERT_GE(handle, 0);
    if (c.entryNo > 0) {
        // The index stands on that key: the walk goes on with the key after it.
        const auto at = std::find(kKeyOrder.begin(), kKeyOrder.end(), c.entryNo);
        ASSERT_NE(at, kKeyOrder.end());
        EXPECT_EQ(IndexNext(handle), at + 1 == kKeyOrder.end() ? 0.0f : *(at + 1));
    }
    EXPECT_TRUE(session.messages.empty());
}

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A start value on another field still keeps the criteria from being used: with {0, "x"} given,
// "Sm" is ignored and the walk starts at entry 5. An uncut alphabet would sort after its own cut
// key and land on entry 2 instead of 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeekStartCases,
    ::testing::Values(
        SeekCase{"NothingGivenStartsAtFirstKey", {}, {}, 5, ""},
        SeekCase{"StartValueWithTrailingBlanks", {{3, "Br   "}}, {}, 3, "Br"},
        SeekCase{"StartValueFindsCaseBlind", {{3, "ADA"}}, {}, 2, "ADA"},
        SeekCase{"StartValueOnlyOnOtherField", {{0, "x"}}, {{3, "Sm"}}, 5, ""},
        SeekCase{"CriterionWhenNoStartValues", {}, {{0, "x"}, {3, "smi"}}, 1, "smi"},
        SeekCase{"StartLongerThanKeyIsCut", {{3, kAlphabet}}, {}, 5, kAlphabet.substr(0, KEY_MAX_LEN)},
        SeekCase{"NoKeyAtOrAfter", {{3, "Zz"}}, {}, 0, "Zz"}),
    [](const auto& info) { return std::string(info.param.name); });

// "Bro" lies after "Baker" and at or before "Brown", so entry 3 is found. Uncut, "Brownish" would
// sort after "Brown" and the seek would give entry 1.
TEST_F(SeekStart, StartLongerThanShortKeyFieldIsCutToItsLength) {
    // With a field of 3 characters the index keys hold 3; "Brownish" seeks "Bro".
    gCatHeader.Length[kKey] = 3;
    SetList(gAlphaStart, gAlphaStartCount, {{3, "Brownish"}});
    EXPECT_EQ(SeekAlphaStart(handle), 3);
    EXPECT_EQ(gAlphaKeyText, "Bro");
}

// A directory under the index's file name keeps the index from being opened. The handle starts at
// 5 to prove that the failure sets it to -1, which also keeps the destructor from closing a handle
// that was not opened.
TEST_F(SeekStart, IndexThatDoesNotOpenGivesNoHandle) {
    gKeyField = 0;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(session.path(IndexFileName(0, "SEEK")))));
    handle = 5;
    EXPECT_EQ(SeekAlphaStart(handle), 0);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(session.messages.size(), 1u);
}

} // namespace
