#pragma once
// The lesson engine: course start, the keystroke judge with its miss review, and the drawing
// of the question and the finger guidance, as plain C++. The engine alone changes the state
// of a lesson (lesson_state.h); others read its groups through read-only views and change
// what they legitimately may through the named operations below.
//
// Design notes:
// - The window forwards every key press and release (virtual-key code and Shift state) and
//   every Timer1 tick; the engine answers through LessonView only. Time comes from
//   platform::Clock, settings from the member's entries of records::SettingsData.
// - A course starter builds a CourseDefinition and hands it, with the source of its
//   question, to start(): the engine prepares the course, has the source fill the question,
//   waits for the learner and arms the first character. A file slot defines its course
//   before its file dialog (defineCourse), as the dialog's outcome completes it.
// - The window tells the engine what it shows (the course set, the caption head), what a
//   course menu chose (the mode) and what a dialog set (the patterns, the letter case); the
//   guidance begins and arms its drill keys, scoring ends a timed trial, each through a
//   named operation that states its rule.
// - Work outside the engine is reached through RecordHooks (scoring shows the records of a
//   course being prepared), ShellHooks (the menu reset of a locked finger animation, the
//   introduction steps), CourseEnds (what follows the end of a pass: the course cycle,
//   course_cycle.h) and RomajiLineBuilder.
// - Every outside number is checked before it indexes anything: key codes outside 0..256,
//   key indices outside the key table, lines and letters outside the question store, and
//   miss lists longer than the store (the rest is dropped, not written past the end).
#include "keyboard/key_table.h"
#include "lesson/any_spelling.h"
#include "lesson/course_definition.h"
#include "lesson/lesson_state.h"
#include "lesson/lesson_view.h"
#include "platform/clip_numbers.h"
#include "records/settings_file.h"
#include "romaji/romaji_settings.h"
#include "romaji/romaji_table.h"

#include <functional>

namespace keyrova::lesson {

// Builds the romaji letter lines (and their kana-end marks) of rows 1..lineCount of the
// kana grid; the text converter supplies it.
using RomajiLineBuilder = std::function<void(romaji::QuestionStore &store, int lineCount)>;

// One judged key press: the key the question expected, the verdict and when it happened.
struct JudgedKey {
    platform::CourseSet courseSet = platform::CourseSet::Alphabet;
    int expectedKey = 0; // key index of the expected character (0: it lies on no key)
    bool correct = false;
    double secondsSinceMidnight = 0; // from the injected clock
};

// Told of every judged key of every course and trial (the weak-key figures listen).
class KeyJudgeObserver {
public:
    virtual ~KeyJudgeObserver() = default;
    virtual void keyJudged(const JudgedKey &key) = 0;
};

struct LessonContext {
    const keyboard::KeyboardModel *keys = nullptr;
    const romaji::RomajiTable *romajiTable = nullptr;
    // The member's switch "どの綴りでも正解にする" (may be null: the shown spelling only).
    const romaji::RomajiSettings *romajiSettings = nullptr;
    records::SettingsData *settings = nullptr; // member settings, LifetimeKeyCount, UserNo
    const platform::Clock *clock = nullptr;
    RomajiLineBuilder buildRomajiLines; // may be empty: romaji reviews then have no letters
    KeyJudgeObserver *keyObserver = nullptr; // may be null
};

namespace clip = platform::clip;

namespace text {
inline const QString StartMessage = QStringLiteral("スペースキーを押すとスタート");
inline const QString SpaceAdviceLine
    = QStringLiteral(" どこだか判らなかったら、スペースバーを打ってください。");
inline const QString NoMiss = QStringLiteral("素晴らしい！ ノーミスです。");
inline const QString RoundSuffix = QStringLiteral(" 周目");
inline const QString MissPrefix = QStringLiteral("Misskey⇒");
inline const QString PositionCourseDone = QStringLiteral("位置の練習が終わりました。");
} // namespace text

// The short summary at the end of a position course: the accuracy of its first passes and the
// reviews it took ("位置の練習が終わりました。\r\n\r\n正解率 95.00 %　　復習 1 回").
QString positionSummaryText(double accuracyPercent, int reviewRounds);

// Timer1's interval for a finger display speed: 60 / speed * factor ms (factor 200, or 143
// when the speed dialog closes during a romaji course), halves to even. A speed of 0 or
// less (a damaged settings file) runs at the default 60 (200 ms); the interval is at least
// 1 ms.
int fingerTimerInterval(int fingerSpeed, int factor = 200);

class LessonEngine {
public:
    LessonEngine(LessonContext context, LessonView &view, LessonHooks *hooks = nullptr);

