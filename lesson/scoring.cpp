/*
 * Turns the engine's counts and times into a speed, compares it with the stored bests and shows
 * the outcome. prepareRecords() must come first, because it reads into best_ the records that
 * scoreTrial() compares with when the trial ends. A better speed goes into today's table, the
 * record file and the result window, and printMaxData() then rewrites the record display. For
 * timed trials speedTimerTick() drives the clock and reports the end to the engine, while
 * announceTimeUp() only presents it. The last speed and the graph's once-only flag last until
 * resetForMenu().
 */
#include "lesson/scoring.h"

#include "platform/basic.h"
#include "platform/winpath.h"
#include "records/progress_graph.h"

#include <algorithm>

namespace keyrova::lesson {

namespace {

using records::formatFixed;

// A number as the program writes it into a message: no trailing zeros ("180", "180.5").
QString plainNumber(double value)
{
    // Fifteen significant digits hide the binary rounding of a double, so 180.3 is not written
    // with a tail of stray digits.
    return QString::number(value, 'g', 15);
}

} // namespace

// --- Pure helpers ----------------------------------------------------------------------

QString elapsedSecondsText(double elapsed)
{
    // Halves go to the even second: 2.5 gives "02" and 3.5 gives "04".
    const std::int64_t whole = platform::roundHalfEven(elapsed);
    return platform::formatZeroPadded(whole % 60, 2);
}

QString elapsedTimeText(double elapsed)
{
    // Rounded the same way as in elapsedSecondsText(), so minutes and seconds turn over together:
    // 59.5 becomes 60 and shows "1:00".
    const std::int64_t whole = platform::roundHalfEven(elapsed);
    // The first minute shows its zero ("0:34"), so the clock reads as a time.
    return QString::number(whole / 60) + QLatin1Char(':') + elapsedSecondsText(elapsed);
}

// A ten-minute trial's strokes are divided by 10, so 1805 strokes read 180.5 per minute; other
// trials count as one minute. The conversion to double keeps the fraction.
QString timeUpMessage(float trialSeconds, std::int32_t strokeCount, bool missOccurred)
{
    const bool tenMinutes = records::isTenMinuteTrial(trialSeconds);
    const QString &headline = tenMinutes ? scoring_text::TenMinutesUp : scoring_text::OneMinuteUp;
    const double perMinute = double(strokeCount) / (tenMinutes ? 10 : 1);
    const QString &br = scoring_text::LineBreak;
    QString text = headline + br + br + QString(8, QLatin1Char(' ')) + plainNumber(perMinute)
        + scoring_text::PerMinuteInMessage + br + br;
    if (!missOccurred)
        text += scoring_text::NoMissInTrial;
    return text;
}

QString passFiguresText(const records::TrialRecord &trial)
{
    // Each arg() call fills the lowest-numbered marker left, so the calls must stay in the order
    // of the markers. The percent sign after %2 has no digit behind it and is printed as it
    // stands.
    return QStringLiteral("ミス %1 回　　正解率 %2 %　　時間 %3")
        .arg(trial.MissKeys)
        .arg(formatFixed(records::graphAccuracy(trial)))
        .arg(elapsedTimeText(trial.Seconds));
}

ResultColours resultColours(double speed)
{
    struct Band {
        double from;
        ResultColours colours;
    };
    // Ordered from fastest to slowest because the first band reached wins: 249.9 falls through to
    // the band from 200, and exactly 250 takes the one above. Colours are written blue, green,
    // red, so 0xFF is pure red.
    static constexpr Band bands[] = {
        { 300, { 0x1C0C0, 0xFF } },
        { 250, { 0x1FFFF, 0xFF } },
        { 200, { 0x80C0FF, 0xFF } },
        { 150, { 0xC0C0FF, 0x8080FF } },
        { 100, { 0xC0FFFF, 0x8080FF } },
    };
    for (const Band &band : bands) {
        if (speed >= band.from)
            return band.colours;
    }
    // Below 100 both colours are the same grey, so the course-record label does not stand out from
    // the window.
    return { 0xC0C0C0, 0xC0C0C0 };
}

// Reads the number at the head of a text and ignores what follows, which lets the result window
// recover the speed from a label with a suffix. Leading blanks and one sign are accepted, and a
// second decimal point ends the number: "12.3.4" gives 12.3. A text without a number gives 0.
double leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    bool pointSeen = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !pointSeen)
            pointSeen = true;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0;
}

