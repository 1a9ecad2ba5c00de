#include "resources/sound/sound_clips.h"

#include <QFile>

// Q_INIT_RESOURCE must be used outside any namespace. Calling it also makes the linker
// keep the resource object, which nothing else refers to, out of the static library.
static void registerSoundClips()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(keyrova_sound);
        return true;
    }();
    (void)registered;
}

namespace keyrova::sound {

QString soundClipPath(int clipNo)
{
    registerSoundClips();
    return QStringLiteral(":/sound/%1.wav").arg(clipNo);
}

bool soundClipExists(int clipNo)
{
    return clipNo > 0 && QFile::exists(soundClipPath(clipNo));
}

} // namespace keyrova::sound
