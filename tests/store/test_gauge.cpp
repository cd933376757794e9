/*
 * Takes the progress window through its life: ShowGauge prepares it for a total, StepGauge counts
 * one item and tells whether Cancel was pressed, and HideGauge removes it. These calls share the
 * globals gGaugeStep, gGaugeCount, gGaugeShown and gGaugeCancel, so the fixture resets them before
 * and after each test. Controls are looked up by name in the live window, which is there only
 * between ShowGauge and HideGauge, and only if the total is large enough.
 */
#include "store/frmGauge.h"
#include "store/gauge.h"

#include <gtest/gtest.h>

#include <QTest>

#include <stdexcept>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// A control of the open progress window by its designed name.
template <typename Control>
Control& Find(const char* name) {
    // The window must exist when this is called. A wrong name gives null, which is turned into an
    // exception that names the control.
    auto* control = GaugeWindow()->findChild<Control*>(QString::fromLatin1(name));
    if (!control) throw std::runtime_error(std::string("no control ") + name);
    return *control;
}
QProgressBar& Bar() { return Find<QProgressBar>("Gauge1"); }
QPushButton& CancelButton() { return Find<QPushButton>("cmdCancel"); }
QLabel& Label(const char* name) { return Find<QLabel>(name); }

class GaugeTest : public ::testing::Test {
protected:
    void SetUp() override { resetGaugeState(); }
    void TearDown() override { resetGaugeState(); }
};

struct StepCase {
    float total;
    int16_t step;
    bool shown;
    int maximum;
};
// GoogleTest uses this overload to describe the row in its output.
void PrintTo(const StepCase& c, std::ostream* os) { *os << "total " << c.total; }

class GaugeStepTest : public GaugeTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(GaugeStepTest, StepIsAHundredthRoundedToEven) {
    const StepCase& c = GetParam();
    ShowGauge(c.total, "Working", true);
    EXPECT_EQ(gGaugeStep, c.step);
    EXPECT_EQ(gGaugeShown, c.shown);
    // Fatal on a mismatch, because the checks that follow use the window.
    ASSERT_EQ(GaugeWindow() != nullptr, c.shown);
    if (c.shown) {
        EXPECT_EQ(Bar().minimum(), 1);
        EXPECT_EQ(Bar().maximum(), c.maximum);
        EXPECT_TRUE(GaugeWindow()->isVisible());
    } else {
        // Without a window, stepping does nothing: the count stays 0 and no cancel is reported.
        for (int i = 0; i < static_cast<int>(c.total); ++i) ASSERT_FALSE(StepGauge());
        EXPECT_EQ(gGaugeCount, 0);
    }
    HideGauge();
    EXPECT_FALSE(gGaugeShown);
    EXPECT_EQ(GaugeWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Totals, GaugeStepTest,
                         ::testing::Values(StepCase{0, 0, false, 0}, StepCase{149, 1, false, 0},
                                           StepCase{150, 2, true, 75}, StepCase{250, 2, true, 125},
                                           StepCase{350, 4, true, 88},
                                           StepCase{1000, 10, true, 100},
                                           StepCase{1e9f, INT16_MAX, true, 30519}));

TEST_F(GaugeTest, WindowIsLaidOutAsDesigned) {
    ShowGauge(1000, "Building Title Index....", true);
    frmGauge& w = *GaugeWindow();
    EXPECT_EQ(w.size(), QSize(307, 148));
    EXPECT_EQ(w.windowTitle(), QString());
    EXPECT_EQ(Bar().geometry(), QRect(40, 40, 233, 25));
    EXPECT_EQ(Label("lblMessage").geometry(), QRect(40, 80, 233, 17));
    EXPECT_EQ(Label("lblMessage").text(), QStringLiteral("Building Title Index...."));
    EXPECT_TRUE(Label("lblMessage").alignment() & Qt::AlignHCenter);
    EXPECT_EQ(CancelButton().geometry(), QRect(112, 112, 73, 25));
    EXPECT_EQ(CancelButton().text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(Label("Label1").text(), QStringLiteral("0%"));
    EXPECT_EQ(Label("Label1").pos(), QPoint(40, 16));
    EXPECT_EQ(Label("Label2").text(), QStringLiteral("50%"));
    EXPECT_EQ(Label("Label2").pos(), QPoint(136, 16));
    EXPECT_EQ(Label("Label3").text(), QStringLiteral("100%"));
    EXPECT_EQ(Label("Label3").pos(), QPoint(248, 16));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_FALSE(w.isModal());
}

TEST_F(GaugeTest, BarAdvancesOnceEveryStep) {
    ShowGauge(1000, "Working", true);
    QProgressBar& bar = Bar();
    for (int item = 1; item <= 1000; ++item) {
        ASSERT_FALSE(StepGauge());
        // The bar starts at its minimum of 1, so item 10 changes nothing visible and item 20 is
        // the first to move it, to 2.
        ASSERT_EQ(bar.value(), item < 10 ? 1 : item / 10) << "item " << item;
    }
    EXPECT_EQ(bar.value(), 100);
    HideGauge();
}

TEST_F(GaugeTest, CancelIsSeenAtTheNextStepAndStays) {
    ShowGauge(150, "Working", true);
    ASSERT_FALSE(StepGauge());  // item 1: no events run yet
    CancelButton().click();
    // The step for 150 items is 2, so this second item is where the press is noticed.
    EXPECT_TRUE(StepGauge());
    EXPECT_TRUE(StepGauge());
    HideGauge();
    EXPECT_TRUE(gGaugeCancel);  // kept after the window closes
    ShowGauge(150, "Again", true);
    // Starting a new run is what clears the flag.
    EXPECT_FALSE(gGaugeCancel);
    HideGauge();
}

TEST_F(GaugeTest, EscapePressesCancelUnlessCancelIsNotAllowed) {
    for (const bool allowCancel : {true, false}) {
        ShowGauge(300, "Working", allowCancel);
        frmGauge& w = *GaugeWindow();
        EXPECT_EQ(CancelButton().isEnabled(), allowCancel);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());  // Escape never closes the window
        bool cancelled = false;
        // StepGauge stands first so that it runs for all 300 items; the other way round, the first
        // cancel would end the stepping.
        for (int i = 0; i < 300; ++i) cancelled = StepGauge() || cancelled;
        EXPECT_EQ(cancelled, allowCancel);
        HideGauge();
    }
}

}  // namespace
