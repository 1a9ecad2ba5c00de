// Judging a key press: the press and release of the expected key in a running course,
// with the caret move, the question repaint request and the finger images it causes.
#include "keyboard/key_table.h"
#include "lesson/lesson_engine.h"
#include "platform/fake_platform.h"
#include "romaji/romaji_table.h"
#include "tests/lesson/fake_lesson_view.h"

#include <benchmark/benchmark.h>

namespace {

using namespace keyrova;

// The engine is declared last because context() gives it the addresses of the members above it. A
// Course must therefore not be copied or moved.
struct Course {
    keyboard::KeyboardModel keys;
    romaji::RomajiTable table;
    records::SettingsData settings;
    platform::FakeClock clock;
    lesson::testing::FakeLessonView view;
    lesson::LessonEngine engine;

    // The key table, settings and course set are in place before start() is called, which is given
    // the lambda that supplies the question.
    explicit Course(lesson::CourseMode courseMode)
        : engine(context(), view)
    {
        keys.fillAlphabetKeyTable(platform::CourseSet::Alphabet);
        settings.TrainingPattern[0] = QStringLiteral("F");
        settings.FingerSpeed[0] = 60;
        view.recordPaints = false;
        engine.selectCourseSet(platform::CourseSet::Alphabet);
        lesson::CourseDefinition course;
        course.mode = courseMode;
        course.repeatText = true; // the text never ends
        // The sentence is 44 characters with its closing space, so the text is 20 * 44 = 880
        // characters and the repeats join with a space between words. It must be set before it is
        // cut into lines.
        engine.start(course, [](romaji::QuestionStore &question) {
            question.QuestionText
                = QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(20);
            question.cutQuestionIntoLines();
            return lesson::QuestionOutcome { true };
        });
    }

    lesson::LessonContext context()
    {
        lesson::LessonContext c;
        c.keys = &keys;
        c.romajiTable = &table;
        c.settings = &settings;
        c.clock = &clock;
        return c;
    }

    // Presses whatever the engine expects at the moment. Key and shift state are both read before
    // keyDown, which can move the position on to the next character.
    void typeExpectedKey()
    {
        const int vk = engine.keyVkCode(engine.position().NowKeyNo);
        engine.keyDown(vk, engine.position().ShiftNeeded);
        engine.keyUp(vk);
        // This runs inside the timed loop, but the log is emptied only once in thousands of keys,
        // so its share of a single key's time is small.
        if (view.clips.size() > 4096)
            view.clips.clear();
    }
};

void BM_JudgeCorrectKeySpeedCourse(benchmark::State &state)
{
    Course course(lesson::CourseMode::SpeedUp);
    for (auto _ : state)
        course.typeExpectedKey();
    // Using the final position keeps the work of the loop observable to the compiler.
    benchmark::DoNotOptimize(course.engine.position().CharPos);
}
BENCHMARK(BM_JudgeCorrectKeySpeedCourse);

void BM_JudgeCorrectKeyFingerMove(benchmark::State &state)
{
    Course course(lesson::CourseMode::SpeedUp);
    // The course is started in the speed mode and switched afterwards, so the same text and
    // settings serve both benchmarks and only the mode differs.
    course.engine.chooseCourseMode(lesson::CourseMode::FingerMove);
    for (auto _ : state)
        course.typeExpectedKey();
    benchmark::DoNotOptimize(course.engine.position().CharPos);
}
BENCHMARK(BM_JudgeCorrectKeyFingerMove);

void BM_JudgeWrongKey(benchmark::State &state)
{
    Course course(lesson::CourseMode::SpeedUp);
    for (auto _ : state) {
        // The same fixed code is sent each time without asking for the expected key, so unlike
        // typeExpectedKey no lookup is included in the timing.
        course.engine.keyDown(17, false);
        course.engine.keyUp(17);
        // The log is trimmed here as well, because this loop does not go through typeExpectedKey.
        if (course.view.clips.size() > 4096)
            course.view.clips.clear();
    }
    benchmark::DoNotOptimize(course.engine.counts().MissKeyCount);
}
BENCHMARK(BM_JudgeWrongKey);

} // namespace

BENCHMARK_MAIN();
