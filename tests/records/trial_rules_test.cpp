#include "platform/basic.h"
#include "platform/winpath.h"
#include "records/progress_graph.h"
#include "records/trial_rules.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <limits>

using namespace keyrova::records;
namespace platform = keyrova::platform;
using keyrova::testing::TempDir;

namespace {

// Comparisons with NaN are false, so a guard written as seconds <= 0 would let it through; it
// needs its own row.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// The drawing, the scoring and the stored seconds all ask the same two questions.
TEST(TrialRules, TimedAndTenMinuteLimits)
{
    // The rows at 50 and 599 keep the limits apart: 50 is too short to count as timed, while 599
    // is timed but not yet a ten-minute trial.
    struct Case {
        float trialSeconds;
        bool timed, tenMinutes;
    };
    const Case cases[] = {
        { 0, false, false }, // an untimed course
        { OneMinuteTrialSeconds, true, false },
        { TenMinuteTrialSeconds, true, true },
        { 50, false, false },
        { 599, true, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isTimedTrial(c.trialSeconds), c.timed) << c.trialSeconds;
        EXPECT_EQ(isTenMinuteTrial(c.trialSeconds), c.tenMinutes) << c.trialSeconds;
    }
}

TEST(TrialRules, SpeedOfStoredRecords)
{
    struct Case {
        std::int16_t correct;
        float seconds;
        float speed;
    };
    const Case cases[] = {
        { 300, 60, 300 }, { 28, 0.1f, 16800 }, { 500, 0, 0 }, // no division by zero
        { -300, -60, 0 }, // a foreign record: never a positive speed from two negatives
        { 300, NaN, 0 }, { 300, Infinity, 0 }, { 32000, 1e-40f, 0 }, // a speed past the float range
    };
    for (const Case &c : cases) {
        TrialRecord record;
        record.CorrectKeys = c.correct;
        record.Seconds = c.seconds;
        EXPECT_FLOAT_EQ(recordSpeed(record), c.speed) << c.correct << " / " << c.seconds;
    }
}

// A timed trial counts its strokes per minute of its limit; an untimed course its
// question's characters per minute of the seconds it lasted.
TEST(TrialRules, SpeedAPassShows)
{
    struct Case {
        float trialSeconds;
        int strokes, characters;
        double untimedSeconds;
        double speed;
    };
    const Case cases[] = {
        { OneMinuteTrialSeconds, 300, 999, 0, 300 }, { TenMinuteTrialSeconds, 3000, 999, 0, 300 },
        { 0, 999, 150, 30, 300 }, { 0, 999, 28, 0.1, 16800 }, // finished within one clock tick
        { 50, 999, 100, 20, 300 }, // a limit of 50 seconds is no timed trial
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(
            shownTrialSpeed(c.trialSeconds, c.strokes, c.characters, c.untimedSeconds), c.speed)
            << c.trialSeconds << " " << c.strokes << " " << c.characters;
    }
}

TEST(TrialRules, FixedFormatHasTwoDecimals)
{
    const std::pair<double, const char *> cases[] = {
        { 0, "0.00" },
        { 0.5, "0.50" },
        { 1234.567, "1234.57" },
        { 0.125, "0.13" }, // an exact half rounds away from zero
        { -180.125, "-180.13" },
        { 2.675, "2.67" }, // not a half: the double lies below 2.675
        { 1e300, nullptr }, // every digit, as the longest number may need
        { -12.5, "-12.50" }, // a foreign record's accuracy
        { -0.001, "0.00" }, // never "-0.00"
        { std::numeric_limits<double>::quiet_NaN(), "0.00" },
        { std::numeric_limits<double>::infinity(), "0.00" },
    };
    for (const auto &[value, shown] : cases) {
        const QString expected
            = shown ? QString::fromLatin1(shown) : QString::number(value, 'f', 2);
        EXPECT_EQ(formatFixed(value), expected) << value;
        char bytes[FixedTextCapacity]; // the CSV export's form is the same text
        EXPECT_EQ(QByteArray(bytes, writeFixed(value, bytes)), expected.toLatin1()) << value;
    }
}

TEST(TrialRules, UntimedSecondsRunAcrossMidnight)
{
    // 3 - 86398 is negative, so a day of 86400 seconds is added, giving 5. Equal times must stay 0
    // and not become a whole day.
    EXPECT_DOUBLE_EQ(secondsAcrossMidnight(86398, 3), 5);
    EXPECT_DOUBLE_EQ(secondsAcrossMidnight(100, 100), 0);
    // The floor of 0.1 matters because recordSpeed gives 0 for a record with zero seconds.
    EXPECT_DOUBLE_EQ(untimedTrialSeconds(100, 100), 0.1); // never zero
    EXPECT_DOUBLE_EQ(untimedTrialSeconds(36000.25, 36042.75), 42.5);
}

TEST(StoreTrial, DurationOfTimedAndUntimedTrials)
{
    struct Case {
        float trialSeconds;
        double start, end;
        float stored;
    };
    const Case cases[] = {
        { 59.5f, 100, 130, 60 }, { 599.5f, 100, 130, 600 }, { 0, 36000.25, 36042.75, 42.5f },
        { 0, 86390, 10, 20 }, // across midnight
        { 0, 500, 500, 0.1f }, // within one clock tick
    };
    for (const Case &c : cases) {
        TrialFacts facts;
        facts.TrialSeconds = c.trialSeconds;
        facts.StartTime = c.start;
        facts.EndTime = c.end;
        EXPECT_FLOAT_EQ(trialRecordSeconds(facts), c.stored) << c.trialSeconds << " " << c.start;
    }
}

TEST(StoreTrial, AppendsTheRecordWithTheCourseIdentity)
{
    TempDir dir;
    const QString folder = keyrova::platform::toWindowsPath(dir.path());
    TrialFacts facts;
    facts.UserNo = 2;
    facts.CourseSet = platform::CourseSet::Kana;
    facts.CourseNo = 31;
    facts.RecordCourseId = 0;
    facts.CourseRecordName = QStringLiteral("b-fox.txt");
    facts.CorrectKeyCount = 250;
    facts.MissKeyCount = 4;
    facts.StartTime = 100;
    facts.EndTime = 160;
    facts.Now = QDateTime(QDate(2025, 1, 2), QTime(9, 30));
    QStringList registered;
    const auto registerFile = [&](const QString &name) {
        registered << name;
        return 1003;
    };
    ASSERT_TRUE(storeTrial(folder, facts, registerFile).ok());
    facts.RecordCourseId = 24; // a built-in course: nothing to register
    ASSERT_TRUE(storeTrial(folder, facts, registerFile).ok());
    facts.RecordCourseId = 0;
    facts.CourseRecordName.clear(); // no name: nothing to register
    ASSERT_TRUE(storeTrial(folder, facts, registerFile).ok());

    EXPECT_EQ(registered, QStringList { QStringLiteral("b-fox.txt") });
    std::vector<TrialRecord> records;
    ASSERT_TRUE(readTrialRecords(historyNativePath(folder), records).ok());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].MemberNo, 2);
    EXPECT_EQ(records[0].CourseCode, 1031);
    EXPECT_EQ(records[0].CourseId, 1003);
    EXPECT_EQ(records[0].CorrectKeys, 250);
    EXPECT_EQ(records[0].MissKeys, 4);
    EXPECT_FLOAT_EQ(records[0].Seconds, 60);
    EXPECT_EQ(keyrova::platform::fromOleDate(records[0].RecordDate), facts.Now);
    EXPECT_EQ(records[1].CourseId, 24);
    EXPECT_EQ(records[2].CourseId, 0);
}

TEST(StoreTrial, CountsBeyondSixteenBitsAreStoredAsTheNearestEnd)
{
    TrialFacts facts;
    facts.CorrectKeyCount = 40000;
    facts.MissKeyCount = -40000;
    facts.CourseSet = platform::CourseSet::Romaji;
    facts.CourseNo = 40000;
    const TrialRecord record = makeTrialRecord(facts);
    EXPECT_EQ(record.CorrectKeys, 32767);
    EXPECT_EQ(record.MissKeys, -32768);
    EXPECT_EQ(record.CourseCode, 32767);
}

} // namespace
