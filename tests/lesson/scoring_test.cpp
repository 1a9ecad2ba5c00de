/*
 * Runs scoring against a scripted lesson: typed keys go through the engine, which calls Scoring as
 * its record hooks, while a settable clock and hand-made timer ticks stand in for real time.
 * Scoring reads and writes Max.dat in a temporary folder, updates the recorded view and calls
 * seams that count or collect instead of opening windows. A timed trial ends on a tick past its
 * limit, other courses on their last stroke. Scoring and the engine are both reset for the menu
 * before a course that must count as a new one. Small text and colour helpers are checked at the
 * end without the fixture.
 */
#include "lesson/scoring.h"
#include "platform/basic.h"
#include "platform/winpath.h"
#include "tests/lesson/lesson_fixture.h"
#include "tests/support/temp_dir.h"

namespace keyrova::lesson::testing {
namespace {

const QString Text28 = QStringLiteral("asdfghjklqwertyuiopzxcvbnmas"); // 28 letters, one line

// Builds a stored best. The course code packs set and number, so set 0, course 9 gives 9 and set
// 2, course 9 would give 2009. With 60 seconds the correct keys equal the strokes per minute,
// which lets the tests read speeds straight from the arguments.
records::TrialRecord bestRecord(int member, int courseSet, int courseNo, int correct, float seconds)
{
    records::TrialRecord r;
    r.MemberNo = std::uint8_t(member);
    r.RecordDate = 40000;
    r.CourseCode = std::int16_t(courseSet * 1000 + courseNo);
    r.CourseId = std::int16_t(courseNo);
    r.CorrectKeys = std::int16_t(correct);
    r.Seconds = seconds;
    return r;
}

// A lesson engine with Scoring as its record hooks over a temporary data folder; the shell
// hooks stay recorded.
class ScoringFixture : public LessonFixture {
protected:
    // Scoring is built from references to the base fixture's engine, view and clock, then
    // registered with both the engine and the cycle. The seams are only stored at this point, so
    // it does not matter that the counters they touch are initialised after scoring.
    ScoringFixture()
        : scoring(folders(), settings, clock, view, engine, recordingSeams())
    {
        engine.setRecordHooks(&scoring);
        cycle.setRecordHooks(&scoring);
        settings.UserName[0] = QStringLiteral("たろう");
        settings.UserName[1] = QStringLiteral("はなこ");
        clock.set(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0)));
    }

    records::DataFolders folders() const
    {
        // Every folder field points at the same temporary directory, so Max.dat is found there
        // whichever field is used.
        const QString folder = platform::toWindowsPath(dir.path());
        return { folder, folder, platform::WindowsFamily::Nt, folder };
    }

    // The lambdas capture the fixture and count calls. Tests that need to look at the moment of a
    // call copy this set, replace a member and pass it to setSeams.
    ScoringSeams recordingSeams()
    {
        ScoringSeams seams;
        seams.recordTrial = [this] {
            ++trialsRecorded;
            // What the history entry would read: the seconds after the scoring's corrections.
            recordedSeconds = engine.counts().EndTime - engine.counts().StartTime;
        };
        seams.showGraph = [this] { ++graphsShown; };
        seams.showResultForm = [this](const ResultTexts &texts) { results.append(texts); };
        return seams;
    }

    // Replaces the file with the given records in order. Record numbers count from 1, so the third
    // one written is record 3.
    void writeMaxFile(const std::vector<records::TrialRecord> &records)
    {
        QByteArray bytes;
        for (const records::TrialRecord &r : records)
            bytes += records::encodeTrialRecord(r);
        dir.write(QStringLiteral("Max.dat"), bytes);
    }

    std::vector<records::TrialRecord> maxFile() const
    {
        std::vector<records::TrialRecord> records;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(records::readTrialRecords(dir.file(QStringLiteral("Max.dat")), records).ok());
        return records;
    }