// --- Today's bests -----------------------------------------------------------------------

bool TodayBestTable::inRange(int member, int courseNo)
{
    return member >= 0 && member < Members && courseNo >= 0 && courseNo < Courses;
}

double TodayBestTable::get(int member, platform::CourseSet courseSet, int courseNo) const
{
    // An index outside the table reads as 0, the same as a course with no speed today.
    return inRange(member, courseNo) ? speeds_[member][platform::storedNumber(courseSet)][courseNo]
                                     : 0;
}

void TodayBestTable::set(int member, platform::CourseSet courseSet, int courseNo, double speed)
{
    if (inRange(member, courseNo))
        speeds_[member][platform::storedNumber(courseSet)][courseNo] = speed;
}

void TodayBestTable::clearMember(int member)
{
    if (member >= 0 && member < Members)
        speeds_[member] = {};
}

// --- Scoring -----------------------------------------------------------------------------

Scoring::Scoring(records::DataFolders folders, records::SettingsData &settings,
    const platform::Clock &clock, LessonView &view, LessonEngine &engine, ScoringSeams seams)
    : folders_(std::move(folders))
    , settings_(settings)
    , clock_(clock)
    , view_(view)
    , engine_(engine)
    , seams_(std::move(seams))
{
}

int Scoring::userNo() const
{
    return records::memberSlot(settings_);
}

QString Scoring::recordsFolder() const
{
    return records::recordsFolder(folders_);
}

double Scoring::todayBest(int member, platform::CourseSet courseSet, int courseNo) const
{
    return todayBest_.get(member, courseSet, courseNo);
}

// Today's table is indexed by the course number, whereas the record file is queried by
// recordCourseId.
double Scoring::currentTodayBest()
{
    return todayBest_.get(userNo(), engine_.courseSet(), course().courseNo);
}

QString Scoring::memberName(int memberNo) const
{
    // The number can come from a stored record, as in printMaxData(), so it is checked before it
    // indexes the names.
    if (memberNo < 0 || memberNo >= records::MemberSlots)
        return {};
    return settings_.UserName[memberNo];
}

// --- Hooks -------------------------------------------------------------------------------

void Scoring::prepareRecords()
{
    // A new trial starts its elapsed-time display afresh.
    lastShownSeconds_.clear();
    view_.setText(Control::Label4, QString());
    // The display is built from what this reads, so it must come first. The last speed is not
    // cleared here and stays on show when a course is repeated.
    findMaxRecords();
    printMaxData();
}

void Scoring::onTrialEnded()
{
    scoreTrial();
}

void Scoring::showProgressGraph()
{
    if (graphShown_)
        return;
    // Set before the seams are called, so a call arriving while the graph is open returns at once.
    // The trial is recorded first so that the graph can include it.
    graphShown_ = true;
    if (seams_.recordTrial)
        seams_.recordTrial();
    if (seams_.showGraph)
        seams_.showGraph();
    view_.pointerToMainWindow();
}

// Runs a save of the records; a failure is reported through the seam, which may retry it.
template <typename Save> void Scoring::save(Save write)
{
    // Without a retry seam the callback answers false. The final outcome stays in lastStatus_.
    lastStatus_ = platform::saveWithRetry(write, [this](const records::FileStatus &status) {
        return seams_.retrySave && seams_.retrySave(status);
    });
}

void Scoring::saveLifetimeKeyCount()
{
    save([this] { return records::writeLifetimeKeyCount(folders_, settings_); });
}

// Lets the next course show its graph and empties the current-speed line; today's bests are kept.
void Scoring::resetForMenu()
{
    graphShown_ = false;
    nowSpeed_.reset();
}

void Scoring::clearTodayBest()
{
    for (int member = 0; member < records::StoredMembers; ++member)
        todayBest_.clearMember(member);
}

// --- Timing ------------------------------------------------------------------------------

