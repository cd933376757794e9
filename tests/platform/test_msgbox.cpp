/*
 * Runs message and input boxes through one replaceable, program-wide handler, then checks the
 * hourglass pointer and event processing. ScriptedMsgBox answers from queues and records what was
 * asked, while RealDialogs puts the Qt dialogs in place and a callback set by OnNextModal operates
 * them. Each restores the handler it found when it is destroyed, so the two must nest strictly.
 * The callback has to be set before the box is opened, because the call returns only once the
 * dialog has closed.
 */
#include "platform/events.h"
#include "platform/msgbox.h"
#include "support/modal.h"
#include "support/scripted_msgbox.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

TEST(MsgBox, ScriptedHandlerRecordsTextsTitlesFlagsAndBeeps) {
    ScriptedMsgBox script;
    script.answer(IDNO);
    Beep();
    Beep();
    EXPECT_EQ(MsgBox("Delete it?", MB_YESNO | MB_ICONQUESTION, "Confirm"), IDNO);
    // The default depends on the buttons: OK for a plain box, Retry for the Retry/Cancel box in
    // the next call.
    EXPECT_EQ(MsgBox("Done."), IDOK);  // nothing queued: the default button
    EXPECT_EQ(MsgBox("Again?", MB_RETRYCANCEL), IDRETRY);
    ASSERT_EQ(script.boxes().size(), 3u);
    EXPECT_EQ(script.boxes()[0].title, "Confirm");
    // 36 is MB_YESNO (4) plus MB_ICONQUESTION (32).
    EXPECT_EQ(script.boxes()[0].flags, 36);
    // Beeps are credited to the next box and the count then starts again, hence 2 here and 0 for
    // the second box.
    EXPECT_EQ(script.boxes()[0].beepsBefore, 2);
    EXPECT_EQ(script.boxes()[1].title, "PYM");
    EXPECT_EQ(script.boxes()[1].beepsBefore, 0);
    EXPECT_EQ(script.texts(), (std::vector<std::string>{"Delete it?", "Done.", "Again?"}));

    // The blanks around the typed text must come back untrimmed.
    script.type("  coins ");
    EXPECT_EQ(InputBox("Name:", "Enter", "x"), "  coins ");
    EXPECT_EQ(InputBox("Name:"), "");  // nothing queued: Cancel
    ASSERT_EQ(script.inputs().size(), 2u);
    EXPECT_EQ(script.inputs()[1].title, "PYM");
    EXPECT_EQ(script.inputs()[0].defaultText, "x");
}

TEST(MsgBox, ScriptedHandlerRestoresThePreviousOne) {
    ScriptedMsgBox outer;
    {
        // The inner script takes over until the block ends. If its destructor did not put the
        // outer one back, the box below would be missing from outer.
        ScriptedMsgBox inner;
        MsgBox("inner");
        EXPECT_EQ(inner.boxes().size(), 1u);
    }
    MsgBox("outer");
    ASSERT_EQ(outer.boxes().size(), 1u);
    EXPECT_EQ(outer.boxes()[0].text, "outer");
}

// One dialog run: the flags given, the button clicked, the ID that must be returned and the icon
// that must be shown.
struct QtBoxCase {
    int flags;
    QMessageBox::StandardButton press;
    int result;
    QMessageBox::Icon icon;
};

// Shows the real Qt dialogs for one test.
class RealDialogs {
public:
    // SetMsgBoxHandler returns the handler it replaces, which is kept for the destructor.
    RealDialogs() : previous_(SetMsgBoxHandler(DefaultMsgBoxHandler())) {}
    ~RealDialogs() { SetMsgBoxHandler(std::move(previous_)); }

private:
    MsgBoxHandler previous_;
};

