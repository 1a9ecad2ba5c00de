// From a key event reaching the main window to the key's sound being started: the judge,
// the view updates and the call to play, in the real window on fake platform services.
#include "app/keyboard_window.h"
#include "platform/fake_platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

using namespace keyrova;

namespace {

// Notes the moment play() is asked for.
class TimedSound : public platform::FakeSoundOutput {
public:
    QElapsedTimer clock;
    qint64 playedAtNs = -1;
    void playClip(const QString &resourcePath) override
    {
        playedAtNs = clock.nsecsElapsed();
        platform::FakeSoundOutput::playClip(resourcePath);
    }
};

void BM_KeyEventToPlay(benchmark::State &state)
{
    platform::FakePlatform fake;
    auto sound = std::make_shared<TimedSound>();
    app::Session session;
    session.platform = fake.platform();
    session.platform.sound = sound;
    session.env.windowsFamily = keyrova::platform::WindowsFamily::Nt;
    session.data.CourseKind.fill(0);
    session.data.FingerSpeed.fill(60);
    session.data.TrainingPattern.fill(QStringLiteral("S"));
    app::KeyboardWindow window(session);
    window.load();
    window.stopGuidance(); // as every course menu does when it opens
    window.startAbcCourse(); // the question "ABC…", its first character armed
    // A wrong key in voice mode asks for the miss sound at once.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    sound->clock.start();
    for (auto _ : state) {
        sound->playedAtNs = -1;
        const qint64 start = sound->clock.nsecsElapsed();
        QCoreApplication::sendEvent(&window, &press);
        if (sound->playedAtNs < 0) {
            state.SkipWithError("the key did not start a sound");
            return;
        }
        state.SetIterationTime(double(sound->playedAtNs - start) / 1e9);
        QCoreApplication::sendEvent(&window, &release);
    }
}

} // namespace

BENCHMARK(BM_KeyEventToPlay)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
