// Select Number and the by-number steps of the main window around the search modes.
#include "test_navigation_support.h"

#include "mainwin/frmEnterNumber.h"
#include "mainwin/frmPYMMain.h"
#include "store/textmetrics.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class NavigationWindow : public NavigationTest {
protected:
    void openShown(const std::vector<NavRow>& rows) {
        // A failed ASSERT inside open returns only from open, so the lines below still run after
        // it.
        open(rows);
        InitTextMetrics();
        window.CreateFieldLines();
        window.LayoutFields();
    }
    // Runs Select Number answering the prompt with text (or cancelling it when empty).
    void selectNumber(const std::string& text) {
        ModalDriver driver;
        driver.then([text](QWidget* modal) {
            auto* prompt = qobject_cast<frmEnterNumber*>(modal);
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Select Number"));
            EXPECT_EQ(prompt->ui.lblUserAction->text(),
                      QStringLiteral("Enter the number of the entry you wish to display."));
            // An empty text stands for Cancel, so this helper cannot press OK on an empty prompt.
            if (text.empty()) {
                prompt->ui.cmdCancel->click();
                return;
            }
            prompt->ui.txtNumber->setText(QString::fromStdString(text));
            prompt->ui.cmdOK->click();
        });
        SelectNumber(window);
        EXPECT_TRUE(driver.done());
    }

    // As a member of the derived class the window is built after the base has reset the global
    // state, and destroyed before the base closes its index and the session goes.
    frmPYMMain window;
};

// Entry 3 is deleted, yet Select Number is expected to show it like the others.
const std::vector<NavRow> kRows = {{"one", "A"}, {"two", "B"}, {"three", "C", true}, {"four", "D"}};

TEST_F(NavigationWindow, SelectNumberShowsTheEntryAndEndsTheSearchWalk) {
    openShown(kRows);
    gNavMode = NAV_GLOBAL_SEARCH;
    gSearchText = "one";
    showAt(1);
    selectNumber("3");
    EXPECT_EQ(gEntryNo, 3);
    EXPECT_EQ(gEntry.Fields[2], Label(3));
    EXPECT_EQ(window.txtFieldData(0)->text(), QStringLiteral("three"));
    EXPECT_EQ(window.PanelText(QStringLiteral("Entry")), QStringLiteral("Entry # 3"));
    EXPECT_EQ(window.PanelText(QStringLiteral("SearchMode")), QStringLiteral("Edit"));
    EXPECT_EQ(gNavMode, NAV_EDIT);
    // Only entry 1 contains "one", so a search still running would beep and stay. Reaching 4 in
    // silence shows that Next goes by number again.
    window.mnuVNext_Click();
    EXPECT_EQ(gEntryNo, 4);
    EXPECT_TRUE(said().empty());
}

class SelectNumberRefusal : public NavigationWindow, public ::testing::WithParamInterface<std::string> {};

TEST_P(SelectNumberRefusal, LeavesEverythingAsItWas) {
    openShown(kRows);
    gNavMode = NAV_ALPHA_SEARCH;
    // No index is opened although the mode is the alphabetical search, because this test takes no
    // step.
    showAt(2);
    const std::string& text = GetParam();
    selectNumber(text);
    // Cancel is silent; the three numbers out of range give the same single message.
    EXPECT_EQ(said(), text.empty() ? Events{} : Events{"Entry number is out of range."});
    EXPECT_EQ(gEntryNo, 2);
    EXPECT_EQ(gNavMode, NAV_ALPHA_SEARCH);
    EXPECT_EQ(gEntry.Fields[2], Label(2));
}

// 0, Count + 1, a number too long for any catalog, and Cancel.
INSTANTIATE_TEST_SUITE_P(Cases, SelectNumberRefusal,
                         ::testing::Values("0", "5", std::string(400, '9'), ""));

TEST_F(NavigationWindow, NewEntryOfAnEmptyCatalogHasNoNeighbours) {
    openShown({});
    window.mnuEEraseScreen_Click();
    // With no entries stored, the new entry gets number 1. The checks below rest on that, hence
    // the ASSERT.
    ASSERT_EQ(gEntryNo, 1);
    window.mnuVPrevious_Click();
    EXPECT_EQ(said(), (Events{"beep", "Start of List"}));
    // A refused step must not leave the entry-making mode, or the new entry would lose its state.
    EXPECT_EQ(gNavMode, NAV_MAKE_ENTRIES);
    window.mnuVNext_Click();
    EXPECT_EQ(said(), (Events{"beep", "End of List"}));
    EXPECT_EQ(gEntryNo, 1);
}

TEST_F(NavigationWindow, NextAndPreviousFollowTheSearchMode) {
    openShown({{"apple", "A"}, {"pear", "B"}, {"apple pie", "C"}, {"plum", "D"}});
    gNavMode = NAV_GLOBAL_SEARCH;
    gSearchText = "apple";
    showAt(1);
    window.mnuVNext_Click();
    // Entry 2, "pear", is passed over; a step by number would have stopped there. The way back
    // skips it too, from 3 to 1.
    EXPECT_EQ(gEntryNo, 3);
    EXPECT_EQ(window.txtFieldData(0)->text(), QStringLiteral("apple pie"));
    EXPECT_EQ(window.PanelText(QStringLiteral("Entry")), QStringLiteral("Entry # 3"));
    window.mnuVPrevious_Click();
    EXPECT_EQ(gEntryNo, 1);
    EXPECT_TRUE(said().empty());
}

} // namespace