    // A positive trialSeconds also makes the text repeat, which a trial needs once more than 28
    // strokes are typed. timedTrial is cleared here, so a caller wanting a trial sets it
    // afterwards.
    void defineCourse(CourseMode mode, int courseNo, float trialSeconds = 0)
    {
        course.kind = CourseKind::SpeedUp;
        course.mode = mode;
        course.courseNo = course.recordCourseId = courseNo;
        course.trialSeconds = trialSeconds;
        course.repeatText = trialSeconds > 0;
        course.timedTrial = false;
    }

    // The defined course over the text, armed and waiting for its first key.
    void startCourse(const QString &text) { engine.start(course, textQuestion(text)); }

    // The defined course prepared (its records shown), with nothing to ask.
    void prepareCourse()
    {
        engine.start(course, [](romaji::QuestionStore &) { return QuestionOutcome {}; });
    }

    // A timed trial over Text28, armed at the fixture's clock.
    void startTrial(float trialSeconds, int courseNo = 9)
    {
        // The limits sit half a second below the full time: 599.5 selects the ten-minute mode,
        // 59.5 the one-minute mode.
        defineCourse(trialSeconds > 599 ? CourseMode::TenMinute : CourseMode::OneMinute, courseNo,
            trialSeconds);
        course.timedTrial = true;
        startCourse(Text28);
    }

    // Types the text over and over, cut to the exact count: for 180 strokes seven copies make 196
    // letters, of which the first 180 are typed.
    void typeStrokes(int count)
    {
        QString text;
        while (text.size() < count)
            text += Text28;
        type(text.left(count));
    }

    // Advances the clock from where it stands, so successive calls add up, then delivers a single
    // tick. The false says the window is not minimised.
    void tickAfter(double seconds)
    {
        clock.advanceMs(qint64(seconds * 1000));
        scoring.speedTimerTick(false);
    }

    QString label4() const { return view.control(Control::Label4).text; }

    // Must stay declared before scoring, whose initialiser calls folders() and so needs the
    // directory to exist already.
    keyrova::testing::TempDir dir;
    Scoring scoring;
    int trialsRecorded = 0;
    int graphsShown = 0;
    // Negative until a trial is recorded, so a missing call cannot pass for a time of zero.
    double recordedSeconds = -1;
    QList<ResultTexts> results;
};

// --- Timed trials ------------------------------------------------------------------------

TEST_F(ScoringFixture, TimedTrialsScoreStrokesPerMinuteAndStoreWholeMinutes)
{
    struct Case {
        float trialSeconds;
        int strokes;
        double speed;
        float storedSeconds;
        int endClip;
        QString headline;
    };
    // Both rows come to 180 a minute: 180 strokes in one minute, 1800 in ten. The stored time is
    // the whole minute, not the 59.75 s on the clock, which would have given about 180.75.
    const Case cases[] = {
        { 59.5f, 180, 180, 60, 503, QStringLiteral("   一分経過しました。  ") },
        { 599.5f, 1800, 180, 600, 502, QStringLiteral("   １０分経過しました。  ") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trialSeconds);
        // Scoring handles a course's end once until it is reset, so both resets are needed for the
        // second case to be recorded.
        scoring.resetForMenu();
        engine.resetForMenu();
        view.messages.clear();
        view.clips.clear();
        // An empty file makes each case a first record for course 9 and leaves exactly one record
        // to check.
        dir.write(QStringLiteral("Max.dat"), {});
        startTrial(c.trialSeconds);
        typeStrokes(c.strokes);
        tickAfter(c.trialSeconds + 0.25);

        EXPECT_FALSE(view.speedTimerEnabled);
        ASSERT_EQ(view.messages.size(), 2); // the start message, then the end of the time
        EXPECT_EQ(view.messages[1].text,
            c.headline + QStringLiteral("\r\n\r\n        180  ｽﾄﾛｰｸ /分\r\n\r\n")
                + QStringLiteral("素晴らしい！  ノーミスでした。"));
        EXPECT_EQ(view.clips.last(), c.endClip);
        EXPECT_EQ(scoring.nowSpeed(), std::optional<double>(c.speed));

        const auto stored = maxFile();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].CorrectKeys, c.strokes);
        EXPECT_EQ(stored[0].Seconds, c.storedSeconds);
        EXPECT_EQ(stored[0].CourseCode, 9);
        EXPECT_FLOAT_EQ(records::recordSpeed(stored[0]), float(c.speed));
        // After a trial without misses there is nothing to review, so input is locked and the menu
        // keys are sent.
        EXPECT_TRUE(engine.inputLocked());
        EXPECT_EQ(view.menuKeys.last(), QStringLiteral("%S{down}"));
    }
    EXPECT_EQ(trialsRecorded, 2);
}

