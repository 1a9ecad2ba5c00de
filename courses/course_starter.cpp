/*
 * Starts courses on the lesson engine. Each start method takes a CourseDefinition from newCourse,
 * sets what its course needs and passes it to engine_.start together with a callable that writes
 * the question. These callables shuffle characters, set a fixed line, lay out syllables, run a
 * generator or read a text through the host. The starts share the key model, romaji table and
 * random source in c_, and a romaji course switches the key model to romaji input before the
 * engine runs. Text and generated courses check the engine's answer and may turn to the host when
 * a start fails.
 */
#include "courses/course_starter.h"

#include "courses/generators.h"
#include "platform/winpath.h"
#include "records/trial_rules.h"

#include <utility>

namespace keyrova::courses {

using lesson::CourseDefinition;
using lesson::CourseKind;
using lesson::QuestionOutcome;

CourseStarter::CourseStarter(
    CourseStartContext context, lesson::LessonEngine &engine, CourseHost &host)
    : c_(std::move(context))
    , engine_(engine)
    , host_(host)
{
}

// --- The steps every start shares ---------------------------------------------------------

CourseDefinition CourseStarter::newCourse(CourseKind kind) const
{
    // Fields that a start method leaves alone keep the value followingCourse gave them, so a new
    // field in CourseDefinition has to be considered here as well as in each start.
    CourseDefinition course = lesson::followingCourse(engine_.course());
    course.kind = kind;
    return course;
}

romaji::ConversionResult CourseStarter::loadText(
    TextReader reader, const romaji::TextSource &source, romaji::QuestionStore &question)
{
    return host_.readText(reader, source, question);
}

void CourseStarter::backToMenu(const QString &keys, bool reset)
{
    // The reset has to come first: the keys then open the menu from the reset window, and a later
    // reset would act on the menu just opened.
    if (reset)
        host_.resetForCourseMenu();
    host_.sendMenuKeys(keys);
}

// A built-in text is read whole from the text folder.
lesson::QuestionSource CourseStarter::builtInText(TextReader reader, const QString &fileName)
{
    // The reader and file name are captured by value, so the returned source does not depend on
    // the caller's arguments. The question folder is read from c_ when the source runs, so it is
    // the folder set at that moment.
    return [this, reader, fileName](romaji::QuestionStore &question) {
        romaji::TextSource source;
        source.path = fileName;
        source.questionFolder = c_.questionFolder;
        source.wholeFileQuestion = true;
        // The sense is inverted: the reader reports an aborted start, while the outcome says
        // whether a question is ready.
        return QuestionOutcome { !loadText(reader, source, question).startAborted };
    };
}

// --- Position learning --------------------------------------------------------------------

void CourseStarter::startPositionCourse(const PositionCourse &course)
{
    const keyboard::KeyboardModel &keys = *c_.keys;
    CourseDefinition definition = newCourse(CourseKind::PositionLearning);
    definition.title = course.title;
    // An empty character list stands for the whole keyboard: the home, upper, number and lower
    // rows of the current fill, joined in that order.
    definition.questionChars = course.chars.isEmpty()
        ? keys.homeRowChars + keys.upperRowChars + keys.numberRowChars + keys.lowerRowChars
        : course.chars;
    definition.menuReturnKeys = course.returnKeys;
    // Only ever raises the flag; for other courses the value from newCourse stays.
    if (course.homeUpperRowsOnly)
        definition.homeUpperRowsOnly = true;
    // The definition is a local captured by reference, so the engine must run this source before
    // start returns and must not keep it for later.
    engine_.start(definition, [this, &definition](romaji::QuestionStore &question) {
        makePositionQuestion(
            question, definition.questionChars, definition.homeUpperRowsOnly, *c_.random);
        return QuestionOutcome { true };
    });
}

void CourseStarter::startAbcCourse()
{
    CourseDefinition definition = newCourse(CourseKind::PositionLearning);
    definition.title = AbcTitle;
    definition.menuReturnKeys = AbcReturnKeys;
    engine_.start(definition, [](romaji::QuestionStore &question) {
        question.setLine(1, AbcLine);
        question.setLine(2, QString());
        return QuestionOutcome { true };
    });
}

// --- Speed-up courses ---------------------------------------------------------------------

QString CourseStarter::randomPool(const SpeedCourse &course) const
{
    const keyboard::KeyboardModel &keys = *c_.keys;
    // The row pools are read from the key model at the start of the course, so they follow the
    // current fill. A fixed pool leaves the switch and uses the characters in course.source.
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
    CourseDefinition definition = newCourse(CourseKind::SpeedUp);
    definition.menuReturnKeys = course.returnKeys;
    if (course.reader == TextReader::Romaji)
        c_.keys->useRomajiInput();
    const bool timed = course.trial != Trial::None;
    // An untimed course also gets the one-minute value here, but it reaches the definition only
    // when timed is true.
    const float trialSeconds = course.trial == Trial::TenMinutes ? records::TenMinuteTrialSeconds
                                                                 : records::OneMinuteTrialSeconds;
    // An untimed text keeps the repeatText and trialSeconds that newCourse supplied. Random texts
    // set their trial length in their own case below.
    if (timed && course.family == SpeedFamily::TextFile) {
        definition.repeatText = true;
        definition.trialSeconds = trialSeconds;
    }
    definition.mode = course.mode;
    definition.title = course.title;
    definition.dataFile = course.dataFile;
    // Both numbers are the same for a built-in course, so its records are filed under the course's
    // own number.
    definition.courseNo = definition.recordCourseId = course.courseNo;

    switch (course.family) {
    case SpeedFamily::FixedText:
        engine_.start(definition, [&course](romaji::QuestionStore &question) {
            question.setLine(1, course.source);
            question.setLine(2, QString());
            return QuestionOutcome { true };
        });
        return;
    case SpeedFamily::RandomText:
        definition.questionLength = course.questionLength;
        if (timed)
            definition.trialSeconds = trialSeconds;
        definition.questionChars = randomPool(course);
        // Assigned even when false, so the result does not depend on what newCourse handed over.
        definition.timedTrial = timed;
        engine_.start(definition, [this, &definition](romaji::QuestionStore &question) {
            makeRandomQuestion(question, definition.questionChars, definition.questionLength,
                definition.homeUpperRowsOnly, *c_.random);
            return QuestionOutcome { true };
        });
        return;
    case SpeedFamily::TextFile:
        // The text's name names the course in the records.
        definition.recordName = platform::windowsFileName(course.source);
        definition.timedTrial = timed;
        // Of the three families only a text is read from outside, so only here is a failed start
        // answered by reopening the menu. clearOnFail decides whether the menu reset goes before
        // the keys.
        if (!engine_.start(definition, builtInText(course.reader, course.source)))
            backToMenu(definition.menuReturnKeys, course.clearOnFail);
        return;
    }
}

bool CourseStarter::startGeneratedSpeedCourse(
    const GeneratedCourse &course, const GeneratedQuestion &makeQuestion)
{
    if (engine_.courseSet() == platform::CourseSet::Romaji)
        c_.keys->useRomajiInput(); // the other sets' fills left it off
    CourseDefinition definition = newCourse(CourseKind::SpeedUp);
    definition.repeatText = false;
    definition.mode = lesson::CourseMode::SpeedUp;
    definition.title = course.title;
    definition.courseNo = definition.recordCourseId = course.courseNo;
    definition.menuReturnKeys = course.returnKeys;
    definition.menuKeysOnceQuestionReady = true;
    definition.questionChars = course.questionChars;
    definition.questionLength = course.questionLength;
    definition.syllables = course.syllables;
    // Captures by reference, including the caller's makeQuestion, so the source may run only
    // during this call. The generator sees the definition with the characters, length and
    // syllables set above.
    const bool started = engine_.start(definition, [&](romaji::QuestionStore &question) {
        if (!makeQuestion(question, definition))
            return QuestionOutcome { false };
        // Asked only after the generator has succeeded, so a drill with nothing to ask does not
        // change the font.
        if (engine_.romajiInput())
            host_.useGothicFont();
        return QuestionOutcome { true };
    });
    // No menu keys are sent here; the caller learns of the failure from the return value and
    // decides what follows.
    if (!started)
        host_.resetForCourseMenu();
    return started;
}

// --- Romaji courses -----------------------------------------------------------------------

// The romaji lines of a syllable list, in list or random order.
lesson::QuestionSource CourseStarter::syllablesToQuestion(const RomajiCourse &course)
{
    // The course is held by reference and must outlive the returned source.
    return [this, &course](romaji::QuestionStore &question) {
        // Fetched when the source runs, not when it is created, so the builder comes from the
        // engine as it stands while the question is being made.
        const lesson::RomajiLineBuilder builder = engine_.romajiLineBuilder();
        if (course.randomOrder)
            syllableListToQuestionRandom(
                question, course.syllables, *c_.romajiTable, builder, *c_.random);
        else
            syllableListToQuestion(question, course.syllables, *c_.romajiTable, builder);
        host_.useGothicFont();
        return QuestionOutcome { true };
    };
}

void CourseStarter::startRomajiIntroduction(int button, CourseOrigin origin)
{
    const auto &courses = romajiIntroductionCourses();
    // The sign is tested before the cast below: -1 as std::size_t would become a huge index.
    if (button < 0 || button >= int(courses.size()))
        return;
    const RomajiCourse &course = courses[std::size_t(button)];
    // The syllable list also selects the kind of course: an empty one means the question comes
    // from course.textFile.
    if (course.syllables.isEmpty())
        startRomajiPositionCourse(course, origin);
    else
        startRomajiSyllableCourse(course, origin);
}

void CourseStarter::startRomajiSyllableCourse(const RomajiCourse &course, CourseOrigin origin)
{
    c_.keys->useRomajiInput();
    CourseDefinition definition = newCourse(CourseKind::PositionLearning);
    definition.repeatText = false;
    definition.syllables = course.syllables;
    definition.title = course.title;
    definition.menuReturnKeys = course.returnKeys;
    definition.fromIntroductoryMenu = origin.introductoryMenu;
    definition.startedBySpace = origin.bySpace;
    // The answer is not checked, since the syllable source reports success in every case and there
    // is no text to fail on.
    engine_.start(definition, syllablesToQuestion(course));
}

void CourseStarter::startRomajiPositionCourse(const RomajiCourse &course, CourseOrigin origin)
{
    CourseDefinition definition = newCourse(CourseKind::PositionLearning);
    definition.menuReturnKeys = course.returnKeys;
    c_.keys->useRomajiInput();
    definition.repeatText = false;
    definition.title = course.title;
    definition.recordName = platform::windowsFileName(course.textFile);
    definition.fromIntroductoryMenu = origin.introductoryMenu;
    definition.startedBySpace = origin.bySpace;
    // The keys are sent only if the start failed and the course asks for it, and without a menu
    // reset. Otherwise a failed load ends here quietly.
    if (!engine_.start(definition, builtInText(TextReader::Romaji, course.textFile))
        && course.sendsKeysOnFail)
        backToMenu(definition.menuReturnKeys, false);
}

// Uses the same syllable source as the position course, but as a speed-up course with a data file
// and a record number. It takes no origin, so fromIntroductoryMenu and startedBySpace stay as
// newCourse left them.
void CourseStarter::startRomajiSyllableSpeedCourse(const RomajiCourse &course)
{
    c_.keys->useRomajiInput();
    CourseDefinition definition = newCourse(CourseKind::SpeedUp);
    definition.repeatText = false;
    definition.syllables = course.syllables;
    definition.title = course.title;
    definition.dataFile = course.dataFile;
    definition.courseNo = definition.recordCourseId = course.courseNo;
    definition.menuReturnKeys = course.returnKeys;
    engine_.start(definition, syllablesToQuestion(course));
}

} // namespace keyrova::courses
