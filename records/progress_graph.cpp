/*
 * Turns the fixed-size trial records of Strok.dat into a text chart, newest trial first, and keeps
 * the state of the window that shows it. Methods of ProgressGraph that change columns, selection
 * or page end in rebuild, where listHistoryPage reads one block of records, filters it and passes
 * the rest to makeGraphLine. makeGraphHeader repeats the column order and widths of makeGraphLine,
 * so the two must change together. Each rebuild also refreshes the record count from which
 * pageDown and pageUp work out their next start.
 */
#include "records/progress_graph.h"

#include "platform/atomic_file.h"
#include "platform/basic.h"
#include "platform/data_file_limits.h"
#include "records/file_io.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace keyrova::records {
namespace {

using platform::trimBlanks;

constexpr int PracticeFileIdBase = 1000;
// Built-in identities end at 998 and practice files begin at 1000, so 999 belongs to neither range
// and gets no name.
constexpr int BuiltInIdLimit = 999;
// Counts the leading backslash, which leaves 18 characters for the name itself.
constexpr int PracticeFileNameLength = 19;
constexpr double AccuracyBarFrom = 80;
// The bar counts from 80 but needs a shown value of at least 81: 97 % draws 17 dashes, 80.4 %
// draws none.
constexpr double AccuracyBarThreshold = 81;

// Drops characters from the end until the text fits.
QString cutToWidth(QString text, double widthTwips, const TextWidthFn &textWidth)
{
    // The empty test ends the loop even when not one character fits; the column is then filled
    // with blanks alone.
    while (!text.isEmpty() && textWidth(text) > widthTwips)
        text.chop(1);
    return text;
}

// Example: a text of 700 twips, a blank of 60 and a column of 1200 give ceil(500 / 60) = 9 blanks,
// 1240 twips in all; 8 blanks would reach 1180 and fall short.
QString blanksToWidth(
    const QString &text, double widthTwips, const TextWidthFn &textWidth, bool inFront)
{
    const double blank = textWidth(QStringLiteral(" "));
    const double width = textWidth(text);
    if (blank <= 0 || width >= widthTwips)
        return text; // a font without a blank width would never fill up
    const auto padded = [&](qsizetype blanks) {
        const QString padding(blanks, u' ');
        return inFront ? padding + text : text + padding;
    };
    // The fewest blanks that reach the width, as adding them one at a time would give; the
    // estimate is checked against the measured widths (kerning, rounding).
    auto blanks = std::max<qsizetype>(1, qsizetype(std::ceil((widthTwips - width) / blank)));
    // Stops at one blank because the text alone was already found too narrow.
    while (blanks > 1 && textWidth(padded(blanks - 1)) >= widthTwips)
        --blanks;
    // Relies on the measured width growing as blanks are added; that growth is what ends the loop.
    while (textWidth(padded(blanks)) < widthTwips)
        ++blanks;
    return padded(blanks);
}

// The limit is applied while the value is still 64 bits wide, so the narrowing to int cannot wrap.
// Zero, negative and non-finite counts draw nothing.
int wholeDashes(double count, int limit)
{
    if (!std::isfinite(count) || count <= 0)
        return 0;
    return int(std::min<std::int64_t>(platform::roundHalfEven(count), limit));
}

QString dashes(int count)
{
    return QString(std::max(count, 0), u'-');
}

// A number without a name gives an empty text, which fitRight turns into a blank column, so the
// rest of the line keeps its place.
QString memberName(const QStringList &names, int memberNo)
{
    return memberNo >= 0 && memberNo < names.size() ? names.at(memberNo) : QString();
}

// An unusable date becomes as many blanks as the format has characters, 10 for "yyyy/MM/dd", so
// the columns behind it do not shift.
QString formatDate(double oleDate, const QString &format)
{
    // Dates outside the years 100..9999 are not real trials.
    if (!std::isfinite(oleDate) || oleDate < -657434 || oleDate > 2958465)
        return QString(format.size(), u' ');
    return platform::fromOleDate(oleDate).toString(format);
}

} // namespace

// --- Lines ------------------------------------------------------------------------------------

