/*
 * Plays one sound file at a time through QSoundEffect, driven by command texts. Opening first
 * closes what was open, then prepares an effect for the file in FileName, which play starts. The
 * end of a playing arrives through the effect's signals or through stop, and both lead to
 * finishPlaying. Done is sent by a zero timer, so it reaches the caller after the command has
 * returned and needs a running event loop.
 */
#include "platform/sound.h"

#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

MMControl::MMControl(QObject* parent) : QObject(parent) {}

// Defined here because the unique_ptr needs the complete QSoundEffect, which the header only
// declares.
MMControl::~MMControl() = default;

void MMControl::Command(const QString& command) {
    const QString c = command.trimmed().toLower();
    if (c == "open") open();
    else if (c == "play") play();
    else if (c == "stop") stop();
    else if (c == "close") close();
    else error_ = kErrUnknownCommand;
}

bool MMControl::IsPlaying() const { return playing_; }

void MMControl::open() {
    close();
    // Without an output device a sound effect "plays" for ever; treat it as a failed open
    // and report the end at once so the caller's state is cleared.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        error_ = kErrNoDevice;
    } else if (!QFileInfo(FileName).isFile()) {
        error_ = kErrFileNotFound;
    } else {
        error_ = 0;
    }
    if (error_ != 0) {
        QTimer::singleShot(0, this, [this] { emit Done(); });
        return;
    }
    effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath()));
    connect(effect_.get(), &QSoundEffect::playingChanged, this, [this] {
        if (playing_ && effect_ && !effect_->isPlaying()) finishPlaying();
    });
    connect(effect_.get(), &QSoundEffect::statusChanged, this, [this] {
        if (playing_ && effect_ && effect_->status() == QSoundEffect::Error) finishPlaying();
    });
    open_ = true;
}

void MMControl::play() {
    if (!open_ || !effect_) {
        error_ = kErrNotOpen;
        return;
    }
    if (effect_->status() == QSoundEffect::Error) {
        error_ = kErrCannotPlay;
        QTimer::singleShot(0, this, [this] { emit Done(); });
        return;
    }
    error_ = 0;
    // Set before play(), so a signal raised during that call already finds a playing to finish.
    playing_ = true;
    effect_->play();
}

void MMControl::stop() {
    if (!open_ || !effect_) {
        error_ = kErrNotOpen;
        return;
    }
    error_ = 0;
    if (playing_) {
        effect_->stop();
        // stop() may or may not report playingChanged; finish exactly once either way.
        if (playing_) finishPlaying();
    }
}

void MMControl::close() {
    error_ = 0;
    playing_ = false;
    if (effect_) {
        // Disconnected before stop(), so closing never reports Done.
        effect_->disconnect(this);
        effect_->stop();
        effect_.reset();
    }
    open_ = false;
}

void MMControl::finishPlaying() {
    playing_ = false;
    QTimer::singleShot(0, this, [this] { emit Done(); });
}
