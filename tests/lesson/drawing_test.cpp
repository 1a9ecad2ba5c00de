#include "tests/lesson/lesson_fixture.h"

namespace keyrova::lesson::testing {
namespace {

// Searches from the newest request back and gives nullptr if none of that kind was made. The
// pointer leads into view.paints, so use it before the engine paints again.
const PaintRequest *lastPaint(const FakeLessonView &view, PaintKind kind)
{
    for (auto it = view.paints.crbegin(); it != view.paints.crend(); ++it) {
        if (it->kind == kind)
            return &*it;
    }
    return nullptr;
}

// Inputs for one bar and the widths expected from them: frameWidth is the full length, barWidth
// the part already typed.
struct BarCase {
    int totalChars;
    float trialSeconds;
    int strokes;
    int frameWidth;
    int barWidth;
};

class ProgressBar : public LessonFixture, public ::testing::WithParamInterface<BarCase> { };

TEST_P(ProgressBar, WidthFollowsTheTextOrTheTrial)
{
    const BarCase &c = GetParam();
    // A text of totalChars letters; a timed trial repeats it.
    course.trialSeconds = c.trialSeconds;
    course.repeatText = c.trialSeconds > 0;
    const QString text = QString(c.totalChars, QLatin1Char('a'));
    startSpeedCourse(text);
    type(QString(c.strokes, QLatin1Char('a')));
    engine.drawProgressBar();
    const PaintRequest *paint = lastPaint(view, PaintKind::ProgressBar);
    ASSERT_NE(paint, nullptr);
    ASSERT_EQ(paint->commands.size(), 2);
    EXPECT_EQ(paint->commands[0].box, QRect(1000, 150, c.frameWidth, 64));
    EXPECT_EQ(paint->commands[1].box, QRect(1000, 150, c.barWidth, 64));
    EXPECT_EQ(paint->commands[1].bgr, 0xFFu);
}

// Up to 1000 characters each counts 7 units: 1000 gives 7000 and 10 strokes give 70. From 1001 on
// each counts 2, giving 2002 and 20. The trial of 59.5 seconds still follows the text, 28 * 7 =
// 196, but the one of 599.5 seconds has a frame of 6500 whatever the text, with 2 units per
// stroke: 30 strokes give 60.
INSTANTIATE_TEST_SUITE_P(Bars, ProgressBar,
    ::testing::Values(BarCase { 1000, 0, 10, 7000, 70 }, BarCase { 1001, 0, 10, 2002, 20 },
        BarCase { 28, 59.5f, 3, 196, 21 }, BarCase { 28, 599.5f, 30, 6500, 60 }));

TEST_F(LessonFixture, NoProgressBarInPositionLearningOrReviews)
{
    engine.chooseCourseMode(CourseMode::SpaceAdvice);
    engine.drawProgressBar();
    EXPECT_EQ(lastPaint(view, PaintKind::ProgressBar), nullptr);
    startSpeedCourse(QStringLiteral("ab"));
    press(67); // a miss on "a"
    type(QStringLiteral("ab"));
    ASSERT_TRUE(engine.misses().InMissReview);
    view.paints.clear();
    engine.drawProgressBar();
    EXPECT_EQ(lastPaint(view, PaintKind::ProgressBar), nullptr);
}

TEST_F(LessonFixture, CaretStartsAtTheLineAndMovesByTheCharacterWidth)
{
    startSpeedCourse(QStringLiteral("abc"));
    EXPECT_EQ(engine.drawing().CaretX, 1098);
    const PaintRequest *print = lastPaint(view, PaintKind::QuestionLine);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->commands[0].box, QRect(1000, 1000, 7000, 400));
    EXPECT_EQ(print->commands[1].text, QStringLiteral("abc"));
    press(65);
    EXPECT_EQ(engine.drawing().CaretX, 1198);
    EXPECT_EQ(engine.drawing().PrevCaretX, 1098);
    const PaintRequest *move = lastPaint(view, PaintKind::CaretMove);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->commands.at(2).box, QRect(1098, 1320, 100, 55));
    EXPECT_EQ(move->commands.at(2).bgr, 0xFFFFFFu);
    EXPECT_EQ(move->commands.at(3).box, QRect(1198, 1320, 100, 55));
}

TEST_F(LessonFixture, ClearingTheUpperPartEmptiesIt)
{
    engine.clearUpperPart();
    ASSERT_EQ(view.paints.size(), 1);
    EXPECT_EQ(view.paints[0].kind, PaintKind::ClearUpperPart);
    EXPECT_EQ(view.paints[0].commands[0].box, QRect(1, 1, 8769, 1429));
    EXPECT_EQ(view.paints[0].commands[0].bgr, 0x8000u);
}

