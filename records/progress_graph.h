#pragma once
// The progress graph: a text chart of the member's past trials from Strok.dat, newest first,
// one line per trial, the speed drawn as "-" characters against a speed scale and the
// accuracy as a short bar against a percentage scale.
//
// Design: everything here is plain logic without widgets. Columns are fitted to widths in
// twips measured in the graph window's font; the measurement is a function argument
// (TextWidthFn), so tests give exact widths and the window gives real ones. Course names come
// from a CourseNameFn (the built-in course-name table) and from FileNameList (practice files).
// ProgressGraph keeps the window's state (columns, member and course-set choices, page) and
// builds the text the window shows; graph_window.h only mirrors it in controls.
//
// Bad data never gives a garbage line: a record of zero or negative seconds has speed 0, a
// member number without a check box is never listed, a file whose length is not a multiple of
// 21 is read as its whole records, and bars are bounded.
#include "records/file_status.h"
#include "records/trial_records.h"
#include "records/trial_rules.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace keyrova::records {

// The width of a text in twips, measured in the graph window's font.
using TextWidthFn = std::function<double(const QString &text)>;
// The name of a built-in course (empty for numbers without one).
using CourseNameFn = std::function<QString(int courseSet, int courseNo)>;
// Column widths in twips.
constexpr double NameColumnTwips = 1200;
constexpr double CourseColumnTwips = 1080;
constexpr double NumberColumnTwips = 620;
constexpr double AccuracyBarTwips = 1800;

constexpr int GraphPageRecords = 50; // records one page step moves
constexpr int GraphReadRecords = 201; // records one listing reads, the start included
constexpr int GraphMemberSlots = 5; // GraphUserSel(0..4)
constexpr int GraphCourseSetSlots = 4; // GraphSetSel(0..3)
constexpr int SpeedBarLimit = 500; // dashes: 1000 strokes per minute, far past the scale
constexpr int AccuracyBarLimit = 20; // dashes: 100 %
constexpr int ZoomMinimum = 1;
constexpr int ZoomMaximum = 16;

inline const QString GraphHeaderScale = QStringLiteral(
    "    85%  90%  95%  | Speed(ｽﾄﾛｰｸ/分) "
    "-40--------60--------80-------100-------120-------140-------160-------180-------200"
    "-------220-------240-------260-------280-------300--------320-------340-------360"
    "-------380-------400-------420-------440-------460-------480-------500 ");
inline const QString GraphLineEnd = QStringLiteral("\r\n");

// --- Lines and header -----------------------------------------------------------------------

struct GraphColumns {
    bool ShowDate = false;
    bool ShowTime = false;
    bool ShowName = false;
    bool ShowMode = false;
    bool ShowCourse = false;
    bool ShowSpeed = true;
    bool ShowAccuracy = true;
};

// Which records are listed.
struct GraphSelection {
    std::array<bool, GraphMemberSlots> GraphUserSel {};
    std::array<bool, GraphCourseSetSlots> GraphSetSel {};
    bool GraphLimitCourse = true;
    int RecordCourseId = 0; // the current course, for GraphLimitCourse

    bool memberSelected(int memberNo) const;
    bool courseSetSelected(int courseSet) const;
};

// What a line needs besides the record.
struct GraphSources {
    TextWidthFn textWidth;
    CourseNameFn courseName;
    QString FileNameList;
    QStringList UserName; // member names by member number
};

// Fits a trimmed text to a width: characters are dropped from its end until it fits, then
// blanks are added (behind it, or in front of it for fitLeft) until it is at least as wide.
QString fitRight(const QString &text, double widthTwips, const TextWidthFn &textWidth);
QString fitLeft(const QString &text, double widthTwips, const TextWidthFn &textWidth);

// The course set of a course code: 0 for 0..998, 1 for 1001..1998, 2 for 2001..2998; any
// other code counts as set 0 with an empty mode label.
int courseSetOfCode(int courseCode);
QString modeLabelOfCode(int courseCode); // " A ", " K ", " R " or ""

// Correct share in percent; 0 when there are no correct keys.
double graphAccuracy(const TrialRecord &record);

