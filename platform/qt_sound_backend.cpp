// The Qt Multimedia sound backend, built as the module keyrova_sound_qt. Each clip or file
// gets one QSoundEffect, kept for the run, so that a clip heard before starts again at once
// without being decoded anew. A new sound stops the one playing, as sndPlaySound does;
// without an output device nothing plays.
#include "platform/sound_backend.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <map>
#include <memory>

namespace keyrova::platform {
namespace {

QUrl urlFor(const QString &source)
{
    if (source.startsWith(QLatin1String(":/")))
        return QUrl(QStringLiteral("qrc") + source);
    return QUrl::fromLocalFile(source);
}

class QtSoundBackend : public SoundBackend {
public:
    QtSoundBackend()
        : deviceCount_(int(QMediaDevices::audioOutputs().size()))
    {
        QObject::connect(&devices_, &QMediaDevices::audioOutputsChanged, &devices_,
            [this] { deviceCount_ = int(QMediaDevices::audioOutputs().size()); });
    }

    int deviceCount() const override { return deviceCount_; }

    void prepare(const QString &source) override
    {
        if (deviceCount_ != 0)
            effectFor(source);
    }

    void play(const QString &source) override
    {
        if (deviceCount_ == 0)
            return;
        QSoundEffect &effect = effectFor(source);
        if (current_ != nullptr)
            current_->stop();
        current_ = &effect;
        effect.play(); // plays as soon as the data are loaded; never waits here
    }

    void stop() override
    {
        for (auto &entry : effects_)
            entry.second->stop();
        current_ = nullptr;
    }

private:
    QSoundEffect &effectFor(const QString &source)
    {
        auto found = effects_.find(source);
        if (found == effects_.end()) {
            auto effect = std::make_unique<QSoundEffect>();
            effect->setSource(urlFor(source));
            found = effects_.emplace(source, std::move(effect)).first;
        }
        return *found->second;
    }

    QMediaDevices devices_; // keeps deviceCount_ current
    int deviceCount_ = 0; // asked once per change, not once per key click
    std::map<QString, std::unique_ptr<QSoundEffect>> effects_; // by resource path or file
    QSoundEffect *current_ = nullptr;
};

} // namespace
} // namespace keyrova::platform

extern "C" Q_DECL_EXPORT keyrova::platform::SoundBackend *keyrova_create_sound_backend(int version)
{
    if (version != keyrova::platform::SoundBackendVersion)
        return nullptr;
    return new keyrova::platform::QtSoundBackend;
}
