// Catalog setup: the rows, the marks and their codes, the length rules and OK's checks.
#include "admin/frmCatSetup.h"
#include "test_catmaint_support.h"

#include <QTest>

namespace {

// Exercises the setup dialog on the shared definition in gNewFieldDef and gNewHeader, which the
// fixture blanks before each test. A test changes these globals first and then builds the dialog,
// which fills its rows from them. Edits stay in the dialog's boxes and iRowOption until OK writes
// them back, while Cancel and a refused OK leave the globals alone. gCancel tells the outcomes
// apart, 0 after OK and -1 after Cancel.
class CatSetupTest : public CatalogWindowTest {
protected:
    void SetUp() override {
        CatalogWindowTest::SetUp();
        SetBlankDefinition(gNewFieldDef, gNewHeader);
        gNewHeader.Count = 7;
    }
    // The dialog shown (not modal), so that its activation has selected row 0.
    std::unique_ptr<frmCatSetup> ShownSetup() {
        auto setup = std::make_unique<frmCatSetup>();
        setup->show();
        return setup;
    }
};

TEST_F(CatSetupTest, RowsAreBuiltFromTheDefinition) {
    gNewFieldDef[0].Name = "Country       ";
    gNewFieldDef[0].Option = FIELD_KEYSUM;
    gNewHeader.Length[0] = 12;
    gNewFieldDef[20].Option = FIELD_SUM;
    auto setup = ShownSetup();
    EXPECT_EQ(setup->txtFieldName(0)->text(), "Country");
    EXPECT_EQ(setup->txtFieldLength(0)->text(), "12");
    EXPECT_EQ(setup->txtFieldName(20)->text(), "Line 21");
    EXPECT_TRUE(setup->txtFieldLength(20)->text().isEmpty());
    EXPECT_TRUE(setup->optField(0)->isChecked());
    EXPECT_TRUE(setup->ui.optKey->isChecked());
    EXPECT_TRUE(setup->ui.optSum->isChecked());
    EXPECT_TRUE(setup->KeyMark[0].Shown && setup->SumMark[0].Shown);
    EXPECT_TRUE(!setup->KeyMark[20].Shown && setup->SumMark[20].Shown);
    const int pitch = setup->txtFieldName(1)->y() - setup->txtFieldName(0)->y();
    EXPECT_EQ(pitch, setup->txtFieldName(0)->height() + 3);
    EXPECT_EQ(setup->txtFieldName(20)->y(), setup->txtFieldName(0)->y() + 20 * pitch);
    EXPECT_EQ(setup->KeyMark[3].X, 184);
    EXPECT_EQ(setup->SumMark[3].Y, setup->txtFieldName(3)->y());
}

struct RecLenCase {
    std::vector<std::pair<int, const char*>> lengths;
    int16_t recLen;
};

class CatSetupRecLen : public CatSetupTest, public ::testing::WithParamInterface<RecLenCase> {};

TEST_P(CatSetupRecLen, OkWritesLengthsAndRecordLength) {
    auto setup = ShownSetup();
    setup->txtFieldName(1)->setText("Year");
    for (const auto& [row, text] : GetParam().lengths) setup->txtFieldLength(row)->setText(text);
    setup->cmdOK_Click();
    EXPECT_EQ(gCancel, 0);
    EXPECT_EQ(gNewHeader.RecLen, GetParam().recLen);
    EXPECT_EQ(gNewHeader.Count, 7);
    for (const auto& [row, text] : GetParam().lengths) EXPECT_EQ(gNewHeader.Length[row], std::atoi(text));
    // Names are stored padded with blanks to 14 characters: Year gets ten.
    EXPECT_EQ(gNewFieldDef[1].Name, "Year          ");
    EXPECT_TRUE(msg.texts().empty());
}

// The lengths of the last two cases add up to 60 and 128 and give 77 and 145, 17 more than the
// sum. A sum of 5 would give 22 that way, but the expected record length is 54, so short records
// do not follow the sum.
INSTANTIATE_TEST_SUITE_P(Lengths, CatSetupRecLen,
                         ::testing::Values(RecLenCase{{{0, "5"}}, 54},
                                           RecLenCase{{{0, "20"}, {5, "30"}, {20, "10"}}, 77},
                                           RecLenCase{{{0, "64"}, {1, "64"}}, 145}));

TEST_F(CatSetupTest, NoLengthKeepsTheDialogOpen) {
    auto setup = ShownSetup();
    // 5 is neither outcome value, so finding it again shows that OK stopped before setting
    // gCancel.
    gCancel = 5;
    setup->cmdOK_Click();
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"Must Specify at lease one nozero length field."});
    EXPECT_TRUE(setup->isVisible());
    EXPECT_EQ(gCancel, 5);
    EXPECT_EQ(gNewHeader.RecLen, 0);
}

TEST_F(CatSetupTest, CancelLeavesTheDefinitionAlone) {
    auto setup = ShownSetup();
    setup->txtFieldLength(0)->setText("9");
    setup->txtFieldName(0)->setText("Changed");
    QTest::keyClick(setup.get(), Qt::Key_Escape);
    EXPECT_EQ(gCancel, -1);
    EXPECT_EQ(gNewHeader.Length[0], 0);
    EXPECT_EQ(gNewFieldDef[0].Name, "Line 1        ");
}

