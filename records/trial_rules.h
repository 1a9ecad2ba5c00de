#pragma once
// The rules of a trial and of its stored record, kept in one place for the lesson's scoring,
// the keyboard drawing, the progress history and the best-record file:
//
//  - which trials are timed and which last ten minutes,
//  - how long a trial lasted, and what a record stores as its seconds,
//  - the speed a trial shows and a record's speed (strokes per minute),
//  - building the 21-byte record of a finished trial (records/strok_records.h holds the bytes),
//  - the two-decimal number format of every speed and accuracy the program shows.
//
// Foreign or damaged records never give garbage: a record without a positive, finite duration
// has speed 0, and counts beyond 16 bits are stored as the nearest 16-bit value.
#include "records/file_status.h"
#include "records/trial_records.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

namespace keyrova::records {

// --- Timed trials -----------------------------------------------------------------------------

// The time limits a timed trial runs to; the half second lets the last tick end it.
constexpr float OneMinuteTrialSeconds = 59.5f;
constexpr float TenMinuteTrialSeconds = 599.5f;

// A trial limit of more than 50 seconds is a timed trial; one above 599 lasts ten minutes.
// Untimed courses have the limit 0.
bool isTimedTrial(float trialSeconds);
bool isTenMinuteTrial(float trialSeconds);

// --- Durations --------------------------------------------------------------------------------

// Seconds from start to end, both seconds since midnight; an end below the start has passed
// midnight and counts 86400 more.
double secondsAcrossMidnight(double startSeconds, double endSeconds);

// How long an untimed course lasted: across midnight as above, and 0.1 seconds when it was
// finished within one clock tick (so that no speed divides by zero).
double untimedTrialSeconds(double startSeconds, double endSeconds);

// The seconds a record stores: a whole 60 or 600 for a timed trial, else the untimed
// duration.
float storedTrialSeconds(float trialSeconds, double startSeconds, double endSeconds);

// --- Records ----------------------------------------------------------------------------------

// A count as a record's 16-bit field: values beyond the range are stored as its nearest end.
std::int16_t clampToInt16(std::int64_t value);

// CorrectKeys / Seconds * 60 in single precision; 0 for a record without a positive, finite
// duration or whose speed would not be finite.
float recordSpeed(const TrialRecord &record);

// The speed the learner is shown for a pass, in strokes per minute. A timed trial: its
// strokes over its one or ten minutes. An untimed course: its question's characters times 60
// over the seconds it lasted (untimedTrialSeconds), which a timed trial does not read.
double shownTrialSpeed(float trialSeconds, std::int64_t strokeCount, std::int64_t characterCount,
    double untimedSeconds);

// The record identity of a practice file, registering it in filename.dat when new.
using RegisterPracticeFileFn = std::function<int(const QString &courseRecordName)>;

// What the lesson knows when a trial ends.
struct TrialFacts {
    int UserNo = 0;
    platform::CourseSet CourseSet = platform::CourseSet::Alphabet;
    int CourseNo = 0;
    int RecordCourseId = 0;
    QString CourseRecordName; // bare file name of a practice-file course
    std::int32_t CorrectKeyCount = 0;
    std::int32_t MissKeyCount = 0;
    float TrialSeconds = 0; // OneMinuteTrialSeconds / TenMinuteTrialSeconds, else 0
    double StartTime = 0; // seconds since midnight
    double EndTime = 0;
    QDateTime Now; // date and time of the record
};

// The seconds the record of a trial stores (storedTrialSeconds).
float trialRecordSeconds(const TrialFacts &trial);

// The record of a finished trial. The course identity is RecordCourseId when above 0;
// otherwise the practice file is registered (a missing function or an empty name gives 0).
TrialRecord makeTrialRecord(
    const TrialFacts &trial, const RegisterPracticeFileFn &registerFile = {});

// storeTrial: builds the record and appends it to Strok.dat in the records folder.
FileStatus storeTrial(const QString &recordsFolder, const TrialFacts &trial,
    const RegisterPracticeFileFn &registerFile, TrialRecord *appended = nullptr);

// --- Shown numbers ----------------------------------------------------------------------------

// At least one digit before the point and exactly two after it ("0.50", "180.00", "-12.50"),
// an exact half rounded away from zero ("0.13" for 0.125). A value that would show as "-0.00"
// shows "0.00", and one that is not finite shows "0.00".
QString formatFixed(double value);

// The same text as bytes, for the CSV export: written to `out`, which holds at least
// FixedTextCapacity bytes; returns the length.
constexpr int FixedTextCapacity = 330; // the widest double has 309 digits before the point
int writeFixed(double value, char *out);

} // namespace keyrova::records