TEST_F(ScoringFixture, TimeUpWithMissesStartsTheReviewWithoutPraise)
{
    startTrial(59.5f);
    typeStrokes(10);
    // Ten strokes reach "q", so the eleventh letter is due and Z is a miss at "w". The review then
    // starts at that letter.
    press('Z'); // "w" is expected
    tickAfter(60);
    ASSERT_EQ(view.messages.size(), 2);
    EXPECT_EQ(view.messages[1].text,
        QStringLiteral("   一分経過しました。  \r\n\r\n        10  ｽﾄﾛｰｸ /分\r\n\r\n"));
    EXPECT_TRUE(engine.misses().InMissReview);
    EXPECT_EQ(engine.position().NowChar, QStringLiteral("w"));
    EXPECT_TRUE(view.menuKeys.isEmpty());
    EXPECT_EQ(trialsRecorded, 1);
    // The result window's figures: one miss in ten strokes, the trial's minute.
    ASSERT_EQ(results.size(), 1);
    // The rate is (10 - 1) / 10 = 90.00 %; counting the wrong key as an eleventh stroke would give
    // 90.91.
    EXPECT_EQ(results[0].figures, QStringLiteral("ミス 1 回　　正解率 90.00 %　　時間 1:00"));
}

// The end of the time is announced to the window before its message opens, once, so the
// keys typed on past the end can be held back (a review pass announces nothing).
TEST_F(ScoringFixture, TheEndOfATrialIsAnnouncedBeforeItsMessage)
{
    // setSeams takes a whole set, so the recording seams are copied and the announcement added to
    // them. The message count is captured inside the callback because the order of the two events
    // cannot be seen afterwards.
    ScoringSeams seams = recordingSeams();
    qsizetype messagesAtTheEnd = -1;
    int ends = 0;
    seams.trialEnding = [&] {
        ++ends;
        messagesAtTheEnd = view.messages.size();
    };
    scoring.setSeams(seams);
    startTrial(59.5f);
    typeStrokes(10);
    press('Z');
    tickAfter(60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(messagesAtTheEnd, 1); // only the start message was shown
    ASSERT_TRUE(engine.misses().InMissReview);
    // The review is running by now, so another late tick must not announce a second end.
    tickAfter(61);
    EXPECT_EQ(ends, 1);
}

// After a pass with misses the record display shows while the result window and the graph are
// up; the pass's "Misskey⇒…" line, which stands in its rows, is gone by then.
TEST_F(ScoringFixture, TheMissedKeysGiveWayToTheRecordDisplayAtThePassEnd)
{
    ScoringSeams seams = recordingSeams();
    int overlaps = 0, graphs = 0;
    // Visibility is sampled while the graph seam runs, since the review that follows changes the
    // view again. This lambda takes the place of the counting one, hence the separate graphs
    // counter.
    seams.showGraph = [&] {
        ++graphs;
        if (view.control(Control::CourseBestLabel).visible
            && view.control(Control::MissTouchChrText).visible)
            ++overlaps;
    };
    scoring.setSeams(seams);
    startTrial(59.5f);
    typeStrokes(10);
    press('Z');
    // Without this the overlap check would pass even if the line had never been shown.
    ASSERT_TRUE(view.control(Control::MissTouchChrText).visible);
    tickAfter(60);
    EXPECT_EQ(graphs, 1);
    EXPECT_EQ(overlaps, 0);
    ASSERT_TRUE(engine.misses().InMissReview);
}

TEST_F(ScoringFixture, TrialEndSoundOffPlaysNothing)
{
    scoring.setTrialEndSound(false);
    startTrial(59.5f);
    tickAfter(60);
    EXPECT_FALSE(view.clips.contains(503));
}

TEST_F(ScoringFixture, ElapsedTimeShowsMinutesColonAndRoundedSecondsWithAZeroFirstMinute)
{
    struct Case {
        double elapsed;
        QString shown;
    };
    // Seconds are rounded before being split into minutes, so 59.6 becomes 60 and shows as 1:00,
    // and 125.4 becomes 125 and shows as 2:05.
    const Case cases[] = {
        { 0.25, QStringLiteral("0:00") },
        { 1.5, QStringLiteral("0:02") }, // halves to even
        { 2.5, QStringLiteral("0:02") },
        { 59.6, QStringLiteral("1:00") },
        { 61, QStringLiteral("1:01") },
        { 125.4, QStringLiteral("2:05") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.elapsed);
        clock.set(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0)));
        // The ten-minute limit keeps all the sample times inside the trial, so no tick here ends
        // it.
        startTrial(599.5f);
        tickAfter(c.elapsed);
        EXPECT_EQ(label4(), c.shown);
    }
}

