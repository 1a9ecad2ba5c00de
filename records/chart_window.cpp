/*
 * Draws a member's trials as a progress chart and lets the user switch course or save the history
 * as CSV. Trial records are read from disk in reload() and then stay in memory, so a new course
 * choice filters them again without touching the file. The filtered series goes to the view, which
 * keeps its own copy of it and repaints from that alone. Each choice in the combo box carries its
 * filter as a QPoint, course set in x and course number in y, and applyChoice() passes both on.
 * The constructor fills the choices first, connects the signals next and loads last.
 */
#include "records/chart_window.h"

#include "platform/basic.h"
#include "records/trial_rules.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace keyrova::records {

namespace {

// Each colour serves a curve or marker and, where there is one, its scale and legend entry, so a
// change here keeps them matched.
const QColor SpeedColour(30, 80, 200);
const QColor AccuracyColour(20, 150, 60);
const QColor TrendColour(220, 60, 40);
const QColor BestColour(230, 160, 0);

// Indexed by the stored number of the course set, so the order of the names must follow that
// numbering.
const QString SetNames[]
    = { QStringLiteral("英字"), QStringLiteral("かな"), QStringLiteral("ローマ字") };

// A round step for about `wanted` divisions of `span`.
double niceStep(double span, int wanted)
{
    // A `wanted` of zero or less counts as one division, which avoids dividing by zero.
    const double raw = span / std::max(wanted, 1);
    // The largest power of ten not above the raw step. The floor of 1e-9 keeps a zero span away
    // from log10, which has no finite value there.
    const double magnitude = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    // Takes the first of 1, 2, 5 or 10 magnitudes that is not below the raw step. A span of 198 in
    // 5 parts gives 39.6, magnitude 10, and 10 and 20 are too small, so the step is 50. Rounding
    // upwards means there may be fewer divisions than wanted, not more.
    for (const double factor : { 1.0, 2.0, 5.0, 10.0 }) {
        if (raw <= factor * magnitude)
            return factor * magnitude;
    }
    return 10.0 * magnitude;
}

// OLE dates count in days, so the span is in days too. It selects the format: the time of day
// matters within two days, while beyond 400 days the day of the month would be clutter.
QString dateLabel(double oleDate, double spanDays)
{
    const QDateTime when = platform::fromOleDate(oleDate);
    if (spanDays < 2)
        return when.toString(QStringLiteral("MM/dd hh:mm"));
    if (spanDays > 400)
        return when.toString(QStringLiteral("yyyy/MM"));
    return when.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChartView"));
    setMinimumSize(560, 320);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
}

// Takes the series over and schedules a repaint; the drawing happens later in paintEvent, so
// several calls in a row can end in one repaint.
void ChartView::setSeries(ChartSeries series)
{
    series_ = std::move(series);
    update();
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const QFontMetrics metrics = p.fontMetrics();
    const int line = metrics.height();
    // The margins come from the font: speed figures at the left, two text lines for the legend
    // above, "100%" at the right and one line of dates below. A larger font therefore shrinks the
    // plot instead of cutting off the labels.
    const QRect plot = rect().adjusted(metrics.horizontalAdvance(QStringLiteral("0000.0")) + 12,
        line * 2 + 8, -(metrics.horizontalAdvance(QStringLiteral("100%")) + 14), -(line + 12));
    // Leaving here on an empty series also protects the code below, which indexes the best point
    // without a check of its own.
    if (series_.points.empty() || plot.width() < 20 || plot.height() < 20) {
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("この条件の記録はまだありません。"));
        return;
    }
    // Axes' ranges.
    double firstDate = series_.firstDate;
    double lastDate = series_.lastDate;
    // With a single trial, or all at one moment, the range would be zero and xOf would divide by
    // it. Half a day on each side puts such points in the middle of the axis.
    if (lastDate - firstDate < 1e-6) {
        firstDate -= 0.5;
        lastDate += 0.5;
    }
    double speedTop = 0;
    double accuracyLow = 100;
    for (const ChartPoint &point : series_.points) {
        speedTop = std::max(speedTop, point.speed);
        accuracyLow = std::min(accuracyLow, point.accuracy);
    }
    // Ten percent of headroom keeps the fastest point off the top edge, and the top is then
    // rounded up to a whole step. A best of 180 gives 198, step 50 and a top of 200; the minimum
    // of 10 keeps the scale usable when the speeds are all zero.
    const double speedStep = niceStep(std::max(speedTop, 10.0) * 1.1, 5);
    speedTop = std::ceil(std::max(speedTop, 10.0) * 1.1 / speedStep) * speedStep;
    // Rounds down to a multiple of ten, at most 80, so the scale spans at least 20 points and
    // yAccuracy cannot divide by zero. A lowest value of 63 gives 60, and 93 gives 80.
    accuracyLow = std::clamp(std::floor(accuracyLow / 10.0) * 10.0, 0.0, 80.0);
    const auto xOf = [&](double date) {
        return plot.left() + (date - firstDate) / (lastDate - firstDate) * plot.width();
    };
    const auto ySpeed = [&](double speed) {
        return plot.bottom() - std::clamp(speed / speedTop, 0.0, 1.0) * plot.height();
    };
    const auto yAccuracy = [&](double accuracy) {
        return plot.bottom()
            - std::clamp((accuracy - accuracyLow) / (100.0 - accuracyLow), 0.0, 1.0)
            * plot.height();
    };