TEST_F(CatSetupTest, TypingPastTheMaximumGivesSixtyFour) {
    auto setup = ShownSetup();
    setup->txtFieldLength(2)->setFocus();
    // The first 9 is a valid length; the second makes 99, which brings one message and the text
    // 64. The sample then spans 64 characters plus 2.
    QTest::keyClicks(setup->txtFieldLength(2), "99");
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"Field Length Maximum is 64"});
    EXPECT_EQ(setup->txtFieldLength(2)->text(), "64");
    EXPECT_EQ(setup->ui.panSample->width(), 66 * gCharUnit / 15);
}

TEST_F(CatSetupTest, LengthBoxTakesDigitsOnlyAndEnterMovesOn) {
    auto setup = ShownSetup();
    setup->activateWindow();
    // Focus can only be checked in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(setup.get()));
    QLineEdit* length = setup->txtFieldLength(20);
    length->setFocus();
    QTest::keyClicks(length, "1x2");
    EXPECT_EQ(length->text(), "12");
    EXPECT_EQ(msg.beeps(), 1);
    // Enter on the length of row 20 wraps round to the name of row 0; from a name it goes to the
    // length of the same row.
    QTest::keyClick(length, Qt::Key_Return);
    EXPECT_TRUE(setup->txtFieldName(0)->hasFocus());
    setup->txtFieldName(0)->clear();
    QTest::keyClicks(setup->txtFieldName(0), "a-b");
    EXPECT_EQ(setup->txtFieldName(0)->text(), "a-b");
    QTest::keyClick(setup->txtFieldName(0), Qt::Key_Return);
    EXPECT_TRUE(setup->txtFieldLength(0)->hasFocus());
}

struct StepCase {
    const char* before;
    bool add;
    const char* after;
};

TEST_F(CatSetupTest, AddAndSubtractStepTheSelectedRow) {
    // An empty box counts as 0: adding gives 1, and subtracting from 1 gives an empty box rather
    // than 0. The steps stop at 64 and at empty.
    const StepCase cases[] = {{"", true, "1"},  {"7", true, "8"},   {"64", true, "64"},
                              {"", false, ""}, {"1", false, ""}, {"10", false, "9"}};
    auto setup = ShownSetup();
    QTest::mouseClick(setup->txtFieldLength(4), Qt::LeftButton);
    ASSERT_EQ(setup->iCurRow, 4);
    for (const StepCase& c : cases) {
        setup->txtFieldLength(4)->setText(c.before);
        c.add ? setup->cmdAdd_Click() : setup->cmdSubtract_Click();
        EXPECT_EQ(setup->txtFieldLength(4)->text(), c.after) << c.before << (c.add ? " +" : " -");
    }
}

TEST_F(CatSetupTest, MarksGiveTheOptionCodes) {
    struct MarkCase {
        bool key, sum;
        int16_t code;
    };
    // The code is 2, plus 1 for the key mark, plus 2 for the sum mark: both marks give 2 + 1 + 2 =
    // 5.
    const MarkCase cases[] = {{false, false, 2}, {true, false, 3}, {false, true, 4}, {true, true, 5}};
    auto setup = ShownSetup();
    setup->txtFieldLength(6)->setText("10");
    for (const MarkCase& c : cases) {
        // The row has to be selected first, since optKey and optSum change the code of the
        // selected row.
        setup->optField(6)->setChecked(true);
        setup->ui.optKey->setChecked(c.key);
        setup->ui.optSum->setChecked(c.sum);
        EXPECT_EQ(setup->iRowOption[6], c.code);
        EXPECT_EQ(setup->KeyMark[6].Shown, c.key);
        EXPECT_EQ(setup->SumMark[6].Shown, c.sum);
        setup->optField(0)->setChecked(true);  // leaving the row keeps its code
        EXPECT_EQ(setup->iRowOption[6], c.code);
        EXPECT_EQ(setup->iRowOption[0], FIELD_PLAIN);
    }
    setup->cmdOK_Click();
    EXPECT_EQ(gNewFieldDef[6].Option, FIELD_KEYSUM);
}

TEST_F(CatSetupTest, SelectingAKeyAndSumRowAfterASumRowKeepsBothCodes) {
    gNewFieldDef[1].Option = FIELD_SUM;
    gNewFieldDef[2].Option = FIELD_KEYSUM;
    auto setup = ShownSetup();
    // From row 0 the clicks go plain to sum, sum to both, both to sum, sum to plain and plain to
    // both. The rows share the two mark buttons, so showing a new row's marks must not alter the
    // code of the row left or entered.
    for (int row : {1, 2, 1, 0, 2}) {
        QTest::mouseClick(setup->txtFieldName(row), Qt::LeftButton);
        EXPECT_EQ(setup->iCurRow, row);
    }
    EXPECT_EQ(setup->iRowOption[0], FIELD_PLAIN);
    EXPECT_EQ(setup->iRowOption[1], FIELD_SUM);
    EXPECT_EQ(setup->iRowOption[2], FIELD_KEYSUM);
    EXPECT_TRUE(setup->ui.optKey->isChecked() && setup->ui.optSum->isChecked());
}

} // namespace
