#pragma once
// Timing, scoring and results of speed courses.
//
// Design notes:
// - Scoring is the RecordHooks of the lesson engine and of the course cycle
//   (course_cycle.h): preparing a speed course reads the course's best records and shows
//   them, the end of a first pass scores it, the end of a course enters the trial into the
//   history once, and the lifetime key count is rewritten in place. What follows what is the
//   course cycle's.
// - The window forwards SpeedTimer's ticks to speedTimerTick(); the elapsed time, the time
//   limit and the end message of timed trials are decided here.
// - Windows scoring opens are reached through ScoringSeams: the trial history entry and
//   the progress graph belong to the graph, the result window to keyrova_lesson_widgets.
//   With empty seams everything runs without a window (tests, benchmarks).
// - Speeds are strokes per minute. The rules of a trial and of its record (timed trials,
//   durations, a record's speed, the shown number format) are in records/trial_rules.h.
// - Line breaks in the texts below are CR LF, as in every message of the program.
#include "lesson/lesson_engine.h"
#include "lesson/lesson_view.h"
#include "platform/platform.h"
#include "records/settings_file.h"
#include "records/trial_records.h"
#include "records/trial_rules.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace keyrova::lesson {

namespace scoring_text {
inline const QString LineBreak = QStringLiteral("\r\n");
inline const QString TenMinutesUp = QStringLiteral("   １０分経過しました。  ");
inline const QString OneMinuteUp = QStringLiteral("   一分経過しました。  ");
inline const QString PerMinuteInMessage = QStringLiteral("  ｽﾄﾛｰｸ /分");
inline const QString NoMissInTrial = QStringLiteral("素晴らしい！  ノーミスでした。");
inline const QString ResultSpeedSuffix = QStringLiteral("  ｽﾄﾛｰｸ／分");
inline const QString ResultGainSuffix = QStringLiteral(" ｽﾄﾛｰｸ ｱｯﾌﾟ");
inline const QString CourseRecordTitle = QStringLiteral("Course Record");
inline const QString MemberSuffix = QStringLiteral(" さん  ");
inline const QString Strokes = QStringLiteral(" ｽﾄﾛｰｸ");
inline const QString YourMax = QStringLiteral(" This course your Max =  ");
inline const QString TodayMax = QStringLiteral("       Today your   Max =  ");
inline const QString NowSpeed = QStringLiteral("       Now   your speed =  ");
} // namespace scoring_text

// The seconds part of the elapsed-time display: the elapsed time rounded to whole seconds
// (halves to even), mod 60, as two digits.
QString elapsedSecondsText(double elapsed);
// The whole display: minutes (nothing during the first minute), ":", the seconds part.
// 59.6 seconds show "1:00".
QString elapsedTimeText(double elapsed);

// The message at the end of a timed trial.
QString timeUpMessage(float trialSeconds, std::int32_t strokeCount, bool missOccurred);

// The pass in figures, as the result window shows it under its texts: the misses, the
// accuracy (as the progress graph counts it) and the time ("ミス 3 回　正解率 97.50 %　時間 0:42").
QString passFiguresText(const records::TrialRecord &trial);

// The colours of the result window for the speed at the start of its speed line.
struct ResultColours {
    std::uint32_t windowBgr = 0;
    std::uint32_t courseRecordBgr = 0;
    bool operator==(const ResultColours &) const = default;
};
ResultColours resultColours(double speed);

// The number a text begins with (leading blanks skipped), 0 when it begins with none:
// "180.00  ｽﾄﾛｰｸ／分" gives 180.
double leadingNumber(const QString &text);

// What the result window shows for a new personal best.
struct ResultTexts {
    QString speed; // Label2: today's best and "  ｽﾄﾛｰｸ／分"
    QString gain; // Label4: the gain over the old best and " ｽﾄﾛｰｸ ｱｯﾌﾟ"
    bool courseRecord = false; // LabelCoruseRecoard shown: the best of all members too
    QString figures; // under the texts: the pass's misses, accuracy and time (passFiguresText)
};

