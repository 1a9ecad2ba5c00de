// Starting the built-in courses: what each start leaves armed, what a text that cannot be
// read does to the menu, and the steps the file slots share.
#include "courses/course_starter.h"
#include "tests/lesson/lesson_fixture.h"

#include <gtest/gtest.h>

using namespace keyrova;
using namespace keyrova::courses;

namespace {

// The window's side: the reader puts a scripted line into the question (or fails), the
// menu reset and the menu keys are recorded.
class FakeCourseHost : public CourseHost {
public:
    QStringList calls;
    QString text = QStringLiteral("the lazy dog"); // what a reader reads
    bool readFails = false;

    romaji::ConversionResult readText(
        TextReader reader, const romaji::TextSource &source, romaji::QuestionStore &store) override
    {
        calls << QStringLiteral("read %1 %2%3")
                     .arg(int(reader))
                     .arg(source.path,
                         source.wholeFileQuestion ? QStringLiteral(" whole") : QString());
        romaji::ConversionResult result;
        result.startAborted = readFails;
        result.courseRecordName = source.path;
        if (!readFails) {
            store.setLine(1, text);
            store.setLine(2, QString());
        }
        return result;
    }
    void resetForCourseMenu() override { calls << QStringLiteral("ClsForMenu"); }
    void sendMenuKeys(const QString &keys) override { calls << QStringLiteral("keys ") + keys; }
    void useGothicFont() override { calls << QStringLiteral("gothic"); }
};

class CourseStarterTest : public lesson::testing::LessonFixture {
protected:
    CourseStarterTest()
        : random(7)
        , starter(
              { &keys, &romajiTable, &random, QStringLiteral("C:\\Keyrova\\Mondai") }, engine, host)
    {
    }

    // Waiting for the space bar with the first character of line 1 armed.
    void expectArmed(const QString &returnKeys)
    {
        EXPECT_FALSE(engine.inputLocked());
        EXPECT_EQ(engine.position().LineNo, 1);
        EXPECT_EQ(engine.position().CharPos, 1);
        EXPECT_FALSE(engine.question().line(1).isEmpty());
        EXPECT_EQ(engine.course().menuReturnKeys, returnKeys);
    }

    static SpeedCourse textCourse(Trial trial, TextReader reader = TextReader::Alphabet)
    {
        SpeedCourse course {};
        course.title = QStringLiteral("brown fox  ");
        course.family = SpeedFamily::TextFile;
        course.source = QStringLiteral("b-fox.txt");
        course.dataFile = QStringLiteral("\\asp7.dat");
        course.courseNo = 7;
        course.trial = trial;
        course.clearOnFail = true;
        course.returnKeys = QStringLiteral("%S{down}{down}");
        course.reader = reader;
        return course;
    }

    platform::RandomSource random;
    FakeCourseHost host;
    CourseStarter starter;
};

TEST_F(CourseStarterTest, EveryBuiltInStartEndsArmedOnLineOne)
{
    struct Case {
        const char *name;
        std::function<void(CourseStarter &)> start;
        QString returnKeys;
    };
    const PositionCourse position { "mnuHome", QStringLiteral("Home  "), QStringLiteral("asdf"),
        QStringLiteral("%P{down}") };
    SpeedCourse fixed {};
    fixed.family = SpeedFamily::FixedText;
    fixed.source = FixedAbcLine;
    fixed.returnKeys = QStringLiteral("%S{down}");
    SpeedCourse randomText = fixed;
    randomText.family = SpeedFamily::RandomText;
    randomText.source = QStringLiteral("abc");
    randomText.questionLength = 40;
    const Case cases[] = {
        { "position", [&](CourseStarter &c) { c.startPositionCourse(position); },
            position.returnKeys },
        { "abc", [](CourseStarter &c) { c.startAbcCourse(); }, AbcReturnKeys },
        { "fixed text", [&](CourseStarter &c) { c.startSpeedCourse(fixed); }, fixed.returnKeys },
        { "random text", [&](CourseStarter &c) { c.startSpeedCourse(randomText); },
            fixed.returnKeys },
        { "text file", [&](CourseStarter &c) { c.startSpeedCourse(textCourse(Trial::None)); },
            QStringLiteral("%S{down}{down}") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A course left at the third letter of its third line.
        startSpeedCourse(QString(3 * 28, QLatin1Char('a')));
        type(QString(2 * 28 + 2, QLatin1Char('a')));
        ASSERT_EQ(engine.position().LineNo, 3);
        ASSERT_EQ(engine.position().CharPos, 3);
        c.start(starter);
        expectArmed(c.returnKeys);
    }
}

TEST_F(CourseStarterTest, ATimedTextIsReadWholeAndArmsTheTrial)
{
    starter.startSpeedCourse(textCourse(Trial::TenMinutes));
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("read 0 b-fox.txt whole") });
    EXPECT_TRUE(engine.run().TimedTrial);
    EXPECT_TRUE(engine.run().RepeatText);
    EXPECT_FLOAT_EQ(engine.course().trialSeconds, 599.5f);
    EXPECT_EQ(engine.course().recordName, QStringLiteral("b-fox.txt"));
    EXPECT_EQ(engine.course().courseNo, 7);
    EXPECT_EQ(engine.course().recordCourseId, 7);
    expectArmed(QStringLiteral("%S{down}{down}"));
}

