#pragma once
// A lesson engine over the real key table and romaji table, a fake view, a fake clock and
// recorded hooks.
#include "keyboard/key_table.h"
#include "lesson/course_cycle.h"
#include "lesson/lesson_engine.h"
#include "platform/fake_platform.h"
#include "romaji/romaji_table.h"
#include "tests/lesson/fake_lesson_view.h"

#include <gtest/gtest.h>

namespace keyrova::lesson::testing {

class RecordingHooks : public LessonHooks {
public:
    QStringList calls;
    void prepareRecords() override { calls << QStringLiteral("prepareRecords"); }
    void onTrialEnded() override { calls << QStringLiteral("onTrialEnded"); }
    void showProgressGraph() override { calls << QStringLiteral("graphHyouji"); }
    void saveLifetimeKeyCount() override { calls << QStringLiteral("saveLifetimeKeyCount"); }
    void announceTimeUp() override { calls << QStringLiteral("announceTimeUp"); }
    void resetMenuState() override { calls << QStringLiteral("resetMenuState"); }
    void openRomajiBasicMenu() override { calls << QStringLiteral("openRomajiBasicMenu"); }
    void guidanceKeyOK(const QString &key) override { calls << QStringLiteral("OK ") + key; }
    void guidanceKeyMiss(const QString &key) override { calls << QStringLiteral("Miss ") + key; }
    void guidanceMissInput() override { calls << QStringLiteral("MissInput"); }
};

// Presses and releases the key of each character, with the Shift it needs.
inline void typeInto(LessonEngine &engine, const keyboard::KeyboardModel &keys, const QString &text)
{
    for (const QChar c : text) {
        const keyboard::KeyStroke stroke = keys.findKey(QString(c), engine.courseSet());
        ASSERT_TRUE(stroke.found()) << QString(c).toStdString();
        engine.keyDown(keys.keyVkCode[stroke.key], stroke.shift);
        engine.keyUp(keys.keyVkCode[stroke.key]);
    }
}

// A lesson engine of the alphabet set on its own over the given settings, with a fake view
// and clock and the course cycle after its passes: for the tests of what talks to an engine.
struct StandaloneLesson {
    explicit StandaloneLesson(records::SettingsData &settings)
        : engine(context(settings), view)
        , cycle(engine, view)
    {
        engine.setCourseEnds(&cycle);
        keys.fillAlphabetKeyTable(platform::CourseSet::Alphabet);
        engine.selectCourseSet(platform::CourseSet::Alphabet);
    }
    LessonContext context(records::SettingsData &settings)
    {
        LessonContext context;
        context.keys = &keys;
        context.romajiTable = &romajiTable;
        context.settings = &settings;
        context.clock = &clock;
        return context;
    }
    // A speed-up course over the text, armed and waiting for its first key.
    void startSpeedCourse(const QString &text)
    {
        engine.start(CourseDefinition {}, [text](romaji::QuestionStore &question) {
            question.QuestionText = text;
            question.cutQuestionIntoLines();
            return QuestionOutcome { true };
        });
    }
    void type(const QString &text) { typeInto(engine, keys, text); }

    keyboard::KeyboardModel keys;
    romaji::RomajiTable romajiTable;
    platform::FakeClock clock;
    FakeLessonView view;
    LessonEngine engine;
    CourseCycle cycle;
};

class LessonFixture : public ::testing::Test {
protected:
    LessonFixture()
        : engine(makeContext(), view, &hooks)
        , cycle(engine, view)
    {
        cycle.setRecordHooks(&hooks);
        cycle.setShellHooks(&hooks);
        engine.setCourseEnds(&cycle);
        keys.fillAlphabetKeyTable(platform::CourseSet::Alphabet);
        settings.TrainingPattern[0] = QStringLiteral("FS");
        settings.FingerSpeed[0] = 60;
        settings.SoundMode[0] = 0;
        engine.selectCourseSet(platform::CourseSet::Alphabet);
        engine.setPatternRestoredAfterReviews(QStringLiteral("FS"));
        engine.setCaptionHead(QStringLiteral(" Ｋｅｙｒｏｖａ  V 3.2     Alphabet     "));
        course.menuReturnKeys = QStringLiteral("%S{down}");
    }

    LessonContext makeContext()
    {
        LessonContext context;
        context.keys = &keys;
        context.romajiTable = &romajiTable;
        context.settings = &settings;
        context.clock = &clock;
        // Notes only the number of lines and leaves the store unchanged, so tests that need romaji
        // letters write them themselves.
        context.buildRomajiLines
            = [this](romaji::QuestionStore &store, int lines) { builtRomajiLines = lines; };
        return context;
    }

    void useKana()
    {
        keys.fillKanaKeyTable(2);
        engine.selectCourseSet(platform::CourseSet::Kana);
    }

    // The question of a course: the text cut into lines.
    static QuestionSource textQuestion(const QString &text)
    {
        return [text](romaji::QuestionStore &question) {
            question.QuestionText = text;
            question.cutQuestionIntoLines();
            return QuestionOutcome { true };
        };
    }

    // A speed-up course over the text, armed and waiting for its first key.
    void startSpeedCourse(const QString &text, CourseMode mode = CourseMode::SpeedUp)
    {
        startSpeedCourse(textQuestion(text), mode);
    }
    void startSpeedCourse(const QuestionSource &question, CourseMode mode = CourseMode::SpeedUp)
    {
        CourseDefinition speed = course;
        speed.kind = CourseKind::SpeedUp;
        speed.mode = mode;
        engine.start(speed, question);
    }

    void startPositionCourse(const QString &text, const QString &pattern)
    {
        settings.TrainingPattern[0] = pattern;
        engine.setPatternRestoredAfterReviews(pattern);
        CourseDefinition position = course;
        position.kind = CourseKind::PositionLearning;
        engine.start(position, textQuestion(text));
    }

    // Presses and releases the key of each character, with the Shift it needs.
    void type(const QString &text) { typeInto(engine, keys, text); }

    void press(int virtualKey, bool shift = false)
    {
        engine.keyDown(virtualKey, shift);
        engine.keyUp(virtualKey);
    }

    keyboard::KeyboardModel keys;
    romaji::RomajiTable romajiTable;
    records::SettingsData settings;
    platform::FakeClock clock;
    FakeLessonView view;
    RecordingHooks hooks;
    int builtRomajiLines = -1;
    LessonEngine engine;
    CourseCycle cycle; // what follows each pass
    // The course the helpers start; tests change it before they start one.
    CourseDefinition course;
};

} // namespace keyrova::lesson::testing
