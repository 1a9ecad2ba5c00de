#include "resources/sound/sound_clips.h"

#include <QFile>
#include <QHash>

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
    return QStringLiteral(":/sound/%1.flac").arg(clipNo);
}

// Asked on every key press; the built-in clips never change while the program runs.
bool soundClipExists(int clipNo)
{
    static QHash<int, bool> known;
    if (clipNo <= 0)
        return false;
    if (const auto found = known.constFind(clipNo); found != known.cend())
        return *found;
    return *known.insert(clipNo, QFile::exists(soundClipPath(clipNo)));
}

} // namespace keyrova::sound
