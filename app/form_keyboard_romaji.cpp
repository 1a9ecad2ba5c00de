// The main window's romaji courses: the position courses from texts, the introduction
// courses the introductory menu starts, and the syllable speed-up courses.
#include "app/fonts.h"
#include "app/form_keyboard.h"
#include "courses/generators.h"
#include "courses/romaji_courses.h"
#include "courses/speed_courses.h"
#include "romaji/text_conversion.h"

namespace keyrova::app {

// The handlers keep a reference to the table entry, not a copy, so both course tables have to stay
// in place for as long as the window can receive menu clicks.
void FormKeyboard::connectRomajiCourses()
{
    for (const courses::RomajiCourse &course : courses::romajiPositionCourses()) {
        connect(menus_->action(QString::fromLatin1(course.item)), &QAction::triggered, this,
            [this, &course] { startRomajiPositionCourse(course); });
    }
    for (const courses::RomajiCourse &course : courses::romajiSyllableSpeedCourses()) {
        connect(menus_->action(QString::fromLatin1(course.item)), &QAction::triggered, this,
            [this, &course] { startRomajiSyllableSpeedCourse(course); });
    }
}

void FormKeyboard::romajiIntroductionClick(int button)
{
    const auto &courses = courses::romajiIntroductionCourses();
    // The button number is a zero-based index into the introduction table. A number outside it is
    // ignored, and the check comes before the cast because a negative number would turn into a
    // huge index.
    if (button < 0 || button >= int(courses.size()))
        return;
    const courses::RomajiCourse &course = courses[std::size_t(button)];
    // An entry without syllables takes its lines from a text file instead.
    if (course.syllables.isEmpty())
        startRomajiPositionCourse(course);
    else
        startRomajiSyllableCourse(course);
}

// The romaji lines of a syllable list, in list or random order.
void FormKeyboard::syllablesToQuestion(const courses::RomajiCourse &course)
{
    lesson::LessonState &state = engine_->state();
    const lesson::RomajiLineBuilder builder = engine_->romajiLineBuilder();
    if (course.randomOrder)
        courses::syllableListToMondaiRandom(
            state, course.syllables, s_.romajiTable, builder, random_);
    else
        courses::syllableListToMondai(state, course.syllables, s_.romajiTable, builder);
    // Of the old font only the point size is carried over. The text measuring methods and paint
    // all use the window's font, so lines are measured and drawn in the same face.
    setFont(QFont(GothicFont, font().pointSize()));
}

// Waits for the space bar with the first character of line 1 armed.
void FormKeyboard::finishCourseStart()
{
    lesson::LessonState &state = engine_->state();
    // Counts what the generators or the text load have just put into the state, so the questions
    // must be there before this method is called.
    engine_->countQuestionChars();
    engine_->waitSpaceKeyDowntoStart();
    state.CharPos = state.LineNo = 1;
}

// Syllable position courses of the introduction.
void FormKeyboard::startRomajiSyllableCourse(const courses::RomajiCourse &course)
{
    lesson::LessonState &state = engine_->state();
    s_.keys.useRomajiInput();
    state.RepeatText = false;
    state.SyllableList = course.syllables;
    state.CourseTitle = course.title;
    engine_->preparePositionLearning();
    syllablesToQuestion(course);
    finishCourseStart();
    // Nothing in this start can fail, so the return keys may be set last. The text courses need
    // them before the load.
    state.MenuReturnKeys = course.returnKeys;
}

// Position courses from a text: a failed load reopens the course's menu.
void FormKeyboard::startRomajiPositionCourse(const courses::RomajiCourse &course)
{
    lesson::LessonState &state = engine_->state();
    // Set before the load, because the failure branch sends exactly these keys.
    state.MenuReturnKeys = course.returnKeys;
    s_.keys.useRomajiInput();
    state.RepeatText = false;
    state.CourseTitle = course.title;
    engine_->preparePositionLearning();
    if (course.clearsFirst)
        engine_->clearMondai();
    courses::SpeedCourse text {};
    text.source = course.textFile;
    text.reader = courses::TextReader::Romaji;
    if (!loadText(text)) {
        if (course.sendsKeysOnFail)
            sendMenuKeys(state.MenuReturnKeys);
        // Without a text the space bar wait is never armed, whether or not menu keys were sent.
        return;
    }
    finishCourseStart();
}

// Syllable speed-up courses.
void FormKeyboard::startRomajiSyllableSpeedCourse(const courses::RomajiCourse &course)
{
    lesson::LessonState &state = engine_->state();
    s_.keys.useRomajiInput();
    state.RepeatText = false;
    state.SyllableList = course.syllables;
    state.CourseTitle = course.title;
    state.CourseDataFile = course.dataFile;
    // Both fields get the same number here; showGraph later passes RecordCourseId to the graph to
    // select the course.
    state.CourseNo = state.RecordCourseId = course.courseNo;
    engine_->prepareSpeedCourse();
    syllablesToQuestion(course);
    finishCourseStart();
    state.MenuReturnKeys = course.returnKeys;
}

} // namespace keyrova::app
