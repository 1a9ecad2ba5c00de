/*
 * Turns a course description into a running lesson by writing the shared lesson state, preparing
 * the engine, filling the question and waiting for the start. The order matters: romaji input is
 * switched on before the engine is prepared, and the question is filled after that. Courses that
 * read a text file store their menu keys first, because a failed load may need them at once;
 * several with their text in memory store them after the wait.
 */
#include "courses/course_starter.h"

#include "courses/generators.h"
#include "records/trial_rules.h"

#include <utility>

namespace keyrova::courses {

// The engine and host are kept by reference and must outlive the starter. Context pointers may be
// null while just the shared steps are used: loadText, waitForStart and backToMenu touch none of
// them.
CourseStarter::CourseStarter(
    CourseStartContext context, lesson::LessonEngine &engine, CourseHost &host)
    : c_(std::move(context))
    , engine_(engine)
    , host_(host)
{
}

// --- The steps every start shares ---------------------------------------------------------

romaji::ConversionResult CourseStarter::loadText(
    TextReader reader, const romaji::TextSource &source)
{
    const romaji::ConversionResult result = host_.readText(reader, source);
    if (reader == TextReader::Romaji)
        engine_.resetRomajiPosition(); // the lines were built inside the reader
    // Both fields are overwritten on success and failure alike, so a good load also clears an
    // abort left by an earlier start.
    state().StartAborted = result.startAborted;
    state().CourseRecordName = result.courseRecordName; // the file's name in the records
    return result;
}

bool CourseStarter::waitForStart(bool timed, const std::function<bool()> &wait)
{
    engine_.countQuestionChars();
    // The flag is raised but not lowered here, so an untimed start leaves it as it stands.
    if (timed)
        state().TimedTrial = true;
    if (!wait)
        engine_.waitSpaceKeyDowntoStart();
    else if (!wait())
        return false;
    // Set after the wait, so a start that was refused leaves the caret position untouched.
    state().CharPos = state().LineNo = 1;
    return true;
}

void CourseStarter::backToMenu(bool reset)
{
    // Copied before the reset, so the path sent is the one the course stored, whatever the reset
    // does to the state.
    const QString keys = state().MenuReturnKeys;
    if (reset)
        host_.clsForMenu();
    host_.sendMenuKeys(keys);
}

// A built-in text is read whole from the text folder.
bool CourseStarter::loadBuiltInText(TextReader reader, const QString &fileName)
{
    romaji::TextSource source;
    source.path = fileName;
    source.mondaiFolder = c_.mondaiFolder;
    source.wholeFileMondai = true;
    return !loadText(reader, source).startAborted;
}

// --- Position learning --------------------------------------------------------------------

void CourseStarter::startPositionCourse(const PositionCourse &course)
{
    lesson::LessonState &s = state();
    const keyboard::KeyboardModel &keys = *c_.keys;
    s.CourseTitle = course.title;
    // An empty list stands for all four rows: home, upper, number and lower, joined in that order.
    s.QuestionChars = course.chars.isEmpty()
        ? keys.homeRowChars + keys.upperRowChars + keys.numberRowChars + keys.lowerRowChars
        : course.chars;
    s.MenuReturnKeys = course.returnKeys;
    if (course.homeUpperRowsOnly)
        s.HomeUpperRowsOnly = true;
    // The engine receives the question maker as a callback, so the characters are shuffled when
    // the engine asks for them and not at this point.
    engine_.standbyToStartPositionLeran([this, &s] { makePositionQuestion(s, *c_.random); });
}

void CourseStarter::startAbcCourse()
{
    lesson::LessonState &s = state();
    s.CourseTitle = AbcTitle;
    engine_.preparePositionLearning();
    engine_.clearMondai();
    s.Question.setLine(1, AbcLine);
    s.Question.setLine(2, QString());
    // Without a wait function the result is true in every case, so it needs no check. The return
    // keys can follow, as there is no load that could fail.
    waitForStart(false);
    s.MenuReturnKeys = AbcReturnKeys;
}

// --- Speed-up courses ---------------------------------------------------------------------

QString CourseStarter::randomPool(const SpeedCourse &course) const
{
    const keyboard::KeyboardModel &keys = *c_.keys;
    switch (course.pool) {
    case RandomPool::HomeUpperLower:
        return keys.homeRowChars + keys.upperRowChars + keys.lowerRowChars;
    case RandomPool::HomeUpperLowerNumber:
        return keys.homeRowChars + keys.upperRowChars + keys.lowerRowChars + keys.numberRowChars;
    case RandomPool::Fixed:
        break;
    }
    return course.source;
}

void CourseStarter::startSpeedCourse(const SpeedCourse &course)
{
    lesson::LessonState &s = state();
    if (course.family == SpeedFamily::TextFile)
        s.MenuReturnKeys = course.returnKeys; // so a failed load reopens this item
    if (course.reader == TextReader::Romaji)
        c_.keys->useRomajiInput();
    const bool timed = course.trial != Trial::None;
    // An untimed course gets the one-minute value too, but both uses below are guarded by timed.
    const float trialSeconds = course.trial == Trial::TenMinutes ? records::TenMinuteTrialSeconds
                                                                : records::OneMinuteTrialSeconds;
    if (timed && course.family == SpeedFamily::TextFile) {
        s.RepeatText = true;
        s.TrialSeconds = trialSeconds;
    }
    // An unset mode keeps the one already in force.
    if (course.mode)
        s.CourseMode = *course.mode;
    s.CourseTitle = course.title;
    s.CourseDataFile = course.dataFile;
    s.CourseNo = s.RecordCourseId = course.courseNo;

    switch (course.family) {
    case SpeedFamily::FixedText:
        engine_.prepareSpeedCourse();
        s.Question.setLine(1, course.source);
        s.Question.setLine(2, QString());
        waitForStart(false);
        s.MenuReturnKeys = course.returnKeys;
        return;
    case SpeedFamily::RandomText:
        // The generator counts the question and puts the caret at line 1 itself.
        s.QuestionLength = course.questionLength;
        if (timed)
            s.TrialSeconds = trialSeconds;
        engine_.prepareSpeedCourse();
        s.QuestionChars = randomPool(course);
        makeRandomQuestion(s, *c_.random);
        // Raised by hand because this branch bypasses waitForStart, which would count the question
        // and place the caret a second time.
        if (timed)
            s.TimedTrial = true;
        engine_.waitSpaceKeyDowntoStart();
        s.MenuReturnKeys = course.returnKeys;
        return;
    case SpeedFamily::TextFile:
        engine_.prepareSpeedCourse();
        if (!loadBuiltInText(course.reader, course.source))
            return backToMenu(course.clearOnFail);
        waitForStart(timed);
        return;
    }
}

bool CourseStarter::startGeneratedSpeedCourse(
    const GeneratedCourse &course, const std::function<bool(lesson::LessonState &)> &makeQuestion)
{
    lesson::LessonState &s = state();
    if (s.CourseSet == platform::CourseSet::Romaji)
        c_.keys->useRomajiInput(); // the other sets' fills left it off
    s.RepeatText = false;
    s.CourseMode = lesson::CourseMode::SpeedUp;
    s.CourseTitle = course.title;
    s.CourseNo = s.RecordCourseId = course.courseNo;
    engine_.prepareSpeedCourse();
    // No menu keys are sent on this path and MenuReturnKeys keeps its old value; the caller learns
    // of the failure from the false result.
    if (!makeQuestion(s)) {
        host_.clsForMenu();
        return false;
    }
    if (engine_.romajiInput())
        host_.useGothicFont();
    waitForStart(false);
    s.MenuReturnKeys = course.returnKeys;
    return true;
}

// --- Romaji courses -----------------------------------------------------------------------

// The romaji lines of a syllable list, in list or random order.
void CourseStarter::syllablesToQuestion(const RomajiCourse &course)
{
    lesson::LessonState &s = state();
    // Both callers prepare the engine first, so the builder comes from an engine already set up
    // for this course.
    const lesson::RomajiLineBuilder builder = engine_.romajiLineBuilder();
    if (course.randomOrder)
        syllableListToMondaiRandom(s, course.syllables, *c_.romajiTable, builder, *c_.random);
    else
        syllableListToMondai(s, course.syllables, *c_.romajiTable, builder);
    host_.useGothicFont();
}

void CourseStarter::startRomajiIntroduction(int button)
{
    const auto &courses = romajiIntroductionCourses();
    if (button < 0 || button >= int(courses.size()))
        return;
    const RomajiCourse &course = courses[std::size_t(button)];
    // The syllable list decides the kind of course: with one, the lines are built in memory;
    // without one, they come from a text file.
    if (course.syllables.isEmpty())
        startRomajiPositionCourse(course);
    else
        startRomajiSyllableCourse(course);
}

void CourseStarter::startRomajiSyllableCourse(const RomajiCourse &course)
{
    lesson::LessonState &s = state();
    c_.keys->useRomajiInput();
    s.RepeatText = false;
    s.SyllableList = course.syllables;
    s.CourseTitle = course.title;
    engine_.preparePositionLearning();
    syllablesToQuestion(course);
    waitForStart(false);
    s.MenuReturnKeys = course.returnKeys;
}

void CourseStarter::startRomajiPositionCourse(const RomajiCourse &course)
{
    lesson::LessonState &s = state();
    s.MenuReturnKeys = course.returnKeys;
    c_.keys->useRomajiInput();
    s.RepeatText = false;
    s.CourseTitle = course.title;
    engine_.preparePositionLearning();
    if (course.clearsFirst)
        engine_.clearMondai();
    // When the course does not send keys on failure, the start simply ends, with StartAborted left
    // true.
    if (!loadBuiltInText(TextReader::Romaji, course.textFile)) {
        if (course.sendsKeysOnFail)
            backToMenu(false);
        return;
    }
    waitForStart(false);
}

// Takes the same steps as startRomajiSyllableCourse, but prepares a speed course and also fills
// the data file, CourseNo and RecordCourseId, which the position version leaves alone.
void CourseStarter::startRomajiSyllableSpeedCourse(const RomajiCourse &course)
{
    lesson::LessonState &s = state();
    c_.keys->useRomajiInput();
    s.RepeatText = false;
    s.SyllableList = course.syllables;
    s.CourseTitle = course.title;
    s.CourseDataFile = course.dataFile;
    s.CourseNo = s.RecordCourseId = course.courseNo;
    engine_.prepareSpeedCourse();
    syllablesToQuestion(course);
    waitForStart(false);
    s.MenuReturnKeys = course.returnKeys;
}

} // namespace keyrova::courses
