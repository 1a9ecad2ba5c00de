#include "app/live_figures.h"

#include "records/trial_rules.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace keyrova::app {

QString liveFiguresText(
    std::int32_t strokes, std::int32_t correctKeys, std::int32_t missKeys, double elapsedSeconds)
{
    const double speed = elapsedSeconds > 0 ? strokes * 60.0 / elapsedSeconds : 0;
    const double accuracy
        = correctKeys > 0 ? double(correctKeys - missKeys) / correctKeys * 100.0 : 0;
    return QStringLiteral("スピード %1 ｽﾄﾛｰｸ/分　正解率 %2 %")
        .arg(speed, 0, 'f', 1)
        .arg(std::max(accuracy, 0.0), 0, 'f', 1);
}

LiveFigures::LiveFigures(
    QLabel &label, Sources sources, lesson::KeyJudgeObserver *next, QObject *parent)
    : QObject(parent)
    , label_(label)
    , s_(std::move(sources))
    , next_(next)
{
    timer_.setInterval(250);
    connect(&timer_, &QTimer::timeout, this, &LiveFigures::refresh);
    timer_.start();
}

void LiveFigures::keyJudged(const lesson::JudgedKey &key)
{
    if (next_)
        next_->keyJudged(key);
    // The counts change after the key is reported: the line is written once it is judged.
    QTimer::singleShot(0, this, &LiveFigures::refresh);
}

void LiveFigures::giveWayTo(QWidget &widget)
{
    widget.installEventFilter(this);
}

bool LiveFigures::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        label_.hide(); // refresh() shows it again once there is room
    return QObject::eventFilter(watched, event);
}

bool LiveFigures::passRunning() const
{
    const lesson::LessonEngine &e = *s_.engine;
    const lesson::CourseMode mode = e.run().CourseMode;
    if (!e.position().CourseArmed || e.run().InputLocked || e.misses().InMissReview
        || mode < lesson::CourseMode::SpeedUp || mode > lesson::CourseMode::TenMinute
        || QApplication::activeModalWidget() != nullptr)
        return false;
    // Until the time is up, or until the end of the text (which sets the pass's end time).
    if (records::isTimedTrial(e.course().trialSeconds))
        return e.run().TimedTrial && e.drawing().SpeedTimerEnabled;
    return e.counts().EndTime < e.counts().StartTime;
}

void LiveFigures::refresh()
{
    const lesson::TrialCounts &typed = s_.engine->counts();
    const bool shown = passRunning() && typed.CorrectKeyCount + typed.MissKeyCount > 0
        && (!s_.wanted || s_.wanted()) && (!s_.roomFree || s_.roomFree());
    if (shown) {
        const lesson::TrialCounts &counts = s_.engine->counts();
        const double elapsed = counts.StrokeCount == 0
            ? 0
            : records::secondsAcrossMidnight(counts.StartTime, s_.clock->secondsSinceMidnight());
        const QString text = liveFiguresText(
            counts.StrokeCount, counts.CorrectKeyCount, counts.MissKeyCount, elapsed);
        if (label_.text() != text)
            label_.setText(text);
    }
    if (label_.isVisibleTo(label_.parentWidget()) != shown)
        label_.setVisible(shown);
}

} // namespace keyrova::app
