#include "platform/sound_module.h"

#include "platform/sound_backend.h"
#include "platform/winpath.h"

#include <QFileInfo>
#include <QLibrary>

namespace keyrova::platform {

SoundModuleOutput::SoundModuleOutput(QString modulePath)
    : modulePath_(std::move(modulePath))
{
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
    backend_->start([this, readyClips] {
        for (const QString &clip : readyClips)
            backend_->prepare(clip);
        answer();
    });
}

void SoundModuleOutput::answer()
{
    answered_ = true;
    const auto waiting = std::move(waiting_);
    waiting_.clear();
    for (const auto &callback : waiting)
        callback();
}

void SoundModuleOutput::playClip(const QString &resourcePath)
{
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
    if (backend_ && mayBePlaying_)
        backend_->stop();
    mayBePlaying_ = false;
}

} // namespace keyrova::platform
