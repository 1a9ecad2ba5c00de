#pragma once
// Starting a course: the one order of steps every course follows over the lesson engine,
// whether the menus, the introductory menu, the weak-key drill or a file slot starts it.
//
// Design notes:
// - A start builds the course's definition (from the last course's, as the program's
//   courses set only what differs) and the source of its question (a text through its
//   reader, a generator, a fixed line), and hands both to LessonEngine::start, which
//   prepares the course, counts the question, waits for the space bar and arms the first
//   character of line 1. The menu return keys name the menu a course reopens when it cannot
//   start or has ended.
// - The window implements CourseHost: the readers with their messages, the menu reset, the
//   menu keys and the font of romaji lines. Everything else runs without widgets and is
//   tested with the fake lesson view.
// - FileCourseStarter (file_courses.h) adds the file dialog and FileToMenu and runs its
//   steps through this starter.
#include "courses/position_courses.h"
#include "courses/romaji_courses.h"
#include "courses/speed_courses.h"
#include "keyboard/key_table.h"
#include "lesson/lesson_engine.h"
#include "platform/basic.h"
#include "romaji/text_conversion.h"

#include <functional>

namespace keyrova::courses {

// What only the window can do for a course start.
class CourseHost {
public:
    virtual ~CourseHost() = default;
    // The course's reader into the question, with the wait pointer and the reader's messages.
    virtual romaji::ConversionResult readText(
        TextReader reader, const romaji::TextSource &source, romaji::QuestionStore &question)
        = 0;
    // The main window's menu reset.
    virtual void resetForCourseMenu() = 0;
    // Reopens a course menu by its key path.
    virtual void sendMenuKeys(const QString &keys) = 0;
    // Romaji lines were laid out: the window draws them in "ＭＳ ゴシック".
    virtual void useGothicFont() { }
};

struct CourseStartContext {
    // The rows of the current fill; romaji courses raise its romaji-input flag.
    keyboard::KeyboardModel *keys = nullptr;
    const romaji::RomajiTable *romajiTable = nullptr; // syllable courses
    platform::RandomSource *random = nullptr; // shuffled and random questions
    QString questionFolder; // where the built-in texts lie
};

// A speed-up course whose question a generator makes (the weak-key drill).
struct GeneratedCourse {
    QString title; // the caption's title
    int courseNo = 0; // also its record identity
    QString returnKeys; // the menu return keys
    // What the question is made of: characters and a length, or romaji syllables.
    QString questionChars;
    int questionLength = 0;
    QString syllables;
};

// Makes a generated course's question from its definition; false when it has nothing to ask.
using GeneratedQuestion
    = std::function<bool(romaji::QuestionStore &question, const lesson::CourseDefinition &course)>;

// Where a romaji course was started from.
struct CourseOrigin {
    bool introductoryMenu = false; // the romaji introductory menu: its end opens that menu again
    bool bySpace = false; // ... chosen there with the space bar: no start message
};

class CourseStarter {
public:
    CourseStarter(CourseStartContext context, lesson::LessonEngine &engine, CourseHost &host);

    void setQuestionFolder(const QString &folder) { c_.questionFolder = folder; }

    // --- The built-in courses ---
    // Key position from characters: the characters shuffled into the question.
    void startPositionCourse(const PositionCourse &course);
    // The alphabet letters in order.
    void startAbcCourse();
    void startSpeedCourse(const SpeedCourse &course);
    // Romaji position courses from a text: a failed load reopens the course's menu.
    void startRomajiPositionCourse(const RomajiCourse &course, CourseOrigin origin = {});
    // Syllable position courses of the introduction.
    void startRomajiSyllableCourse(const RomajiCourse &course, CourseOrigin origin = {});
    void startRomajiSyllableSpeedCourse(const RomajiCourse &course);
    // Introduction course 0..19 (a syllable list or a text); other numbers start nothing.
    void startRomajiIntroduction(int button, CourseOrigin origin = {});
    // Prepared, judged, reviewed and recorded like the built-in random texts. A generator
    // that makes nothing leaves the window as the menu reset left it and gives false.
    bool startGeneratedSpeedCourse(
        const GeneratedCourse &course, const GeneratedQuestion &makeQuestion);

    // --- The steps every start shares ---
    // The definition a course of this starter begins from (lesson::followingCourse).
    lesson::CourseDefinition newCourse(lesson::CourseKind kind) const;
    // Reads a text into the question through the reader, whose answer is returned
    // (startAborted: the course cannot start, the reader has told the learner why).
    romaji::ConversionResult loadText(
        TextReader reader, const romaji::TextSource &source, romaji::QuestionStore &question);
    // A course that cannot start reopens its menu (keys); reset: the menu reset first.
    void backToMenu(const QString &keys, bool reset);

private:
    lesson::QuestionSource builtInText(TextReader reader, const QString &fileName);
    lesson::QuestionSource syllablesToQuestion(const RomajiCourse &course);
    QString randomPool(const SpeedCourse &course) const;

    CourseStartContext c_;
    lesson::LessonEngine &engine_;
    CourseHost &host_;
};

} // namespace keyrova::courses
