#pragma once
// The lesson's sounds on the platform's sound output: the numbered clips built into the
// program (key voices, click, miss, trial ends) and the guidance's wave files beside it.
// The main window's LessonView::playClip and playSoundFile land here.
#include "platform/platform.h"

#include <QString>

namespace keyrova::lesson {

class LessonSounds {
public:
    // The device test is made once, as the start-up does.
    LessonSounds(platform::SoundOutput &output, QString programFolder);

    bool soundDeviceFound() const { return deviceFound_; }
    // Stops what plays, then plays the clip; a number the program carries no clip for
    // plays nothing (and no default sound).
    void playKeySound(int clip);
    void stopSound();
    // A wave file relative to the program folder ("SOUND\pon.wav"), only when a sound
    // device was found. Names that climb out of the program folder are refused.
    void soundWaveFile(const QString &relativePath);

private:
    platform::SoundOutput &output_;
    QString programFolder_;
    bool deviceFound_ = false;
};

} // namespace keyrova::lesson