bool GraphSelection::memberSelected(int memberNo) const
{
    // The range is tested before the cast, since -1 as std::size_t would index far outside the
    // array.
    return memberNo >= 0 && memberNo < GraphMemberSlots && GraphUserSel[std::size_t(memberNo)];
}

bool GraphSelection::courseSetSelected(int courseSet) const
{
    return courseSet >= 0 && courseSet < GraphCourseSetSlots && GraphSetSel[std::size_t(courseSet)];
}

QString fitRight(const QString &text, double widthTwips, const TextWidthFn &textWidth)
{
    return blanksToWidth(
        cutToWidth(trimBlanks(text), widthTwips, textWidth), widthTwips, textWidth, false);
}

QString fitLeft(const QString &text, double widthTwips, const TextWidthFn &textWidth)
{
    return blanksToWidth(
        cutToWidth(trimBlanks(text), widthTwips, textWidth), widthTwips, textWidth, true);
}

int courseSetOfCode(int courseCode)
{
    // The upper bounds leave gaps: 999, 1000, 1999 and 2000 all fall through to set 0.
    if (courseCode >= 1001 && courseCode <= 1998)
        return 1;
    if (courseCode >= 2001 && courseCode <= 2998)
        return 2;
    return 0;
}

// Differs from courseSetOfCode for codes outside the three ranges: 999 counts as set 0 but gets no
// label.
QString modeLabelOfCode(int courseCode)
{
    if (courseCode >= 0 && courseCode <= 998)
        return QStringLiteral(" A ");
    if (courseCode >= 1001 && courseCode <= 1998)
        return QStringLiteral(" K ");
    if (courseCode >= 2001 && courseCode <= 2998)
        return QStringLiteral(" R ");
    return {};
}

// Misses are taken off the correct keys, so 200 correct and 10 missed give 95. More misses than
// correct keys give a negative value, which is shown as a number but draws no bar. The zero test
// avoids a division by zero.
double graphAccuracy(const TrialRecord &record)
{
    if (record.CorrectKeys == 0)
        return 0;
    return double(record.CorrectKeys - record.MissKeys) / record.CorrectKeys * 100.0;
}

// The list is one string in which a backslash starts each entry. Identity 1001 takes the first
// backslash, 1002 the second, and so on.
QString practiceFileCourseName(const QString &fileNameList, int courseId)
{
    if (courseId < PracticeFileIdBase)
        return {};
    // Makes the loop below run at least once, so that the position is a real backslash and not -1.
    if (courseId == PracticeFileIdBase)
        courseId = PracticeFileIdBase + 1;
    qsizetype at = -1;
    for (int skipped = 0; skipped < courseId - PracticeFileIdBase; ++skipped) {
        at = fileNameList.indexOf(u'\\', at + 1);
        if (at < 0)
            return {}; // the list has fewer entries than the identity counts
    }
    // Takes a fixed-length piece first and then cuts it at the next entry, if one starts inside
    // it. The search begins at 1 to pass over the entry's own backslash.
    QString name = fileNameList.mid(at, PracticeFileNameLength);
    const qsizetype next = name.indexOf(u'\\', 1);
    if (next > 0)
        name.truncate(next);
    // Only a "[" behind the "(" counts. Without that pair the entry is shown as it stands, its
    // backslash included.
    const qsizetype open = name.indexOf(u'(');
    const qsizetype bracket = open >= 0 ? name.indexOf(u'[', open) : -1;
    if (bracket >= 0) {
        // The length covers the text between the brackets, the "[" and three characters of
        // extension. In "\amf(b-fox[txt.dat" the brackets are at 4 and 10, so 9 characters from 5
        // give "b-fox[txt", and the replacement makes it "b-fox.txt".
        name = name.mid(open + 1, bracket - open + 3);
        name.replace(u'[', u'.');
    }
    return name;
}

QString recordCourseName(const TrialRecord &record, const GraphSources &sources)
{
    const int courseId = record.CourseId;
    if (courseId >= PracticeFileIdBase)
        return practiceFileCourseName(sources.FileNameList, courseId);
    // An unset courseName is tested as well, because calling an empty std::function throws.
    if (courseId < 0 || courseId >= BuiltInIdLimit || !sources.courseName)
        return {};
    return sources.courseName(courseSetOfCode(record.CourseCode), courseId);
}