void Scoring::stopSpeedTimer()
{
    engine_.stopSpeedTimer();
}

void Scoring::speedTimerTick(bool windowMinimised)
{
    if (windowMinimised || !engine_.drawing().SpeedTimerEnabled)
        return;
    // Measured from the start time rather than by counting ticks, so ticks skipped while the
    // window is minimised lose no time. Both times count from midnight, hence the helper for a
    // trial that runs across it.
    const double elapsed
        = records::secondsAcrossMidnight(engine_.counts().StartTime, clock_.secondsSinceMidnight());
    const QString seconds = elapsedSecondsText(elapsed);
    // Several ticks can fall within one second; the label is rewritten only when the shown second
    // changes.
    if (seconds != lastShownSeconds_) {
        view_.setText(Control::Label4, elapsedTimeText(elapsed));
        lastShownSeconds_ = seconds;
    }
    if (elapsed > course().trialSeconds) {
        // Stopped before the end is reported, so that ticks arriving while the end is being
        // handled do not report it again.
        stopSpeedTimer();
        engine_.trialTimeIsUp();
    }
}

void Scoring::announceTimeUp()
{
    // The message at the end is modal, so the sound and the clearing of the fingers have to come
    // before it. The sound setting silences only the clip, not this seam or the message.
    if (seams_.trialEnding)
        seams_.trialEnding();
    const bool tenMinutes = records::isTenMinuteTrial(course().trialSeconds);
    if (trialEndSound_)
        engine_.playKeySound(tenMinutes ? clip::TenMinuteEnd : clip::OneMinuteEnd);
    engine_.hideFingersAndKeyTop();
    platform::MessageRequest request;
    request.text = timeUpMessage(
        course().trialSeconds, engine_.counts().StrokeCount, engine_.misses().MissOccurred);
    request.buttons = platform::Buttons::Ok;
    view_.showMessage(request);
}

// --- Scoring -----------------------------------------------------------------------------

void Scoring::findMaxRecords()
{
    const records::RecordQuery query { engine_.courseSet(), course().recordCourseId, userNo() };
    // Fills both the member's best and the course's best. The status is kept, but a failed read
    // does not go through the retry seam.
    lastStatus_ = records::readBestRecords(recordsFolder(), query, best_);
}

// The seconds of an untimed course (records::untimedTrialSeconds). StartTime is moved to
// match, so that the times left behind span exactly the seconds scored.
double Scoring::measureSeconds()
{
    const TrialCounts &counts = engine_.counts();
    const double seconds = records::untimedTrialSeconds(counts.StartTime, counts.EndTime);
    engine_.trialTimedAs(seconds);
    return seconds;
}

// Collects the facts a stored record is made from. For an untimed course it must run after
// measureSeconds(), which moves the start time, or the record would span other seconds than those
// scored.
records::TrialFacts Scoring::trialFacts() const
{
    records::TrialFacts trial;
    trial.UserNo = userNo();
    trial.CourseSet = engine_.courseSet();
    trial.CourseNo = engine_.course().courseNo;
    trial.RecordCourseId = engine_.course().recordCourseId;
    trial.CourseRecordName = engine_.course().recordName;
    trial.CorrectKeyCount = engine_.counts().CorrectKeyCount;
    trial.MissKeyCount = engine_.counts().MissKeyCount;
    trial.TrialSeconds = engine_.course().trialSeconds;
    trial.StartTime = engine_.counts().StartTime;
    trial.EndTime = engine_.counts().EndTime;
    trial.Now = clock_.now();
    return trial;
}