    // Grid, speed scale (left) and accuracy scale (right).
    p.setPen(QPen(QColor(225, 225, 225), 1));
    // The small tolerance keeps the top line when repeated additions land slightly above speedTop.
    for (double s = 0; s <= speedTop + 1e-9; s += speedStep)
        p.drawLine(QPointF(plot.left(), ySpeed(s)), QPointF(plot.right(), ySpeed(s)));
    p.setPen(SpeedColour);
    for (double s = 0; s <= speedTop + 1e-9; s += speedStep)
        p.drawText(QRectF(0, ySpeed(s) - line / 2.0, plot.left() - 6, line),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(s, 'f', 0));
    p.setPen(AccuracyColour);
    // Four equal intervals, hence five labels: from 60 they read 60, 70, 80, 90 and 100.
    for (double a = accuracyLow; a <= 100.0 + 1e-9; a += (100.0 - accuracyLow) / 4.0)
        p.drawText(QRectF(plot.right() + 6, yAccuracy(a) - line / 2.0, width(), line),
            Qt::AlignLeft | Qt::AlignVCenter, QString::number(a, 'f', 0) + u'%');
    // Date axis.
    p.setPen(Qt::black);
    p.drawRect(plot);
    const double span = lastDate - firstDate;
    const int labelWidth = metrics.horizontalAdvance(dateLabel(lastDate, span)) + 16;
    // Neighbouring labels never touch: the end labels align to the plot's edges.
    const int ticks = std::max(1, plot.width() * 2 / std::max(labelWidth * 3, 1));
    // One and a half label widths are reserved per interval, because an end label reaches a full
    // width inwards and its centred neighbour half a width back. A plot of 600 with labels of 90
    // gets 1200 / 270 = 4 intervals of 150: the first label ends at 90 and the second starts at
    // 105.
    for (int i = 0; i <= ticks; ++i) {
        const double date = firstDate + span * i / ticks;
        const double x = xOf(date);
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        const Qt::Alignment align = i == 0 ? Qt::AlignLeft
            : i == ticks                   ? Qt::AlignRight
                                           : Qt::AlignHCenter;
        const double left = i == 0 ? x : i == ticks ? x - labelWidth : x - labelWidth / 2.0;
        p.drawText(QRectF(left, plot.bottom() + 6, labelWidth, line), align | Qt::AlignTop,
            dateLabel(date, span));
    }