    // Null: nobody listens.
    void setRecordHooks(RecordHooks *hooks);
    void setShellHooks(ShellHooks *hooks);
    void setCourseEnds(CourseEnds *ends);
    void setKeyObserver(KeyJudgeObserver *observer) { c_.keyObserver = observer; }
    KeyJudgeObserver *keyObserver() const { return c_.keyObserver; }

    // --- Course start ---
    // The course to run from now on: its definition stands (the caption's title, the menu
    // keys, the record fields) and its mode, when it names one, is taken. Nothing is prepared:
    // a file slot defines its course before it opens the file dialog.
    void defineCourse(const CourseDefinition &definition);
    // Defines the course, prepares it (position learning or a speed course), has `question`
    // fill the cleared question, counts it, waits for the learner (the start message or
    // FileToMenu) and arms the first character of line 1. False when the question source
    // found nothing to ask: the course stays prepared and is not armed.
    bool start(const CourseDefinition &definition, const QuestionSource &question);
    // The course now defined, as the menu reset left it.
    const CourseDefinition &course() const { return course_; }
    // No course menu is to be reopened (the course-set dialog, the guidance, leaving the
    // romaji introductory menu for the menu bar).
    void forgetCourseMenu() { course_.menuReturnKeys.clear(); }
    // The lesson's part of the main window's menu reset: input locked, timers stopped, the
    // upper part, the finger images and the labels cleared, the counts and the misses
    // forgotten, the course's title, record name, repeat and trial time cleared, and the
    // pattern the course started with put back.
    void resetForMenu();

    // --- What the window sets ---
    // What the start-up found: on the 95 family the caption names the member.
    void setWindowsFamily(platform::WindowsFamily family) { run_.WindowsFamily = family; }
    // The window shows the menus of this course set (a switch, the activation, a course
    // menu, the romaji introductory menu): the judge, the drawing and the records follow it.
    void selectCourseSet(platform::CourseSet courseSet) { run_.CourseSet = courseSet; }
    // A course menu opened (or the romaji introductory menu): its courses run in this mode
    // unless their definition names another (position learning then follows its pattern).
    void chooseCourseMode(CourseMode mode) { run_.CourseMode = mode; }
    // The window caption's head (the program and the course set); course captions begin
    // with it.
    void setCaptionHead(const QString &head) { run_.VersionCaption = head; }
    // The romaji introductory menu opens over the reset window: keys are taken again.
    void unlockInputForIntroductoryMenu() { run_.InputLocked = false; }
    // The member's own pattern, which the end of a course puts back after its reviews ran
    // with "FS" (the start-up, a member change, the pattern dialog, a restore or a clear).
    void setPatternRestoredAfterReviews(const QString &pattern)
    {
        pattern_.SavedTrainingPattern = pattern;
    }
    // The pattern the menu reset puts back (every course start takes the member's).
    void setPatternRestoredAtMenuReset(const QString &pattern)
    {
        pattern_.CoursePatternCopy = pattern;
    }
    // The pattern box changed during a course: the question starts again at its first letter.
    void backToQuestionStart() { position_.CharPos = position_.LineNo = 1; }
    // The switch to the alphabet course set: letters count with either Shift state.
    void judgeLettersWithEitherShift() { judge_.IgnoreLetterCase = true; }
    // The OK of the pattern dialog with its box "アルファベットの大文字小文字を区別する。".
    void letterCaseChosen(bool distinguishCase)
    {
        judge_.IgnoreLetterCase = !distinguishCase;
        judge_.DistinguishLetterCase = distinguishCase;
    }
    // The introductory menu has shown the recommendation.
    void forgetRecommendation() { misses_.RecommendNext = 0; }
    // Timer1, the finger animation (the guided introduction and the romaji introductory menu
    // arm it at their own speed).
    void setTimer1(int intervalMs, bool enabled);

