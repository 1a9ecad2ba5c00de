// Soak: a million key presses through the lesson engine with the real main window as its
// view, over a ten-minute trial whose fake clock never runs out, so the course never ends.
// Resident memory is sampled every 100,000 presses; after the first 100,000 (caches, glyphs)
// it must stay flat. A second soak runs whole trials (course start, typing, the result and
// graph windows, the way back to the menu): the graph lists at most the last 201 trials, so
// after 220 trials that fill it, memory must stay flat (within 0.5 MB) over 200 more.
// The figures are printed and reported as counters. The clips play on the real sound module
// (lib/keyrova/libkeyrova_sound.so) when a sound server or device answers, so that its
// memory is measured too; bench/run-benchmarks.sh starts a private server for it.
#include "app/keyboard_window.h"
#include "platform/fake_platform.h"
#include "platform/sound_module.h"
#include "platform/winpath.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

using namespace keyrova;

namespace {

constexpr int Presses = 1000000;
constexpr int SampleEvery = 100000;
// More than this growth after the warm-up counts as a leak (a few pages of allocator slack
// are not).
constexpr long AllowedGrowthKb = 1024;
// Over whole trials the resident memory stays within half a megabyte.
constexpr long AllowedTrialsGrowthKb = 512;

// The program's own sound output, counting the clips it is asked for.
class CountingSound : public platform::SoundModuleOutput {
public:
    CountingSound()
        : SoundModuleOutput(QStringLiteral(KEYROVA_BENCH_SOUND_MODULE))
    {
        bool answered = false;
        start({}, [&answered] { answered = true; });
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::fprintf(stderr, "sound devices: %d\n", deviceCount().value_or(0));
    }
    long clips = 0;
    void playClip(const QString &resourcePath) override
    {
        ++clips;
        SoundModuleOutput::playClip(resourcePath);
    }
};

// Neither answers nor pointer moves are noted, so that the notes of the fakes do not pass
// for growth of the program.
class QuietMessages : public platform::MessageBoxes {
public:
    platform::Answer show(const platform::MessageRequest &, QWidget *) override
    {
        return platform::Answer::Ok;
    }
};
class QuietDesktop : public platform::FakeDesktop {
public:
    void setPointer(int, int) override { }
};

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// A main window over fakes, the built-in layouts and texts, in the alphabet set, as a member
// who types with the space-bar pattern.
struct SoakWindow {
    QTemporaryDir data;
    platform::FakePlatform fake;
    app::Session session;
    std::shared_ptr<CountingSound> sound = std::make_shared<CountingSound>();
    std::unique_ptr<app::KeyboardWindow> window;

    explicit SoakWindow(bool quietDialogs)
    {
        session.platform = fake.platform();
        session.platform.sound = sound;
        if (quietDialogs) {
            session.platform.messages = std::make_shared<QuietMessages>();
            session.platform.desktop = std::make_shared<QuietDesktop>();
        }
        session.env.windowsFamily = keyrova::platform::WindowsFamily::Nt;
        session.env.appDataFolder = platform::toWindowsPath(QStringLiteral(KEYROVA_BENCH_LAYOUTS));
        session.env.userDataFolder = platform::toWindowsPath(data.path());
        session.env.recordsFolder = session.env.userDataFolder;
        session.env.questionFolder = platform::toWindowsPath(QStringLiteral(KEYROVA_BENCH_MONDAI));
        session.data.UserName[0] = QStringLiteral("Soak");
        session.data.CourseKind.fill(0);
        session.data.FingerSpeed.fill(60);
        session.data.TrainingPattern.fill(QStringLiteral("S"));
        window = std::make_unique<app::KeyboardWindow>(session);
        window->load();
        window->activate();
        window->show();
        window->stopGuidance();
    }
};

void BM_MillionKeyPressesSoak(benchmark::State &state)
{
    SoakWindow soak(false);
    app::KeyboardWindow &window = *soak.window;
    const CountingSound &sound = *soak.sound;
    window.startSpeedCourse(QStringLiteral("mnuAlphTenMinString2")); // Gov.txt, ten minutes
    lesson::LessonEngine &engine = window.engine();
    if (!engine.run().TimedTrial) {
        state.SkipWithError("the ten-minute course did not start");
        return;
    }

    std::vector<long> samples;
    for (auto _ : state) {
        for (int press = 1; press <= Presses; ++press) {
            const int vk = engine.keyVkCode(engine.position().NowKeyNo);
            engine.keyDown(vk, engine.position().ShiftNeeded);
            engine.keyUp(vk);
            if (press % 1000 == 0)
                QCoreApplication::processEvents(); // paints, timers, deferred deletes
            if (press % SampleEvery == 0)
                samples.push_back(residentKb());
        }
    }
    std::fprintf(stderr, "resident memory (kB) every %d presses:", SampleEvery);
    for (long kb : samples)
        std::fprintf(stderr, " %ld", kb);
    std::fprintf(stderr, "\n");
    const long growth = samples.back() - samples.front();
    state.counters["rss_after_100k_kB"] = double(samples.front());
    state.counters["rss_after_1M_kB"] = double(samples.back());
    state.counters["rss_growth_kB"] = double(growth);
    state.counters["strokes"] = double(engine.counts().StrokeCount);
    state.counters["clips"] = double(sound.clips);
    if (growth > AllowedGrowthKb)
        state.SkipWithError("resident memory grew while typing");
}

} // namespace

constexpr int WarmUpTrials = 220;
constexpr int Trials = 200;
constexpr int TrialSampleEvery = 20;

void BM_TrialsSoak(benchmark::State &state)
{
    SoakWindow soak(true);
    app::KeyboardWindow &window = *soak.window;
    lesson::LessonEngine &engine = window.engine();
    // The result and graph windows are modal: each is closed as soon as it shows, as are the
    // menus the way back to the menu opens.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(0);

    std::vector<long> samples;
    long strokes = 0;
    for (auto _ : state) {
        for (int trial = 1 - WarmUpTrials; trial <= Trials; ++trial) {
            window.startSpeedCourse(QStringLiteral("mnuFixABC"));
            QCoreApplication::processEvents();
            for (int press = 0; press < 1000 && !engine.inputLocked(); ++press) {
                const int vk = engine.keyVkCode(engine.position().NowKeyNo);
                engine.keyDown(vk, engine.position().ShiftNeeded);
                engine.keyUp(vk);
                ++strokes;
            }
            for (int turn = 0; turn < 5; ++turn)
                QCoreApplication::processEvents(); // the way back to the menu, deferred deletes
            if (trial >= 0 && trial % TrialSampleEvery == 0)
                samples.push_back(residentKb());
        }
    }
    std::fprintf(
        stderr, "resident memory (kB) every %d trials after %d:", TrialSampleEvery, WarmUpTrials);
    for (long kb : samples)
        std::fprintf(stderr, " %ld", kb);
    std::fprintf(stderr, "\n");
    const long growth = samples.back() - samples.front();
    state.counters["rss_after_warm_up_kB"] = double(samples.front());
    state.counters["rss_after_200_more_trials_kB"] = double(samples.back());
    state.counters["rss_growth_kB"] = double(growth);
    state.counters["strokes"] = double(strokes);
    if (strokes < (WarmUpTrials + Trials) * 26)
        state.SkipWithError("the trials were not typed to their end");
    else if (std::labs(growth) > AllowedTrialsGrowthKb)
        state.SkipWithError("resident memory changed over the trials");
}

BENCHMARK(BM_MillionKeyPressesSoak)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TrialsSoak)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
