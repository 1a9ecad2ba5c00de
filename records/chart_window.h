#pragma once
// The window "成績グラフ": the drawn progress chart of records/progress_chart.h (speed and
// accuracy over the member's trials on a dated axis, the personal best marked, the speed's
// trend line) with a choice of course, and a button that saves the member's history as CSV.
// Drawn with QPainter (it starts faster than Qt Charts); the window only paints the series.
#include "platform/course_set.h"
#include "records/progress_chart.h"

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;

namespace keyrova::records {

struct ChartWindowSetup {
    QString historyNativePath;
    GraphSources sources; // course names and FileNameList
    int memberNo = 0;
    platform::CourseSet courseSet = platform::CourseSet::Alphabet; // the first choice
    int courseId = 0; // the current course, when one was practised (0: none)
    // Asks for the file to save the CSV in; "" cancels. Tests replace the file dialog.
    std::function<QString(QWidget *parent)> askCsvPath;
    // Shows a message (the result of the save); tests record it.
    std::function<void(const QString &text)> showMessage;
};

// The chart's drawing area.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget *parent = nullptr);
    void setSeries(ChartSeries series);
    const ChartSeries &series() const { return series_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChartSeries series_;
};

class ChartWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChartWindow(ChartWindowSetup setup, QWidget *parent = nullptr);

    // Reads Strok.dat again and redraws (call before showing).
    void reload();
    // The course choices: index 0 the current set, then every set, then the current course.
    QComboBox *courseChoice() const { return choice_; }
    const ChartSeries &series() const { return view_->series(); }
    // The CSV button's work.
    void saveCsv();

private:
    void applyChoice();

    ChartWindowSetup setup_;
    std::vector<TrialRecord> records_;
    FileStatus readStatus_;
    QComboBox *choice_ = nullptr;
    ChartView *view_ = nullptr;
};

} // namespace keyrova::records
