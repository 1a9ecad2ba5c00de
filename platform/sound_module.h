#pragma once
// The program's wave output. The sound code and the sound libraries live in a module of
// their own (sound_backend.h) that start() loads once the main window has been painted, so
// that neither the audio libraries nor the sound server's connection slow the start-up.
// Until the backend has found its output the device count is not yet known and nothing
// plays; a module that cannot be loaded leaves the program silent with no device, as a
// machine without sound would.
#include "platform/platform.h"

#include <QSet>
#include <QTimer>
#include <deque>
#include <memory>
#include <vector>

namespace keyrova::platform {

class SoundBackend;

class SoundModuleOutput : public SoundOutput {
public:
    // The native path of the module (see soundModulePath()).
    explicit SoundModuleOutput(QString modulePath);
    ~SoundModuleOutput() override;
    std::optional<int> deviceCount() const override;
    void start(const QStringList &readyClips, std::function<void()> whenStarted) override;
    void playClip(const QString &resourcePath) override;
    void prepareClips(const QStringList &resourcePaths) override;
    bool playFile(const QString &windowsPath) override;
    void stop() override;

private:
    void answer(); // the device count is known: the callers of start() are told
    void prepareNextClip(); // one clip of toPrepare_, then again on the next idle turn

    QString modulePath_;
    bool started_ = false;
    bool answered_ = false;
    std::vector<std::function<void()>> waiting_; // whenStarted of each start() so far
    // Something was played since the last stop. Every key stops the sound before playing its
    // own; when nothing has played since, the backend is not asked to stop every clip again.
    bool mayBePlaying_ = false;
    std::unique_ptr<SoundBackend> backend_; // null until started, or when the module failed
    // Clips asked for by prepareClips() and not yet handed to the backend, and every clip
    // ever asked for (the backend keeps what it made ready for the run).
    std::deque<QString> toPrepare_;
    QSet<QString> askedToPrepare_;
    QTimer prepareTimer_; // idle turns of the event loop while toPrepare_ holds clips
};

// The module installed with the program: <program folder>/../lib/keyrova/ (the same layout
// in the build tree). Found from the executable's own folder only.
QString soundModulePath(const QString &programDir);

} // namespace keyrova::platform
