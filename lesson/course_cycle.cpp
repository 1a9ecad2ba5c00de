/*
 * Runs the steps that follow the end of a pass, calling the engine, the view and two hook objects
 * in a fixed order. A speed pass or timed trial with misses goes into review and returns early, so
 * the menu keys and the saving of the lifetime key count wait for the course's real end.
 * speedPassEnded also handles the end of a review, and starts another while misses remain.
 */
#include "lesson/course_cycle.h"

namespace keyrova::lesson {

namespace {

// One object serves as both record and shell hooks, so neither pointer is ever null and calls need
// no check.
LessonHooks &noHooks()
{
    static LessonHooks none;
    return none;
}

} // namespace

CourseCycle::CourseCycle(LessonEngine &engine, LessonView &view)
    : engine_(engine)
    , view_(view)
    , records_(&noHooks())
    , shell_(&noHooks())
{
}

void CourseCycle::setRecordHooks(RecordHooks *hooks)
{
    records_ = hooks ? hooks : &noHooks();
}

void CourseCycle::setShellHooks(ShellHooks *hooks)
{
    shell_ = hooks ? hooks : &noHooks();
}

void CourseCycle::courseMenuAgain()
{
    view_.sendMenuKeys(engine_.course().menuReturnKeys);
}

void CourseCycle::speedPassEnded()
{
    // Read before the engine calls below, as it is needed again after closeSpeedCourse.
    const bool review = engine_.misses().InMissReview;
    if (!review)
        records_->onTrialEnded();
    if (engine_.hasMissesToReview()) {
        records_->showProgressGraph();
        engine_.beginSpeedReview();
        return;
    }
    engine_.closeSpeedCourse();
    if (!review) {
        view_.setVisible(Control::Label2, false);
        platform::MessageRequest request;
        request.text = text::NoMiss;
        request.buttons = platform::Buttons::Ok;
        view_.showMessage(request);
    }
    records_->showProgressGraph();
    courseMenuAgain();
    engine_.speedCourseEnded();
    records_->saveLifetimeKeyCount();
}

void CourseCycle::trialTimeUp()
{
    records_->announceTimeUp();
    engine_.stopTimedTrial();
    records_->onTrialEnded();
    records_->showProgressGraph();
    if (engine_.hasMissesToReview()) {
        engine_.beginSpeedReview();
        return;
    }
    engine_.finishTimedTrial();
    courseMenuAgain();
    records_->saveLifetimeKeyCount();
}

// Ends without scoring, graph or review; only the menu to reopen is chosen.
void CourseCycle::positionCourseEnded()
{
    shell_->resetMenuState();
    if (engine_.course().fromIntroductoryMenu)
        shell_->openRomajiBasicMenu();
    else
        courseMenuAgain();
    records_->saveLifetimeKeyCount();
}

} // namespace keyrova::lesson
