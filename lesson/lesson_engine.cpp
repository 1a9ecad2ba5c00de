/*
 * Takes a course from its definition to its first armed character, and back to the cleared state
 * behind the menu. start() stores the definition, prepares position learning or a speed course,
 * lets the question source fill question_, counts its characters and waits; both ways of waiting
 * end in armFirstCharacter(). Positions count from 1, and takeCurrentCharacter() must run before
 * findCurrentKey(), which looks up the character left in NowChar. Absent hooks and course ends are
 * replaced by shared default objects, so calls through them need no null check.
 */
#include "lesson/lesson_engine.h"

#include "platform/basic.h"

#include <algorithm>

namespace keyrova::lesson {

namespace {

LessonHooks &noHooks()
{
    static LessonHooks none;
    return none;
}

CourseEnds &noEnds()
{
    static CourseEnds none;
    return none;
}

const QString Dakuten = QStringLiteral("゛");
const QString Handakuten = QStringLiteral("゜");
const QString AlphabetSymbols = QStringLiteral("!#$%&'()=~|`{+*}<>?_\"");

} // namespace

int fingerTimerInterval(int fingerSpeed, int factor)
{
    constexpr int DefaultFingerSpeed = 60;
    const int speed = fingerSpeed > 0 ? fingerSpeed : DefaultFingerSpeed;
    // The double 60.0 keeps the division from truncating. Speed 120 with factor 143 gives 71.5,
    // rounded to 72; speed 30000 with factor 200 gives 0.4, rounded to 0, which the next line
    // raises to 1.
    const auto interval = platform::roundHalfEven(60.0 / speed * factor);
    return int(std::max<std::int64_t>(interval, 1));
}

// One hooks object serves both roles until setRecordHooks() or setShellHooks() replaces one of
// them. The view is held by reference and must outlive the engine.
LessonEngine::LessonEngine(LessonContext context, LessonView &view, LessonHooks *hooks)
    : c_(std::move(context))
    , view_(view)
    , records_(hooks ? hooks : &noHooks())
    , shell_(hooks ? hooks : &noHooks())
    , ends_(&noEnds())
{
    introduction_.Held.clear();
}

void LessonEngine::setRecordHooks(RecordHooks *hooks)
{
    records_ = hooks ? hooks : &noHooks();
}

void LessonEngine::setShellHooks(ShellHooks *hooks)
{
    shell_ = hooks ? hooks : &noHooks();
}

void LessonEngine::setCourseEnds(CourseEnds *ends)
{
    ends_ = ends ? ends : &noEnds();
}

// --- Members' settings ----------------------------------------------------------------

int LessonEngine::userNo() const
{
    return records::memberSlot(*c_.settings);
}

int LessonEngine::soundDigit() const
{
    // The sign is dropped and the last decimal digit kept, so a stored -13 gives 3.
    return std::abs(c_.settings->SoundMode[userNo()]) % 10;
}

QString LessonEngine::memberPattern() const
{
    return c_.settings->TrainingPattern[userNo()];
}

void LessonEngine::setMemberPattern(const QString &pattern)
{
    c_.settings->TrainingPattern[userNo()] = pattern;
}

int LessonEngine::keyVkCode(int key) const
{
    if (key < 0 || key > keyboard::KeyTableLast)
        return 0;
    return c_.keys->keyVkCode[key];
}

// --- Timers ----------------------------------------------------------------------------

void LessonEngine::setTimer1(int intervalMs, bool enabled)
{
    drawing_.Timer1Interval = intervalMs;
    // An interval of 0 or less counts as stopped even when enabled is true, which is how
    // stopTimer1() can pass 0; the interval itself is still recorded.
    drawing_.Timer1Enabled = enabled && intervalMs > 0;
    view_.setTimer(LessonTimer::Timer1, intervalMs, drawing_.Timer1Enabled);
}

void LessonEngine::restartFingerTimer()
{
    setTimer1(fingerTimerInterval(c_.settings->FingerSpeed[userNo()]), true);
}

void LessonEngine::setSpeedTimer(bool enabled)
{
    drawing_.SpeedTimerEnabled = enabled;
    view_.setTimer(LessonTimer::SpeedTimer, 250, enabled);
}

// --- Question store --------------------------------------------------------------------

void LessonEngine::clearQuestion()
{
    question_.clearQuestion();
}

void LessonEngine::cutQuestionIntoLines()
{
    question_.cutQuestionIntoLines();
    position_.CharPos = 1;
    position_.LineNo = 1;
}

void LessonEngine::countQuestionChars()
{
    question_.countQuestionChars();
}

void LessonEngine::takeCurrentCharacter()
{
    position_.PrevChar = position_.NowChar;
    // CharPos counts from 1 but mid() from 0: on "abc", CharPos 3 gives "c", and CharPos 4, past
    // the end, gives an empty string.
    position_.NowChar = question_.line(position_.LineNo).mid(position_.CharPos - 1, 1);
    // QString::contains() finds an empty string in any text, so without the emptiness test the end
    // of a line would count as a symbol. Other course sets leave SymbolChar as it was.
    if (run_.CourseSet == platform::CourseSet::Alphabet)
        position_.SymbolChar
            = !position_.NowChar.isEmpty() && AlphabetSymbols.contains(position_.NowChar);
}

void LessonEngine::findCurrentKey()
{
    const keyboard::KeyStroke stroke = c_.keys->findKey(position_.NowChar, run_.CourseSet);
    position_.NowKeyNo = stroke.key;
    position_.ShiftNeeded = stroke.shift;
    // For the kana course set the Caps Lock step is skipped and NowKanaNo keeps its earlier value.
    if (run_.CourseSet == platform::CourseSet::Kana)
        return;
    shiftFlagChangeAtCapsLock(position_.NowChar);
    position_.NowKanaNo = question_.kanaNo(position_.LineNo, position_.KanaPos);
}

// --- Start routines --------------------------------------------------------------------

CourseDefinition followingCourse(const CourseDefinition &last)
{
    // Begins with a full copy and puts only the listed fields back to their defaults, so the
    // title, record name and repeat flag carry over. A field added to CourseDefinition is
    // therefore inherited unless it is reset here too.
    CourseDefinition next = last;
    const CourseDefinition fresh;
    next.kind = fresh.kind;
    next.wait = fresh.wait;
    next.mode = fresh.mode;
    next.timedTrial = fresh.timedTrial;
    next.fromIntroductoryMenu = fresh.fromIntroductoryMenu;
    next.startedBySpace = fresh.startedBySpace;
    next.menuKeysOnceQuestionReady = fresh.menuKeysOnceQuestionReady;
    return next;
}

void LessonEngine::defineCourse(const CourseDefinition &definition)
{
    course_ = definition;
    if (definition.mode)
        run_.CourseMode = *definition.mode;
    run_.RepeatText = definition.repeatText;
}

bool LessonEngine::start(const CourseDefinition &definition, const QuestionSource &question)
{
    // Taken before defineCourse() overwrites course_, so that a start whose question is not ready
    // can put the earlier menu keys back.
    const QString keysBefore = course_.menuReturnKeys;
    defineCourse(definition);
    // A course of the romaji introductory menu is judged on its own characters.
    if (definition.fromIntroductoryMenu)
        pattern_.PositionCharsTyped = 0;
    if (definition.kind == CourseKind::PositionLearning)
        preparePositionLearning();
    else
        prepareSpeedCourse();
    // Runs after the preparation, which clears the question and would wipe whatever the source had
    // filled in. An empty source counts as ready.
    const QuestionOutcome outcome = question ? question(question_) : QuestionOutcome { true };
    if (romajiInput())
        resetRomajiPosition(); // the romaji lines were built by the source
    if (outcome.recordCourseId > 0)
        course_.recordCourseId = outcome.recordCourseId;
    if (!outcome.ready) {
        if (definition.menuKeysOnceQuestionReady)
            course_.menuReturnKeys = keysBefore;
        return false;
    }
    countQuestionChars();
    view_.prepareClips(questionKeyClips());
    // Set only now because both preparations clear it, and before the wait because
    // armFirstCharacter() reads it to decide whether SpeedTimer runs.
    run_.TimedTrial = definition.timedTrial;
    if (definition.wait == StartWait::FileToMenu)
        waitFileCourseStart();
    else
        waitForSpaceToStart();
    return true;
}

void LessonEngine::preparePositionLearning()
{
    if (!introduction_.GuidanceRunning)
        clearUpperPart();
    // Input stays locked while the question is built. The wait routines unlock it, so a start that
    // finds no question returns with it still locked.
    run_.InputLocked = true;
    position_.CourseArmed = false;
    run_.TimedTrial = false;
    stopTimer1();
    pattern_.PatternPos = 0;
    clearQuestion();
    nextPatternPhase();
    hideFingerImages();
    // With an empty pattern nextPatternPhase() has just reported the pattern as done; clearing the
    // flag lets the course start all the same, in the mode already set.
    pattern_.PatternDone = false;
    position_.CharPos = position_.LineNo = 1;
    position_.KanaPos = 1;
}

void LessonEngine::prepareSpeedCourse()
{
    clearUpperPart();
    run_.TimedTrial = false;
    view_.setVisible(Control::CourseBestLabel, true);
    hideFingerImages();
    position_.CharPos = position_.LineNo = 1;
    position_.KanaPos = 1;
    misses_.MissedChars.clear();
    misses_.MissKanaNo.clear();
    misses_.MissOccurred = false;
    question_.setLine(1, QString());
    question_.setLine(2, QString());
    position_.CourseArmed = false;
    records_->prepareRecords();
    clearQuestion();
}

QString LessonEngine::captionText() const
{
    return records::mainWindowCaption(run_.VersionCaption + QStringLiteral("    "), course_.title,
        run_.WindowsFamily, *c_.settings);
}

void LessonEngine::showStartMessage()
{
    if (course_.fromIntroductoryMenu && course_.startedBySpace)
        return;
    platform::MessageRequest request;
    request.text = text::StartMessage;
    request.buttons = platform::Buttons::Ok;
    view_.showMessage(request);
}

void LessonEngine::waitForSpaceToStart()
{
    run_.InputLocked = false;
    misses_.InMissReview = false;
    view_.setCaption(captionText());
    showStartMessage();
    // Comes after the message because, outside FingerMove, arming takes the start time of the
    // trial.
    armFirstCharacter();
}

void LessonEngine::waitFileCourseStart()
{
    run_.InputLocked = false;
    misses_.InMissReview = false;
    view_.setCaption(captionText());
    view_.showFileToMenu();
    view_.pointerToMainWindow();
    armFirstCharacter();
}

void LessonEngine::armFirstCharacter()
{
    view_.setVisible(Control::CourseRecordLabel, false);
    view_.setVisible(Control::CourseBestLabel, false);
    view_.setVisible(Control::Label4, false);
    position_.KanaPos = 1;
    forgetLastMiss();
    if (run_.CourseMode != CourseMode::FingerMove) {
        view_.setFontPoints(Control::Label2, 12);
        view_.setText(Control::Label2, text::SpaceAdviceLine);
        view_.setVisible(Control::Label2, true);
        position_.CourseArmed = true;
        position_.LineNo = 1;
        redrawAtLineStart();
        position_.CharPos = 1;
        takeCurrentCharacter();
        findCurrentKey();
        counts_.StartTime = c_.clock->secondsSinceMidnight();
        if (run_.TimedTrial) {
            view_.setVisible(Control::Label4, true);
            setSpeedTimer(true);
        }
    } else {
        position_.CourseArmed = true;
        misses_.MissOccurred = false;
        position_.CharPos = position_.LineNo = 1;
        takeCurrentCharacter();
        findCurrentKey();
        if (romajiInput()) {
            view_.setText(Control::Label3, QString());
            view_.setVisible(Control::Label3, true);
        }
        // Both counters return to 0 before the finger data is read and the timer restarted, so the
        // animation of the first key begins at its first step.
        drawing_.AnimTick = 0;
        drawing_.AnimStep = 0;
        actionDataRead();
        setFingerGroupVisible(FingerGroup::ImageNo, 0, 9, false);
        if (position_.ShiftNeeded)
            setFingerGroupVisible(FingerGroup::ImageShiftAction, 1, 5, false);
        restartFingerTimer();
    }
    // resetForMenu() writes this copy back to the settings, so a pattern changed while the course
    // runs is undone there unless setPatternRestoredAtMenuReset() has replaced the copy.
    pattern_.CoursePatternCopy = memberPattern();
    run_.InputLocked = false;
    if (!run_.TimedTrial)
        setSpeedTimer(false);
    view_.pointerToMainWindow();
}

void LessonEngine::trialScored()
{
    counts_.StrokeCount = 0;
    question_.QuestionTotalChars = 0;
}

void LessonEngine::trialTimeIsUp()
{
    ends_->trialTimeUp();
}

void LessonEngine::finishTimedTrial()
{
    counts_.StrokeCount = 0;
    run_.InputLocked = true;
}

void LessonEngine::resetRomajiPosition()
{
    position_.LineNo = 1;
    position_.KanaPos = 1;
    forgetLastMiss();
    misses_.MissKanaNo.clear();
}

// The last miss of an earlier question (a course left half-way) must not hide the first
// miss of this one: misses count once per position, and romaji misses pause after a っ.
void LessonEngine::forgetLastMiss()
{
    misses_.LastMissPos = 0;
    misses_.LastMissLine = 0;
    misses_.LastMissKanaPos = 0;
    misses_.MissRecordPause = 0;
}

// Each call uses up one letter of the member's pattern. With "FS" the first call moves PatternPos
// from 0 to 1, reads F and leaves it at 2; the second reads S and leaves 3; the third finds no
// letter, sets PatternDone and returns to 0, ready to begin again. A letter other than F or S
// keeps the current mode but still takes a call.
void LessonEngine::nextPatternPhase()
{
    if (pattern_.PatternPos == 0) {
        pattern_.PatternPos = 1;
        pattern_.PatternDone = false;
        question_.QuestionTotalChars = 0;
    }
    const QString letter = memberPattern().mid(pattern_.PatternPos - 1, 1);
    if (letter.isEmpty()) {
        clearUpperPart();
        pattern_.PatternDone = true;
        pattern_.PatternPos = 0;
    } else {
        if (letter == QStringLiteral("F")) {
            run_.CourseMode = CourseMode::FingerMove;
            view_.setVisible(Control::Label2, false);
            if (romajiInput())
                view_.setVisible(Control::Label3, true);
        } else if (letter == QStringLiteral("S")) {
            run_.CourseMode = CourseMode::SpaceAdvice;
            view_.setFontPoints(Control::Label2, 12);
            view_.setText(Control::Label2, text::SpaceAdviceLine);
            view_.setVisible(Control::Label2, true);
            if (romajiInput())
                view_.setVisible(Control::Label3, false);
        }
        ++pattern_.PatternPos;
    }
    // Adds the total of the question that stood before this change of phase. When the pattern
    // begins, the total has just been set to 0, so nothing is added.
    pattern_.PositionCharsTyped += question_.QuestionTotalChars;
}

// course_ is cleared field by field instead of being replaced, because menuReturnKeys must survive
// for reopening the course menu; forgetCourseMenu() is what drops it.
void LessonEngine::resetForMenu()
{
    clearUpperPart();
    run_.InputLocked = true;
    stopTimer1();
    setSpeedTimer(false);
    hideFingerImages();
    view_.setVisible(Control::CourseBestLabel, false);
    view_.setVisible(Control::CourseRecordLabel, false);
    counts_.StrokeCount = 0;
    course_.trialSeconds = 0;
    counts_.CorrectKeyCount = counts_.MissKeyCount = 0;
    for (Control control : { Control::Label1, Control::Label2, Control::Label4,
             Control::MissTouchChrText, Control::MissKeyLabel })
        view_.setVisible(control, false);
    view_.setText(Control::Label3, QString());
    view_.setVisible(Control::Label3, false);
    judge_.KeyIsDown = false;
    course_.recordName.clear();
    misses_.MissedChars.clear();
    misses_.MissKanaNo.clear();
    course_.title.clear();
    course_.repeatText = false;
    run_.RepeatText = false;
    position_.KanaPos = 1;
    position_.RoundNo = 1;
    course_.homeUpperRowsOnly = false;
    // An empty copy means there is no pattern to put back; writing it would erase the member's
    // own.
    if (!pattern_.CoursePatternCopy.isEmpty())
        setMemberPattern(pattern_.CoursePatternCopy);
    question_.clearKanaEndMarks();
}

} // namespace keyrova::lesson
