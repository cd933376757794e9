#pragma once
// The sound device as the program drives it: a file name, a command text ("Open", "Play",
// "Stop", "Close"), the result of the last command and a Done signal once a playing has
// ended, been stopped or could not start. Playing never blocks.
#include <QObject>
#include <QString>

#include <memory>

class QSoundEffect;

class MMControl : public QObject {
    Q_OBJECT
public:
    explicit MMControl(QObject* parent = nullptr);
    ~MMControl() override;

    // Device options as the program sets them at start-up; kept for the caller, the
    // playing itself does not depend on them.
    bool Notify = false;
    bool Wait = true;
    bool Shareable = false;
    QString DeviceType;
    QString FileName;

    // Runs a command; an unknown command sets Error and does nothing else.
    void Command(const QString& command);
    // 0 after a command that succeeded, otherwise the device's error number.
    int Error() const { return error_; }
    bool IsOpen() const { return open_; }
    bool IsPlaying() const;

    // Error numbers of the device.
    static constexpr int kErrUnknownCommand = 261;
    static constexpr int kErrNoDevice = 263;
    static constexpr int kErrNotOpen = 264;
    static constexpr int kErrFileNotFound = 275;
    static constexpr int kErrCannotPlay = 277;

signals:
    // A playing has ended or was stopped, or an Open failed: the caller may close now.
    void Done();

private:
    void open();
    void play();
    void stop();
    void close();
    void finishPlaying();

    std::unique_ptr<QSoundEffect> effect_;
    int error_ = 0;
    bool open_ = false;
    bool playing_ = false;
};