    // --- What others read ---
    const CourseRun &run() const { return run_; }
    platform::CourseSet courseSet() const { return run_.CourseSet; }
    CourseMode courseMode() const { return run_.CourseMode; }
    bool inputLocked() const { return run_.InputLocked; }
    const QString &captionHead() const { return run_.VersionCaption; }
    const romaji::QuestionStore &question() const { return question_; }
    const LessonPosition &position() const { return position_; }
    const TrialCounts &counts() const { return counts_; }
    const MissRecord &misses() const { return misses_; }
    const PatternPhase &pattern() const { return pattern_; }
    const JudgeFlags &judge() const { return judge_; }
    const IntroductionState &introduction() const { return introduction_; }
    const DrawingState &drawing() const { return drawing_; }
    bool distinguishesLetterCase() const { return judge_.DistinguishLetterCase; }
    // A course of the romaji introductory menu ended well enough to recommend the next one.
    bool recommendsNextCourse() const { return misses_.RecommendNext != 0; }
    // True when the question is kana typed as romaji. The keyboard model holds the one flag:
    // its fills set it for the course set and the romaji course handlers raise it.
    bool romajiInput() const { return c_.keys->romajiInput; }
    // True when a romaji key is judged against every spelling the table offers (the
    // member's "どの綴りでも正解にする").
    bool acceptsAnySpelling() const;
    // Builds romaji lines through the context's builder (may be empty).
    RomajiLineBuilder romajiLineBuilder() const { return c_.buildRomajiLines; }
    int userNo() const;
    int keyVkCode(int key) const;

    // --- Keys and the finger animation ---
    void keyDown(int virtualKey, bool shift);
    void keyUp(int virtualKey);
    void timer1Tick();
    // Plays clip n when it lies in clip::First..clip::Last and names a clip (not a bare
    // base such as 1000 or 2000 left by a key or kana without a voice).
    void playKeySound(int clip);
    // The voices the keys of the question play when struck correctly, each once, in the order
    // first met; none unless each key speaks (the click and the miss are ready from the start).
    QList<int> questionKeyClips() const;

    // --- The trial, as scoring and the course cycle take it ---
    // True when the pass recorded something to review.
    bool hasMissesToReview() const;
    // The review pass of a speed course, as after a pass with misses (also for timed trials
    // whose time is up): review question, caret at the line start, InMissReview.
    void beginSpeedReview();
    // A speed course has nothing left to review: the question area is cleared, the review's
    // labels are hidden and input locks.
    void closeSpeedCourse();
    // ... and its end has been recorded: no review runs any more, and its correct keys count
    // from 0 again.
    void speedCourseEnded();
    // Scoring timed an untimed trial at `seconds` (across midnight, or 0.1 for a trial done
    // in the tick it began): its start moves to match, so that the times left behind span
    // exactly the seconds scored.
    void trialTimedAs(double seconds) { counts_.StartTime = counts_.EndTime - seconds; }
    // The trial has been scored: its strokes and its text's characters count from 0 again.
    void trialScored();
    // SpeedTimer, the elapsed time of a timed trial, stops.
    void stopSpeedTimer() { setSpeedTimer(false); }
    // SpeedTimer found the time of a timed trial up: what follows is the course cycle's.
    void trialTimeIsUp();
    // A timed trial's time is up: its clock no longer runs.
    void stopTimedTrial() { run_.TimedTrial = false; }
    // A timed trial ended without misses to review: its strokes count from 0 again and
    // input locks.
    void finishTimedTrial();

    // --- The guided introduction ---
    // The guidance begins: its keys go to the introduction judge, no key is held.
    void beginIntroduction();
    // The guidance stops (the window's StopGuidance).
    void stopIntroduction();
    // The guidance ends for the romaji introductory menu: no key is expected any more.
    void endIntroductionForIntroductoryMenu();
    // A drill key of the guidance: it is expected, struck or not yet.
    void drillIntroductionKey(const QString &key, int fingerIntervalMs);
    // The key is expected again, its fingers drawn at Timer1's `fingerIntervalMs`: a course
    // of one key that does not repeat, taking keys.
    void armIntroductionKey(const QString &key, int fingerIntervalMs);
    // The introduction judge's verdict on the drill key.
    void introductionKeyStruck(bool correct) { introduction_.GuidanceKeyCorrect = correct; }
    // After a wrong key the drill key is looked up again.
    void expectIntroductionKey(const QString &key);
    // The demonstration typing: its text cut into lines, input locked, the finger timer kept
    // at its interval but stopped.
    void startDemonstration(const QString &text);
    // The drawn fingers rest on the home row while the romaji introductory menu is open: a
    // line of blanks whose first key is set up.
    void restFingers();
    // One character of the demonstration: the next key of the line set up (the line starts
    // again at its end), its fingers loaded and hidden, without Shift.
    void demonstrateNextCharacter();

