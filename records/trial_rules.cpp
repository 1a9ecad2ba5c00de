/*
 * Turns the facts of a finished trial into the record that is stored, and works out the speeds and
 * the number text shown for it. The trial's time limit decides the path: a timed trial gets a
 * fixed nominal duration, any other is measured from its start and end times. That duration goes
 * into the record, from which the speed is later computed again. Values are brought into the range
 * of their fields before the record is handed on for appending.
 */
#include "records/trial_rules.h"

#include "platform/basic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace keyrova::records {
namespace {

constexpr double SecondsPerDay = 86400;
// The thresholds lie below the real limits of 59.5 and 599.5 seconds, so a limit of 59.5 is stored
// as 60 and one of 599.5 as 600.
constexpr float TimedTrialThreshold = 50;
constexpr float TenMinuteThreshold = 599;
constexpr float OneMinuteStored = 60;
constexpr float TenMinutesStored = 600;
// A course finished within one clock tick is timed as this long (no division by zero).
constexpr double ShortestCourseSeconds = 0.1;

} // namespace

bool isTimedTrial(float trialSeconds)
{
    return trialSeconds > TimedTrialThreshold;
}

bool isTenMinuteTrial(float trialSeconds)
{
    return trialSeconds > TenMinuteThreshold;
}

double secondsAcrossMidnight(double startSeconds, double endSeconds)
{
    // Start 86390 and end 5 give 86405 - 86390 = 15 seconds. Only one midnight can be recognised,
    // so the trial must be shorter than a day.
    if (endSeconds < startSeconds)
        endSeconds += SecondsPerDay;
    return endSeconds - startSeconds;
}

double untimedTrialSeconds(double startSeconds, double endSeconds)
{
    const double seconds = secondsAcrossMidnight(startSeconds, endSeconds);
    return seconds > 0 ? seconds : ShortestCourseSeconds;
}

float storedTrialSeconds(float trialSeconds, double startSeconds, double endSeconds)
{
    if (isTimedTrial(trialSeconds))
        return isTenMinuteTrial(trialSeconds) ? TenMinutesStored : OneMinuteStored;
    return float(untimedTrialSeconds(startSeconds, endSeconds));
}

std::int16_t clampToInt16(std::int64_t value)
{
    // The type is named because the limits are 16-bit and would not deduce to the same type as
    // value. 40000 becomes 32767 and does not wrap to a negative count.
    return std::int16_t(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

float recordSpeed(const TrialRecord &record)
{
    // The finite test is needed besides the comparison, because NaN <= 0 is false and would let a
    // NaN through.
    if (!std::isfinite(record.Seconds) || record.Seconds <= 0)
        return 0;
    const float speed = float(record.CorrectKeys) / record.Seconds * 60.0f;
    return std::isfinite(speed) ? speed : 0; // a foreign duration near zero
}

double shownTrialSpeed(float trialSeconds, std::int64_t strokeCount, std::int64_t characterCount,
    double untimedSeconds)
{
    if (isTimedTrial(trialSeconds))
        return double(strokeCount) / (isTenMinuteTrial(trialSeconds) ? 10 : 1);
    // There is no check for zero here: untimedSeconds must come from untimedTrialSeconds, which
    // always returns more than 0.
    return double(characterCount) * 60 / untimedSeconds;
}

float trialRecordSeconds(const TrialFacts &trial)
{
    return storedTrialSeconds(trial.TrialSeconds, trial.StartTime, trial.EndTime);
}

TrialRecord makeTrialRecord(const TrialFacts &trial, const RegisterPracticeFileFn &registerFile)
{
    TrialRecord record;
    record.MemberNo = std::uint8_t(std::clamp(trial.UserNo, 0, 255));
    record.RecordDate = platform::toOleDate(trial.Now);
    // Widened to 64 bits before multiplying, so the clamp sees the true value. Set 2 with course 5
    // gives 2005.
    record.CourseCode = clampToInt16(
        std::int64_t(platform::storedNumber(trial.CourseSet)) * 1000 + trial.CourseNo);
    int courseId = trial.RecordCourseId;
    // An empty name would register "\" as a practice file.
    if (courseId <= 0 && registerFile && !trial.CourseRecordName.isEmpty())
        courseId = registerFile(trial.CourseRecordName);
    record.CourseId = clampToInt16(std::max(courseId, 0));
    record.CorrectKeys = clampToInt16(trial.CorrectKeyCount);
    record.MissKeys = clampToInt16(trial.MissKeyCount);
    record.Seconds = trialRecordSeconds(trial);
    return record;
}

FileStatus storeTrial(const QString &folder, const TrialFacts &trial,
    const RegisterPracticeFileFn &registerFile, TrialRecord *appended)
{
    const TrialRecord record = makeTrialRecord(trial, registerFile);
    // Filled before the write, so the caller has the record even when appending fails.
    if (appended)
        *appended = record;
    return appendTrialRecord(folder, record);
}

int writeFixed(double value, char *out)
{
    if (!std::isfinite(value))
        value = 0;
    // to_chars rounds an exact half to even; a half is exact only for multiples of 1/8, and
    // the next double away from zero rounds it away instead.
    const double hundredths = value * 100;
    // 0.125 gives 12.5 hundredths and is nudged up to print 0.13; -0.125 is nudged down to -0.13.
    // The test for multiples of 1/8 is needed because the product by 100 is itself rounded and can
    // land on .5 for a value that is not an exact half.
    if (value * 8 == std::floor(value * 8) && hundredths - std::floor(hundredths) == 0.5)
        value = std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
    const std::to_chars_result done
        = std::to_chars(out, out + FixedTextCapacity, value, std::chars_format::fixed, 2);
    int length = done.ec == std::errc() ? int(done.ptr - out) : 0;
    // Small negatives such as -0.001 round to this text. The length is tested first, so only bytes
    // that were written are compared.
    if (length == 5 && std::memcmp(out, "-0.00", 5) == 0) {
        std::memcpy(out, "0.00", 4);
        length = 4;
    }
    return length;
}

QString formatFixed(double value)
{
    char text[FixedTextCapacity];
    // The buffer has no terminating zero, so the returned length must be passed along.
    return QString::fromLatin1(text, writeFixed(value, text));
}

} // namespace keyrova::records