    // Series: accuracy, speed, trend, best.
    const double dot = std::max(2.0, line / 6.0);
    // Later items cover earlier ones, so speed lies over accuracy. Each entry pairs a colour with
    // the function that turns a point into its height on that curve's own scale.
    for (const auto &[colour, ofPoint] :
        { std::pair<QColor, std::function<double(const ChartPoint &)>> {
              AccuracyColour, [&](const ChartPoint &c) { return yAccuracy(c.accuracy); } },
            { SpeedColour, [&](const ChartPoint &c) { return ySpeed(c.speed); } } }) {
        QPainterPath path;
        for (std::size_t i = 0; i < series_.points.size(); ++i) {
            const QPointF at(xOf(series_.points[i].date), ofPoint(series_.points[i]));
            i == 0 ? path.moveTo(at) : path.lineTo(at);
        }
        // The connecting line is translucent and the dots are opaque, so single trials stand out
        // where many lines cross.
        QColor faint = colour;
        faint.setAlpha(110);
        p.setPen(QPen(faint, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (const ChartPoint &point : series_.points)
            p.drawEllipse(QPointF(xOf(point.date), ofPoint(point)), dot, dot);
    }
    // Uses the dates of the series, not the widened axis range, so the line does not run past the
    // first and last trial. ySpeed clamps both ends to the speed scale.
    if (series_.hasTrend) {
        p.setPen(QPen(TrendColour, 2, Qt::DashLine));
        p.drawLine(QPointF(xOf(series_.firstDate), ySpeed(series_.trendAt(series_.firstDate))),
            QPointF(xOf(series_.lastDate), ySpeed(series_.trendAt(series_.lastDate))));
    }
    // bestIndex must be a valid index whenever the series has points.
    const ChartPoint &best = series_.points[std::size_t(series_.bestIndex)];
    const QPointF bestAt(xOf(best.date), ySpeed(best.speed));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(BestColour);
    p.drawEllipse(bestAt, dot * 2.5, dot * 2.5);
    const QString bestText = QStringLiteral("自己ベスト %1").arg(formatFixed(best.speed));
    const int bestWidth = metrics.horizontalAdvance(bestText) + 4;
    // Centred over the marker but pushed inwards at the sides. With a plot from 60 to 500, a label
    // of 100 and a marker at 480, the centred start of 430 becomes 400.
    const double bestLeft = std::clamp(
        bestAt.x() - bestWidth / 2.0, double(plot.left()), double(plot.right() - bestWidth));
    // Sits half a dot above the marker's rim, or just under the plot's top edge when there is no
    // room above.
    const QRectF bestBox(
        bestLeft, std::max(bestAt.y() - line - dot * 3, double(plot.top()) + 1), bestWidth, line);
    p.setPen(Qt::NoPen);
    // Nearly opaque white keeps the text readable where curves run behind it.
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRect(bestBox);
    p.setPen(Qt::black);
    p.drawText(bestBox, Qt::AlignCenter, bestText);

    // Legend above the plot.
    int x = plot.left();
    // Each call moves x past its entry, so the order of calls is the order from left to right, and
    // the trial count lands after whichever entry came last.
    const auto legend = [&](const QColor &colour, const QString &text, Qt::PenStyle style) {
        p.setPen(QPen(colour, 2, style));
        p.drawLine(x, line / 2 + 4, x + line * 2, line / 2 + 4);
        p.setPen(Qt::black);
        p.drawText(QPoint(x + line * 2 + 4, line + 2), text);
        x += line * 2 + 16 + metrics.horizontalAdvance(text);
    };
    legend(SpeedColour, QStringLiteral("スピード(ｽﾄﾛｰｸ/分)"), Qt::SolidLine);
    legend(AccuracyColour, QStringLiteral("正確率(%)"), Qt::SolidLine);
    if (series_.hasTrend)
        legend(TrendColour, QStringLiteral("傾向"), Qt::DashLine);
    p.setPen(Qt::black);
    p.drawText(QPoint(x, line + 2), QStringLiteral("%1 回").arg(series_.points.size()));
}

ChartWindow::ChartWindow(ChartWindowSetup setup, QWidget *parent)
    : QDialog(parent)
    , setup_(std::move(setup))
{
    setObjectName(QStringLiteral("ChartWindow"));
    setWindowTitle(QStringLiteral("成績グラフ"));
    choice_ = new QComboBox(this);
    choice_->setObjectName(QStringLiteral("ChartCourse"));
    auto *csv = new QPushButton(QStringLiteral("CSVで保存(&S)..."), this);
    csv->setObjectName(QStringLiteral("ChartCsv"));
    auto *close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    close->setObjectName(QStringLiteral("ChartClose"));
    view_ = new ChartView(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("コース:"), this));
    top->addWidget(choice_, 1);
    top->addWidget(csv);
    top->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    resize(760, 460);

    const int set = platform::storedNumber(setup_.courseSet);
    // The given set comes first, so it is the selected choice unless a current course is added
    // below. The loop skips it to avoid listing it twice.
    choice_->addItem(SetNames[set] + QStringLiteral(" の全コース"), QPoint(set, -1));
    for (int other = 0; other < 3; ++other) {
        if (other != set)
            choice_->addItem(SetNames[other] + QStringLiteral(" の全コース"), QPoint(other, -1));
    }
    choice_->addItem(QStringLiteral("すべてのコース"), QPoint(-1, -1));
    // The name lookup works on a trial record, so one is filled with just the course fields. Set 2
    // and course 45 give code 2045; the cap at 999 stops a large number from spilling into the
    // next set's thousand.
    if (setup_.courseId > 0) {
        TrialRecord probe;
        probe.CourseCode = std::int16_t(set * 1000 + std::min(setup_.courseId, 999));
        probe.CourseId = std::int16_t(setup_.courseId);
        const QString name = recordCourseName(probe, setup_.sources);
        choice_->addItem(QStringLiteral("現在のコース: ") + name, QPoint(set, setup_.courseId));
        choice_->setCurrentIndex(choice_->count() - 1);
    }
    // Connected after the choices are filled, because adding the first item and selecting the
    // current course both change the index and would chart records that have not been read yet.
    // The reload() below draws the first chart.
    connect(choice_, &QComboBox::currentIndexChanged, this, [this] { applyChoice(); });
    connect(csv, &QPushButton::clicked, this, [this] { saveCsv(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    reload();
}

// The selected course survives a reload, since just the records are replaced and the chart is then
// built from them again.
void ChartWindow::reload()
{
    records_.clear();
    readStatus_ = readTrialRecords(setup_.historyNativePath, records_);
    applyChoice();
}

void ChartWindow::applyChoice()
{
    const QPoint chosen = choice_->currentData().toPoint();
    view_->setSeries(chartSeries(records_, { setup_.memberNo, chosen.x(), chosen.y() }));
}

// Exports the member's records as last read by reload(). The selected course plays no part, so the
// file can hold more trials than the chart shows.
void ChartWindow::saveCsv()
{
    const auto tell = [this](const QString &text) {
        if (setup_.showMessage)
            setup_.showMessage(text);
        else
            QMessageBox::information(this, windowTitle(), text);
    };
    const QString path = setup_.askCsvPath
        ? setup_.askCsvPath(this)
        : QFileDialog::getSaveFileName(this, QStringLiteral("成績をCSVで保存"),
            QStringLiteral("keyrova-history.csv"), QStringLiteral("CSV (*.csv)"));
    // An empty path means the user cancelled, so no message appears.
    if (path.isEmpty())
        return;
    const FileStatus saved
        = saveHistoryCsv(path, historyCsv(records_, setup_.memberNo, setup_.sources));
    if (saved.ok())
        tell(QStringLiteral("保存しました: ") + path);
    else
        tell(QStringLiteral("保存できませんでした (%1): ").arg(saved.errorNumber) + path
            + (saved.reason.isEmpty() ? QString() : QStringLiteral("\n") + saved.reason));
}

} // namespace keyrova::records
