#include "app/live_figures.h"

#include "records/trial_rules.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <cmath>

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

namespace {

constexpr int LineAlignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight;

// The whole height of the line from `left` to `right`, widened by `margin` on both sides.
QRect partOfLine(const QRect &line, qreal left, qreal right, int margin)
{
    return QRect(QPoint(int(std::floor(left)) - margin, line.top()),
               QPoint(int(std::ceil(right)) + margin, line.bottom()))
        & line;
}

// What a screen reader is told of the line: static text, its figures as its name.
class AccessibleLiveFiguresLine : public QAccessibleWidget {
public:
    explicit AccessibleLiveFiguresLine(LiveFiguresLine *line)
        : QAccessibleWidget(line, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value)
            return static_cast<const LiveFiguresLine *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *accessibleLiveFiguresLine(const QString &className, QObject *object)
{
    if (className == QLatin1String(LiveFiguresLine::staticMetaObject.className()))
        return new AccessibleLiveFiguresLine(static_cast<LiveFiguresLine *>(object));
    return nullptr;
}

} // namespace

LiveFiguresLine::LiveFiguresLine(QWidget *parent)
    : QWidget(parent)
{
    static const bool factoryInstalled
        = (QAccessible::installFactory(accessibleLiveFiguresLine), true);
    Q_UNUSED(factoryInstalled);
}

void LiveFiguresLine::setText(const QString &text)
{
    if (text == text_)
        return;
    update(changedPart(text_, text));
    text_ = text;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// The characters both texts begin and end with stand at the same places in both, unless the
// ones between take up another width; a glyph may reach past its own advance, and a margin of
// the line's height takes that in. The text before the change is mostly the same from key to
// key ("スピード 2"), so its width is kept.
QRect LiveFiguresLine::changedPart(const QString &before, const QString &after) const
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype same = 0;
    while (same < shorter && before[same] == after[same])
        ++same;
    if (same == before.size() && same == after.size())
        return {};
    qsizetype sameEnd = 0;
    while (sameEnd < shorter - same
        && before[before.size() - 1 - sameEnd] == after[after.size() - 1 - sameEnd])
        ++sameEnd;
    const QFontMetricsF metrics(font(), this);
    const QString leading = after.left(same);
    auto known = leadingWidths_.constFind(leading);
    if (known == leadingWidths_.cend()) {
        if (leadingWidths_.size() >= 256)
            leadingWidths_.clear();
        known = leadingWidths_.insert(leading, metrics.horizontalAdvance(leading));
    }
    const qreal left = *known;
    const qreal beforeWidth
        = metrics.horizontalAdvance(before.mid(same, before.size() - same - sameEnd));
    const qreal afterWidth
        = metrics.horizontalAdvance(after.mid(same, after.size() - same - sameEnd));
    // Otherwise the rest of the longer text moves.
    const qreal right = beforeWidth == afterWidth ? left + afterWidth
                                                  : left
            + std::max(metrics.horizontalAdvance(before.mid(same)),
                metrics.horizontalAdvance(after.mid(same)));
    return partOfLine(rect(), left, right, int(std::ceil(metrics.height())));
}

void LiveFiguresLine::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        leadingWidths_.clear();
    QWidget::changeEvent(event);
}

void LiveFiguresLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(
        &painter, rect(), LineAlignment, palette(), isEnabled(), text_, foregroundRole());
}

LiveFigures::LiveFigures(
    LiveFiguresLine &line, Sources sources, lesson::KeyJudgeObserver *next, QObject *parent)
    : QObject(parent)
    , line_(line)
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
        line_.hide(); // refresh() shows it again once there is room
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
        line_.setText(text);
    }
    if (line_.isVisibleTo(line_.parentWidget()) != shown)
        line_.setVisible(shown);
}

} // namespace keyrova::app
