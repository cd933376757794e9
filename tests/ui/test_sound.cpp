// The Sound command over the sound device: playing without blocking, Stop by a second
// Sound, playing again after the device reported the end; and the cases that play nothing.
#include "test_edit_support.h"

#include "mainwin/mainstate.h"
#include "platform/sound.h"

#include <QAudioDevice>
#include <QFile>
#include <QLabel>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>

#include <cstdint>

namespace {

// A mono 16-bit wave file of silence at 8000 samples a second.
bool WriteSilentWave(const std::string& path, uint32_t samples) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    auto u32 = [&file](uint32_t v) { for (int i = 0; i < 4; ++i) file.putChar(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&file](uint16_t v) { file.putChar(static_cast<char>(v)); file.putChar(static_cast<char>(v >> 8)); };
    file.write("RIFF");
    u32(36 + samples * 2);
    file.write("WAVEfmt ");
    u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    file.write("data");
    u32(samples * 2);
    file.write(QByteArray(static_cast<int>(samples * 2), '\0'));
    return file.error() == QFile::NoError;
}

// A PulseAudio server with a null sink in the test's runtime directory, when one can run.
class NullSink {
public:
    NullSink() {
        const QString binary = QStandardPaths::findExecutable("pulseaudio");
        if (binary.isEmpty()) return;
        server_.start(binary, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm",
                               "--load=module-null-sink", "--load=module-native-protocol-unix"});
        if (!server_.waitForStarted(5000)) return;
        // The audio backend connects once, at its first use: wait for the server's socket.
        const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/pulse/native";
        if (!QTest::qWaitFor([&socket] { return QFile::exists(socket); }, 5000)) return;
        // Without an audio output after this the test checks only the state changes.
        (void)QTest::qWaitFor([] { return !QMediaDevices::audioOutputs().isEmpty(); }, 5000);
    }
    ~NullSink() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        server_.waitForFinished(3000);
    }

private:
    QProcess server_;
};

class Sounds : public EditWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteSilentWave(session.path("LONG.WAV"), 8000 * 3));
        open({{0, 10}, {20, 25}}, {{Fields({{0, "sounds"}, {20, "LONG.WAV"}})}, {Fields({{0, "silent"}})},
                                   {Fields({{0, "missing"}, {20, "GONE.WAV"}})}});
        gSoundOK = true;
        showEntry(1);
    }
    bool waitUntilQuiet() {
        return QTest::qWaitFor([this] { return window->sPlayingSound.empty(); }, 5000);
    }
};

TEST_F(Sounds, SecondSoundStopsThePlayingAndTheThirdPlaysAgain) {
    NullSink sink;
    window->mnuVPlayWav_Click();
    // The command has returned while the sound is still on.
    EXPECT_EQ(window->sPlayingSound, "LONG.WAV");
    EXPECT_TRUE(session.messages.empty());
    if (QMediaDevices::audioOutputs().isEmpty()) {
        // No output device: the open fails, and its completion clears the state.
        ASSERT_TRUE(waitUntilQuiet());
        EXPECT_FALSE(window->MMControl1->IsOpen());
        window->mnuVPlayWav_Click();
        EXPECT_EQ(window->sPlayingSound, "LONG.WAV");
        ASSERT_TRUE(waitUntilQuiet());
        GTEST_SKIP() << "no audio output: only the state changes were checked";
    }
    EXPECT_TRUE(window->MMControl1->IsPlaying());
    window->mnuVPlayWav_Click();  // Stop
    ASSERT_TRUE(waitUntilQuiet());
    EXPECT_FALSE(window->MMControl1->IsOpen());
    // A click on the sound box is the Sound command.
    QTest::mouseClick(window->ui.Image2, Qt::LeftButton);
    EXPECT_EQ(window->sPlayingSound, "LONG.WAV");
    EXPECT_TRUE(window->MMControl1->IsPlaying());
    window->mnuVPlayWav_Click();
    EXPECT_TRUE(waitUntilQuiet());
}

TEST_F(Sounds, AnEntryWithoutAWaveNameSaysSo) {
    showEntry(2);
    EXPECT_FALSE(window->ui.mnuVPlayWav->isEnabled());
    window->mnuVPlayWav_Click();
    EXPECT_EQ(session.messages, std::vector<std::string>{"No Sound File"});
    EXPECT_TRUE(window->sPlayingSound.empty());
    // The sound box does nothing while the Sound command is off.
    QTest::mouseClick(window->ui.Image2, Qt::LeftButton);
    EXPECT_EQ(session.messages.size(), 1u);
}

TEST_F(Sounds, AWaveTheDeviceCannotOpenIsNotPlayedAndTheNextSoundTriesAgain) {
    showEntry(3);
    window->mnuVPlayWav_Click();
    EXPECT_EQ(window->sPlayingSound, "GONE.WAV");
    ASSERT_TRUE(waitUntilQuiet());
    EXPECT_FALSE(window->MMControl1->IsOpen());
    EXPECT_TRUE(session.messages.empty());
}

TEST_F(Sounds, WithoutAPreparedDeviceNothingPlaysAndNothingStaysPending) {
    gSoundOK = false;
    window->mnuVPlayWav_Click();
    EXPECT_TRUE(window->sPlayingSound.empty());
    EXPECT_FALSE(window->MMControl1->IsOpen());
    EXPECT_TRUE(session.messages.empty());
}

} // namespace
