#pragma once
// The state of one running course, in the groups the lesson engine (lesson_engine.h) owns:
// the course as it runs, where the learner is, the training pattern's phase, the judge's
// flags, the counts, the misses, the introduction and the drawing. Others read them through
// the engine's read-only views; what the course is, its starter defines
// (course_definition.h).
#include "lesson/course_definition.h"
#include "platform/course_set.h"
#include "platform/data_folders.h"
#include "romaji/question_store.h"

#include <QString>
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace keyrova::lesson {

// One row of missed kana (romaji courses): up to 11 items, 12 when a doubled-consonant っ
// brings its following kana along.
struct MissKanaRow {
    static constexpr int MaxItems = 12;
    std::array<std::int16_t, MaxItems + 1> items {}; // [1..count]
    int count = 0;
};

// The held-key list of the introduction judge.
struct HeldKeys {
    static constexpr int Slots = 20;
    std::array<int, Slots + 1> keys {}; // [1..20], -1 = free
    int count = 0;
    int pressType = 0; // 0 single press, 1 held too long, 2 another key pressed
    bool correctSeen = false; // the expected key was among the released ones
    void clear()
    {
        keys.fill(-1);
        count = 0;
        pressType = 0;
        correctSeen = false;
    }
};

// The course as it runs: the course set the keys are filled for, the mode (the training
// pattern switches position learning between its phases), whether keys are taken, whether
// the text starts again after its last line and whether the trial's clock runs. Whether the
// question is typed as romaji is the keyboard model's romajiInput.
struct CourseRun {
    QString VersionCaption; // the window caption's head: the program and the course set
    platform::CourseSet CourseSet = platform::DefaultCourseSet;
    lesson::CourseMode CourseMode = lesson::CourseMode::FingerMove;
    bool InputLocked = true; // between courses keys are ignored
    bool RepeatText = false;
    bool TimedTrial = false;
    platform::WindowsFamily WindowsFamily = platform::WindowsFamily::Nt;
};

// The guided introduction as the lesson sees it: whether it runs (its keys go to the
// introduction judge), whether the drill key was struck correctly, and the held keys.
struct IntroductionState {
    bool GuidanceRunning = false;
    bool GuidanceKeyCorrect = false;
    HeldKeys Held;
};

// The training pattern's phases of a position course, and the patterns put back.
struct PatternPhase {
    int PatternPos = 0; // the next letter of the pattern, 0: not started
    bool PatternDone = false;
    std::int32_t PositionCharsTyped = 0; // the characters of all passes
    QString SavedTrainingPattern; // the member's own pattern, restored after a review
    QString CoursePatternCopy; // taken at course start; the menu reset restores from it
};

// The judge's own flags: the last press, the keys held, the presses being handled, Caps Lock
// and the letter-case rule.
struct JudgeFlags {
    int LastKeyCode = 0;
    bool KeyIsDown = false;
    bool JudgeBusy = false;
    bool MissBusy = false;
    bool CapsLockOn = false;
    bool IgnoreLetterCase = false;
    // The check box "アルファベットの大文字小文字を区別する。" as last left in its dialog.
    bool DistinguishLetterCase = false;
    // Keys the window saw pressed and not yet released (releases of others are ignored).
    std::bitset<257> KeysDown;
};

// The counts of the trial: correct strokes of the pass (the speed), correct keys and misses
// of the trial (the records), and when its first character was armed and its pass ended.
struct TrialCounts {
    std::int32_t StrokeCount = 0; // not counted during a review
    std::int32_t CorrectKeyCount = 0;
    std::int32_t MissKeyCount = 0; // once per character position
    double StartTime = 0; // seconds since midnight
    double EndTime = 0;
};

// The misses of a pass and the reviews that follow it: what was missed (characters, or the
// rows of missed kana in romaji), where the last miss was recorded, and the accuracy of
// position learning that the romaji introductory menu reads.
struct MissRecord {
    bool MissOccurred = false; // in the current pass
    QString MissedChars; // alphabet and kana, in order
    std::vector<MissKanaRow> MissKanaNo; // rows from index 0 here; row r is MissKanaNo[r-1]
    int LastMissPos = 0;
    int LastMissLine = 0;
    int LastMissKanaPos = 0;
    int MissRecordPause = 0; // romaji: kana to complete before the next miss is recorded
    int VoicedBaseKey = 0; // kana: the key a following voiced mark modifies (its voice)
    bool InMissReview = false;
    bool AdviceShown = false; // the whole finger picture after a space-bar request
    int MissReviewRounds = 0;
    float PositionAccuracy = 0;
    int RecommendNext = 0;
};

// Where the learner is in the question and what is expected there.
struct LessonPosition {
    int LineNo = 1;
    int CharPos = 1; // 0 only while the line is being drawn
    int KanaPos = 1; // romaji: the current kana of the line
    QString NowChar;
    QString PrevChar;
    int NowKeyNo = 1; // the key of NowChar (0: on no key)
    bool ShiftNeeded = false;
    int NowKanaNo = 0; // romaji: the kana number of the current kana
    bool SymbolChar = false; // alphabet: NowChar is a symbol
    bool CourseArmed = false; // a course has been started and waits for or takes keys
    int RoundNo = 1; // of a repeated text
};

// What the question area and the finger animation show: the caret now and before its last
// move, the animation's step and tick, and the two lesson timers as last set.
struct DrawingState {
    int CaretX = 0; // 0: no caret yet
    int PrevCaretX = 0;
    double AnimTick = 0; // a negative value delays the next step
    int AnimStep = 0; // the last step shown, 0 to 5
    int Timer1Interval = 800; // as the window last set it
    bool Timer1Enabled = false;
    bool SpeedTimerEnabled = false;
};

} // namespace keyrova::lesson
