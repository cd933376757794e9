/*
 * Builds sorted indexes over a small catalog, from the entries themselves with BuildFieldIndex or
 * in the order of another index with BuildIndexFromIndex, and reads them back with Walk and Keys.
 * Sorting on two fields needs the lower field's index first, since the upper build takes its order
 * for equal keys from it. The other tests check that a build which cannot finish returns false,
 * deletes its index and says so. Cancel is pressed by a timer that fires while the build handles
 * events.
 */
#include "test_keyindex_fixture.h"

#include "store/frmGauge.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>

namespace {

class IndexBuildTest : public KeyIndexTest {
protected:
    // Presses the progress window's Cancel during the step that counts item pressAt.
    void PressCancelAt(int32_t pressAt) {
        // The owner deletes the timer with the fixture, even if it never reached its item.
        auto* timer = new QTimer(&timerOwner_);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, pressAt] {
            // Events are not handled at every item, so the count may already be past pressAt when
            // this runs; testing for equality could miss it.
            if (GaugeWindow() && gGaugeCount >= pressAt) {
                GaugeWindow()->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                // One press is enough; without this the timer would go on clicking.
                timer->stop();
            }
        });
        timer->start();
    }

    bool IndexExists(const char* name) const {
        return QFile::exists(QString::fromStdString(Path(name)));
    }

    QObject timerOwner_;
};

TEST_F(IndexBuildTest, FieldIndexKeepsTrailingBlanksAndOrdersEqualKeysByEntry) {
    Define({{6, FIELD_KEY}, {30, FIELD_PLAIN}});
    Append({{"pear", ""}, {"apple", ""}, {"pear", ""}, {"apple", ""}, {"fig", ""}});
    Entry deleted = MakeEntry({"date"});  // deleted entries are built too
    deleted.Status = ENTRY_DELETED;
    // The entry is written directly because it needs its own Status, so the count is raised first
    // and then serves as its number, 6.
    gCatHeader.Count += 1;
    WriteEntry(deleted, gCatHeader, gCatHeader.Count, gDatFile);

    ScriptedMsgBox boxes;
    EXPECT_TRUE(BuildFieldIndex(0, gCatHeader, gFieldDef, gDatFile, gCurCatalog));
    // apple is in entries 2 and 4, date in 6, fig in 5, pear in 1 and 3.
    EXPECT_EQ(Walk(0), (std::vector<int32_t>{2, 4, 6, 5, 1, 3}));
    EXPECT_EQ(Keys(0).front(), "apple ");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(IndexBuildTest, IndexFromIndexOrdersEqualKeysByTheLowerLevel) {
    // Sorting on field 0, then field 1: build 1 by entry, then 0 in the order of 1.
    Define({{8, FIELD_PLAIN}, {8, FIELD_PLAIN}});
    Append({{"Smith", "Zoe"}, {"Adams", "Bob"}, {"Smith", "Anna"}, {"Adams", "Al"},
            {"Smith", "Mia"}});
    ASSERT_TRUE(BuildFieldIndex(1, gCatHeader, gFieldDef, gDatFile, gCurCatalog));
    EXPECT_EQ(Walk(1), (std::vector<int32_t>{4, 3, 2, 5, 1}));
    ASSERT_TRUE(BuildIndexFromIndex(0, 1));
    // Adams comes as 4 (Al) and 2 (Bob), then Smith as 3 (Anna), 5 (Mia) and 1 (Zoe). By entry
    // number alone it would be 2, 4, 1, 3, 5.
    EXPECT_EQ(Walk(0), (std::vector<int32_t>{4, 2, 3, 5, 1}));
}

TEST_F(IndexBuildTest, IndexFromAMissingLowerIndexIsAnAbortedBuild) {
    Define({{8, FIELD_PLAIN}, {8, FIELD_PLAIN}});
    Append({{"b", "x"}, {"a", "y"}});
    {
        // A file that is no index stands where field 1's index should be.
        QFile garbage(QString::fromStdString(Path("COINSX01.WDX")));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        // The file is closed at the end of this block, so the text is on disk before the build
        // opens it.
        garbage.write("garbage");
    }
    ScriptedMsgBox boxes;
    EXPECT_FALSE(BuildIndexFromIndex(0, 1));
    // The failed open reports itself first, and the aborted build adds its own box.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, "ERROR OPENING INDEX FILE");
    EXPECT_EQ(boxes.boxes()[1].text, "Sorting aborted. Field 0 index has been deleted.");
    EXPECT_FALSE(IndexExists("COINSX00.WDX"));
}

struct CancelCase {
    const char* name;
    bool fromIndex;  // BuildIndexFromIndex rather than BuildFieldIndex
    int32_t pressAt;
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class CancelledBuildTest : public IndexBuildTest,
                           public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledBuildTest, DeletesTheIndexAndSaysSo) {
    constexpr int kEntries = 200;  // step 2: the window shows and Cancel is seen
    Define({{10, FIELD_PLAIN}, {10, FIELD_PLAIN}});
    std::vector<std::vector<std::string>> entries;
    for (int i = 0; i < kEntries; ++i) {
        // Only seven different keys in field 0, so equal keys are plentiful, while field 1 differs
        // in every entry.
        entries.push_back({"key" + std::to_string(i % 7), "low" + std::to_string(i)});
    }
    Append(entries);
    if (GetParam().fromIndex) {
        // The lower index has to be complete, so it is built before the timer that presses Cancel
        // is started.
        ASSERT_TRUE(BuildFieldIndex(1, gCatHeader, gFieldDef, gDatFile, gCurCatalog));
    }

    int disables = 0;
    MainWindowHooks hooks;
    // Each disable adds 1 and each enable takes 1 away, so 0 at the end means they balance.
    hooks.setEnabled = [&disables](bool enabled) { disables += enabled ? -1 : 1; };
    SetMainWindowHooks(hooks);
    ScriptedMsgBox boxes;
    PressCancelAt(GetParam().pressAt);
    const bool complete = GetParam().fromIndex
                              ? BuildIndexFromIndex(0, 1)
                              : BuildFieldIndex(0, gCatHeader, gFieldDef, gDatFile, gCurCatalog);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(gGaugeCancel);
    EXPECT_FALSE(gGaugeShown);
    EXPECT_EQ(disables, 0);  // the main window is enabled again
    EXPECT_FALSE(IndexExists("COINSX00.WDX"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Sorting aborted. Field 0 index has been deleted.");
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK);
    EXPECT_EQ(boxes.boxes()[0].title, kProgramTitle);
}

// The rows for item 200 press Cancel when the last entry has been counted; even then the build
// counts as cancelled and the index is deleted.
INSTANTIATE_TEST_SUITE_P(Builds, CancelledBuildTest,
                         ::testing::Values(CancelCase{"FieldAtStart", false, 1},
                                           CancelCase{"FieldAtLastEntry", false, 200},
                                           CancelCase{"FromIndexHalfway", true, 100},
                                           CancelCase{"FromIndexAtLastEntry", true, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