TEST_F(ScoringFixture, OneMinuteTrialShowsOneMinuteAtFiftyNinePointSixAndEnds)
{
    startTrial(59.5f);
    // 59.4 s is under the 59.5 limit and rounds to 59. The next 0.2 s brings 59.6, past the limit
    // and rounded to 60, so the display reaches 1:00 on the tick that ends the trial.
    tickAfter(59.4);
    EXPECT_EQ(label4(), QStringLiteral("0:59"));
    EXPECT_TRUE(view.speedTimerEnabled);
    tickAfter(0.2);
    EXPECT_EQ(label4(), QStringLiteral("1:00"));
    EXPECT_FALSE(view.speedTimerEnabled);
    EXPECT_EQ(view.messages.size(), 2);
    // A tick already queued when the timer stopped ends nothing twice.
    tickAfter(0.25);
    EXPECT_EQ(view.messages.size(), 2);
}

TEST_F(ScoringFixture, ElapsedTimeRunsOnAcrossMidnightAndWaitsWhileMinimised)
{
    clock.set(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 58)));
    startTrial(599.5f);
    // From 23:59:58 to 00:00:03 is 5 s; subtracting times of day alone would give -86395. The
    // minimised tick writes nothing, and the next normal one shows the full 5 s because the time
    // comes from the clock, not from counting ticks.
    clock.set(QDateTime(QDate(2024, 5, 2), QTime(0, 0, 3)));
    scoring.speedTimerTick(true);
    EXPECT_EQ(label4(), QString());
    scoring.speedTimerTick(false);
    EXPECT_EQ(label4(), QStringLiteral("0:05"));
}

TEST_F(ScoringFixture, ANewTrialDoesNotKeepThePreviousTrialsTime)
{
    startTrial(59.5f);
    tickAfter(59.6);
    EXPECT_EQ(label4(), QStringLiteral("1:00"));
    scoring.resetForMenu();
    engine.resetForMenu();
    startTrial(59.5f);
    // 0.25 s rounds to 0:00, so a leftover 1:00 from the first trial would be noticed.
    tickAfter(0.25);
    EXPECT_EQ(label4(), QStringLiteral("0:00"));
}

// --- Courses timed by the clock ----------------------------------------------------------