QString makeGraphLine(const TrialRecord &record, const GraphColumns &columns,
    const GraphSelection &selection, const GraphSources &sources)
{
    // A record that is not chosen gives an empty string without a line end, so the caller can
    // append the result unchecked and no gap appears.
    if (!selection.memberSelected(record.MemberNo)
        || !selection.courseSetSelected(courseSetOfCode(record.CourseCode)))
        return {};
    const float speed = recordSpeed(record);
    const double accuracy = graphAccuracy(record);
    const TextWidthFn &width = sources.textWidth;

    QString line;
    line.reserve(128);
    if (columns.ShowDate)
        line += formatDate(record.RecordDate, QStringLiteral("yyyy/MM/dd"));
    if (columns.ShowTime)
        line += u' ' + formatDate(record.RecordDate, QStringLiteral("hh:mm")) + u' ';
    if (columns.ShowName)
        line += u' '
            + fitRight(memberName(sources.UserName, record.MemberNo), NameColumnTwips, width)
            + u' ';
    if (columns.ShowMode)
        line += modeLabelOfCode(record.CourseCode);
    if (columns.ShowCourse)
        line += fitRight(recordCourseName(record, sources), CourseColumnTwips, width) + u' ';
    if (columns.ShowSpeed)
        line += fitLeft(formatFixed(speed), NumberColumnTwips, width);
    if (columns.ShowAccuracy) {
        const QString shown = formatFixed(accuracy);
        line += fitLeft(shown, NumberColumnTwips, width);
        // The bar starts at the shown value, so 80.996 ("81.00") gets its one dash.
        const QString bar = shown.toDouble() >= AccuracyBarThreshold
            ? dashes(wholeDashes(accuracy - AccuracyBarFrom, AccuracyBarLimit))
            : QStringLiteral(" ");
        // The bar column is filled up even without dashes, so the "|" that starts the speed bar
        // stays under the one in the header.
        line += fitRight(bar, AccuracyBarTwips, width);
    }
    // One dash per two strokes a minute: CorrectKeys / Seconds * 30.
    line += u'|' + dashes(wholeDashes(double(speed) / 2.0, SpeedBarLimit)) + GraphLineEnd;
    return line;
}

// The fixed titles have as many characters as the fields below them: 10 for the date, 7 for the
// time with its blanks, 3 for the mode label.
QString makeGraphHeader(const GraphColumns &columns, const TextWidthFn &textWidth)
{
    QString header;
    if (columns.ShowDate)
        header += QStringLiteral("   day    ");
    if (columns.ShowTime)
        header += QStringLiteral(" time  ");
    if (columns.ShowName)
        header += u' ' + fitRight(QStringLiteral("name"), NameColumnTwips, textWidth) + u' ';
    if (columns.ShowMode)
        header += QStringLiteral(" C ");
    if (columns.ShowCourse)
        header += fitRight(QStringLiteral("couse"), CourseColumnTwips, textWidth) + u' ';
    if (columns.ShowSpeed)
        header += QStringLiteral(" Speed ");
    if (columns.ShowAccuracy)
        header += fitLeft(QStringLiteral("ｾｲｶｲﾘﾂ"), NumberColumnTwips, textWidth);
    return header + GraphHeaderScale + GraphLineEnd;
}

// --- Reading ----------------------------------------------------------------------------------

QString historyNativePath(const QString &folder)
{
    return fileio::nativeFile(folder, HistoryFileName);
}

