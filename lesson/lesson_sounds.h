#pragma once
// The lesson's sounds on the platform's sound output: the numbered clips built into the
// program (key voices, click, miss, trial ends) and the guidance's wave files beside it.
// The main window's LessonView::playClip and playSoundFile land here.
#include "platform/platform.h"

#include <QHash>
#include <QString>

namespace keyrova::lesson {

class LessonSounds {
public:
    LessonSounds(platform::SoundOutput &output, QString programFolder);

    // False until the sound system has started and found a device.
    bool soundDeviceFound() const { return output_.deviceCount().value_or(0) != 0; }
    // Stops what plays, then plays the clip; a number the program carries no clip for
    // plays nothing (and no default sound).
    void playKeySound(int clip);
    void stopSound();
    // Has the output make these clips ready ahead (numbers without a clip are left out).
    void prepareKeySounds(const QList<int> &clips);
    // A wave file relative to the program folder ("SOUND\pon.wav"), only when a sound
    // device was found. Names that climb out of the program folder are refused.
    void soundWaveFile(const QString &relativePath);

private:
    const QString &clipPath(int clip); // empty for a number without a clip
    platform::SoundOutput &output_;
    QString programFolder_;
    // Each clip's resource path, or an empty one for a number without a clip: looked up once
    // per clip rather than once per key.
    QHash<int, QString> clipPaths_;
};

} // namespace keyrova::lesson
