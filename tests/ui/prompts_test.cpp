// The number and name prompts, the splash and the About box.
#include "ui_support.h"

#include "mainwin/frmAbout.h"
#include "mainwin/frmEnterName.h"
#include "mainwin/frmEnterNumber.h"
#include "mainwin/frmStart.h"
#include "mainwin/mainstate.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace {

// Types into the number and name prompts and clicks through the splash and the About box, each
// test under a UiSession that collects beeps and messages. The prompts answer through shared
// state: gCancel becomes 0 on OK and -1 on Escape, and the name prompt also hands its text back in
// Tag. A refused OK leaves the dialog open, so a test can go on with the same prompt.
TEST(NumberPrompt, TakesOnlyDigitsAndRefusesBlank) {
    UiSession session;
    frmEnterNumber prompt;
    prompt.show();
    // The a, the hyphen and the space are refused with one beep each, which leaves 123 and three
    // beeps.
    QTest::keyClicks(prompt.ui.txtNumber, "1a2-3 ");
    EXPECT_EQ(prompt.ui.txtNumber->text(), QStringLiteral("123"));
    EXPECT_EQ(session.beeps, 3);
    QTest::keyClick(prompt.ui.txtNumber, Qt::Key_Backspace);
    EXPECT_EQ(prompt.ui.txtNumber->text(), QStringLiteral("12"));

    prompt.ui.txtNumber->clear();
    // 5 is neither the 0 of OK nor the -1 of Escape, so finding it afterwards proves that a
    // refused OK does not touch gCancel.
    gCancel = 5;
    prompt.ui.cmdOK->click();
    EXPECT_EQ(session.messages, (std::vector<std::string>{"Number cannot be blank."}));
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(gCancel, 5);

    prompt.ui.txtNumber->setText("42");
    prompt.ui.cmdOK->click();
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(gCancel, 0);
    EXPECT_EQ(prompt.ui.txtNumber->text(), QStringLiteral("42"));  // still readable
}

TEST(NumberPrompt, EscapeCancels) {
    UiSession session;
    frmEnterNumber prompt;
    prompt.show();
    QTest::keyClick(prompt.ui.txtNumber, Qt::Key_Escape);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(gCancel, -1);
}

// Keys that type no character pass both filters without a beep. On X11 Delete carries
// the control character 127 as its text.
class PromptEditingKeys : public ::testing::TestWithParam<bool> {};

TEST_P(PromptEditingKeys, DeleteAndMovingKeysPassWithoutABeep) {
    UiSession session;
    frmEnterNumber number;
    frmEnterName name;
    // Tag 0 selects the strict filter, the one that could refuse the control character.
    name.Tag = "0";
    QDialog& dialog = GetParam() ? static_cast<QDialog&>(name) : number;
    QLineEdit* box = GetParam() ? name.ui.txtName : number.ui.txtNumber;
    dialog.show();
    // From 123, Home and Delete leave 23; End and Shift+Left then select the 3, and typing 9
    // replaces it, giving 29.
    box->setText("123");
    QTest::keyClick(box, Qt::Key_Home);
    // The text is passed by hand so that the X11 form of the key is tested on other platforms too.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(box, "9");
    EXPECT_EQ(box->text(), QStringLiteral("29"));
    EXPECT_EQ(session.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Prompts, PromptEditingKeys, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Name" : "Number"; });

// Each typed character is either kept or beeped at, so the length of kept plus beeps equals the
// length of typed: 5 + 3 = 8 in the strict row.
struct NameFilterCase {
    const char* name;
    const char* tag;
    const char* typed;
    const char* kept;
    int beeps;
};

class NamePromptFilter : public ::testing::TestWithParam<NameFilterCase> {};

TEST_P(NamePromptFilter, LetsThroughWhatTheTagAllows) {
    UiSession session;
    frmEnterName prompt;
    prompt.Tag = GetParam().tag;
    // The limit is raised well above the eight typed characters, so only the tag filter can drop
    // one.
    prompt.ui.txtName->setMaxLength(20);
    prompt.show();
    QTest::keyClicks(prompt.ui.txtName, GetParam().typed);
    EXPECT_EQ(prompt.ui.txtName->text().toStdString(), GetParam().kept);
    EXPECT_EQ(session.beeps, GetParam().beeps);
}

INSTANTIATE_TEST_SUITE_P(Tags, NamePromptFilter,
                         ::testing::Values(NameFilterCase{"LettersAndDigits", "0", "Ab9 x.y_", "Ab9xy", 3},
                                           NameFilterCase{"AnyCharacter", "1", "Ab9 x.y_", "Ab9 x.y_", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tag works in both directions: before the prompt is shown it selects the filter, and after OK it
// holds the accepted name.
TEST(NamePrompt, BlankNameIsRefusedAndOkKeepsTheTextInTag) {
    UiSession session;
    frmEnterName prompt;
    prompt.setWindowTitle("New Catalog");
    prompt.Tag = "0";
    prompt.show();
    prompt.ui.cmdOK->click();
    EXPECT_EQ(session.messages, (std::vector<std::string>{"Invalid name"}));
    EXPECT_TRUE(prompt.isVisible());
    prompt.ui.txtName->setText("COINS");
    prompt.ui.cmdOK->click();
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(prompt.Tag, QStringLiteral("COINS"));
    EXPECT_EQ(gCancel, 0);
    EXPECT_EQ(prompt.ui.txtName->maxLength(), 8);
}

TEST(Splash, ClosesOnAClickAndHasSevenSecondTimer) {
    UiSession session;
    frmStart splash;
    EXPECT_EQ(splash.Timer1.interval(), 7000);
    EXPECT_TRUE(splash.Timer1.isActive());
    EXPECT_EQ(splash.size(), QSize(640, 480));
    splash.show();
    QTest::mouseClick(splash.ui.Picture1, Qt::LeftButton);
    EXPECT_FALSE(splash.isVisible());
    splash.show();
    // Calls the timer's handler directly instead of waiting seven seconds for it.
    splash.Timer1_Timer();
    EXPECT_FALSE(splash.isVisible());
}

TEST(About, NamesThisPlatformAndTheMemory) {
    UiSession session;
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About PYM"));
    EXPECT_TRUE(about.ui.lblVersion->text().contains(" v"));
    EXPECT_FALSE(about.ui.lblVersion->text().contains("Windows"));
    EXPECT_FALSE(about.ui.lblProcessor->text().isEmpty());
    EXPECT_TRUE(about.ui.lblMemory->text().endsWith("K"));
    // A comma appears only from 1,000 K upwards, so this also checks that the figure went through
    // grouping.
    EXPECT_TRUE(about.ui.lblMemory->text().contains(","));
}

} // namespace
