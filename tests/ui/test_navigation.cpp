// Next and Previous in the search and list modes: each mode's walk, where it stops and
// what it says at its ends.
#include "test_navigation_support.h"

#include <QTimer>

namespace {

TEST_F(NavigationTest, GlobalSearchStopsOncePerEntryAndLooksEverywhere) {
    open({{"plain", "Adams"},
          {"cat food", "Catherine"},  // the text in two fields
          {"dog", "Baker"},
          {"", "Brown", false, "CAT.BMP"},  // only in field 20
          {"a cat", "Clark", true}});       // deleted
    gNavMode = NAV_GLOBAL_SEARCH;
    gSearchText = "CAT";
    showAt(1);
    EXPECT_EQ(walk(Way::Next), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(said(), (Events{"beep", "No matches found."}));
    EXPECT_EQ(gEntryNo, 5);
    EXPECT_EQ(walk(Way::Previous), (std::vector<int>{4, 2}));
    EXPECT_EQ(said(), (Events{"beep", "No matches found."}));

    gCaseSensitive = true;
    showAt(1);
    EXPECT_EQ(walk(Way::Next), (std::vector<int>{4}));
}

TEST_F(NavigationTest, RangeListStopsAtItsEndsAndShowsDeletedEntries) {
    open({{"a", "A"}, {"b", "B"}, {"c", "C", true}, {"d", "D"}, {"e", "E"}, {"f", "F"}});
    gNavMode = NAV_SEQ_LIST;
    gListStart = 2;
    gListEnd = 4;
    showAt(2);
    EXPECT_EQ(walk(Way::Next), (std::vector<int>{3, 4}));
    EXPECT_EQ(said(), (Events{"beep", "End of Current List"}));
    EXPECT_EQ(walk(Way::Previous), (std::vector<int>{3, 2}));
    EXPECT_EQ(said(), (Events{"beep", "Start of Current List"}));
}

TEST_F(NavigationTest, AlphaListVisitsEveryKeyWhateverTheCriteria) {
    open({{"", "Smith"}, {"", "adams"}, {"", "Brown", true}, {"", "Baker"}, {"", "Zeta"}});
    gNavMode = NAV_ALPHA_LIST;
    gSearchCritCount = 1;
    gSearchCrit[0] = {1, "B"};
    gAlphaEndCount = 1;
    gAlphaEnd[0] = {1, "B"};
    showAt(2, true);
    EXPECT_EQ(walk(Way::Next), (std::vector<int>{4, 3, 1, 5}));
    EXPECT_EQ(said(), (Events{"beep", "You are at the end."}));
    EXPECT_EQ(walk(Way::Previous), (std::vector<int>{1, 3, 4, 2}));
    EXPECT_EQ(said(), (Events{"beep", "You are at the beginning."}));
}

// Keys in index order: Adams(6) Sa(1) Sb(2) Sc(3) Sd(4, not red) Se(5) Sf(7, deleted) Sg(8) Tom(9).
const std::vector<NavRow> kAlphaRows = {{"red", "Sa"}, {"red", "Sb"},    {"red", "Sc"},
                                        {"blue", "Sd"}, {"red", "Se"},   {"red", "Adams"},
                                        {"red", "Sf", true}, {"red", "Sg"}, {"red", "Tom"}};

TEST_F(NavigationTest, AlphaSearchSkipsNonMatchesAndEndsAtTheFirstStop) {
    open(kAlphaRows);
    gNavMode = NAV_ALPHA_SEARCH;
    gSearchCritCount = 2;
    gSearchCrit[0] = {0, "red"};
    gSearchCrit[1] = {1, "s"};
    showAt(1, true);
    // Sd fails on field 0 (passed over); Sf is deleted and ends the walk before Sg.
    EXPECT_EQ(walk(Way::Next), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(said(), (Events{"beep", "You are at the end."}));
    EXPECT_EQ(gEntryNo, 5);
    // The index stands on Sf now; going back meets the entry shown (Se) and passes it.
    EXPECT_EQ(walk(Way::Previous), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(said(), (Events{"beep", "You are at the beginning."}));
    // Adams ended that walk; going forward meets the entry shown (Sa) and passes it.
    EXPECT_EQ(walk(Way::Next), (std::vector<int>{2, 3, 5}));
}

TEST_F(NavigationTest, AlphaSearchNextStopsPastTheEndValuesButPreviousDoesNot) {
    open(kAlphaRows);
    gNavMode = NAV_ALPHA_SEARCH;
    gSearchCritCount = 1;
    gSearchCrit[0] = {1, "S"};
    gAlphaEndCount = 1;
    gAlphaEnd[0] = {1, "sb"};
    showAt(1, true);
    EXPECT_EQ(walk(Way::Next), (std::vector<int>{2}));  // Sc lies past "sb"
    EXPECT_EQ(said(), (Events{"beep", "You are at the end."}));
    showAt(5, true);
    EXPECT_EQ(walk(Way::Previous), (std::vector<int>{4, 3, 2, 1}));  // Sd and Sc as well
    EXPECT_EQ(said(), (Events{"beep", "You are at the beginning."}));
}

TEST_F(NavigationTest, FindDeletedWalksByNumberAndRefusesStepsWhileEventsRun) {
    std::vector<NavRow> rows(25, NavRow{"x", "K"});
    rows[2].deleted = rows[23].deleted = true;  // entries 3 and 24
    open(rows);
    gNavMode = NAV_FIND_DELETED;
    showAt(3);
    // The walk lets events run at entry 20: a Next arriving then shows nothing.
    bool ran = false;
    float nested = -1;
    QTimer::singleShot(0, [&] {
        ran = true;
        Entry other;
        nested = NextStep(other, alphaIndex);
    });
    EXPECT_EQ(walk(Way::Next), (std::vector<int>{24}));
    EXPECT_TRUE(ran);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(said(), (Events{"beep", "No More Deleted Records"}));
    EXPECT_EQ(walk(Way::Previous), (std::vector<int>{3}));
    EXPECT_EQ(said(), (Events{"beep", "Start of Current List"}));
}

// Writes the sorted chain: order lists entry numbers first to last.
void Chain(const std::vector<int>& order) {
    for (size_t i = 0; i < order.size(); ++i) {
        Entry e;
        const auto n = static_cast<float>(order[i]);
        ReadEntry(e, gCatHeader, n, gDatFile);
        e.PrevLink = static_cast<float>(i == 0 ? order[i] : order[i - 1]);
        e.NextLink = static_cast<float>(i + 1 == order.size() ? order[i] : order[i + 1]);
        WriteEntry(e, gCatHeader, n, gDatFile);
    }
    gCatSettings.IsSorted = 1;
}

const std::vector<NavRow> kSeqRows = {{"hit", "A"}, {"miss", "B"}, {"hit", "C"},
                                      {"hit", "D"}, {"hit", "E", true}, {"hit", "F"}};

TEST_F(NavigationTest, SeqSearchFollowsTheSortedChain) {
    open(kSeqRows);
    Chain({6, 2, 1, 5, 4, 3});
    gNavMode = NAV_SEQ_SEARCH;
    gSearchCritCount = 1;
    gSearchCrit[0] = {0, "HIT"};
    showAt(6);
    EXPECT_EQ(walk(Way::Next), (std::vector<int>{1, 4, 3}));  // 2 misses, 5 is deleted
    EXPECT_EQ(said(), (Events{"beep", "No Match Found"}));    // 3 ends the chain: at once
    EXPECT_EQ(walk(Way::Previous), (std::vector<int>{4, 1, 6}));
    EXPECT_EQ(said(), (Events{"No Match Found"}));  // no beep going back
}

TEST_F(NavigationTest, SeqSearchOnAnUnsortedCatalogGoesByNumber) {
    open(kSeqRows);
    Chain({6, 2, 1, 5, 4, 3});
    gCatSettings.IsSorted = 0;
    gNavMode = NAV_SEQ_SEARCH;
    gSearchCritCount = 1;
    gSearchCrit[0] = {0, "hit"};
    showAt(1);
    EXPECT_EQ(walk(Way::Next), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(said(), (Events{"beep", "No Match Found"}));
    EXPECT_EQ(walk(Way::Previous), (std::vector<int>{4, 3, 1}));
    EXPECT_EQ(said(), (Events{"No Match Found"}));
}

struct BrokenChain {
    const char* name;
    std::vector<std::pair<float, float>> links;  // (next, prev) of entries 1 to 4 (hits 1, 3)
    int from;
    std::vector<int> next;
    std::vector<int> previous;
};

class BrokenChains : public NavigationTest, public ::testing::WithParamInterface<BrokenChain> {};

TEST_P(BrokenChains, EndTheWalkLikeTheEndOfTheChain) {
    const BrokenChain& c = GetParam();
    open({{"hit", "A"}, {"miss", "B"}, {"hit", "C"}, {"miss", "D"}});
    for (size_t i = 0; i < c.links.size(); ++i) {
        Entry e;
        const auto n = static_cast<float>(i + 1);
        ReadEntry(e, gCatHeader, n, gDatFile);
        e.NextLink = c.links[i].first;
        e.PrevLink = c.links[i].second;
        WriteEntry(e, gCatHeader, n, gDatFile);
    }
    gCatSettings.IsSorted = 1;
    gNavMode = NAV_SEQ_SEARCH;
    gSearchCritCount = 1;
    gSearchCrit[0] = {0, "hit"};
    showAt(static_cast<float>(c.from));
    EXPECT_EQ(walk(Way::Next), c.next);
    EXPECT_EQ(said(), (Events{"beep", "No Match Found"}));
    showAt(static_cast<float>(c.from));
    EXPECT_EQ(walk(Way::Previous), c.previous);
    EXPECT_EQ(said(), (Events{"No Match Found"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenChains,
    ::testing::Values(
        // 3 -> 2 -> 4 -> 2 ...: misses that point at each other, no self link.
        BrokenChain{"CycleOfMisses", {{1, 1}, {4, 4}, {2, 4}, {2, 2}}, 3, {}, {}},
        // 1 and 2 point at each other: the walk comes back to the entry shown.
        BrokenChain{"CycleBackToShown", {{2, 2}, {1, 1}, {3, 3}, {4, 4}}, 1, {}, {}},
        // Links beyond the count, below 1 or not whole, as a compaction may leave them.
        BrokenChain{"LinkPastCount", {{3, 1}, {2, 2}, {9, 1}, {4, 4}}, 1, {3}, {}},
        BrokenChain{"LinkZero", {{0, 0}, {2, 2}, {3, 3}, {4, 4}}, 1, {}, {}},
        BrokenChain{"LinkNegative", {{-2, 1}, {2, 2}, {3, 3}, {4, 4}}, 1, {}, {}},
        BrokenChain{"LinkNotWhole", {{2.5f, 3}, {2, 2}, {3, 3}, {4, 4}}, 1, {}, {3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, OtherModesShowNothing) {
    open({{"a", "A"}, {"b", "B"}});
    showAt(1);
    for (int16_t mode : {NAV_EDIT, NAV_MAKE_ENTRIES, int16_t{8}, int16_t{-1}}) {
        gNavMode = mode;
        Entry buffer;
        EXPECT_EQ(NextStep(buffer, alphaIndex), 0) << mode;
        EXPECT_EQ(PreviousStep(buffer, alphaIndex), 0) << mode;
    }
    EXPECT_TRUE(said().empty());
}

} // namespace
