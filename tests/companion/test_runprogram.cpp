#include "companion/runprogram.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>

namespace {

// A tiny program on PATH that writes its argument count and arguments to a file.
class RunProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString script = dir_.filePath("pymprobe");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n"
                   "printf '%s\\n' \"$#\" \"$@\" > \"$0.out.tmp\" && mv \"$0.out.tmp\" \"$0.out\"\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir_.path().toStdString() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

    // What the probe wrote, once it has run (empty when it never did).
    QByteArray ProbeOutput() {
        QFile out(dir_.filePath("pymprobe.out"));
        for (QDeadlineTimer deadline(20000); !out.exists() && !deadline.hasExpired();)
            QThread::msleep(20);
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    std::string oldPath_;
};

TEST_F(RunProgramTest, StartsProgramWithTheRestOfTheLineAsOneArgument) {
    ASSERT_EQ(RunProgram("pymprobe.EXE /data/my catalogs/COINS  x"), 0);
    EXPECT_EQ(ProbeOutput(), "1\n/data/my catalogs/COINS  x\n");
}

TEST_F(RunProgramTest, NoArgumentWhenTheLineHoldsOnlyTheProgram) {
    ASSERT_EQ(RunProgram("  pymprobe   "), 0);
    EXPECT_EQ(ProbeOutput(), "0\n");
}

TEST_F(RunProgramTest, MissingProgramOrEmptyLineFails) {
    EXPECT_EQ(RunProgram("no-such-program-here.exe arg"), -1);
    EXPECT_EQ(RunProgram(""), -1);
    EXPECT_EQ(RunProgram("   "), -1);
    // A line that would mean something to a shell is only a program name here.
    EXPECT_EQ(RunProgram("pymprobe;true"), -1);
}

} // namespace
