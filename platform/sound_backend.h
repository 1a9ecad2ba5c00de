#pragma once
// The sound backend that lives in its own shared module (keyrova_sound, beside the program
// in lib/keyrova/), so that the sound libraries and the sound server's connection are
// touched only once the main window is on the screen. SoundModuleOutput (sound_module.h)
// loads it and is the program's SoundOutput; this interface is all the two share.
#include <QString>
#include <functional>

namespace keyrova::platform {

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Finds the output without waiting for it; ready runs on the program's thread once
    // deviceCount() has its answer. Nothing else is called before then.
    virtual void start(std::function<void()> ready) = 0;
    // Output devices now; the backend keeps the count current as devices come and go.
    virtual int deviceCount() const = 0;
    // Loads a clip (":/sound/500.flac") or a native file path ahead, so its first play
    // starts at once.
    virtual void prepare(const QString &source) = 0;
    // Stops the sound playing, then plays this one asynchronously.
    virtual void play(const QString &source) = 0;
    virtual void stop() = 0;
};

// The module's one exported function: a new backend, or nullptr when the module was built
// for another version of this interface.
constexpr int SoundBackendVersion = 2;
inline constexpr char SoundBackendFactoryName[] = "keyrova_create_sound_backend";
using SoundBackendFactory = SoundBackend *(*)(int version);

} // namespace keyrova::platform