// The windows scoring opens, which live outside the lesson. Each may be empty.
struct ScoringSeams {
    // Appends the trial just ended to the progress history (Strok.dat).
    std::function<void()> recordTrial;
    // Shows the progress graph modally below the main window's top.
    std::function<void()> showGraph;
    // Shows the result window modally, centred over the main window.
    std::function<void(const ResultTexts &)> showResultForm;
    // Reports a failed save of the records (Retry/Cancel); true: try again. Empty: no retry.
    std::function<bool(const records::FileStatus &)> retrySave;
    // The time of a timed trial is up, before its message and windows open (the learner, in
    // full flow, is still typing).
    std::function<void()> trialEnding;
};

// The best speeds of this run of the program, per member, course set and course number.
// Numbers outside the table read as 0 and are never written.
class TodayBestTable {
public:
    static constexpr int Members = records::MemberSlots;
    static constexpr int Courses = 100; // course numbers 0..99

    double get(int member, platform::CourseSet courseSet, int courseNo) const;
    void set(int member, platform::CourseSet courseSet, int courseNo, double speed);
    // The practice-data clearing resets the members it cleared.
    void clearMember(int member);

private:
    static bool inRange(int member, int courseNo);
    std::array<std::array<std::array<double, Courses>, platform::AllCourseSets.size()>, Members>
        speeds_ {};
};

class Scoring : public RecordHooks {
public:
    Scoring(records::DataFolders folders, records::SettingsData &settings,
        const platform::Clock &clock, LessonView &view, LessonEngine &engine,
        ScoringSeams seams = {});

    void setSeams(ScoringSeams seams) { seams_ = std::move(seams); }
    // The sound setting: play the end sound of timed trials (true at every start).
    void setTrialEndSound(bool on) { trialEndSound_ = on; }
    bool trialEndSound() const { return trialEndSound_; }

    // --- RecordHooks ---
    void prepareRecords() override; // findMaxRecords, printMaxData
    void onTrialEnded() override; // scoreTrial
    void showProgressGraph() override;
    void saveLifetimeKeyCount() override;
    void announceTimeUp() override;

    // --- Timing ---
    // SpeedTimer's tick (250 ms during a timed trial): the elapsed time in Label4 and, past
    // TrialSeconds, the end of the trial (the engine hands it to the course cycle). Nothing
    // happens while the window is minimised or after the timer was stopped.
    void speedTimerTick(bool windowMinimised);

    // --- Scoring and display ---
    void findMaxRecords();
    void scoreTrial();
    void printMaxData();

    // The main window's menu reset: the graph may be shown again, no current speed.
    void resetForMenu();
    // The practice-data clearing: today's bests of members 0..3 are forgotten.
    void clearTodayBest();

    // --- Read by the window, the graph and tests ---
    std::optional<double> nowSpeed() const { return nowSpeed_; }
    double todayBest(int member, platform::CourseSet courseSet, int courseNo) const;
    const records::MaxRecords &maxRecords() const { return best_; }
    // The trial as it stands, for its record in the history and in the best-record file.
    records::TrialFacts trialFacts() const;
    // The outcome of the last data-file operation (failed saves were reported through
    // ScoringSeams::retrySave).
    const records::FileStatus &lastFileStatus() const { return lastStatus_; }

private:
    const CourseDefinition &course() const { return engine_.course(); }
    int userNo() const;
    QString recordsFolder() const; // where Max.dat lies
    double currentTodayBest();
    void stopSpeedTimer();
    double measureSeconds();
    void recordPersonalBest();
    template <typename Save> void save(Save write);
    QString memberName(int memberNo) const;

    records::DataFolders folders_;
    records::SettingsData &settings_;
    const platform::Clock &clock_;
    LessonView &view_;
    LessonEngine &engine_;
    ScoringSeams seams_;

    records::MaxRecords best_;
    TodayBestTable todayBest_;
    double trialSpeed_ = 0;
    std::optional<double> nowSpeed_;
    float speedGain_ = 0;
    bool graphShown_ = false;
    bool trialEndSound_ = true;
    QString lastShownSeconds_;
    records::FileStatus lastStatus_;
};

} // namespace keyrova::lesson
