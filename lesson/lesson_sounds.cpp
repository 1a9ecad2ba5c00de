/*
 * Plays key voices by clip number and wave files by a path relative to the program folder, both
 * through one sound output. Key clips go through a cache of resolved paths, which
 * prepareKeySounds() can fill ahead of the first key press; wave file names are checked before
 * they are joined to the folder.
 */
#include "lesson/lesson_sounds.h"

#include "platform/winpath.h"
#include "resources/sound/sound_clips.h"

#include <QStringList>

namespace keyrova::lesson {

namespace {

// "SOUND\pon.wav" is fine; an absolute name or one with a ".." component is not.
bool staysInProgramFolder(const QString &relativePath)
{
    if (relativePath.isEmpty() || relativePath.startsWith(QLatin1Char('\\'))
        || relativePath.startsWith(QLatin1Char('/')) || relativePath.contains(QLatin1Char(':')))
        return false;
    // Both separators are unified first so that "a/../b" is caught too. Whole components are
    // compared, so a name such as "a..b.wav" passes.
    const QStringList parts = QString(relativePath)
                                  .replace(QLatin1Char('/'), QLatin1Char('\\'))
                                  .split(QLatin1Char('\\'));
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

LessonSounds::LessonSounds(platform::SoundOutput &output, QString programFolder)
    : output_(output)
    , programFolder_(std::move(programFolder))
{
}

void LessonSounds::playKeySound(int clip)
{
    // Stops the previous sound first, so a clip without a path still silences it.
    output_.stop();
    if (!soundDeviceFound()) // nothing could play it: no need to look for it
        return;
    const QString &path = clipPath(clip);
    if (!path.isEmpty())
        output_.playClip(path);
}

const QString &LessonSounds::clipPath(int clip)
{
    auto known = clipPaths_.constFind(clip);
    // A number without a clip is stored as an empty path, so it too is looked up only once.
    if (known == clipPaths_.cend())
        known = clipPaths_.insert(
            clip, sound::soundClipExists(clip) ? sound::soundClipPath(clip) : QString());
    return *known;
}

void LessonSounds::prepareKeySounds(const QList<int> &clips)
{
    QStringList paths;
    for (int clip : clips) {
        const QString &path = clipPath(clip);
        if (!path.isEmpty())
            paths.append(path);
    }
    if (!paths.isEmpty())
        output_.prepareClips(paths);
}

void LessonSounds::stopSound()
{
    output_.stop();
}

void LessonSounds::soundWaveFile(const QString &relativePath)
{
    if (!soundDeviceFound() || !staysInProgramFolder(relativePath))
        return;
    output_.playFile(platform::joinWindowsPath(programFolder_, QLatin1Char('\\') + relativePath));
}

} // namespace keyrova::lesson
