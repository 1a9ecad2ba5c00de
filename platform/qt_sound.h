#pragma once
// Wave output with QSoundEffect. Each clip or file gets one QSoundEffect, kept for the run,
// so that a clip heard before starts again at once without being decoded anew. A new sound
// stops the one playing, as sndPlaySound does; without an output device nothing plays.
#include "platform/platform.h"

#include <QString>
#include <map>
#include <memory>

class QMediaDevices;
class QSoundEffect;

namespace keyrova::platform {

class QtSoundOutput : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;
    int deviceCount() const override;
    void playClip(const QString &resourcePath) override;
    bool playFile(const QString &windowsPath) override;
    void stop() override;

private:
    QSoundEffect &effectFor(const QString &source);
    void start(QSoundEffect &effect);

    std::unique_ptr<QMediaDevices> devices_; // keeps deviceCount_ current
    int deviceCount_ = 0; // asked once per change, not once per key click
    std::map<QString, std::unique_ptr<QSoundEffect>> effects_; // by resource path or file
    QSoundEffect *current_ = nullptr;
};

} // namespace keyrova::platform