void Scoring::scoreTrial()
{
    // Both bests are taken before anything is saved, since recordPersonalBest() overwrites the
    // member's record in best_.
    const double courseBest = records::recordSpeed(best_.CourseBestRecord);
    const double memberBest = records::recordSpeed(best_.MemberBestRecord);

    // Only an untimed course is measured (and its start moved to match).
    const double untimedSeconds
        = records::isTimedTrial(course().trialSeconds) ? 0 : measureSeconds();
    trialSpeed_ = records::shownTrialSpeed(course().trialSeconds, engine_.counts().StrokeCount,
        engine_.question().QuestionTotalChars, untimedSeconds);
    engine_.trialScored();

    // A review after the pass is not a trial of its own: it changes no record, today's best or
    // display.
    if (!engine_.misses().InMissReview) {
        // The record display takes the rows above the question: the pass's missed keys go
        // (the review that follows shows its own).
        view_.setVisible(Control::MissTouchChrText, false);
        nowSpeed_ = trialSpeed_;
        // Only a higher speed counts; equalling the best does not. With a member best of 180 and a
        // course best of 200, a speed of 195.5 is a gain of 15.5 and a personal best only, while
        // 210 is also the course record.
        if (memberBest < *nowSpeed_) {
            speedGain_ = float(*nowSpeed_ - memberBest);
            // Stored before the texts are built, because the speed shown is read back from today's
            // table.
            todayBest_.set(userNo(), engine_.courseSet(), course().courseNo, *nowSpeed_);
            ResultTexts texts;
            texts.speed = formatFixed(currentTodayBest()) + scoring_text::ResultSpeedSuffix;
            texts.gain = formatFixed(speedGain_) + scoring_text::ResultGainSuffix;
            // Puts this trial into best_.MemberBestRecord, from which the figures on the next line
            // are taken.
            recordPersonalBest();
            texts.figures = passFiguresText(best_.MemberBestRecord);
            texts.courseRecord = courseBest < trialSpeed_;
            if (texts.courseRecord) {
                // Keeps the course best in memory in step, so the display below and the next pass
                // use it without reading the file again.
                best_.CourseBestRecord = best_.MemberBestRecord;
                best_.CourseBestRecNo = best_.MemberBestRecNo;
            }
            engine_.clearUpperPart();
            if (seams_.showResultForm)
                seams_.showResultForm(texts);
            view_.pointerToMainWindow();
        }
        // Catches a pass that beats today's best but not the personal one: with 200 overall and
        // 150 today, 170 becomes today's best. After a new personal best the two are already
        // equal.
        if (currentTodayBest() < *nowSpeed_)
            todayBest_.set(userNo(), engine_.courseSet(), course().courseNo, *nowSpeed_);
        printMaxData();
    }
}

void Scoring::recordPersonalBest()
{
    // The best-record file keeps the built-in course identity; practice files are not
    // registered from here.
    best_.MemberBestRecord = records::makeTrialRecord(trialFacts());
    // best_ already holds the new record, so the display shows it even when the save fails.
    save([this] { return records::saveMaxRecord(recordsFolder(), best_); });
}

void Scoring::printMaxData()
{
    view_.setVisible(Control::Label4, false);
    // Course number 0 gets no record display; its labels are left as they were.
    if (course().courseNo == 0)
        return;
    const double courseBest = records::recordSpeed(best_.CourseBestRecord);
    const double memberBest = records::recordSpeed(best_.MemberBestRecord);
    const QString &br = scoring_text::LineBreak;

    // The course record is shown only on the Windows 95 family and once there is one above 0;
    // otherwise its label is hidden.
    if (folders_.WindowsFamily == platform::WindowsFamily::Family95 && courseBest > 0) {
        view_.setText(Control::CourseRecordLabel,
            scoring_text::CourseRecordTitle + br + memberName(best_.CourseBestRecord.MemberNo)
                + scoring_text::MemberSuffix + formatFixed(courseBest) + scoring_text::Strokes);
        view_.setVisible(Control::CourseRecordLabel, true);
    } else {
        view_.setVisible(Control::CourseRecordLabel, false);
    }

    // Empty until a pass has been scored since the last menu reset, which keeps "no speed yet"
    // apart from a speed of 0.
    const QString now = nowSpeed_ ? formatFixed(*nowSpeed_) : QString();
    view_.setText(Control::CourseBestLabel,
        scoring_text::YourMax + formatFixed(memberBest) + scoring_text::Strokes + br
            + scoring_text::TodayMax + formatFixed(currentTodayBest()) + br + scoring_text::NowSpeed
            + now);
    view_.setVisible(Control::CourseBestLabel, true);
    // Later displays take the speed from nowSpeed_, so clearing this one does not blank them.
    trialSpeed_ = 0;
}

} // namespace keyrova::lesson