// Record numbers start at 1. With 300 records and a start of 0, start becomes 300 and oldest 100;
// the read begins at byte 99 * TrialRecordSize and takes 201 records.
GraphListing listHistoryPage(const QString &historyNativePath, qint64 start,
    const GraphColumns &columns, const GraphSelection &selection, const GraphSources &sources)
{
    GraphListing listing;
    QFile file;
    if (historyNativePath.isEmpty())
        return listing; // no history yet
    const FileStatus opened = platform::openFileForReading(historyNativePath, file);
    if (opened.errorNumber == error::FileNotFound || opened.errorNumber == error::PathNotFound)
        return listing; // no history yet
    if (!opened.ok()) {
        listing.status = opened;
        return listing;
    }
    // A history far larger than any learner's is damaged, as its whole reading would find.
    if (file.size() > platform::limits::RecordFile) {
        listing.status = FileStatus::failure(error::PathFileAccess,
            historyNativePath + QStringLiteral(": larger than its limit"), historyNativePath,
            platform::tooLargeReason(platform::limits::RecordFile));
        return listing;
    }
    // The integer division leaves an incomplete record at the end of the file out of the count.
    listing.HistoryCount = file.size() / TrialRecordSize;
    const qint64 newest = listing.HistoryCount;
    if (start == 0 || start > newest)
        start = newest;
    if (start < 1)
        return listing; // an empty file, or a page before the oldest record
    const qint64 oldest = std::max<qint64>(1, start - (GraphReadRecords - 1));

    // One read of the records oldest..start, listed from the newest down.
    if (!file.seek((oldest - 1) * TrialRecordSize)) {
        listing.status = FileStatus::failure(error::DeviceIo, file.errorString());
        return listing;
    }
    // A read may return fewer bytes than asked for, so the loop below runs over the whole records
    // received, not the number requested.
    const QByteArray bytes = file.read((start - oldest + 1) * TrialRecordSize);
    const qint64 whole = bytes.size() / TrialRecordSize;
    // Identity 1000 stands for the same practice file as 1001, so the current course is brought to
    // 1001 before the comparison.
    const int currentCourse = selection.RecordCourseId == PracticeFileIdBase
        ? PracticeFileIdBase + 1
        : selection.RecordCourseId;
    listing.GraphText.reserve(qsizetype(whole) * 96);
    for (qint64 i = whole - 1; i >= 0; --i) {
        const TrialRecord record = decodeTrialRecord(bytes.constData() + i * TrialRecordSize);
        // Member and course are tested here, the course set in makeGraphLine. Filtered records
        // still use up the block, so a page may show far fewer than 201 lines, or none.
        if (!selection.memberSelected(record.MemberNo))
            continue;
        if (selection.GraphLimitCourse && record.CourseId != currentCourse)
            continue;
        listing.GraphText += makeGraphLine(record, columns, selection, sources);
    }
    return listing;
}

int fontSizeForSpeed(double nowSpeed)
{
    // Rounding comes before the steps, so 59.7 counts as 60 and gives 7 points, not 10. A
    // non-finite speed counts as 0.
    const double speed = std::isfinite(nowSpeed) ? double(platform::roundHalfEven(nowSpeed)) : 0;
    if (speed < 60)
        return 10;
    if (speed < 100)
        return 7;
    if (speed < 140)
        return 6;
    if (speed < 180)
        return 5;
    if (speed < 220)
        return 4;
    if (speed < 290)
        return 3;
    return 2;
}

// --- The window's state ------------------------------------------------------------------------

ProgressGraph::ProgressGraph(QString historyNativePath, GraphSources sources)
    : historyPath_(std::move(historyNativePath))
    , sources_(std::move(sources))
{
}

// Does not redraw: the new names and measurement show up with the next rebuild.
void ProgressGraph::setSources(GraphSources sources)
{
    sources_ = std::move(sources);
}

// Resets member, course set, limit and page but leaves the columns alone. A UserNo outside the
// slots selects nobody, and the chart is then empty.
void ProgressGraph::activate(const GraphShowing &showing)
{
    page_ = 0;
    pageUpEnabled_ = false;
    // A chosen size is used within 1..16. Without one, a speed of 150 would give 5 points and is
    // raised to 9, while a speed below 60 keeps its 10.
    fontSize_ = showing.ChosenFontPoints
        ? std::clamp(*showing.ChosenFontPoints, 1, 16)
        : std::max(ReadableFontPoints, fontSizeForSpeed(showing.NowSpeed));
    currentCourseSet_ = showing.CourseSet;
    selection_.GraphUserSel.fill(false);
    if (showing.UserNo >= 0 && showing.UserNo < GraphMemberSlots)
        selection_.GraphUserSel[std::size_t(showing.UserNo)] = true;
    selection_.GraphSetSel.fill(false);
    selection_.GraphSetSel[std::size_t(platform::storedNumber(showing.CourseSet))] = true;
    selection_.GraphLimitCourse = true;
    selection_.RecordCourseId = showing.RecordCourseId;
    redrawGraph();
    // Must follow redrawGraph, because rebuild clears this flag; the blank line therefore lasts
    // until the next change or page step.
    blankLineUnderHeader_ = true;
}