// The practice-file name of a course identity 1000 and above (1000 counts as 1001) from
// FileNameList, as shown: "\amf(b-fox[txt.dat" shows as "b-fox.txt". "" when the list holds
// no such entry.
QString practiceFileCourseName(const QString &fileNameList, int courseId);
// A record's course name: the built-in name below 999, the practice-file name from 1000.
QString recordCourseName(const TrialRecord &record, const GraphSources &sources);

// One line of the chart, ending in CR LF; "" when the member or the course set is not chosen.
QString makeGraphLine(const TrialRecord &record, const GraphColumns &columns,
    const GraphSelection &selection, const GraphSources &sources);

// The column header with the scales, ending in CR LF.
QString makeGraphHeader(const GraphColumns &columns, const TextWidthFn &textWidth);

// --- Reading the history ----------------------------------------------------------------------

// Strok.dat of a records folder (a Windows-style path) as a native path.
QString historyNativePath(const QString &recordsFolder);

struct GraphListing {
    QString GraphText; // the listed lines
    qint64 HistoryCount = 0; // records in Strok.dat
    FileStatus status;
};

// listHistoryPage: lists the records from `start` back to start - 200 (not below record 1)
// that the selection lets through. A start of 0 means the newest record, a start past the end
// is lowered to it, and a negative start lists nothing. A missing or empty file lists nothing.
GraphListing listHistoryPage(const QString &historyNativePath, qint64 start,
    const GraphColumns &columns, const GraphSelection &selection, const GraphSources &sources);

// The font size of the chart for the speed just reached (strokes per minute).
int fontSizeForSpeed(double nowSpeed);

// --- The window's state -------------------------------------------------------------------------

// What the window needs to know each time it is shown.
struct GraphShowing {
    int UserNo = 0;
    platform::CourseSet CourseSet = platform::CourseSet::Alphabet;
    int RecordCourseId = 0;
    double NowSpeed = 0;
    // The font size the member chose last (records/view_settings.h); unset: none yet.
    std::optional<int> ChosenFontPoints;
};

// The chart starts no smaller than this unless the member chose a smaller size: the sizes
// fontSizeForSpeed gives fast typists (2 to 7 points) cannot be read.
inline constexpr int ReadableFontPoints = 9;

enum class GraphColumn { Date, Time, Name, Mode, Course, Speed, Accuracy };

// The progress graph as the window sees it. Column choices last for the whole run; member,
// course-set and course-limit choices are reset every time the window is shown.
class ProgressGraph {
public:
    // historyNativePath: Strok.dat as a native path.
    ProgressGraph(QString historyNativePath, GraphSources sources);

    // Showing the window: only the current member and course set, limited to the current
    // course, first page; the chart font follows the speed.
    void activate(const GraphShowing &showing);

    void setColumn(GraphColumn column, bool shown);
    bool column(GraphColumn column) const;
    // A member's check box (0..3).
    void setMemberSelected(int memberNo, bool selected);
    // A course-set check box (0..2); checking one lifts the limit to the current course.
    void setCourseSetSelected(int courseSet, bool selected);
    // "現在のコースのみ": checking it leaves only the current course set chosen.
    void setLimitCourse(bool limited);

    // Older and newer pages: page p lists from record HistoryCount - 50 * p down; a start of 0
    // lists from the newest record, a start before the oldest lists nothing.
    void pageDown();
    void pageUp();

    void setSources(GraphSources sources);

    const GraphSelection &selection() const { return selection_; }
    const GraphColumns &columns() const { return columns_; }
    int page() const { return page_; }
    bool pageUpEnabled() const { return pageUpEnabled_; }
    int fontSize() const { return fontSize_; }
    const QString &graphText() const { return graphText_; }
    // The chart as shown: the header, a blank line right after showing, and the lines.
    QString chartText() const;
    // The last file status (a read error lists nothing).
    const FileStatus &status() const { return status_; }

private:
    void rebuild(qint64 start);
    void redrawGraph();

    QString historyPath_;
    GraphSources sources_;
    GraphColumns columns_;
    GraphSelection selection_;
    platform::CourseSet currentCourseSet_ = platform::CourseSet::Alphabet;
    int page_ = 0;
    bool pageUpEnabled_ = false;
    bool blankLineUnderHeader_ = false;
    int fontSize_ = 9;
    qint64 historyCount_ = 0;
    QString graphHeader_;
    QString graphText_;
    FileStatus status_;
};

} // namespace keyrova::records
