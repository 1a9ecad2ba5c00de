#pragma once
// What follows the end of a pass, in one order for every course: the scoring of a first
// pass (with the result window of a new personal best), the trial's entry in the progress
// history and the progress graph (once per course), then either the review of the misses or
// the end of the course, with its message, the menu the course came from (its menu keys, or
// the romaji introductory menu) and the lifetime key count.
//
// Design notes:
// - The lesson engine reports the ends of passes (CourseEnds) once it has done its own part
//   of them (the pattern's phases, the times, the recommendation of the introductory menu);
//   the scoring reports a timed trial's time up through the engine.
// - The scoring is reached through RecordHooks, the main window through ShellHooks (the menu
//   reset, the introductory menu) and LessonView (the message, the menu keys), so the order
//   runs without a window in tests.
#include "lesson/lesson_engine.h"
#include "lesson/lesson_view.h"

namespace keyrova::lesson {

class CourseCycle : public CourseEnds {
public:
    CourseCycle(LessonEngine &engine, LessonView &view);

    // Null: nobody listens.
    void setRecordHooks(RecordHooks *hooks);
    void setShellHooks(ShellHooks *hooks);

    // --- CourseEnds ---
    // A first pass is scored; with misses to review the trial is recorded and its review
    // begins; else the course ends (the no-miss message after a first pass), is recorded
    // and its menu opens again.
    void speedPassEnded() override;
    // The end of the time is announced and scored, the trial recorded; then the review of
    // its misses, or the course's menu again.
    void trialTimeUp() override;
    // The menu reset, then the romaji introductory menu for a course started there, or the
    // course's menu.
    void positionCourseEnded() override;

private:
    void courseMenuAgain();

    LessonEngine &engine_;
    LessonView &view_;
    RecordHooks *records_;
    ShellHooks *shell_;
};

} // namespace keyrova::lesson
