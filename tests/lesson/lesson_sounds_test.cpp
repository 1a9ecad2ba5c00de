/*
 * Checks how clip numbers and wave file names become requests to a sound output, with a fake
 * output recording them. A clip number turns into a resource path, so 503 gives :/sound/503.flac,
 * and numbers without a clip are dropped. Wave names are joined to the program directory passed to
 * the constructor.
 */
#include "lesson/lesson_sounds.h"
#include "platform/fake_platform.h"

#include <gtest/gtest.h>

namespace keyrova::lesson {
namespace {

TEST(LessonSounds, PlaysTheClipsTheProgramCarriesAfterStopping)
{
    platform::FakeSoundOutput output;
    LessonSounds sounds(output, QStringLiteral("\\opt\\keyrova\\bin"));
    sounds.playKeySound(503);
    EXPECT_EQ(output.clipsPlayed, QStringList({ QStringLiteral(":/sound/503.flac") }));
    EXPECT_EQ(output.stopCount, 1);

    // 1072: the shifted "0" key has no symbol and no clip.
    sounds.playKeySound(1072);
    sounds.playKeySound(-5);
    EXPECT_EQ(output.clipsPlayed.size(), 1);
    // Three calls gave three stops but one clip: a number with no clip still silences what was
    // playing.
    EXPECT_EQ(output.stopCount, 3);
    sounds.stopSound();
    EXPECT_EQ(output.stopCount, 4);
}

TEST(LessonSounds, PreparesTheClipsOfTheNumbersThatHaveOne)
{
    platform::FakeSoundOutput output;
    LessonSounds sounds(output, QStringLiteral("\\opt\\keyrova\\bin"));
    sounds.prepareKeySounds({ 1026, 1072, 2220 });
    // A list with no playable number adds nothing to the prepared clips.
    sounds.prepareKeySounds({ 1072 });
    EXPECT_EQ(output.clipsPrepared,
        QStringList({ QStringLiteral(":/sound/1026.flac"), QStringLiteral(":/sound/2220.flac") }));
}

TEST(LessonSounds, WaveFilesPlayBesideTheProgramOnlyWithADevice)
{
    platform::FakeSoundOutput output;
    LessonSounds sounds(output, QStringLiteral("\\opt\\keyrova\\bin"));
    sounds.soundWaveFile(QStringLiteral("SOUND\\pon.wav"));
    EXPECT_EQ(
        output.filesPlayed, QStringList({ QStringLiteral("\\opt\\keyrova\\bin\\SOUND\\pon.wav") }));

    // One name climbs out at once, one starts at the root, and one enters SOUND before climbing
    // above the program directory; the count stays at 1 from pon.wav.
    for (const QString &outside : { QStringLiteral("..\\..\\etc\\x.wav"),
             QStringLiteral("\\tmp\\x.wav"), QStringLiteral("SOUND/../../x.wav") })
        sounds.soundWaveFile(outside);
    EXPECT_EQ(output.filesPlayed.size(), 1);

    platform::FakeSoundOutput silent;
    silent.devices = 0;
    LessonSounds none(silent, QStringLiteral("\\opt\\keyrova\\bin"));
    EXPECT_FALSE(none.soundDeviceFound());
    none.soundWaveFile(QStringLiteral("SOUND\\pon.wav"));
    EXPECT_TRUE(silent.filesPlayed.isEmpty());
}

} // namespace
} // namespace keyrova::lesson
