/*
 * Plays sound through a backend loaded from a shared module on the first start(). Until the
 * backend reports ready, deviceCount() has no value, playing does nothing, and clips and callbacks
 * are queued. answer() ends that phase, also when no backend could be loaded, which then counts as
 * zero devices. Queued clips are prepared one at a time from a timer.
 */
#include "platform/sound_module.h"

#include "platform/sound_backend.h"
#include "platform/winpath.h"

#include <QFileInfo>
#include <QLibrary>

namespace keyrova::platform {

SoundModuleOutput::SoundModuleOutput(QString modulePath)
    : modulePath_(std::move(modulePath))
{
    // An interval of 0 fires once per pass of the event loop, so input and painting get their turn
    // between two clips.
    prepareTimer_.setInterval(0);
    QObject::connect(&prepareTimer_, &QTimer::timeout, [this] { prepareNextClip(); });
}

SoundModuleOutput::~SoundModuleOutput() = default;

QString soundModulePath(const QString &programDir)
{
    return QFileInfo(programDir + QStringLiteral("/../lib/keyrova/libkeyrova_sound.so"))
        .absoluteFilePath();
}

std::optional<int> SoundModuleOutput::deviceCount() const
{
    if (!answered_)
        return std::nullopt;
    return backend_ ? backend_->deviceCount() : 0;
}

void SoundModuleOutput::start(const QStringList &readyClips, std::function<void()> whenStarted)
{
    // Only the first call loads the module; a later one runs its callback at once or queues it
    // until the answer is there.
    if (started_) {
        if (answered_ && whenStarted)
            whenStarted();
        else if (whenStarted)
            waiting_.push_back(std::move(whenStarted));
        return;
    }
    started_ = true;
    if (whenStarted)
        waiting_.push_back(std::move(whenStarted));
    // The module stays loaded for the run: the backend's code lives in it.
    QLibrary module(modulePath_);
    auto create = reinterpret_cast<SoundBackendFactory>(module.resolve(SoundBackendFactoryName));
    if (create != nullptr)
        backend_.reset(create(SoundBackendVersion));
    else
        qWarning("Keyrova: no sound: %s", qPrintable(module.errorString()));
    if (!backend_) {
        answer();
        return;
    }
    // These clips are prepared before answer(), so the waiting callbacks run after the backend has
    // been asked for them.
    backend_->start([this, readyClips] {
        for (const QString &clip : readyClips) {
            askedToPrepare_.insert(clip);
            backend_->prepare(clip);
        }
        answer();
    });
}

void SoundModuleOutput::prepareClips(const QStringList &resourcePaths)
{
    for (const QString &clip : resourcePaths) {
        // Asking for "a", "a" and an empty path queues "a" once; before the answer the clips just
        // wait, and answer() starts the timer.
        if (clip.isEmpty() || askedToPrepare_.contains(clip))
            continue;
        askedToPrepare_.insert(clip);
        toPrepare_.push_back(clip);
    }
    if (answered_ && !toPrepare_.empty())
        prepareTimer_.start();
}

void SoundModuleOutput::prepareNextClip()
{
    if (deviceCount().value_or(0) == 0) { // played later, each is made ready then
        // Forgetting the dropped clips lets a later prepareClips() queue them again once a device
        // is there.
        for (const QString &clip : toPrepare_)
            askedToPrepare_.remove(clip);
        toPrepare_.clear();
    }
    if (toPrepare_.empty()) {
        prepareTimer_.stop();
        return;
    }
    const QString clip = toPrepare_.front();
    toPrepare_.pop_front();
    backend_->prepare(clip);
    if (toPrepare_.empty())
        prepareTimer_.stop();
}

void SoundModuleOutput::answer()
{
    // Set before the callbacks run, so that they see the device count and a start() made from one
    // of them calls back at once.
    answered_ = true;
    if (!toPrepare_.empty())
        prepareTimer_.start();
    const auto waiting = std::move(waiting_);
    waiting_.clear();
    for (const auto &callback : waiting)
        callback();
}

void SoundModuleOutput::playClip(const QString &resourcePath)
{
    // A count other than 0 also proves that backend_ is set, since deviceCount() gives 0 without
    // one.
    if (!resourcePath.isEmpty() && deviceCount().value_or(0) != 0) {
        mayBePlaying_ = true;
        backend_->play(resourcePath);
    }
}

bool SoundModuleOutput::playFile(const QString &windowsPath)
{
    if (deviceCount().value_or(0) == 0)
        return false;
    const QString native = toNativePath(windowsPath);
    if (!QFileInfo(native).isFile())
        return false;
    mayBePlaying_ = true;
    backend_->play(native);
    return true;
}

void SoundModuleOutput::stop()
{
    // The flag stays set after a sound ends by itself; it only spares the backend a stop() when
    // nothing was played since the last one.
    if (backend_ && mayBePlaying_)
        backend_->stop();
    mayBePlaying_ = false;
}

} // namespace keyrova::platform
