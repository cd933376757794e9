// Top-level windows on a private Xvfb display: titles, the windows that count, activation,
// and no display at all.
#include "platform/winlist.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace {

// Carries the window title from the parent test to its child process; the child test skips itself
// when the variable is unset.
constexpr const char* kChildTitleVar = "PYM_WINLIST_CHILD_TITLE";

// Sets DISPLAY (nullptr removes it) for one scope.
class ScopedDisplay {
public:
    explicit ScopedDisplay(const char* value) {
        // The old value is copied into a string because the pointer from getenv may become invalid
        // once setenv or unsetenv runs.
        if (const char* old = std::getenv("DISPLAY")) saved_ = old;
        if (value) setenv("DISPLAY", value, 1); else unsetenv("DISPLAY");
    }
    ~ScopedDisplay() {
        if (saved_) setenv("DISPLAY", saved_->c_str(), 1); else unsetenv("DISPLAY");
    }

private:
    // Empty when DISPLAY was not set at all, which the destructor must tell apart from a DISPLAY
    // set to an empty string.
    std::optional<std::string> saved_;
};

// Takes a fresh list on each call, so it can be polled. Titles are compared byte for byte in
// Windows-1252, and the first match wins.
std::optional<TopLevelWindow> FindTitled(const std::string& title) {
    for (const TopLevelWindow& window : ListTopLevelWindows()) {
        if (window.Title == title) return window;
    }
    return std::nullopt;
}

// Waits for something another process does (a window to appear); a wait, not a measure.
template <typename Condition>
bool WaitFor(Condition condition) {
    // The condition is tested before the deadline, so it runs at least once. The steady clock
    // keeps changes of the system time out of the wait. Sleeping here processes no Qt events, so
    // the condition has to depend on something outside this thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QThread::msleep(50);
    }
    return true;
}

// One Xvfb server for the suite, on a display number it picks itself.
class XvfbWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) return;
        server_ = new QProcess;
        // With -displayfd 1 the server picks a free display number and writes it to its standard
        // output with a newline once it accepts connections.
        server_->start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                              "640x480x24"});
        if (!server_->waitForStarted(5000)) return;
        QByteArray number;
        // The number may arrive in pieces, so reading goes on until the newline; "99" followed by
        // a newline becomes ":99". A silent server ends the loop after 10 seconds.
        while (!number.contains('\n') && server_->waitForReadyRead(10000)) {
            number += server_->readAllStandardOutput();
        }
        if (number.trimmed().isEmpty()) return;
        display_ = ":" + number.trimmed().toStdString();
        x_ = XOpenDisplay(display_.c_str());
    }
    static void TearDownTestSuite() {
        // The connection is closed before the server stops, because Xlib by default ends the whole
        // process when a connection breaks.
        if (x_) XCloseDisplay(x_);
        x_ = nullptr;
        if (server_) {
            server_->terminate();
            // Asks politely first and kills after 5 seconds. The second wait makes sure the
            // process is gone before its QProcess is deleted.
            if (!server_->waitForFinished(5000)) server_->kill();
            server_->waitForFinished(5000);
            delete server_;
            server_ = nullptr;
        }
    }
    void SetUp() override {
        if (!x_) GTEST_SKIP() << "no Xvfb server could be started";
        display_env_.emplace(display_.c_str());
    }
    void TearDown() override {
        for (Window w : created_) XDestroyWindow(x_, w);
        XSync(x_, False);
        created_.clear();
        // Puts back the DISPLAY value that was in force before the test.
        display_env_.reset();
    }

    // A plain X window; titles set as the test asks, mapped when asked.
    Window makeWindow(const std::string& wmName, const std::string& netWmNameUtf8, bool map) {
        Window w = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 10, 10, 100, 50, 0, 0, 0);
        created_.push_back(w);
        // An empty argument leaves the property off the window entirely, which differs from
        // setting an empty title. WM_NAME of type STRING holds Latin-1 text, while _NET_WM_NAME
        // below holds UTF-8.
        if (!wmName.empty()) {
            XChangeProperty(x_, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(wmName.data()),
                            static_cast<int>(wmName.size()));
        }
        if (!netWmNameUtf8.empty()) {
            XChangeProperty(x_, w, XInternAtom(x_, "_NET_WM_NAME", False),
                            XInternAtom(x_, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(netWmNameUtf8.data()),
                            static_cast<int>(netWmNameUtf8.size()));
        }
        if (map) XMapWindow(x_, w);
        // Waits until the server has handled the requests, so that a listing made over another
        // connection already sees the window.
        XSync(x_, False);
        return w;
    }

    // XQueryTree lists children from bottom to top, so the last one is topmost. Unmapped windows
    // are in that list as well. The array belongs to the caller and must be released with XFree.
    Window topmost() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count);
        Window top = count ? children[count - 1] : 0;
        if (children) XFree(children);
        return top;
    }

    static inline QProcess* server_ = nullptr;
    static inline std::string display_;
    static inline Display* x_ = nullptr;
    std::optional<ScopedDisplay> display_env_;
    std::vector<Window> created_;
};

} // namespace