// With the spellings shown each kana stands above its spelling, the two lines clear of each
// other; with them hidden the kana follow one another as text, with no gaps for letters that
// are not shown.
TEST_F(LessonFixture, RomajiLineSpacesEachLineForWhatItShows)
{
    keys.fillAlphabetKeyTable(platform::CourseSet::Romaji);
    engine.selectCourseSet(platform::CourseSet::Romaji);
    const auto ka = romajiTable.kanaToKanaNo(QStringLiteral("か"));
    const auto a = romajiTable.kanaToKanaNo(QStringLiteral("あ"));
    startSpeedCourse([ka, a](romaji::QuestionStore &question) {
        question.setLine(1, QStringLiteral("kaa"));
        question.setKanaNo(1, 1, ka);
        question.setKanaNo(1, 2, a);
        question.setKanaCount(1, 3);
        return QuestionOutcome { true };
    });
    engine.repaintQuestion();
    const PaintRequest &off = view.paints.last();
    EXPECT_EQ(off.commands[0].box, QRect(1000, 780, 7200, 620));
    EXPECT_EQ(off.commands[1].at, QPoint(1050, 1000));
    EXPECT_EQ(off.commands[2].at, QPoint(1050 + 100, 1000)); // right after か, 100 wide
    settings.ShowKanaAndRomaji[0] = true;
    engine.repaintQuestion();
    const PaintRequest &both = view.paints.last();
    // Text 240 high: the kana from 790 to 1030, the spellings from 1075 to 1315, above the
    // caret at 1320 and inside the box.
    EXPECT_EQ(both.commands[1].at, QPoint(1050, 790));
    EXPECT_EQ(both.commands[2].at, QPoint(1080, 1075));
    EXPECT_EQ(both.commands[2].text, QStringLiteral("ka"));
    EXPECT_EQ(both.commands[3].at, QPoint(1050 + 200 + 150, 790));
    const int kanaBottom = both.commands[1].at.y() + 240;
    EXPECT_GE(both.commands[2].at.y() - kanaBottom, 30);
    EXPECT_LE(both.commands[2].at.y() + 240, 1320);
    EXPECT_GT(both.commands[1].at.y(), 780);
}

// A line read from a text with kanji: its words stand above it, each over the first kana (or
// character) of its reading, never over the word before.
TEST_F(LessonFixture, OriginalWordsStandAboveTheirReadings)
{
    keys.fillAlphabetKeyTable(platform::CourseSet::Romaji);
    engine.selectCourseSet(platform::CourseSet::Romaji);
    const auto ka = romajiTable.kanaToKanaNo(QStringLiteral("か"));
    const auto a = romajiTable.kanaToKanaNo(QStringLiteral("あ"));
    startSpeedCourse([ka, a](romaji::QuestionStore &question) {
        question.setLine(1, QStringLiteral("kaa"));
        question.setKanaNo(1, 1, ka);
        question.setKanaNo(1, 2, a);
        question.setKanaCount(1, 3);
        // A long first word pushes the second to its right.
        question.setOriginalWords(
            1, { { QStringLiteral("漢字漢字"), 1 }, { QStringLiteral("亜"), 2 } });
        return QuestionOutcome { true };
    });
    engine.repaintQuestion();
    const PaintRequest &romajiLine = view.paints.last();
    EXPECT_EQ(romajiLine.commands[1].at, QPoint(1050, 560));
    EXPECT_EQ(romajiLine.commands[1].text, QStringLiteral("漢字漢字"));
    const int afterFirst = 1050 + int(view.textWidthTwips(QStringLiteral("漢字漢字"))) + 30;
    EXPECT_EQ(romajiLine.commands[2].at, QPoint(std::max(afterFirst, 1050 + 200 + 150), 560));
    EXPECT_EQ(romajiLine.commands[3].at, QPoint(1050, 1000)); // the kana line as before
}

TEST_F(LessonFixture, OriginalWordsStandAboveAKanaLine)
{
    engine.selectCourseSet(platform::CourseSet::Kana);
    startSpeedCourse([](romaji::QuestionStore &question) {
        question.setLine(1, QStringLiteral("とうきょうへ"));
        question.setOriginalWords(
            1, { { QStringLiteral("東京"), 0 }, { QStringLiteral("へ"), 5 } });
        return QuestionOutcome { true };
    });
    engine.repaintQuestion();
    const PaintRequest &line = view.paints.last();
    EXPECT_EQ(line.commands[1].at, QPoint(1100, 780));
    const int underHe = 1100 + int(view.textWidthTwips(QStringLiteral("とうきょう")));
    EXPECT_EQ(line.commands[2].at, QPoint(underHe, 780));
    EXPECT_EQ(line.commands[3].text, QStringLiteral("とうきょうへ"));
}