    // --- Drawing requests ---
    void repaintQuestion() { paintQuestionArea(PaintKind::QuestionLine); }
    void clearUpperPart() { paintQuestionArea(PaintKind::ClearUpperPart); }
    void drawProgressBar() { paintQuestionArea(PaintKind::ProgressBar); }
    // The expected character on its key top.
    void showKeyTopCharacter();
    // The key-press marker on a key.
    void keyDownAction(int key);
    // Hides the key top and every finger image.
    void hideFingersAndKeyTop();

private:
    // --- Course start ---
    void clearQuestion();
    void cutQuestionIntoLines(); // also CharPos = LineNo = 1
    void countQuestionChars();
    void takeCurrentCharacter();
    void findCurrentKey();
    void preparePositionLearning();
    void prepareSpeedCourse();
    void waitForSpaceToStart();
    void waitFileCourseStart();
    void nextPatternPhase();
    // The judge's romaji position and miss rows as a new question needs them: line 1, kana 1,
    // no last miss, no missed kana. Every build of romaji lines ends with it.
    void resetRomajiPosition();
    QString memberPattern() const;
    void setMemberPattern(const QString &pattern);
    int soundDigit() const;

    // --- Judge ---
    void judgeCorrectKey();
    // Any spelling: the caret's kana, the counted letters and the drawing follow a line the
    // learner now spells otherwise.
    void followRewrittenLine(int lengthChange);
    void judgeWrongKey();
    void judgeWrongRomaji();
    void startMissReview();
    void spaceAdvice();
    void changeCapsLock();
    void shiftFlagChangeAtCapsLock(const QString &ch);
    void guidanceKeyDown(int virtualKey);
    void guidanceKeyUp(int virtualKey);

    // --- Drawing ---
    void paintQuestionArea(PaintKind kind);
    void moveCaret();
    void actionDataRead();
    void shiftKeyAction();
    void showWholeFinger();

    void stopTimer1() { setTimer1(0, false); }
    void restartFingerTimer();
    void setSpeedTimer(bool enabled);
    void setFingerGroupVisible(FingerGroup group, int first, int last, bool visible);
    void hideFingerImages();
    void showGuidanceStep(int step);
    void showDemonstrationText(const QString &text);
    void redrawAtLineStart();
    void playCorrectKeySound(bool completesKana);
    void advanceWithinLine(bool completesKana);
    void endOfLine();
    void endOfPass();
    void endOfSpeedPass();
    void endOfPositionPass();
    void wrongKeyCommon();
    bool showWrongKey();
    bool isNewMissPosition() const;
    void addMissKana(std::int16_t kanaNo, bool sameRow);
    QString captionText() const;
    void showStartMessage();
    void armFirstCharacter();
    void forgetLastMiss();
    struct RomajiKanaPlace {
        double left; // twips
        double width; // what it takes on the line: its spelling when shown, else the kana
        QString kana;
        QString spelling;
    };
    QList<RomajiKanaPlace> romajiKanaPlaces() const;
    struct RomajiLineTops {
        int kana = 0;
        int spelling = 0;
    };
    RomajiLineTops romajiLineTops() const;
    QList<DrawCommand> questionCommands() const;
    QList<DrawCommand> progressBarCommands() const;
    int caretLeftAfter(int typed) const;
    bool isVoicedMark(const QString &ch) const;
    void reportJudgedKey(bool correct);

    LessonContext c_;
    LessonView &view_;
    RecordHooks *records_;
    ShellHooks *shell_;
    CourseEnds *ends_;
    // The course (as its starter defined it) and the groups of its state.
    CourseDefinition course_;
    CourseRun run_;
    romaji::QuestionStore question_;
    LessonPosition position_;
    TrialCounts counts_;
    MissRecord misses_;
    PatternPhase pattern_;
    JudgeFlags judge_;
    AnySpellingJudge anySpelling_;
    // A single-n ん was spoken as the key after it completed it: that key plays no click.
    bool spokeCompletedKana_ = false;
    IntroductionState introduction_;
    DrawingState drawing_;
};

} // namespace keyrova::lesson
