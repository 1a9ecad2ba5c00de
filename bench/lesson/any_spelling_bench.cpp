// Judging a romaji key with "どの綴りでも正解にする" on (target: under 20 µs a key): a line
// of し ち つ しゃ っ ん ふ じ しゅ typed round after round, every other round in other
// spellings than the shown ones, so that the line is spelled anew as it is typed.
#include "keyboard/key_table.h"
#include "lesson/lesson_engine.h"
#include "platform/fake_platform.h"
#include "romaji/romaji_settings.h"
#include "romaji/romaji_table.h"
#include "romaji/text_conversion.h"
#include "tests/lesson/fake_lesson_view.h"

#include <benchmark/benchmark.h>

namespace {

using namespace keyrova;

// 16 characters that make 14 kana, since しゃ and しゅ are pairs. OtherSpellings must spell the same
// kana in the same order, here in 33 keys, or its letters are judged as misses.
const QString LineKana = QStringLiteral("しちつしゃっかんあふじしゅんかつ");
// The っ is typed on its own as xtu instead of by doubling the k of か. The first ん needs its
// apostrophe because あ follows, and "na" would read as な; the second stands before か and needs
// none.
const QString OtherSpellings = QStringLiteral("shichitsushaxtukan'afujishunkatsu");

// The engine keeps pointers into this object and the lambda in context() captures this, so a
// RomajiCourse must stay where it was built. The members that context() points to are declared
// before engine.
struct RomajiCourse {
    keyboard::KeyboardModel keys;
    romaji::RomajiTable table;
    romaji::RomajiSettings romajiSettings { table };
    records::SettingsData settings;
    platform::FakeClock clock;
    lesson::testing::FakeLessonView view;
    lesson::LessonEngine engine;
    QList<keyboard::KeyStroke> otherStrokes;

    RomajiCourse()
        : engine(context(), view)
    {
        keys.fillAlphabetKeyTable(platform::CourseSet::Romaji);
        engine.selectCourseSet(platform::CourseSet::Romaji);
        romajiSettings.setAnySpelling(0, true);
        settings.ShowKanaAndRomaji[0] = true;
        settings.FingerSpeed[0] = 60;
        view.recordPaints = false;
        lesson::CourseDefinition course;
        course.mode = lesson::CourseMode::SpeedUp;
        course.repeatText = true; // the text never ends
        engine.start(course, [this](romaji::QuestionStore &q) {
            // Positions count from 1 and end one past the last kana: the 14 kana leave it at 15,
            // which is the figure given to setKanaCount.
            int position = 1;
            for (qsizetype i = 0; i < LineKana.size(); ++i) {
                std::int16_t n = table.kanaToKanaNo(LineKana.mid(i, 1));
                // The small っ gets the number for a doubled consonant instead of the one looked up
                // for it alone. For a pair, i++ consumes the second character: at i = 3 the text
                // is しゃ, i becomes 4, and the loop goes on with っ at 5.
                if (LineKana.at(i) == QChar(u'っ'))
                    n = romaji::kana_no::DoublingTsu;
                else if (i + 1 < LineKana.size() && table.isKanaPair(LineKana.mid(i, 2)))
                    n = table.kanaToKanaNo(LineKana.mid(i++, 2));
                q.setKanaNo(1, position++, n);
            }
            q.setKanaCount(1, std::int16_t(position));
            engine.romajiLineBuilder()(q, 1);
            return lesson::QuestionOutcome { true };
        });
        // Looked up once here, so that the search for a key is not part of the timing. It needs
        // the key table filled at the top of the constructor.
        for (const QChar c : OtherSpellings)
            otherStrokes.append(keys.findKey(QString(c), platform::CourseSet::Romaji));
    }

    lesson::LessonContext context()
    {
        lesson::LessonContext c;
        c.keys = &keys;
        c.romajiTable = &table;
        c.romajiSettings = &romajiSettings;
        c.settings = &settings;
        c.clock = &clock;
        c.buildRomajiLines = [this](romaji::QuestionStore &store, int lines) {
            romaji::buildRomajiLines(table, true, store, lines);
        };
        return c;
    }

    // The stroke's key indexes the table directly, so it must be one that was found. Press and
    // release go together, and the clip log is emptied now and then to bound its size.
    void press(const keyboard::KeyStroke &stroke)
    {
        const int vk = keys.keyVkCode[std::size_t(stroke.key)];
        engine.keyDown(vk, stroke.shift);
        engine.keyUp(vk);
        if (view.clips.size() > 4096)
            view.clips.clear();
    }
    // Asks the engine each time, because the expected key and its shift state change after every
    // letter.
    void typeShownLetter() { press({ engine.position().NowKeyNo, engine.position().ShiftNeeded }); }
};

void BM_AnySpellingShownLetters(benchmark::State &state)
{
    RomajiCourse course;
    for (auto _ : state)
        course.typeShownLetter();
    benchmark::DoNotOptimize(course.engine.counts().CorrectKeyCount);
    // A single miss would mean that another path than the accepting one was timed, so the result
    // is then marked as an error.
    if (course.engine.counts().MissKeyCount != 0)
        state.SkipWithError("a shown letter was judged a miss");
}
BENCHMARK(BM_AnySpellingShownLetters);

void BM_AnySpellingOtherSpellings(benchmark::State &state)
{
    RomajiCourse course;
    int next = 0; // the letter of OtherSpellings; -1: a round of the shown letters
    int round = course.engine.position().RoundNo;
    for (auto _ : state) {
        if (next >= 0)
            course.press(course.otherStrokes[next++]);
        else
            course.typeShownLetter();
        // A new round number means that the line is finished. The 33rd key leaves next at 33, one
        // past the last stroke, and the change of round must come with that key so that next is
        // set to -1 before it is used again. After a round of shown letters it goes back to 0.
        if (course.engine.position().RoundNo != round) {
            round = course.engine.position().RoundNo;
            next = next >= 0 ? -1 : 0;
        }
    }
    benchmark::DoNotOptimize(course.engine.counts().CorrectKeyCount);
    if (course.engine.counts().MissKeyCount != 0)
        state.SkipWithError("another spelling was judged a miss");
}
BENCHMARK(BM_AnySpellingOtherSpellings);

} // namespace

BENCHMARK_MAIN();