bool ProgressGraph::column(GraphColumn which) const
{
    switch (which) {
    case GraphColumn::Date:
        return columns_.ShowDate;
    case GraphColumn::Time:
        return columns_.ShowTime;
    case GraphColumn::Name:
        return columns_.ShowName;
    case GraphColumn::Mode:
        return columns_.ShowMode;
    case GraphColumn::Course:
        return columns_.ShowCourse;
    case GraphColumn::Speed:
        return columns_.ShowSpeed;
    case GraphColumn::Accuracy:
        return columns_.ShowAccuracy;
    }
    return false;
}

void ProgressGraph::setColumn(GraphColumn which, bool shown)
{
    // Indexed by the enum value, so the order here must match the order of GraphColumn.
    bool *flags[] = { &columns_.ShowDate, &columns_.ShowTime, &columns_.ShowName,
        &columns_.ShowMode, &columns_.ShowCourse, &columns_.ShowSpeed, &columns_.ShowAccuracy };
    *flags[int(which)] = shown;
    redrawGraph();
}

void ProgressGraph::setMemberSelected(int memberNo, bool selected)
{
    if (memberNo < 0 || memberNo >= GraphMemberSlots)
        return;
    selection_.GraphUserSel[std::size_t(memberNo)] = selected;
    redrawGraph();
}

void ProgressGraph::setCourseSetSelected(int courseSet, bool selected)
{
    if (courseSet < 0 || courseSet >= GraphCourseSetSlots)
        return;
    selection_.GraphSetSel[std::size_t(courseSet)] = selected;
    // Only checking a set lifts the limit; clearing one leaves it as it was.
    if (selected)
        selection_.GraphLimitCourse = false;
    redrawGraph();
}

// Lifting the limit keeps the chosen sets. Setting it goes back to the set given by the last
// activate, whatever was checked since.
void ProgressGraph::setLimitCourse(bool limited)
{
    selection_.GraphLimitCourse = limited;
    if (limited) {
        selection_.GraphSetSel.fill(false);
        selection_.GraphSetSel[std::size_t(platform::storedNumber(currentCourseSet_))] = true;
    }
    redrawGraph();
}

// Pages overlap: each step moves 50 records while a listing covers up to 201. With 120 records the
// starts are 70, 20 and then -30, which lists nothing.
void ProgressGraph::pageDown()
{
    ++page_;
    pageUpEnabled_ = true;
    // A start of 0 lists from the newest record again; a page before the oldest is empty.
    rebuild(historyCount_ - qint64(GraphPageRecords) * page_);
}

void ProgressGraph::pageUp()
{
    if (page_ <= 0)
        return;
    --page_;
    const qint64 start = historyCount_ - qint64(GraphPageRecords) * page_;
    // Several steps past the oldest record are undone at once: with 120 records, going up from
    // page 4 gives page 3 and a start of -30, so the chart returns to the newest page.
    if (page_ == 0 || start < 0) {
        page_ = 0;
        pageUpEnabled_ = false;
        rebuild(0);
        return;
    }
    rebuild(start);
}

// Takes over the count and status even when reading fails, so after an error the count is 0 and
// the text is empty.
void ProgressGraph::rebuild(qint64 start)
{
    GraphListing listing = listHistoryPage(historyPath_, start, columns_, selection_, sources_);
    historyCount_ = listing.HistoryCount;
    graphText_ = std::move(listing.GraphText);
    status_ = listing.status;
    graphHeader_ = makeGraphHeader(columns_, sources_.textWidth);
    blankLineUnderHeader_ = false;
}

void ProgressGraph::redrawGraph()
{
    // Column and selection changes list from the newest record again.
    page_ = 0;
    pageUpEnabled_ = false;
    rebuild(0);
}

QString ProgressGraph::chartText() const
{
    return blankLineUnderHeader_ ? graphHeader_ + GraphLineEnd + graphText_
                                 : graphHeader_ + graphText_;
}

} // namespace keyrova::records