TEST_F(ScoringFixture, CourseTimesAreCorrectedForOneTickAndForMidnight)
{
    struct Case {
        QTime start;
        QTime end;
        double seconds;
    };
    // A course that ends at its starting time counts as 0.1 s, which avoids dividing by zero and
    // gives 28 * 60 / 0.1 = 16800. The 20 s across midnight give 84 a minute, the 14 s give 120.
    const Case cases[] = {
        { QTime(10, 0, 0), QTime(10, 0, 0), 0.1 }, // finished in the tick it started
        { QTime(23, 59, 50), QTime(0, 0, 10), 20 },
        { QTime(10, 0, 0), QTime(10, 0, 14), 14 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        scoring.resetForMenu();
        engine.resetForMenu();
        dir.write(QStringLiteral("Max.dat"), {});
        clock.set(QDateTime(QDate(2024, 5, 1), c.start));
        defineCourse(CourseMode::SpeedUp, 2);
        startCourse(Text28);
        // An end earlier in the day than the start means the next day, so the date moves on with
        // it.
        clock.set(QDateTime(QDate(2024, 5, c.end < c.start ? 2 : 1), c.end));
        // These courses need no tick: the last stroke of the text ends them and triggers the
        // scoring.
        type(Text28);

        const double speed = 28 * 60 / c.seconds;
        ASSERT_TRUE(scoring.nowSpeed().has_value());
        EXPECT_NEAR(*scoring.nowSpeed(), speed, 1e-6);
        EXPECT_NEAR(recordedSeconds, c.seconds, 1e-6);
        const auto stored = maxFile();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_FLOAT_EQ(stored[0].Seconds, float(c.seconds));
    }
}

// --- Personal bests ----------------------------------------------------------------------

TEST_F(ScoringFixture, FirstTrialSetsAPersonalBestAndAppendsItsRecord)
{
    // Another member's faster record of this course and the member's record of another course.
    writeMaxFile({ bestRecord(1, 0, 9, 500, 60), bestRecord(0, 0, 5, 90, 60) });
    startTrial(59.5f);
    typeStrokes(120);
    tickAfter(60);

    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].speed, QStringLiteral("120.00  ｽﾄﾛｰｸ／分"));
    // The member has no earlier record of course 9, so the gain is the full speed, 120 - 0. The
    // other member's 500 keeps this from being a course record.
    EXPECT_EQ(results[0].gain, QStringLiteral("120.00 ｽﾄﾛｰｸ ｱｯﾌﾟ"));
    EXPECT_FALSE(results[0].courseRecord);
    EXPECT_EQ(results[0].figures, QStringLiteral("ミス 0 回　　正解率 100.00 %　　時間 1:00"));
    const auto stored = maxFile();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].MemberNo, 0);
    EXPECT_EQ(stored[2].CourseCode, 9);
    EXPECT_EQ(stored[2].CourseId, 9);
    EXPECT_EQ(stored[2].CorrectKeys, 120);
    EXPECT_EQ(platform::fromOleDate(stored[2].RecordDate).date(), QDate(2024, 5, 1));
    // The new record was appended after the two existing ones, and record numbers start at 1, so
    // it is stored[2] here but number 3 there.
    EXPECT_EQ(scoring.maxRecords().MemberBestRecNo, 3);
}

TEST_F(ScoringFixture, BeatingEveryoneIsACourseRecordAndOverwritesTheMembersBest)
{
    writeMaxFile({ bestRecord(0, 0, 9, 100, 60), bestRecord(1, 0, 9, 150, 60) });
    startTrial(59.5f);
    typeStrokes(200);
    tickAfter(60);

    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].courseRecord);
    // The gain is measured against the member's own 100, not the course's 150: 200 - 100 = 100.
    // The member's record is replaced in its place, so the file keeps two records and the other
    // member's stays as it was.
    EXPECT_EQ(results[0].gain, QStringLiteral("100.00 ｽﾄﾛｰｸ ｱｯﾌﾟ"));
    const auto stored = maxFile();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].CorrectKeys, 200);
    EXPECT_EQ(stored[1].CorrectKeys, 150);
    EXPECT_EQ(scoring.maxRecords().CourseBestRecord, stored[0]);
}

TEST_F(ScoringFixture, SlowerTrialShowsNoResultButTheCurrentSpeed)
{
    writeMaxFile({ bestRecord(0, 0, 9, 300, 60) });
    startTrial(59.5f);
    typeStrokes(150);
    tickAfter(60);

    // 150 does not beat the stored 300, so no result window opens and the file is left alone. The
    // display still takes 150 as today's best and as the current speed.
    EXPECT_TRUE(results.isEmpty());
    EXPECT_EQ(maxFile()[0].CorrectKeys, 300);
    EXPECT_TRUE(view.control(Control::CourseBestLabel).visible);
    EXPECT_EQ(view.control(Control::CourseBestLabel).text,
        QStringLiteral(" This course your Max =  300.00 ｽﾄﾛｰｸ\r\n"
                       "       Today your   Max =  150.00\r\n"
                       "       Now   your speed =  150.00"));
}

