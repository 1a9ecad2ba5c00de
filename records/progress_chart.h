#pragma once
// The drawn progress chart and the history as CSV: plain data built from Strok.dat's records.
//
// Design notes:
// - chartSeries picks one member's trials (optionally one course set or one course), oldest
//   first, with each trial's speed and accuracy, the personal best (highest speed, the
//   earlier trial on a tie) and, when they are trials of one course, a least-squares trend of
//   speed over time. The chart window
//   only paints this.
// - historyCsv writes every trial of a member: UTF-8 with a byte-order mark, CR LF line ends,
//   fields quoted where they hold a comma, a quote or a line break; a course name that a
//   spreadsheet would run as a formula (a practice file named "=…", "+…", "-…" or "@…") is
//   quoted with a leading apostrophe, so that it shows as text; the date and time in
//   ISO 8601 (local time, as recorded); practice files by their file name.
#include "records/file_status.h"
#include "records/progress_graph.h"
#include "records/trial_records.h"

#include <QByteArray>
#include <vector>

namespace keyrova::records {

struct ChartPoint {
    double date = 0; // OLE date of the trial
    double speed = 0; // strokes a minute
    double accuracy = 0; // percent
};

// Which trials the chart shows.
struct ChartFilter {
    int memberNo = 0;
    int courseSet = -1; // -1: every set
    int courseId = -1; // -1: every course of the set(s)
};

struct ChartSeries {
    std::vector<ChartPoint> points; // oldest first
    int bestIndex = -1; // the personal best's point, -1 without points
    // Trend of speed over the date: speed = trendIntercept + trendSlope * (date - firstDate).
    double trendSlope = 0; // strokes a minute per day
    double trendIntercept = 0;
    double firstDate = 0;
    double lastDate = 0;
    // The trend means something only over one course: trials of several courses (a course
    // set's courses, "すべてのコース") are drawn without one.
    bool hasTrend = false;

    double trendAt(double date) const { return trendIntercept + trendSlope * (date - firstDate); }
};

bool chartFilterMatches(const TrialRecord &record, const ChartFilter &filter);
ChartSeries chartSeries(const std::vector<TrialRecord> &records, const ChartFilter &filter);

// The CSV header line (without the line end).
inline const QString HistoryCsvHeader
    = QStringLiteral("日時,コース,打鍵数,ミス,秒,スピード,正確率");

// The member's trials, oldest first, as a CSV file's bytes.
QByteArray historyCsv(
    const std::vector<TrialRecord> &records, int memberNo, const GraphSources &sources);
// Writes the bytes through a temporary file and a rename.
FileStatus saveHistoryCsv(const QString &nativePath, const QByteArray &bytes);

} // namespace keyrova::records
