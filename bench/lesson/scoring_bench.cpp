// Scoring a trial and writing its records: the speed and comparisons, the new personal best
// written into Max.dat and the trial appended to Strok.dat, on files of realistic size
// (Max.dat with every member's best on every course, Strok.dat with 100,000 trials).
// Target: under 5 ms per trial. Also the reading and display of a course's best records.
#include "bench/support/trial_history.h"
#include "keyboard/key_table.h"
#include "lesson/lesson_engine.h"
#include "lesson/scoring.h"
#include "platform/basic.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "romaji/romaji_table.h"
#include "tests/lesson/fake_lesson_view.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace keyrova;
using bench::BestRecords;
using bench::HistoryRecords;

struct ScoredCourse {
    QTemporaryDir dir;
    keyboard::KeyboardModel keys;
    romaji::RomajiTable table;
    records::SettingsData settings;
    platform::FakeClock clock;
    lesson::testing::FakeLessonView view;
    lesson::LessonEngine engine;
    records::DataFolders folders;
    std::unique_ptr<lesson::Scoring> scoring;

    ScoredCourse()
        : engine(context(), view)
    {
        bench::writeHistory(dir.filePath(QStringLiteral("Max.dat")), BestRecords);
        bench::writeHistory(dir.filePath(QStringLiteral("Strok.dat")), HistoryRecords);
        const QString folder = platform::toWindowsPath(dir.path());
        folders = { folder, folder, keyrova::platform::WindowsFamily::Nt };
        scoring = std::make_unique<lesson::Scoring>(folders, settings, clock, view, engine);
        scoring->setSeams({ [this] { appendTrial(); }, {}, {}, {} });
        engine.setRecordHooks(scoring.get());
        view.recordPaints = false;

        keys.fillAlphabetKeyTable(platform::CourseSet::Alphabet);
        engine.selectCourseSet(platform::CourseSet::Alphabet);
        trial.mode = lesson::CourseMode::OneMinute;
        trial.courseNo = trial.recordCourseId = 9;
        trial.trialSeconds = 59.5f;
        trial.timedTrial = true;
        trial.repeatText = true; // the text never ends
        engine.defineCourse(trial);
        scoring->findMaxRecords();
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

    // The history entry the graph appends for the trial.
    void appendTrial()
    {
        const lesson::TrialCounts &counts = engine.counts();
        records::TrialRecord r;
        r.MemberNo = std::uint8_t(settings.UserNo);
        r.RecordDate = platform::toOleDate(clock.now());
        const lesson::CourseDefinition &course = engine.course();
        r.CourseCode
            = std::int16_t(platform::storedNumber(engine.courseSet()) * 1000 + course.courseNo);
        r.CourseId = std::int16_t(course.recordCourseId);
        r.CorrectKeys = std::int16_t(counts.CorrectKeyCount);
        r.MissKeys = std::int16_t(counts.MissKeyCount);
        r.Seconds = course.trialSeconds + 0.5f;
        if (!records::appendTrialRecord(folders.UserDataFolder, r).ok())
            std::abort();
    }

    // One finished one-minute trial without a miss, each faster than the one before (a new
    // best each time). Starting it and typing its strokes is not timed.
    void scoreOneTrial(benchmark::State &state, int strokes)
    {
        state.PauseTiming();
        engine.resetForMenu();
        engine.start(trial, [](romaji::QuestionStore &question) {
            question.QuestionText = QStringLiteral("asdfghjkl;");
            question.cutQuestionIntoLines();
            return lesson::QuestionOutcome { true };
        });
        for (int i = std::min(strokes, 32000); i > 0; --i) {
            const int vk = engine.keyVkCode(engine.position().NowKeyNo);
            engine.keyDown(vk, engine.position().ShiftNeeded);
            engine.keyUp(vk);
        }
        view.clips.clear();
        state.ResumeTiming();
        scoring->scoreTrial();
        scoring->resetForMenu();
        scoring->showProgressGraph();
    }

    lesson::CourseDefinition trial;
};

void BM_ScoreTrialAndWriteRecords(benchmark::State &state)
{
    ScoredCourse course;
    int strokes = 1000;
    for (auto _ : state)
        course.scoreOneTrial(state, ++strokes);
    if (!course.scoring->lastFileStatus().ok())
        state.SkipWithError("a record could not be written");
    benchmark::DoNotOptimize(course.scoring->maxRecords().MemberBestRecNo);
}
BENCHMARK(BM_ScoreTrialAndWriteRecords)->Unit(benchmark::kMicrosecond);

void BM_PrepareRecords(benchmark::State &state)
{
    ScoredCourse course;
    for (auto _ : state)
        course.scoring->prepareRecords();
    benchmark::DoNotOptimize(course.scoring->maxRecords().CourseBestRecNo);
}
BENCHMARK(BM_PrepareRecords)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
