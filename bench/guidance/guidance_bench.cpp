// The guided introduction's hot paths: one tick of the step timer and of the hands-shift
// animation, one drill key judged (press, release, verdict and the next step set), and the
// romaji introductory menu built and shown.
#include "guidance/guidance_engine.h"
#include "guidance/romaji_basic_menu.h"
#include "keyboard/key_table.h"
#include "lesson/lesson_engine.h"
#include "platform/fake_platform.h"
#include "romaji/romaji_table.h"
#include "tests/lesson/fake_lesson_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace keyrova;

// A view whose calls do nothing and whose window is never minimised, so the timings hold the
// engine's own work and not that of drawing or sound.
class NullGuidanceView : public guidance::GuidanceView {
public:
    void setGuidanceTimer(guidance::GuidanceTimer, int, bool) override { }
    bool isMinimised() const override { return false; }
    void showKeyboardPicture(int) override { }
    void setPictureVisible(guidance::GuidancePicture, bool) override { }
    void setHomeKeyLabel(int, const QString &, int) override { }
    void setHomeKeyLabelsVisible(bool) override { }
    void playGuidanceVoice(const QString &) override { }
    void stopSound() override { }
    void resetForCourseMenu() override { }
    void setArrowPointer() override { }
};

// Closes the circle between the two engines: the lesson engine judges a key and calls a hook here,
// which hands the verdict to the guidance engine.
class Forward : public lesson::LessonHooks {
public:
    // Null until the body of Drill's constructor sets it, because the lesson engine is built with
    // these hooks before the guidance engine exists. No key may be judged before that.
    guidance::GuidanceEngine *g = nullptr;
    void guidanceKeyOK(const QString &key) override { g->keyOK(key); }
    void guidanceKeyMiss(const QString &key) override { g->keyMiss(key); }
    void guidanceMissInput() override { g->missInput(); }
};

// Both engines are given addresses of the other members, so the order of declaration matters: what
// they point to is built before them and destroyed after them. For the same reason a Drill must
// not be copied or moved.
struct Drill {
    keyboard::KeyboardModel keys;
    romaji::RomajiTable table;
    records::SettingsData settings;
    platform::FakeClock clock;
    lesson::testing::FakeLessonView lessonView;
    NullGuidanceView view;
    Forward hooks;
    lesson::LessonEngine lesson;
    guidance::GuidanceEngine engine;

    Drill()
        : lesson(lessonContext(), lessonView, &hooks)
        , engine(guidanceContext(), view)
    {
        hooks.g = &engine;
        keys.fillAlphabetKeyTable(platform::CourseSet::Romaji);
        settings.CourseKind[0] = 2;
        settings.SoundMode[0] = 2;
        lessonView.recordPaints = false;
        engine.playGuidance();
        // Ticks the introduction forward until it stands in the drill step with a key index other
        // than 0. The loop has no limit, so the name must match the engine's own step name, or the
        // benchmark never starts.
        while (engine.step() != QLatin1String("utikata3") || engine.keyIndex() == 0)
            engine.guidanceStepTick();
    }
    lesson::LessonContext lessonContext()
    {
        lesson::LessonContext c;
        c.keys = &keys;
        c.romajiTable = &table;
        c.settings = &settings;
        c.clock = &clock;
        return c;
    }
    // Hands over the address of lesson, so lesson has to be declared before engine.
    guidance::GuidanceContext guidanceContext()
    {
        guidance::GuidanceContext c;
        c.lesson = &lesson;
        c.lessonView = &lessonView;
        c.settings = &settings;
        c.clock = &clock;
        return c;
    }
    // The fake view's logs grow as keys are judged. Emptying them only beyond 4096 entries bounds
    // the memory over millions of iterations.
    void trimLogs()
    {
        if (lessonView.clips.size() > 4096)
            lessonView.clips.clear();
        if (lessonView.soundFiles.size() > 4096)
            lessonView.soundFiles.clear();
    }
};

void BM_GuidanceStepTick(benchmark::State &state)
{
    Drill drill;
    for (auto _ : state) {
        drill.engine.guidanceStepTick(); // the drill step: the next key armed
        drill.engine.handsShiftTick();
    }
}
BENCHMARK(BM_GuidanceStepTick);

void BM_DemonstrationTick(benchmark::State &state)
{
    Drill drill;
    // The demonstration is started once, from the drill step where the constructor left the
    // engine. The loop then measures its ticks alone.
    drill.engine.startIntroDemo();
    for (auto _ : state)
        drill.engine.introDemoTick();
}
BENCHMARK(BM_DemonstrationTick);

void BM_DrillKeyJudged(benchmark::State &state)
{
    Drill drill;
    for (auto _ : state) {
        // Looked up anew each time, since the expected key changes as the drill goes on. The
        // lookup is part of the measured time.
        const int vk = drill.lesson.keyVkCode(drill.lesson.position().NowKeyNo);
        drill.lesson.keyDown(vk, false);
        drill.lesson.keyUp(vk);
        state.PauseTiming();
        // The verdict may have moved the engine to another step. These untimed ticks bring it back
        // to the drill step, and the one after the loop arms the next key, so each iteration
        // starts with a key to be judged.
        while (drill.engine.step() != QLatin1String("utikata3"))
            drill.engine.guidanceStepTick();
        drill.engine.guidanceStepTick();
        drill.trimLogs();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrillKeyJudged);

void BM_IntroMenuShown(benchmark::State &state)
{
    for (auto _ : state) {
        // Menu and window are made anew each time, so their construction and destruction are timed
        // along with the showing. The window is given the menu, which is declared first and so
        // outlives it.
        guidance::IntroMenu menu;
        guidance::RomajiBasicMenu window(menu, nullptr);
        window.show();
        QApplication::processEvents();
        window.hide();
    }
}
BENCHMARK(BM_IntroMenuShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, whose constructor chooses the platform plugin. The menu
    // benchmark can then show its window without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
