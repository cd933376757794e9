// The main of every test program. Listing the tests (test discovery) must not need a
// display, so the QApplication is created only when tests actually run, always on the
// offscreen platform with a private runtime directory. Message boxes that a test did not
// script fail that test instead of waiting for a click that never comes.
#include "support/scripted_msgbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return RUN_ALL_TESTS();
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir runtimeDir;
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
    }
    QApplication app(argc, argv);
    SetMsgBoxHandler(UnscriptedMsgBoxHandler());
    return RUN_ALL_TESTS();
}