// Gives key 26, the "a", frames that can be told apart: frame i has picture i at x = 100 * i. The
// frames are set before the course starts, so the animation for the first character already uses
// them.
class FingerAnimation : public LessonFixture {
protected:
    void SetUp() override
    {
        keyboard::KeyRecord &a = keys.keyTable[26];
        a.topX = 1200;
        a.topY = 3000;
        for (int i = 0; i < keyboard::FramesPerKey; ++i)
            a.frames[std::size_t(i)] = { std::int16_t(i), float(100 * i), 50 };
        keys.keyTable[42].frames[1] = { 0, 0, 0 }; // b: no key-press marker
        startPositionCourse(QStringLiteral("ab"), QStringLiteral("F"));
    }
    // Stands in for the timer: n ticks without waiting.
    void tick(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.timer1Tick();
    }
};

TEST_F(FingerAnimation, FiveStepsBuildThePicture)
{
    EXPECT_EQ(view.visibleFingerCount(), 0);
    tick(1);
    EXPECT_FALSE(view.control(Control::KeyTopCharacter).visible);
    tick(1);
    EXPECT_TRUE(view.control(Control::KeyTopCharacter).visible);
    EXPECT_EQ(view.control(Control::KeyTopCharacter).text, QStringLiteral("a"));
    EXPECT_EQ(view.control(Control::KeyTopCharacter).at, QPoint(1200, 3000));
    EXPECT_EQ(view.control(Control::KeyTopCharacter).points, 14);
    EXPECT_TRUE(view.fingerVisible(FingerGroup::ImageNo, 0));
    tick(2);
    EXPECT_TRUE(view.fingerVisible(FingerGroup::ImageNo, 7));
    EXPECT_FALSE(view.fingerVisible(FingerGroup::ImageNo, 8));
    tick(1);
    EXPECT_TRUE(view.fingerVisible(FingerGroup::ImageNo, 9));
    EXPECT_TRUE(view.fingerVisible(FingerGroup::ImageNo, 1)); // key-press marker
    EXPECT_EQ(view.fingerIcon(FingerGroup::ImageNo, 1), 200);
    EXPECT_EQ(view.fingerIcon(FingerGroup::ImageNo, 9), 209);
    EXPECT_FALSE(view.timer1Enabled);
}

TEST_F(FingerAnimation, HeldKeyFreezesTheAnimation)
{
    engine.keyDown(67, false); // a wrong key held down
    tick(3);
    EXPECT_EQ(engine.drawing().AnimStep, 0);
    engine.keyUp(67);
    tick(2);
    EXPECT_EQ(engine.drawing().AnimStep, 2);
}

TEST_F(FingerAnimation, KeyWithoutMarkerFrameGetsNoMarker)
{
    press(65);
    tick(5);
    EXPECT_EQ(engine.position().NowKeyNo, 42);
    EXPECT_FALSE(view.fingerVisible(FingerGroup::ImageNo, 1));
    EXPECT_TRUE(view.fingerVisible(FingerGroup::ImageNo, 9));
}

TEST_F(FingerAnimation, LockedInputStopsTheTimerAndResetsTheMenu)
{
    // The menu reset locks the input; the finger timer runs again, as the window starts it
    // for the romaji introductory menu.
    engine.resetForMenu();
    engine.setTimer1(200, true);
    ASSERT_TRUE(view.timer1Enabled);
    tick(1);
    EXPECT_FALSE(view.timer1Enabled);
    EXPECT_TRUE(hooks.calls.contains(QStringLiteral("resetMenuState")));
}

