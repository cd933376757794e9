// The sound device playing a real wave file to its end on a silent audio server.
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

namespace {

// A mono 16-bit wave file of the given number of silent samples at 8000 Hz.
bool WriteSilentWave(const QString& path, uint32_t samples) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Puts out the low byte first, as RIFF requires on any host: 8000, hex 1F40, becomes 40 1F 00
    // 00.
    auto u32 = [&file](uint32_t v) { for (int i = 0; i < 4; ++i) file.putChar(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&file](uint16_t v) { file.putChar(static_cast<char>(v)); file.putChar(static_cast<char>(v >> 8)); };
    // Two bytes a sample, so 2400 samples make 4800 data bytes and a RIFF size of 4836.
    const uint32_t dataBytes = samples * 2;
    file.write("RIFF"); u32(36 + dataBytes); file.write("WAVEfmt ");
    // Format block of 16 bytes: PCM, one channel, 8000 samples and 16000 bytes a second, 2 bytes a
    // frame, 16 bits a sample. The byte rate must stay rate times frame size.
    u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
    file.write("data"); u32(dataBytes);
    file.write(QByteArray(static_cast<int>(dataBytes), '\0'));
    return file.error() == QFile::NoError;
}

// A PulseAudio server with one null sink in this test's runtime directory.
class NullAudioServer {
public:
    bool start() {
        const QString binary = QStandardPaths::findExecutable("pulseaudio");
        if (binary.isEmpty()) return false;
        server_.setProgram(binary);
        server_.setArguments({"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm",
                              "--load=module-null-sink", "--load=module-native-protocol-unix"});
        server_.start();
        if (!server_.waitForStarted(5000)) return false;
        const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/pulse/native";
        // A started process is not yet listening, so this waits up to 100 times 50 ms, five
        // seconds, for the socket to appear.
        for (int i = 0; i < 100 && !QFile::exists(socket); ++i) QTest::qWait(50);
        return QFile::exists(socket);
    }
    ~NullAudioServer() {
        // Skipped when start never launched the process. A server that outlasts the three seconds
        // is killed by the QProcess destructor.
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(3000);
        }
    }

private:
    QProcess server_;
};

TEST(SoundDevice, PlaysAWaveToItsEndAndReportsDone) {
    // Declared first so that it is destroyed last, after the device that plays through it.
    NullAudioServer server;
    if (!server.start()) GTEST_SKIP() << "no PulseAudio server";
    // Qt may learn of the server's sink later than the socket appears, hence a second wait of up
    // to five seconds.
    for (int i = 0; i < 50 && QMediaDevices::audioOutputs().isEmpty(); ++i) QTest::qWait(100);
    if (QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "audio server not seen";

    QTemporaryDir dir;
    const QString wave = dir.filePath("BELL.WAV");
    ASSERT_TRUE(WriteSilentWave(wave, 2400));  // 0.3 s
    MMControl device;
    QSignalSpy done(&device, &MMControl::Done);
    device.FileName = wave;
    device.Command("Open");
    ASSERT_EQ(device.Error(), 0);
    device.Command("Play");
    EXPECT_EQ(device.Error(), 0);
    EXPECT_TRUE(device.IsPlaying());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(device.IsPlaying());
    device.Command("Close");
    EXPECT_FALSE(device.IsOpen());

    // Stop ends a playing at once and reports it the same way.
    device.Command("Open");
    device.Command("Play");
    device.Command("Stop");
    EXPECT_FALSE(device.IsPlaying());
    // Stop clears IsPlaying before it returns, but Done still comes through the event loop.
    EXPECT_TRUE(done.wait(2000));
    // One Done from the wave that ran out and one from Stop.
    EXPECT_EQ(done.count(), 2);
}

} // namespace