// No script or RealDialogs is active here, so each call must raise a nonfatal failure; the macro
// catches it and looks for the given text in its message.
TEST(MsgBox, UnscriptedBoxesFailTheTest) {
    EXPECT_NONFATAL_FAILURE(MsgBox("Surprise"), "message box not scripted: \"Surprise\"");
    EXPECT_NONFATAL_FAILURE(InputBox("Name?"), "input box not scripted");
}

class DefaultMsgBox : public ::testing::TestWithParam<QtBoxCase> {
    // As a member it is built before the test body and destroyed after it, so the real dialogs are
    // in place for every row.
    RealDialogs real_;
};

TEST_P(DefaultMsgBox, ShowsTheDesignedButtonsAndIcon) {
    const QtBoxCase c = GetParam();
    // The callback copies the dialog's properties into these locals, since they are compared after
    // the dialog has closed.
    QString shownText, shownTitle;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    Qt::TextFormat shownFormat = Qt::AutoText;
    OnNextModal([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        shownFormat = box->textFormat();
        shownText = box->text();
        shownTitle = box->windowTitle();
        shownIcon = box->icon();
        box->button(c.press)->click();
    });
    // The text checks two conversions: the ANSI byte E9 becomes é, and CR LF becomes a single LF.
    EXPECT_EQ(MsgBox("<b>Caf\xE9</b>\r\nline two", c.flags), c.result);
    EXPECT_EQ(shownText, QString::fromUtf8("<b>Café</b>\nline two"));
    EXPECT_EQ(shownFormat, Qt::PlainText);  // a name holding "<b>" is shown as it stands
    EXPECT_EQ(shownTitle, "PYM");
    EXPECT_EQ(shownIcon, c.icon);
}

// The low part of the flags picks the buttons (0 OK, 1 OK/Cancel, 4 Yes/No, 5 Retry/Cancel); 32
// adds the question icon and 48 the warning. A row's button must be one its flags produce, because
// button() returns null for others.
INSTANTIATE_TEST_SUITE_P(
    Flags, DefaultMsgBox,
    ::testing::Values(QtBoxCase{0, QMessageBox::Ok, IDOK, QMessageBox::NoIcon},
                      QtBoxCase{48, QMessageBox::Ok, IDOK, QMessageBox::Warning},
                      QtBoxCase{36, QMessageBox::Yes, IDYES, QMessageBox::Question},
                      QtBoxCase{36, QMessageBox::No, IDNO, QMessageBox::Question},
                      QtBoxCase{5 + 48, QMessageBox::Retry, IDRETRY, QMessageBox::Warning},
                      QtBoxCase{5, QMessageBox::Cancel, IDCANCEL, QMessageBox::NoIcon},
                      QtBoxCase{1, QMessageBox::Cancel, IDCANCEL, QMessageBox::NoIcon}));

TEST(MsgBox, DefaultInputBoxConvertsTextsAndCancelGivesEmpty) {
    RealDialogs real;
    OnNextModal([](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->windowTitle(), "Enter File Name");
        EXPECT_EQ(input->textValue(), "old");
        // Entered as Unicode, the text is returned in ANSI, with each é as the single byte E9.
        input->setTextValue(QString::fromUtf8("Résumé"));
        input->accept();
    });
    EXPECT_EQ(InputBox("File:", "Enter File Name", "old"), "R\xE9sum\xE9");
    OnNextModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(InputBox("File:"), "");
}

// Qt keeps override cursors on a stack, so two pushes would need two restores. One false must undo
// both calls, which the null cursor at the end proves.
TEST(Events, HourglassIsAStateNotAStack) {
    SetHourglassPointer(true);
    SetHourglassPointer(true);
    EXPECT_TRUE(IsHourglassPointer());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetHourglassPointer(false);
    EXPECT_FALSE(IsHourglassPointer());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Events, DoEventsRunsPendingEvents) {
    bool ran = false;
    // A queued call is only posted, so ran stays false until DoEvents delivers it.
    QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
    DoEvents();
    EXPECT_TRUE(ran);
}

} // namespace
