/*
 * Plays whole courses through the lesson engine, from the start message to what follows the last
 * pass. The fixture's helpers start a course on a given text and feed it keys; the outcome is read
 * from the engine's state, the fake view's recordings and hooks.calls, which lists outside calls
 * in order. Starting a course already leaves entries in these recordings, and they add up over a
 * test, so exact comparisons include the start or clear the lists first. Settings and course flags
 * have to be in place before the start.
 */
#include "tests/lesson/lesson_fixture.h"

namespace keyrova::lesson::testing {
namespace {

TEST_F(LessonFixture, StartShowsTheMessageSetsTheCaptionAndArmsTheFirstCharacter)
{
    course.title = QStringLiteral("Random ABC");
    clock.set(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0)));
    startSpeedCourse(QStringLiteral("bca"));
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_EQ(view.messages[0].text, QStringLiteral("スペースキーを押すとスタート"));
    EXPECT_EQ(view.messages[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(
        view.caption, QStringLiteral(" Ｋｅｙｒｏｖａ  V 3.2     Alphabet         Random ABC"));
    EXPECT_TRUE(engine.position().CourseArmed);
    EXPECT_FALSE(engine.inputLocked());
    EXPECT_EQ(engine.position().NowChar, QStringLiteral("b"));
    // An index into the key table, not the key code: b has entry 42 there but is struck as 66.
    EXPECT_EQ(engine.position().NowKeyNo, 42);
    // Kept in seconds since midnight: 10:00:00 is 10 * 3600 = 36000.
    EXPECT_DOUBLE_EQ(engine.counts().StartTime, 36000.0);
    EXPECT_EQ(view.control(Control::Label2).text,
        QStringLiteral(" どこだか判らなかったら、スペースバーを打ってください。"));
    EXPECT_EQ(view.control(Control::Label2).points, 12);
    EXPECT_FALSE(view.speedTimerEnabled);
    EXPECT_EQ(hooks.calls, QStringList({ QStringLiteral("prepareRecords") }));
    // The space bar that answered the message is released in the main window.
    engine.keyUp(32);
    EXPECT_EQ(engine.position().CharPos, 1);
}

TEST_F(LessonFixture, CaptionNamesTheMemberOnlyOnThe95Family)
{
    settings.UserName[0] = QStringLiteral("たろう");
    course.title = QStringLiteral("T");
    engine.setWindowsFamily(platform::WindowsFamily::Family95);
    startSpeedCourse(QStringLiteral("a"));
    EXPECT_TRUE(view.caption.endsWith(QStringLiteral("T    たろう")));
    // The caption is checked after a fresh start for each family. Here the title has to come last,
    // with no member name behind it.
    engine.setWindowsFamily(platform::WindowsFamily::Nt);
    startSpeedCourse(QStringLiteral("a"));
    EXPECT_TRUE(view.caption.endsWith(QStringLiteral("    T")));
}

TEST_F(LessonFixture, StartFromTheIntroductoryMenuBySpaceShowsNoMessage)
{
    course.fromIntroductoryMenu = true;
    // The case needs both flags: the course comes from the introductory menu and the space bar has
    // already been struck to start it.
    course.startedBySpace = true;
    startSpeedCourse(QStringLiteral("a"));
    EXPECT_TRUE(view.messages.isEmpty());
}

TEST_F(LessonFixture, TimedTrialStartsTheSpeedTimer)
{
    course.timedTrial = true;
    startSpeedCourse(QStringLiteral("ab"), CourseMode::OneMinute);
    EXPECT_TRUE(view.speedTimerEnabled);
    EXPECT_TRUE(view.control(Control::Label4).visible);
}

TEST_F(LessonFixture, RepeatedTextCountsRounds)
{
    course.repeatText = true;
    startSpeedCourse(QStringLiteral("ab"));
    type(QStringLiteral("abab"));
    EXPECT_EQ(engine.position().RoundNo, 3);
    EXPECT_EQ(view.control(Control::Label1).text, QStringLiteral("3 周目"));
    EXPECT_TRUE(view.control(Control::Label1).visible);
    EXPECT_EQ(engine.position().LineNo, 1);
    EXPECT_FALSE(engine.inputLocked());
}

TEST_F(LessonFixture, TextsAreCutIntoLinesOf28)
{
    startSpeedCourse(QString(29, QLatin1Char('a')));
    EXPECT_EQ(engine.question().LineCount, 2);
    EXPECT_EQ(engine.question().lineLength(2), 1);
    startSpeedCourse(QString(28, QLatin1Char('a')) + QStringLiteral("゛b"));
    EXPECT_EQ(engine.question().line(2), QStringLiteral("b"));
}

TEST_F(LessonFixture, CleanSpeedPassEndsTheCourse)
{
    // 28 + 1 letters make two lines, so the pass also has to cross a line change before it can
    // end.
    startSpeedCourse(QString(28, QLatin1Char('a')) + QStringLiteral("b"));
    type(QString(28, QLatin1Char('a')) + QStringLiteral("b"));
    EXPECT_EQ(view.messages.last().text, QStringLiteral("素晴らしい！ ノーミスです。"));
    EXPECT_EQ(view.menuKeys, QStringList({ QStringLiteral("%S{down}") }));
    EXPECT_TRUE(engine.inputLocked());
    EXPECT_EQ(engine.counts().StrokeCount, 29);
    // The strokes of the pass remain readable after the course, but the count of correct keys is
    // back at 0 although 29 right keys were typed.
    EXPECT_EQ(engine.counts().CorrectKeyCount, 0);
    EXPECT_EQ(hooks.calls,
        QStringList({ "prepareRecords", "onTrialEnded", "graphHyouji", "saveLifetimeKeyCount" }));
}

TEST_F(LessonFixture, SpeedPassWithMissesIsFollowedByAReview)
{
    startSpeedCourse(QStringLiteral("abc"));
    // A wrong key does not move the position, so the whole text still has to be typed after it.
    press(66); // wrong on a
    type(QStringLiteral("abc"));
    EXPECT_TRUE(engine.misses().InMissReview);
    // The review is built from the character that was missed, a, not from the key struck in its
    // place, b.
    EXPECT_EQ(engine.question().line(1), QStringLiteral("a"));
    EXPECT_TRUE(view.control(Control::MissKeyLabel).visible);
    EXPECT_FALSE(view.control(Control::MissTouchChrText).visible);
    EXPECT_TRUE(view.menuKeys.isEmpty());
    const int messagesBefore = int(view.messages.size());
    type(QStringLiteral("a"));
    // A clean review ends the course without the no-miss message and is not scored.
    EXPECT_EQ(view.messages.size(), messagesBefore);
    EXPECT_EQ(view.menuKeys.size(), 1);
    EXPECT_EQ(hooks.calls.count(QStringLiteral("onTrialEnded")), 1);
    // The wrong key is not in the count either: four keys were struck before the review, three of
    // them right.
    EXPECT_EQ(engine.counts().StrokeCount, 3); // reviews add no strokes
    EXPECT_FALSE(engine.misses().InMissReview);
}

TEST_F(LessonFixture, PatternFSGivesTwoPassesOverTheSameText)
{
    // Each letter of the pattern is one pass over the text: F runs in FingerMove, S in
    // SpaceAdvice.
    startPositionCourse(QStringLiteral("ab"), QStringLiteral("FS"));
    EXPECT_EQ(engine.courseMode(), CourseMode::FingerMove);
    EXPECT_TRUE(view.timer1Enabled);
    EXPECT_EQ(view.timer1Interval, 200);
    type(QStringLiteral("ab"));
    EXPECT_EQ(engine.courseMode(), CourseMode::SpaceAdvice);
    // The second pass begins at the first character by itself, without a new start and without a
    // return to the menu.
    EXPECT_EQ(engine.position().CharPos, 1);
    EXPECT_EQ(engine.position().NowChar, QStringLiteral("a"));
    EXPECT_TRUE(view.control(Control::Label2).visible);
    EXPECT_TRUE(view.menuKeys.isEmpty());
    type(QStringLiteral("ab"));
    EXPECT_EQ(view.menuKeys, QStringList({ QStringLiteral("%S{down}") }));
    EXPECT_TRUE(engine.inputLocked());
    EXPECT_FALSE(engine.position().CourseArmed);
    // Characters add up over the passes: 2 passes * 2 letters = 4.
    EXPECT_EQ(engine.pattern().PositionCharsTyped, 4);
}

TEST_F(LessonFixture, EmptyPatternGivesOnePassInTheCurrentPhase)
{
    // An empty pattern names no phase, so the one chosen before the start has to survive it.
    engine.chooseCourseMode(CourseMode::FingerMove);
    startPositionCourse(QStringLiteral("ab"), QString());
    EXPECT_EQ(engine.courseMode(), CourseMode::FingerMove);
    type(QStringLiteral("ab"));
    EXPECT_EQ(view.menuKeys.size(), 1);
    EXPECT_TRUE(engine.inputLocked());
}

TEST_F(LessonFixture, PositionMissesLeadToAnFSReviewAndThePatternComesBack)
{
    startPositionCourse(QStringLiteral("abc"), QStringLiteral("S"));
    EXPECT_EQ(engine.courseMode(), CourseMode::SpaceAdvice);
    press(67); // wrong on a
    type(QStringLiteral("abc"));
    // A review borrows the pattern setting: "FS" replaces the course's own "S" until the review is
    // over, so code reading the setting meanwhile sees the review's pattern.
    EXPECT_EQ(settings.TrainingPattern[0], QStringLiteral("FS"));
    EXPECT_EQ(engine.courseMode(), CourseMode::FingerMove);
    EXPECT_EQ(engine.question().line(1), QStringLiteral("a"));
    EXPECT_EQ(engine.misses().MissReviewRounds, 1);
    // Counted by characters, not keys: b and c of the three went without a miss, giving 2/3. Three
    // right keys out of four struck would give 0.75.
    EXPECT_FLOAT_EQ(engine.misses().PositionAccuracy, 2.0f / 3.0f);
    EXPECT_TRUE(view.menuKeys.isEmpty());
    type(QStringLiteral("a")); // F pass of the review
    EXPECT_EQ(engine.courseMode(), CourseMode::SpaceAdvice);
    type(QStringLiteral("a")); // S pass
    EXPECT_EQ(settings.TrainingPattern[0], QStringLiteral("S"));
    EXPECT_EQ(view.menuKeys.size(), 1);
    // The round count is already back at 0 here, yet the summary below reports one review, so its
    // text needs the count from before the reset.
    EXPECT_EQ(engine.misses().MissReviewRounds, 0);
    // The course ends with its summary: the first pass's accuracy and the reviews it took.
    ASSERT_FALSE(view.messages.isEmpty());
    EXPECT_EQ(view.messages.last().text,
        QStringLiteral("位置の練習が終わりました。\r\n\r\n正解率 66.67 %　　復習 1 回"));
}

TEST_F(LessonFixture, PositionCourseFromTheIntroductoryMenuRecommendsTheNext)
{
    course.fromIntroductoryMenu = true;
    startPositionCourse(QStringLiteral("ab"), QStringLiteral("F"));
    type(QStringLiteral("ab"));
    // A course from the introductory menu goes back through the openRomajiBasicMenu hook, so no
    // menu keys may be sent as well.
    EXPECT_TRUE(view.menuKeys.isEmpty());
    EXPECT_TRUE(hooks.calls.contains(QStringLiteral("openRomajiBasicMenu")));
    EXPECT_FLOAT_EQ(engine.misses().PositionAccuracy, 1.0f);
    EXPECT_EQ(engine.misses().RecommendNext, 1);
    for (const auto &message : view.messages) // the menu's recommendation sums it up
        EXPECT_FALSE(message.text.startsWith(text::PositionCourseDone));
}

TEST_F(LessonFixture, APositionCourseWithoutMissesEndsWithItsSummary)
{
    startPositionCourse(QStringLiteral("ab"), QStringLiteral("F"));
    type(QStringLiteral("ab"));
    ASSERT_FALSE(view.messages.isEmpty());
    EXPECT_EQ(view.messages.last().text,
        QStringLiteral("位置の練習が終わりました。\r\n\r\n正解率 100.00 %　　復習 0 回"));
    EXPECT_EQ(view.menuKeys.size(), 1);
}

// What follows a pass, by the kind of course and how it went: scoring, the history and graph,
// the review, the no-miss message and the menu the course came from, in this order.
TEST_F(LessonFixture, WhatFollowsAPassInEachKindOfCourse)
{
    enum class Kind { Speed, Timed, Position };
    struct Case {
        const char *name;
        Kind kind;
        bool miss;
        bool fromIntroductoryMenu;
        QStringList calls; // after the course's start
        bool review;
        int noMissMessages;
        int menuKeys;
    };
    // saveLifetimeKeyCount is expected last where the course ends and is absent where a review
    // follows, as the course is not over then. Position courses have no onTrialEnded, because they
    // are not scored as trials. A clean timed trial ends without the no-miss message.
    const Case cases[] = {
        { "clean speed pass", Kind::Speed, false, false,
            { "onTrialEnded", "graphHyouji", "saveLifetimeKeyCount" }, false, 1, 1 },
        { "speed pass with a miss", Kind::Speed, true, false, { "onTrialEnded", "graphHyouji" },
            true, 0, 0 },
        { "clean timed trial", Kind::Timed, false, false,
            { "announceTimeUp", "onTrialEnded", "graphHyouji", "saveLifetimeKeyCount" }, false, 0,
            1 },
        { "timed trial with a miss", Kind::Timed, true, false,
            { "announceTimeUp", "onTrialEnded", "graphHyouji" }, true, 0, 0 },
        { "position course", Kind::Position, false, false,
            { "resetMenuState", "saveLifetimeKeyCount" }, false, 0, 1 },
        { "position course of the introductory menu", Kind::Position, false, true,
            { "resetMenuState", "openRomajiBasicMenu", "saveLifetimeKeyCount" }, false, 0, 0 },
    };
    // The cases share one engine, so each sets every flag it depends on. A case with a miss leaves
    // its review open, and the next start has to replace it.
    for (const Case &c : cases) {
        course.fromIntroductoryMenu = c.fromIntroductoryMenu;
        course.timedTrial = c.kind == Kind::Timed;
        course.trialSeconds = c.kind == Kind::Timed ? 59.5f : 0;
        course.repeatText = c.kind == Kind::Timed;
        if (c.kind == Kind::Position)
            startPositionCourse(QStringLiteral("ab"), QStringLiteral("F"));
        else
            startSpeedCourse(QStringLiteral("ab"),
                c.kind == Kind::Timed ? CourseMode::OneMinute : CourseMode::SpeedUp);
        // The start has already recorded prepareRecords or its message; clearing leaves just what
        // the pass brings about.
        hooks.calls.clear();
        view.messages.clear();
        view.menuKeys.clear();
        if (c.miss)
            press(66); // wrong on a
        type(QStringLiteral("ab"));
        // The text repeats in a timed trial, so typing it out does not end the pass. The end of
        // the time has to be signalled here.
        if (c.kind == Kind::Timed)
            cycle.trialTimeUp();
        EXPECT_EQ(hooks.calls, c.calls) << c.name;
        EXPECT_EQ(engine.misses().InMissReview, c.review) << c.name;
        // Matched by text, because a position course may leave its summary among the messages.
        int noMiss = 0;
        for (const platform::MessageRequest &message : view.messages)
            noMiss += message.text == text::NoMiss ? 1 : 0;
        EXPECT_EQ(noMiss, c.noMissMessages) << c.name;
        EXPECT_EQ(view.menuKeys.size(), c.menuKeys) << c.name;
        // Input stays open for a review, which needs more keys, and is locked once the course has
        // ended.
        EXPECT_EQ(engine.inputLocked(), !c.review) << c.name;
    }
}

TEST_F(LessonFixture, FileCourseStartsWithTheFileDialog)
{
    // With this wait the file dialog takes the place of the start message, and the course is armed
    // all the same.
    course.wait = StartWait::FileToMenu;
    startPositionCourse(QStringLiteral("ab"), QStringLiteral("F"));
    EXPECT_EQ(view.fileToMenuShown, 1);
    EXPECT_TRUE(view.messages.isEmpty());
    EXPECT_TRUE(engine.position().CourseArmed);
}

TEST_F(LessonFixture, MenuResetRestoresTheCoursePattern)
{
    startPositionCourse(QStringLiteral("ab"), QStringLiteral("FFS"));
    // Stands for the pattern a review puts into the setting. The reset has to bring back "FFS"
    // from the course, not keep what it finds here.
    settings.TrainingPattern[0] = QStringLiteral("FS");
    engine.resetForMenu();
    EXPECT_EQ(settings.TrainingPattern[0], QStringLiteral("FFS"));
    EXPECT_TRUE(engine.inputLocked());
    EXPECT_FALSE(view.timer1Enabled);
    // This is the right key for a, so the position staying at 1 shows that locked input ignores
    // even correct keys.
    press(65);
    EXPECT_EQ(engine.position().CharPos, 1);
}

} // namespace
} // namespace keyrova::lesson::testing
