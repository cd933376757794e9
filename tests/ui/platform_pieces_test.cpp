// The platform pieces the main window stands on: status panels, About figures, the help
// page and the sound device.
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/sound.h"
#include "platform/statusbar.h"
#include "platform/sysinfo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <string>
#include <vector>

namespace {

// Drives four platform pieces through their public calls, each test building its own objects. The
// help test also swaps the process-wide message box handler for a recorder and puts the old one
// back before the page is opened. The sound test needs a running event loop, because the device
// reports the end of a command by a signal that arrives later.
TEST(KeyedStatusBar, PanelsByKeyInOrder) {
    KeyedStatusBar bar;
    bar.AddPanel("Entry", 100);
    bar.AddPanel("CatName");
    // Keys match without regard to case: text set under catname is read back under CatName.
    bar.SetPanelText("catname", "COINS");
    bar.SetPanelText("Missing", "x");
    EXPECT_EQ(bar.PanelText("CatName"), QStringLiteral("COINS"));
    EXPECT_EQ(bar.PanelText("Missing"), QString());
    EXPECT_EQ(bar.Panel("Entry")->width(), 100);
    EXPECT_EQ(bar.Panel("CatName")->width(), KeyedStatusBar::kDefaultPanelWidth);
    bar.SetPanelText("Entry", "<b>1</b>");
    EXPECT_EQ(bar.Panel("Entry")->textFormat(), Qt::PlainText);
}

TEST(SysInfo, ThousandsAreGroupedByThree) {
    struct Case { uint64_t value; const char* text; };
    for (const Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"},
                         Case{16777216, "16,777,216"}, Case{123456789012, "123,456,789,012"}}) {
        EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
    }
    EXPECT_GT(TotalMemoryKB(), 0u);
}

TEST(Help, HelpFileIsFoundAsHtmlWithoutRegardToCase) {
    QTemporaryDir dir;
    std::vector<std::string> messages;
    MsgBoxHandler recorder;
    recorder.msgBox = [&messages](const std::string& text, int, const std::string&) {
        messages.push_back(text);
        return static_cast<int>(IDOK);
    };
    // The recorder holds a reference to the local messages, so it must be taken out before this
    // test ends.
    const MsgBoxHandler previous = SetMsgBoxHandler(recorder);
    EXPECT_EQ(HelpPagePath(dir.path().toStdString(), "VIZIVIR.HLP"), "");
    EXPECT_FALSE(ShowHelpContents(nullptr, dir.path().toStdString(), "VIZIVIR.HLP"));
    SetMsgBoxHandler(previous);
    // A single message for two failed calls: HelpPagePath only returns an empty path,
    // ShowHelpContents does the reporting.
    EXPECT_EQ(messages, (std::vector<std::string>{"Cannot find the help file VIZIVIR.html."}));
    QFile page(dir.filePath("vizivir.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Guide</title></head><body><h1>Contents</h1></body></html>");
    page.close();
    EXPECT_EQ(HelpPagePath(dir.path().toStdString(), "VIZIVIR.HLP"), page.fileName().toStdString());
    EXPECT_TRUE(ShowHelpContents(nullptr, dir.path().toStdString(), "VIZIVIR.HLP"));
    QTextBrowser* shown = nullptr;
    // ShowHelpContents returns only a bool, so the page it opened is looked up among the visible
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* b = qobject_cast<QTextBrowser*>(w); b && b->isVisible()) shown = b;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Guide"));
    shown->close();
}

TEST(Sound, OpenOfAMissingFileFailsAndReportsDone) {
    MMControl device;
    QSignalSpy done(&device, &MMControl::Done);
    device.FileName = "/nonexistent/none.wav";
    device.Command("Open");
    EXPECT_NE(device.Error(), 0);
    EXPECT_FALSE(device.IsOpen());
    // QSignalSpy::wait counts only signals that come after it starts, so Done has to arrive from
    // the event loop, not from inside Command.
    EXPECT_TRUE(done.wait(1000));
    device.Command("Play");
    EXPECT_EQ(device.Error(), MMControl::kErrNotOpen);
    device.Command("Rewind");
    EXPECT_EQ(device.Error(), MMControl::kErrUnknownCommand);
    // Close succeeds on a device that is not open and clears the error left by Rewind.
    device.Command("Close");
    EXPECT_EQ(device.Error(), 0);
}

} // namespace