TEST_F(ScoringFixture, AMissReviewNeverChangesTheRecords)
{
    // Three strokes in three seconds set a first record, and the X at "b" leaves one letter to
    // review. File, speed and call counts are compared after the review to show that it scored
    // nothing.
    defineCourse(CourseMode::SpeedUp, 2);
    startCourse(QStringLiteral("abc"));
    clock.advanceMs(3000);
    type(QStringLiteral("a"));
    press('X'); // "b" is expected
    type(QStringLiteral("bc"));
    ASSERT_TRUE(engine.misses().InMissReview);
    const QByteArray afterTrial = dir.read(QStringLiteral("Max.dat"));
    ASSERT_EQ(afterTrial.size(), records::TrialRecordSize);
    const std::optional<double> speed = scoring.nowSpeed();

    clock.advanceMs(100); // the review is much faster
    type(QStringLiteral("b"));
    EXPECT_FALSE(engine.misses().InMissReview);
    EXPECT_EQ(dir.read(QStringLiteral("Max.dat")), afterTrial);
    EXPECT_EQ(scoring.nowSpeed(), speed);
    EXPECT_EQ(results.size(), 1);
    EXPECT_EQ(trialsRecorded, 1); // the history gets the trial once per course
    EXPECT_EQ(graphsShown, 1);
}

TEST_F(ScoringFixture, CourseNumbersOutsideTodaysTableAreScoredWithoutATodayBest)
{
    defineCourse(CourseMode::SpeedUp, 700);
    startCourse(QStringLiteral("abc"));
    clock.advanceMs(1000);
    type(QStringLiteral("abc"));
    // Three strokes in one second still bring up the result window, but its speed line reads 0.00,
    // matching the 0 that todayBest returns for course 700.
    EXPECT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].speed, QStringLiteral("0.00  ｽﾄﾛｰｸ／分"));
    EXPECT_EQ(scoring.todayBest(0, platform::CourseSet::Alphabet, 700), 0);
}

// --- Record display ----------------------------------------------------------------------

TEST_F(ScoringFixture, RecordDisplayOnBothWindowsFamilies)
{
    writeMaxFile({ bestRecord(1, 0, 9, 250, 60), bestRecord(0, 0, 9, 100, 60) });
    struct Case {
        platform::WindowsFamily family;
        bool courseRecordShown;
    };
    for (const Case &c : { Case { platform::WindowsFamily::Family95, true },
             Case { platform::WindowsFamily::Nt, false } }) {
        SCOPED_TRACE(c.courseRecordShown);
        records::DataFolders f = folders();
        f.WindowsFamily = c.family;
        // The Windows family is passed in at construction, so each case builds its own Scoring and
        // hooks it in over the previous one.
        Scoring display(f, settings, clock, view, engine);
        engine.setRecordHooks(&display);
        // Clears what the previous case displayed, so a label left visible by the first family
        // cannot affect the second.
        view.controls.clear();
        defineCourse(CourseMode::OneMinute, 9, 59.5f);
        prepareCourse();

        EXPECT_EQ(view.control(Control::CourseRecordLabel).visible, c.courseRecordShown);
        if (c.courseRecordShown) {
            EXPECT_EQ(view.control(Control::CourseRecordLabel).text,
                QStringLiteral("Course Record\r\nはなこ さん  250.00 ｽﾄﾛｰｸ"));
        }
        // The 100.00 comes from the file, but today's best does not: nothing has been typed, so it
        // is 0.00 and the current speed stays blank.
        EXPECT_EQ(view.control(Control::CourseBestLabel).text,
            QStringLiteral(" This course your Max =  100.00 ｽﾄﾛｰｸ\r\n"
                           "       Today your   Max =  0.00\r\n"
                           "       Now   your speed =  "));
        EXPECT_TRUE(view.control(Control::CourseBestLabel).visible);
    }
}