TEST_F(XvfbWindowsTest, QtWidgetIsListedWithItsTitleInWindows1252) {
    // Another copy of this test program shows the widget on the display, as a second
    // start of the program would see the first one's main window.
    QProcess child;
    // Only the child's copy of the environment is changed. The arguments force the X11 platform
    // plugin and pick the one disabled test that shows the widget.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(display_));
    env.insert(kChildTitleVar, QString::fromUtf8("Quillery - CAF\xC3\x89"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"-platform", "xcb", "--gtest_also_run_disabled_tests",
                 "--gtest_filter=WinlistChild.DISABLED_ShowsTitledWidget"});
    ASSERT_TRUE(child.waitForStarted(5000));

    std::optional<TopLevelWindow> found;
    const bool appeared = WaitFor([&] { return (found = FindTitled("Quillery - CAF\xC9")).has_value(); });
    // The child is stopped before the assertion, since a failing ASSERT returns at once and would
    // skip this.
    child.kill();
    child.waitForFinished(5000);
    ASSERT_TRUE(appeared) << child.readAllStandardError().toStdString();
    EXPECT_NE(found->Handle, 0u);
}

TEST_F(XvfbWindowsTest, TitlesAndWhichWindowsCount) {
    const Window latin1 = makeWindow("Quillery - CAF\xC9", "", true);
    // Carries both title properties, and the UTF-8 one must win over "old name". Its euro sign,
    // three bytes in UTF-8, becomes the single byte 0x80 in Windows-1252.
    const Window both = makeWindow("old name", "Quillery - \xE2\x82\xAC", true);
    makeWindow("Quillery - HIDDEN", "", false);

    bool sawHidden = false, sawLatin1 = false, sawBoth = false;
    for (const TopLevelWindow& window : ListTopLevelWindows()) {
        sawHidden |= window.Title == "Quillery - HIDDEN";
        sawLatin1 |= window.Handle == latin1 && window.Title == "Quillery - CAF\xC9";
        sawBoth |= window.Handle == both && window.Title == "Quillery - \x80";  // the euro sign
    }
    EXPECT_TRUE(sawLatin1);
    EXPECT_TRUE(sawBoth);
    EXPECT_FALSE(sawHidden);
    EXPECT_EQ(WindowTitle(latin1), "Quillery - CAF\xC9");
    EXPECT_EQ(WindowTitle(0x7fffffff), "");  // no such window: no error, no title
}

TEST_F(XvfbWindowsTest, ActivationRaisesFocusesAndRestores) {
    const Window first = makeWindow("first", "", true);
    const Window second = makeWindow("second", "", true);
    // The later window starts on top, so raising the first one is a visible change.
    ASSERT_EQ(topmost(), second);

    ASSERT_TRUE(ActivateWindow(first));
    EXPECT_EQ(topmost(), first);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_, &focus, &revert);
    EXPECT_EQ(focus, first);

    // A window taken off the screen (minimized) comes back.
    XUnmapWindow(x_, second);
    XSync(x_, False);
    ASSERT_TRUE(ActivateWindow(second));
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(x_, second, &attributes), 0);
    // Viewable means that the window and its ancestors are mapped, so activation must have mapped
    // it again and not merely raised it.
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(topmost(), second);

    EXPECT_FALSE(ActivateWindow(0));
    // Xlib's default handler ends the process on a bad window id, so getting false back also shows
    // that the error was absorbed.
    EXPECT_FALSE(ActivateWindow(0x7fffffff));
}

TEST(WinlistWithoutDisplayTest, NothingIsFoundAndNothingFails) {
    // Covers an unset variable, an empty one and a display number on which no server is expected
    // to answer.
    for (const char* display : {static_cast<const char*>(nullptr), "", ":4711"}) {
        ScopedDisplay scoped(display);
        EXPECT_TRUE(ListTopLevelWindows().empty()) << (display ? display : "unset");
        EXPECT_EQ(WindowTitle(1), "");
        EXPECT_FALSE(ActivateWindow(1));
    }
}

// Run only as the child process of the widget test above.
TEST(WinlistChild, DISABLED_ShowsTitledWidget) {
    const char* title = std::getenv(kChildTitleVar);
    if (title == nullptr) GTEST_SKIP();
    QWidget widget;
    widget.setWindowTitle(QString::fromUtf8(title));
    widget.resize(200, 100);
    widget.show();
    // The parent ends this process once it has seen the window.
    QTimer::singleShot(30000, QCoreApplication::instance(), &QCoreApplication::quit);
    // The 30-second timer outlasts the parent's 20-second wait, so the widget stays up for the
    // whole search, and it ends the child even if the parent is gone.
    QCoreApplication::exec();
}