// A text that cannot be read reopens the course's menu, after the menu reset where the
// course asks for one; nothing is armed.
TEST_F(CourseStarterTest, AnUnreadableTextReopensTheMenu)
{
    host.readFails = true;
    starter.startSpeedCourse(textCourse(Trial::OneMinute));
    EXPECT_EQ(host.calls,
        QStringList({ QStringLiteral("read 0 b-fox.txt whole"), QStringLiteral("ClsForMenu"),
            QStringLiteral("keys %S{down}{down}") }));
    EXPECT_FALSE(engine.position().CourseArmed); // the course could not start
    EXPECT_FALSE(engine.run().TimedTrial);
    // A later dialog reopens the menu of the course that could not start.
    EXPECT_EQ(engine.course().menuReturnKeys, QStringLiteral("%S{down}{down}"));

    host.calls.clear();
    RomajiCourse text = romajiPositionCourses().front();
    starter.startRomajiPositionCourse(text);
    EXPECT_EQ(host.calls.mid(1), QStringList { QStringLiteral("keys ") + text.returnKeys });
    text.sendsKeysOnFail = false;
    host.calls.clear();
    starter.startRomajiPositionCourse(text);
    EXPECT_EQ(host.calls.size(), 1); // only the read
}

// A syllable course lays out its kana lines, has the romaji lines built and drawn in the
// gothic font.
TEST_F(CourseStarterTest, ASyllableCourseOfTheIntroduction)
{
    const RomajiCourse &aiueo = romajiIntroductionCourses()[0];
    starter.startRomajiIntroduction(0);
    EXPECT_EQ(engine.course().syllables, aiueo.syllables);
    EXPECT_EQ(builtRomajiLines, 1);
    EXPECT_GT(engine.question().kanaCount(1), 0);
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("gothic") });
    EXPECT_FALSE(engine.inputLocked());
    EXPECT_EQ(engine.course().menuReturnKeys, aiueo.returnKeys);

    host.calls.clear();
    starter.startRomajiIntroduction(20); // no such course
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(CourseStarterTest, AGeneratedCourse)
{
    const GeneratedCourse drill { QStringLiteral("Weak keys  "), 40, QStringLiteral("%S{up}") };
    EXPECT_FALSE(starter.startGeneratedSpeedCourse(
        drill, [](romaji::QuestionStore &, const lesson::CourseDefinition &) { return false; }));
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("ClsForMenu") });
    EXPECT_TRUE(engine.course().menuReturnKeys.isEmpty());

    host.calls.clear();
    engine.selectCourseSet(platform::CourseSet::Romaji);
    EXPECT_TRUE(starter.startGeneratedSpeedCourse(
        drill, [](romaji::QuestionStore &question, const lesson::CourseDefinition &) {
            question.setLine(1, QStringLiteral("asdf"));
            return true;
        }));
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("gothic") }); // romaji lines
    EXPECT_EQ(engine.courseMode(), lesson::CourseMode::SpeedUp);
    EXPECT_EQ(engine.course().recordCourseId, 40);
    expectArmed(drill.returnKeys);
}

// A course that waits in FileToMenu is counted and armed before the wait's outcome is known
// (a file removed from the menu there ends it); going back to the menu sends the keys the
// course had before the reset.
TEST_F(CourseStarterTest, AWaitThatEndsTheCourse)
{
    lesson::CourseDefinition file = starter.newCourse(lesson::CourseKind::SpeedUp);
    file.wait = lesson::StartWait::FileToMenu;
    file.timedTrial = true;
    file.menuReturnKeys = QStringLiteral("%F{down}");
    ASSERT_TRUE(engine.start(file, textQuestion(QStringLiteral("abc"))));
    EXPECT_EQ(view.fileToMenuShown, 1);
    EXPECT_EQ(engine.position().CharPos, 1);
    EXPECT_TRUE(engine.run().TimedTrial);
    EXPECT_EQ(engine.question().QuestionTotalChars, 3);
    starter.backToMenu(engine.course().menuReturnKeys, true);
    EXPECT_EQ(
        host.calls, QStringList({ QStringLiteral("ClsForMenu"), QStringLiteral("keys %F{down}") }));
}

} // namespace
