#pragma once
// What a course is, as the course starters build it: the caption title, how it starts and
// ends, what its question is made of, and how its trials are recorded. A starter builds one
// definition and hands it to LessonEngine::start; nobody changes it afterwards. The engine
// keeps the last course's definition, which the menu reset partly clears (the title, the
// record name, the repeat and the trial time) and from which the next course starts.
#include "romaji/question_store.h"

#include <QString>
#include <functional>
#include <optional>

namespace keyrova::lesson {

// What a course trains. The speed-up modes run from SpeedUp to TenMinute; the numbers are
// those of the file-slot menus and the stored slot tables.
enum class CourseMode {
    FingerMove = 0, // position learning, finger-move phase
    SpeedUp = 1,
    OneMinute = 2,
    TenMinute = 3,
    SpaceAdvice = 4, // position learning, space-bar-advice phase
};

// Which preparation a course runs before its question is made.
enum class CourseKind {
    PositionLearning, // the training pattern's phases, the finger animation, no records
    SpeedUp, // the best records shown, the trial scored and recorded
};

// How a course waits for the learner before its first character is armed.
enum class StartWait {
    StartMessage, // "スペースキーを押すとスタート" (skipped when started by space from the
                  // romaji introductory menu)
    FileToMenu, // the practice-file dialog FileToMenu
};

struct CourseDefinition {
    CourseKind kind = CourseKind::SpeedUp;
    StartWait wait = StartWait::StartMessage;
    QString title; // shown in the window caption while the course runs
    QString menuReturnKeys; // the key path that reopens the course's menu item
    // The mode the course runs in; none: the mode the course menu chose. Position learning
    // then takes its phase from the training pattern.
    std::optional<CourseMode> mode;
    bool repeatText = false; // after the last line the text starts again (rounds)
    bool timedTrial = false; // the course ends by time, not by the end of its text
    float trialSeconds = 0; // 59.5 for one-minute trials, 599.5 for ten-minute trials
    QString questionChars; // the characters a generated question is made of
    QString syllables; // "/"-separated romaji syllables ending in "/end/"
    int questionLength = 0; // length of a generated random text
    bool homeUpperRowsOnly = false; // kana: voiced-mark bases only from the home and upper rows
    int courseNo = 0; // within its course set; records hold set * 1000 + number
    int recordCourseId = 0; // identity in the best records; practice files from 1000
    QString recordName; // the course's name in the records (a practice file's name)
    QString dataFile; // the course's key in the progress history, with a leading "\"
    // Started from the romaji introductory menu: its end opens that menu again.
    bool fromIntroductoryMenu = false;
    bool startedBySpace = false; // ... with the space bar: no start message
    // The menu return keys take effect only once the question is made: a generated course
    // that finds nothing to ask leaves the keys of the course before it. Other courses'
    // keys hold at once, so that a text that cannot be read reopens the course's own menu.
    bool menuKeysOnceQuestionReady = false;
};

// The definition a course starter begins from: the last course's, as the menu reset left it
// (a course sets only what differs, so a field it leaves alone keeps its value); how the last
// course started is not carried over.
CourseDefinition followingCourse(const CourseDefinition &last);

// What making a course's question found.
struct QuestionOutcome {
    // False: there is nothing to ask (the source has told the learner why); the course
    // stays prepared but is not armed.
    bool ready = false;
    // Above 0: the record identity the course was given while its question was read (a
    // practice file registered when a course without an identity first read it).
    int recordCourseId = 0;
};

// Fills the question of a prepared course (its store has been cleared).
using QuestionSource = std::function<QuestionOutcome(romaji::QuestionStore &question)>;

} // namespace keyrova::lesson
