/*
 * Plays clips and files through QSoundEffect objects cached by source. playClip and playFile check
 * for a device, fetch the effect from effectFor and pass it to start, which silences the previous
 * sound. Entries are not removed from effects_ while the object lives, so current_ can point at
 * one without owning it.
 */
#include "platform/qt_sound.h"

#include "platform/winpath.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace keyrova::platform {
namespace {

QUrl urlFor(const QString &source)
{
    // QSoundEffect takes a URL, so a resource path needs the qrc scheme: ":/sound/1001.wav"
    // becomes "qrc:/sound/1001.wav".
    if (source.startsWith(QLatin1String(":/")))
        return QUrl(QStringLiteral("qrc") + source);
    return QUrl::fromLocalFile(source);
}

} // namespace

QtSoundOutput::QtSoundOutput()
    : devices_(std::make_unique<QMediaDevices>())
    , deviceCount_(int(QMediaDevices::audioOutputs().size()))
{
    // With devices_ as the context object the connection ends when that member is destroyed, so
    // the captured this is not used afterwards.
    QObject::connect(devices_.get(), &QMediaDevices::audioOutputsChanged, devices_.get(),
        [this] { deviceCount_ = int(QMediaDevices::audioOutputs().size()); });
}

// Defined here because the unique_ptr members need the complete Qt types to delete them; the
// header only declares those.
QtSoundOutput::~QtSoundOutput() = default;

int QtSoundOutput::deviceCount() const
{
    return deviceCount_;
}

QSoundEffect &QtSoundOutput::effectFor(const QString &source)
{
    auto found = effects_.find(source);
    if (found == effects_.end()) {
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(urlFor(source));
        found = effects_.emplace(source, std::move(effect)).first;
    }
    // The map holds pointers, so this reference stays good when later sounds are added.
    return *found->second;
}

void QtSoundOutput::start(QSoundEffect &effect)
{
    if (current_ != nullptr)
        current_->stop();
    current_ = &effect;
    effect.play(); // plays as soon as the data are loaded; never waits here
}

void QtSoundOutput::playClip(const QString &resourcePath)
{
    if (resourcePath.isEmpty() || deviceCount() == 0)
        return;
    start(effectFor(resourcePath));
}

bool QtSoundOutput::playFile(const QString &windowsPath)
{
    if (deviceCount() == 0)
        return false;
    const QString native = toNativePath(windowsPath);
    // Checked before effectFor, so a missing file leaves no cache entry. A true result means that
    // playing was requested, not that the data could be decoded.
    if (!QFileInfo(native).isFile())
        return false;
    start(effectFor(native));
    return true;
}

void QtSoundOutput::stop()
{
    for (auto &entry : effects_)
        entry.second->stop();
    current_ = nullptr;
}

} // namespace keyrova::platform