TEST_F(LessonFixture, RomajiKanaLabelAppearsInStepOneWithADelay)
{
    keys.fillAlphabetKeyTable(platform::CourseSet::Romaji);
    engine.selectCourseSet(platform::CourseSet::Romaji);
    settings.TrainingPattern[0] = QStringLiteral("F");
    settings.ShowKanaAndRomaji[0] = true;
    const auto ka = romajiTable.kanaToKanaNo(QStringLiteral("か"));
    CourseDefinition position = course;
    position.kind = CourseKind::PositionLearning;
    engine.start(position, [ka](romaji::QuestionStore &question) {
        question.setLine(1, QStringLiteral("ka"));
        question.setKanaNo(1, 1, ka);
        question.setKanaCount(1, 2);
        question.setKanaEndMark(1, 2, 150);
        return QuestionOutcome { true };
    });
    EXPECT_TRUE(view.control(Control::Label3).visible);
    engine.timer1Tick();
    EXPECT_EQ(view.control(Control::Label3).text, QStringLiteral("か    ka"));
    engine.timer1Tick(); // the delay
    EXPECT_EQ(engine.drawing().AnimStep, 1);
    engine.timer1Tick();
    EXPECT_EQ(engine.drawing().AnimStep, 2);
    EXPECT_EQ(view.control(Control::KeyTopCharacter).text,
        QStringLiteral("K")); // the key label, upper case
    press(75); // k: no new kana begins at "a"
    engine.timer1Tick();
    engine.timer1Tick();
    EXPECT_EQ(engine.drawing().AnimStep, 2);
}

TEST_F(FingerAnimation, ShiftHandAppearsInStepThree)
{
    keys.shiftFingerFrames[1] = { 3, 10, 20 }; // "A" is struck by the left hand
    engine.letterCaseChosen(true);
    startPositionCourse(QStringLiteral("A"), QStringLiteral("F"));
    ASSERT_TRUE(engine.position().ShiftNeeded);
    tick(2);
    EXPECT_FALSE(view.fingerVisible(FingerGroup::ImageShiftAction, 1));
    tick(1);
    EXPECT_TRUE(view.fingerVisible(FingerGroup::ImageShiftAction, 1));
    EXPECT_EQ(view.fingerIcon(FingerGroup::ImageShiftAction, 1), 203);
}

// The caret stands under each next character as the line is drawn, measured by the view:
// the text before it in a kana or alphabet line (a half-width blank in a kana line, widths
// of a fraction of a twip), in a romaji line the kana being typed and its letters typed so
// far (the printed spelling when both are shown). Not a step per key, which drifts along a
// line whose characters are not all as wide as the step.
TEST_F(LessonFixture, CaretStandsUnderEachCharacterAsDrawn)
{
    struct Case {
        const char *name;
        platform::CourseSet courseSet;
        bool both; // ShowKanaAndRomaji
        double letterWidth;
        QHash<QChar, double> charWidths;
        QString line; // kana/alphabet: the text; romaji: the letters of the kana below
        QStringList kana; // romaji: the kana, each spelled by two letters of the line
        QList<int> carets; // after 0, 1, 2, 3 characters typed
    };
    const Case cases[] = {
        { "kana", platform::CourseSet::Kana, false, 240, { { u' ', 120 } },
            QStringLiteral("あ い。"), {}, { 1108, 1348, 1468, 1708 } },
        { "alphabet", platform::CourseSet::Alphabet, false, 142.5, {}, QStringLiteral("abcd"), {},
            { 1098, 1240, 1383, 1526 } },
        { "romaji", platform::CourseSet::Romaji, false, 127.5, {}, QStringLiteral("kaki"),
            { QStringLiteral("か"), QStringLiteral("き") }, { 1098, 1162, 1226, 1289 } },
        { "romaji, both shown", platform::CourseSet::Romaji, true, 100, { { u'i', 60 } },
            QStringLiteral("kiki"), { QStringLiteral("き"), QStringLiteral("き") },
            { 1098, 1198, 1408, 1508 } },
    };
    for (const Case &c : cases) {
        engine.resetForMenu(); // between courses
        keys.fillForCourseSet(c.courseSet);
        engine.selectCourseSet(c.courseSet);
        settings.ShowKanaAndRomaji[0] = c.both;
        view.letterWidth = c.letterWidth;
        view.charWidths = c.charWidths;
        startSpeedCourse([this, &c](romaji::QuestionStore &q) {
            q.setLine(1, c.line);
            for (int b = 1; b <= c.kana.size(); ++b) {
                q.setKanaNo(1, b, romajiTable.kanaToKanaNo(c.kana[b - 1]));
                q.setKanaEndMark(1, 2 * b, 150);
            }
            q.setKanaCount(1, std::int16_t(c.kana.size() + 1));
            return QuestionOutcome { true };
        });
        QList<int> carets { engine.drawing().CaretX }; // the line drawn from its start
        for (int typed = 1; typed < 4; ++typed) {
            type(c.line.mid(typed - 1, 1));
            carets << engine.drawing().CaretX;
        }
        EXPECT_EQ(carets, c.carets) << c.name;
    }
}

} // namespace
} // namespace keyrova::lesson::testing
