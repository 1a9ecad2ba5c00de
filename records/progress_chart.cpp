/*
 * Turns trial records into two outputs: a date-sorted series with best trial and linear trend for
 * drawing, and CSV bytes for a spreadsheet. Both choose by member, sort stably by date and take
 * speed and accuracy from the same record functions, so chart and export agree. The series can be
 * narrowed further by course set and course, while the CSV takes all of the member's trials.
 * Building the bytes and saving them are separate steps, and no state is kept between calls.
 */
#include "records/progress_chart.h"

#include "records/file_io.h"
#include "records/trial_rules.h"

#include <QDate>
#include <QHash>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

namespace keyrova::records {

namespace {

constexpr double SecondsPerDay = 86400.0;
const QDate OleEpoch(1899, 12, 30);

// "2026-12-15T09:05:30" from an OLE date, to the nearest second; "" outside real dates.
QByteArray isoDateTime(double oleDate)
{
    // The finite test comes first because NaN would pass both comparisons and reach the integer
    // conversions.
    if (!std::isfinite(oleDate) || oleDate < 0 || oleDate > 2958465)
        return {};
    double days = std::floor(oleDate);
    qint64 seconds = std::llround((oleDate - days) * SecondsPerDay);
    // Rounding can reach a full day: 1.999999 gives 86399.91 seconds, rounded to 86400, which
    // becomes day 2 at 00:00:00 instead of an hour of 24.
    if (seconds >= qint64(SecondsPerDay)) {
        days += 1;
        seconds -= qint64(SecondsPerDay);
    }
    const QDate date = OleEpoch.addDays(qint64(days));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", date.year(), date.month(),
        date.day(), int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
    return QByteArray(buffer);
}

// ",<number>" through to_chars: rounded like printf, without its locale and parsing cost.
void appendNumber(QByteArray &bytes, int value)
{
    char text[16];
    bytes += ',';
    // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
    bytes.append(text, std::to_chars(text, std::end(text), value).ptr - text);
}

// ",<number>" with two decimals, as the graph shows it (formatFixed).
void appendFixed(QByteArray &bytes, double value)
{
    char text[FixedTextCapacity];
    bytes += ',';
    bytes.append(text, writeFixed(value, text));
}

// A text a spreadsheet would take for a formula (it begins with "=", "+", "-" or "@", or with
// a tab or a line break before one) gets a leading apostrophe inside quotes, so that it is
// shown as the text it is.
bool readsAsFormula(const QString &text)
{
    // The empty test must come first, since front() needs a character. A leading tab or line break
    // is enough by itself; what follows it is not examined.
    return !text.isEmpty() && QStringView(u"=+-@\t\r\n").contains(text.front());
}

QString csvField(const QString &text)
{
    const bool formula = readsAsFormula(text);
    if (!formula && !text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')
        && !text.contains(u'\r'))
        return text;
    QString quoted = formula ? u'\'' + text : text;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too. The text =A"b ends up as "'=A""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

// The conditions are combined, and a negative set or course id switches its own test off.
bool chartFilterMatches(const TrialRecord &record, const ChartFilter &filter)
{
    if (record.MemberNo != filter.memberNo)
        return false;
    if (filter.courseSet >= 0 && courseSetOfCode(record.CourseCode) != filter.courseSet)
        return false;
    return filter.courseId < 0 || record.CourseId == filter.courseId;
}

ChartSeries chartSeries(const std::vector<TrialRecord> &records, const ChartFilter &filter)
{
    ChartSeries series;
    std::optional<std::pair<int, int>> course; // code and identity of the trials
    bool oneCourse = true;
    for (const TrialRecord &record : records) {
        // NaN dates would break the ordering the sort relies on, and any non-finite date would
        // spoil the sums of the trend.
        if (!chartFilterMatches(record, filter) || !std::isfinite(record.RecordDate))
            continue;
        const std::pair<int, int> own { record.CourseCode, record.CourseId };
        // Comparing with the previous trial is enough because the flag never turns true again:
        // courses A, B, B clear it at the first B and it stays cleared.
        oneCourse = oneCourse && (!course || *course == own);
        course = own;
        series.points.push_back(
            { record.RecordDate, double(recordSpeed(record)), graphAccuracy(record) });
    }
    // Stable, so trials with the same date keep the order of the records.
    std::stable_sort(series.points.begin(), series.points.end(),
        [](const ChartPoint &a, const ChartPoint &b) { return a.date < b.date; });
    // Leaves bestIndex at -1 and hasTrend false, and keeps the division by n below from meeting
    // zero.
    if (series.points.empty())
        return series;
    series.hasTrend = oneCourse;
    series.firstDate = series.points.front().date;
    series.lastDate = series.points.back().date;
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (std::size_t i = 0; i < series.points.size(); ++i) {
        const ChartPoint &p = series.points[i];
        // The strict comparison keeps the earlier trial when speeds are equal.
        if (series.bestIndex < 0 || p.speed > series.points[std::size_t(series.bestIndex)].speed)
            series.bestIndex = int(i);
        // Days are counted from the first trial, as trendAt expects; the small values also lose
        // less precision when squared and subtracted than full dates would.
        const double x = p.date - series.firstDate;
        sumX += x;
        sumY += p.speed;
        sumXX += x * x;
        sumXY += x * p.speed;
    }
    const double n = double(series.points.size());
    // Speeds 100 on day 0 and 120 on day 2 give sums 2, 220, 4 and 240, so the spread is 4, the
    // slope (480 - 440) / 4 = 10 and the intercept (220 - 20) / 2 = 100. A single trial has spread
    // 0 and takes the flat branch.
    const double spread = n * sumXX - sumX * sumX;
    // All trials at one moment: a flat trend at the mean.
    series.trendSlope = spread > 1e-12 ? (n * sumXY - sumX * sumY) / spread : 0.0;
    series.trendIntercept = (sumY - series.trendSlope * sumX) / n;
    return series;
}

QByteArray historyCsv(
    const std::vector<TrialRecord> &records, int memberNo, const GraphSources &sources)
{
    // Pointers avoid copying and sorting whole records; they stay valid because the caller's
    // vector is not changed here.
    std::vector<const TrialRecord *> chosen;
    chosen.reserve(records.size());
    for (const TrialRecord &record : records) {
        if (record.MemberNo == memberNo)
            chosen.push_back(&record);
    }
    std::stable_sort(chosen.begin(), chosen.end(),
        [](const TrialRecord *a, const TrialRecord *b) { return a->RecordDate < b->RecordDate; });
    // Course names repeat: each is looked up and quoted once.
    QHash<int, QByteArray> names;
    QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + HistoryCsvHeader.toUtf8() + "\r\n";
    // Only an estimate of the row size to save reallocations; longer rows still fit because the
    // array grows.
    bytes.reserve(qsizetype(chosen.size()) * 72 + bytes.size());
    for (const TrialRecord *record : chosen) {
        // The set goes above the low 16 bits and the id into them: set 1, id 5 gives 65541. The
        // quint16 cast stops a negative id from overwriting the set bits with its sign.
        const int nameKey = courseSetOfCode(record->CourseCode) << 16 | quint16(record->CourseId);
        auto name = names.constFind(nameKey);
        if (name == names.cend())
            name = names.insert(nameKey, csvField(recordCourseName(*record, sources)).toUtf8());
        bytes += isoDateTime(record->RecordDate);
        bytes += ',';
        // The cached name is already quoted and encoded, so it is appended as it is.
        bytes += *name;
        appendNumber(bytes, record->CorrectKeys);
        appendNumber(bytes, record->MissKeys);
        appendFixed(bytes, record->Seconds);
        appendFixed(bytes, recordSpeed(*record));
        appendFixed(bytes, graphAccuracy(*record));
        bytes += "\r\n";
    }
    return bytes;
}

FileStatus saveHistoryCsv(const QString &nativePath, const QByteArray &bytes)
{
    return fileio::replaceFile(nativePath, bytes, false);
}

} // namespace keyrova::records
