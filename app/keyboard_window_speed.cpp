// What follows a trial in the main window: the scoring, the result window, the record of
// the trial and the progress graph.
#include "app/keyboard_window.h"
#include "app/placement.h"
#include "app/trial_end_key_pause.h"
#include "courses/course_names.h"
#include "lesson/course_cycle.h"
#include "lesson/result_window.h"
#include "records/graph_window.h"
#include "records/progress_graph.h"
#include "records/view_settings.h"

#include <QApplication>

namespace keyrova::app {

void KeyboardWindow::setUpScoring()
{
    lesson::ScoringSeams seams;
    seams.recordTrial = [this] { recordTrial(); };
    seams.showGraph = [this] { showGraph(); };
    seams.showResultForm = [this](const lesson::ResultTexts &texts) { showResultForm(texts); };
    seams.retrySave = [this](const records::FileStatus &status) { return askRetrySave(status); };
    seams.trialEnding = pauseKeysAtTrialEnd();
    scoring_ = std::make_unique<lesson::Scoring>(
        s_.folders(), s_.data, *s_.platform.clock, lessonView(), *engine_, seams);
    engine_->setRecordHooks(scoring_.get());
    courseCycle_ = std::make_unique<lesson::CourseCycle>(*engine_, lessonView());
    courseCycle_->setRecordHooks(scoring_.get());
    courseCycle_->setShellHooks(this);
    engine_->setCourseEnds(courseCycle_.get());
    connect(
        &speedTimer_, &QTimer::timeout, this, [this] { scoring_->speedTimerTick(isMinimized()); });
}

// Keys typed on past a trial's end are dropped for a moment (TrialEndKeyPause).
std::function<void()> KeyboardWindow::pauseKeysAtTrialEnd()
{
    auto *pause = new TrialEndKeyPause(*s_.platform.clock, this);
    qApp->installEventFilter(pause);
    return [pause] { pause->start(); };
}

void KeyboardWindow::recordTrial()
{
    const records::TrialFacts trial = scoring_->trialFacts();
    // A failure is reported by the Retry/Cancel message; the graph then shows the history as
    // it stands.
    if (!platform::saveWithRetry(
            [&] {
                return records::storeTrial(
                    s_.env.liveRecordsFolder(), trial, registerPracticeFile_);
            },
            [this](const records::FileStatus &status) { return askRetrySave(status); })
             .ok())
        return;
}

void KeyboardWindow::showGraph()
{
    if (!graph_) {
        records::GraphWindowSetup setup;
        setup.historyNativePath = records::historyNativePath(s_.env.liveRecordsFolder());
        setup.WindowsFamily = s_.env.windowsFamily;
        setup.sources.courseName
            = [](int set, int no) { return courses::courseShortName(set, no); };
        setup.sources.FileNameList = s_.data.FileNameList;
        for (const QString &name : s_.data.UserName)
            setup.sources.UserName << name;
        setup.onHelp = [this] { openHelp(); };
        setup.onFontChosen = [this](int points) { rememberGraphFontPoints(points); };
        graph_ = std::make_unique<records::GraphWindow>(setup, this);
    }
    records::ViewSettings view; // a file that cannot be read gives the defaults
    static_cast<void>(records::loadViewSettings(s_.env.liveDataFolder(), s_.userNo(), view));
    graph_->prepareToShow({ s_.userNo(), engine_->courseSet(), engine_->course().recordCourseId,
        scoring_->nowSpeed().value_or(0.0), view.graphFontPoints });
    s_.focusWatchOn = false;
    runDialog(*graph_, placeBelowMainTop);
    if (graph_ && !graph_->isVisible())
        graph_->releaseWindow();
}

// The member's choice of the graph's font size, kept in the member's own view settings file.
void KeyboardWindow::rememberGraphFontPoints(int points)
{
    saveViewSettings(
        s_.userNo(), [points](records::ViewSettings &view) { view.graphFontPoints = points; });
}

// Changes one of a member's view settings and writes them; a failed write is offered for
// retry, as every save is, so that the choice is not lost without a word.
void KeyboardWindow::saveViewSettings(
    int member, const std::function<void(records::ViewSettings &)> &change)
{
    records::ViewSettings view;
    static_cast<void>(records::loadViewSettings(s_.env.liveDataFolder(), member, view));
    const records::ViewSettings before = view;
    change(view);
    if (view == before)
        return;
    static_cast<void>(platform::saveWithRetry(
        [&] { return records::saveViewSettings(s_.env.liveDataFolder(), member, view); },
        [this](const records::FileStatus &status) { return askRetrySave(status); }));
}

void KeyboardWindow::showResultForm(const lesson::ResultTexts &texts)
{
    lesson::ResultForm form(this);
    form.present(texts);
    connect(&form, &lesson::ResultForm::activated, this, [this] { s_.focusWatchOn = false; });
    runDialog(form, centerOverMain);
}

} // namespace keyrova::app