TEST_F(ScoringFixture, RecordDisplayNamesNobodyForAForeignMemberNumber)
{
    // There is no user name for member 200, so the name part is empty while the rest of the line
    // is kept.
    writeMaxFile({ bestRecord(200, 0, 9, 250, 60) });
    records::DataFolders f = folders();
    f.WindowsFamily = platform::WindowsFamily::Family95;
    Scoring display(f, settings, clock, view, engine);
    engine.setRecordHooks(&display);
    defineCourse(CourseMode::OneMinute, 9, 59.5f);
    prepareCourse();
    EXPECT_EQ(view.control(Control::CourseRecordLabel).text,
        QStringLiteral("Course Record\r\n さん  250.00 ｽﾄﾛｰｸ"));
}

TEST_F(ScoringFixture, PositionCoursesShowNoRecords)
{
    writeMaxFile({ bestRecord(0, 0, 9, 100, 60) });
    // A marker text: course number 0 must leave the label untouched, not merely blank it.
    view.setText(Control::CourseBestLabel, QStringLiteral("old"));
    defineCourse(CourseMode::SpeedUp, 0);
    prepareCourse();
    EXPECT_EQ(view.control(Control::CourseBestLabel).text, QStringLiteral("old"));
    EXPECT_FALSE(view.control(Control::Label4).visible);
}

// --- Graph ---------------------------------------------------------------------------------

TEST_F(ScoringFixture, GraphIsShownOncePerCourse)
{
    scoring.showProgressGraph();
    scoring.showProgressGraph();
    EXPECT_EQ(trialsRecorded, 1);
    EXPECT_EQ(graphsShown, 1);
    scoring.resetForMenu();
    scoring.showProgressGraph();
    EXPECT_EQ(graphsShown, 2);
}

// --- Pure helpers ------------------------------------------------------------------------

TEST(ResultColours, FollowTheSpeedBands)
{
    struct Case {
        double speed;
        ResultColours colours;
    };
    // Lower bounds belong to their band: 149.99 still has the colours of 100, and 150 moves to the
    // next. The first colour is for the window, the second for the course record label.
    const Case cases[] = {
        { 0, { 0xC0C0C0, 0xC0C0C0 } },
        { 99.99, { 0xC0C0C0, 0xC0C0C0 } },
        { 100, { 0xC0FFFF, 0x8080FF } },
        { 149.99, { 0xC0FFFF, 0x8080FF } },
        { 150, { 0xC0C0FF, 0x8080FF } },
        { 200, { 0x80C0FF, 0xFF } },
        { 250, { 0x1FFFF, 0xFF } },
        { 299.99, { 0x1FFFF, 0xFF } },
        { 300, { 0x1C0C0, 0xFF } },
        { 1000, { 0x1C0C0, 0xFF } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(resultColours(c.speed), c.colours) << c.speed;
}

// Leading spaces are skipped and reading stops at the first character that is not part of the
// number. Text without a number gives 0, which falls in the lowest band.
TEST(ResultColours, ReadTheSpeedAtTheStartOfTheSpeedLine)
{
    EXPECT_EQ(leadingNumber(QStringLiteral("180.00  ｽﾄﾛｰｸ／分")), 180);
    EXPECT_EQ(leadingNumber(QStringLiteral("  250.5x")), 250.5);
    EXPECT_EQ(leadingNumber(QStringLiteral("ｽﾄﾛｰｸ")), 0);
    EXPECT_EQ(leadingNumber(QString()), 0);
}

// 1805 strokes over ten minutes are 180.5 a minute, so the value must not be cut to a whole
// number. The true stands for a trial with misses and leaves out the praise.
TEST(ScoringText, TenMinuteMessageKeepsFractionsOfAStroke)
{
    EXPECT_EQ(timeUpMessage(599.5f, 1805, true),
        QStringLiteral("   １０分経過しました。  \r\n\r\n        180.5  ｽﾄﾛｰｸ /分\r\n\r\n"));
}

} // namespace
} // namespace keyrova::lesson::testing
