// The drawn chart's series, the history as CSV, and the weak-key figures file.
#include "platform/basic.h"
#include "platform/winpath.h"
#include "records/key_figures.h"
#include "records/progress_chart.h"
#include "tests/support/temp_dir.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace keyrova::records;
namespace platform = keyrova::platform;
using keyrova::testing::TempDir;

namespace {

// The time defaults to noon, so two dates given without one lie a whole number of days apart,
// which keeps a trend per day easy to work out by hand.
double ole(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return keyrova::platform::toOleDate(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
}

TrialRecord trial(int member, double date, int code, int id, int correct, int miss, float sec)
{
    return { std::uint8_t(member), date, std::int16_t(code), std::int16_t(id),
        std::int16_t(correct), std::int16_t(miss), sec };
}

TEST(ChartSeries, PointsBestAndTrendOfOneMemberAndCourse)
{
    // Speeds 100, 130, 120 on days 0, 1, 2 (stored out of order), plus trials the filter drops.
    const std::vector<TrialRecord> history = {
        trial(1, ole(2026, 12, 2), 3, 3, 130, 13, 60), trial(1, ole(2026, 12, 1), 3, 3, 100, 0, 60),
        trial(2, ole(2026, 12, 1), 3, 3, 400, 0, 60), // another member
        trial(1, ole(2026, 12, 3), 3, 3, 120, 6, 60),
        trial(1, ole(2026, 12, 3), 4, 4, 500, 0, 60), // another course
        trial(1, ole(2026, 12, 3), 1003, 3, 500, 0, 60), // same number, kana set
    };
    const ChartSeries series = chartSeries(history, { 1, 0, 3 });
    ASSERT_EQ(series.points.size(), 3u);
    EXPECT_DOUBLE_EQ(series.points[0].speed, 100);
    EXPECT_DOUBLE_EQ(series.points[1].speed, 130);
    EXPECT_DOUBLE_EQ(series.points[1].accuracy, 90);
    EXPECT_EQ(series.bestIndex, 1);
    // Least squares through (0,100), (1,130), (2,120): slope 10 a day through the mean
    // (1, 116.67), so 106.67 at day 0 and 126.67 at day 2.
    EXPECT_NEAR(series.trendSlope, 10.0, 1e-6);
    EXPECT_NEAR(series.trendIntercept, 320.0 / 3, 1e-6);
    EXPECT_NEAR(series.trendAt(series.lastDate), 380.0 / 3, 1e-6);
    EXPECT_TRUE(series.hasTrend);

    // Several courses have no trend line: it would run through different courses.
    const ChartSeries wholeSet = chartSeries(history, { 1, 0, -1 });
    EXPECT_EQ(wholeSet.points.size(), 4u);
    EXPECT_FALSE(wholeSet.hasTrend);
    const ChartSeries everySet = chartSeries(history, { 1, -1, -1 });
    EXPECT_EQ(everySet.points.size(), 5u);
    EXPECT_FALSE(everySet.hasTrend);
    // The course of a set alone (the same number in the kana set is another course).
    EXPECT_TRUE(chartSeries({ history[0], history[1] }, { 1, -1, -1 }).hasTrend);
    EXPECT_FALSE(chartSeries({ history[0], history[5] }, { 1, -1, -1 }).hasTrend);
    EXPECT_EQ(chartSeries(history, { 3, -1, -1 }).bestIndex, -1); // nobody's
}

TEST(ChartSeries, TrialsAtOneMomentHaveAFlatTrendAtTheMean)
{
    // With one shared date the spread of the dates is zero, and the least-squares slope would be 0
    // / 0. The expected result is a slope of 0 and the mean speed, (100 + 200) / 2 = 150.
    const double when = ole(2026, 12, 1);
    const ChartSeries series = chartSeries(
        { trial(0, when, 3, 3, 100, 0, 60), trial(0, when, 3, 3, 200, 0, 60) }, { 0, -1, -1 });
    EXPECT_DOUBLE_EQ(series.trendSlope, 0);
    EXPECT_DOUBLE_EQ(series.trendIntercept, 150);
    EXPECT_EQ(series.bestIndex, 1);
}

TEST(HistoryCsv, MatchesTheExpectedFileByteForByte)
{
    GraphSources sources;
    sources.courseName = [](int set, int no) {
        if (set == 0 && no == 3)
            return QStringLiteral("100 Chr");
        if (set == 1 && no == 1)
            return QStringLiteral("ﾗﾝﾀﾞﾑ ｲﾛﾊ");
        return QString();
    };
    sources.FileNameList = QStringLiteral("\\amf(a,b[txt.dat");
    const std::vector<TrialRecord> history = {
        trial(1, ole(2026, 12, 14, 9, 5, 30), 3, 3, 100, 5, 60),
        trial(1, ole(2026, 12, 15, 18), 9, 1001, 250, 10, 120.5f), // a practice file
        trial(2, ole(2026, 12, 10), 3, 3, 10, 0, 60), // another member
        // Half a second before midnight: rounds into the next day. No time: speed 0.
        trial(1, ole(2026, 12, 1, 23, 59, 59) + 0.6 / 86400, 1001, 1, 0, 0, 0),
    };
    QFile expected(keyrova::testing::sourceDir() + "/tests/records/data/history_expected.csv");
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QByteArray csv = historyCsv(history, 1, sources);
    EXPECT_EQ(csv, expected.readAll()) << csv.toStdString();

    TempDir dir;
    ASSERT_TRUE(saveHistoryCsv(dir.file("history.csv"), csv).ok());
    EXPECT_EQ(dir.read("history.csv"), csv);
    EXPECT_FALSE(saveHistoryCsv(dir.file("missing/history.csv"), csv).ok());
}

// A practice file's name became a CSV field as it stood, so "=A1*9" or "@A1"
// ran as a formula in the spreadsheet that opened the export. Such names are written so that
// the spreadsheet shows them as text; a name with a "-" or "@" inside is left as it is.
TEST(HistoryCsv, ANameASpreadsheetWouldRunAsAFormulaIsWrittenAsText)
{
    GraphSources sources;
    sources.courseName = [](int, int) { return QString(); };
    sources.FileNameList = QStringLiteral(
        "\\amf(=A1*9[txt.dat\\amf(+1[txt.dat\\amf(-2[txt.dat\\amf(@A1[txt.dat\\amf(a-b@c[txt.dat");
    std::vector<TrialRecord> history;
    for (int id = 1001; id <= 1005; ++id)
        history.push_back(trial(0, ole(2026, 12, 1, 9, id - 1000), 9, id, 60, 0, 60));
    const QList<QByteArray> lines = historyCsv(history, 0, sources).split('\n');
    ASSERT_EQ(lines.size(), 7); // the header, five trials, and the empty end
    const char *fields[]
        = { ",\"'=A1*9.txt\",", ",\"'+1.txt\",", ",\"'-2.txt\",", ",\"'@A1.txt\",", ",a-b@c.txt," };
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(lines[i + 1].contains(fields[i])) << lines[i + 1].toStdString();
}

class KeyFiguresFile : public ::testing::Test {
protected:
    QString folder() const { return keyrova::platform::toWindowsPath(dir.path()); }
    TempDir dir;
};

TEST_F(KeyFiguresFile, SavedFiguresReadBackPerMember)
{
    // Each figure is found by course set and key number, and its four numbers are written in this
    // order behind those two.
    KeyFigures figures;
    *figures.mutableFigure(platform::CourseSet::Alphabet, 30) = { 12, 3, 10, 4200 };
    *figures.mutableFigure(platform::CourseSet::Kana, 78) = { 1, 0, 0, 0 };
    *figures.mutableFigure(platform::CourseSet::Romaji, 1) = { 0, 2, 0, 0 };
    ASSERT_TRUE(saveKeyFigures(folder(), 2, figures).ok());
    // The member number is part of the file name, and just the three figures set above get a line.
    // Alphabet, Kana and Romaji are written as 0, 1 and 2.
    EXPECT_EQ(dir.read("KeyFigures2.txt"),
        QByteArray("KeyrovaKeyFigures 1\r\n0 30 12 3 10 4200\r\n1 78 1 0 0 0\r\n2 1 0 2 0 0\r\n"));
    KeyFigures read;
    ASSERT_TRUE(loadKeyFigures(folder(), 2, read).ok());
    EXPECT_EQ(read, figures);
    // The object still holds member 2's figures here. A missing file counts as success and must
    // empty them, or one member would be shown the figures of another.
    ASSERT_TRUE(loadKeyFigures(folder(), 3, read).ok()); // another member: none yet
    EXPECT_EQ(read, KeyFigures {});

    ASSERT_TRUE(clearWeakKeyFigures(folder(), 2).ok());
    EXPECT_FALSE(QFile::exists(dir.file("KeyFigures2.txt")));
    EXPECT_TRUE(clearWeakKeyFigures(folder(), 2).ok()); // nothing left to clear
    // A file that is already gone is fine to clear, but a folder that could not be resolved is an
    // error.
    EXPECT_FALSE(clearWeakKeyFigures(QStringLiteral("NoFound"), 2).ok());
}

// Found by the fuzz target: a line without strokes and misses but with timed strokes was read
// as figures that the next save leaves out (a key without strokes or misses has none), so the
// file read back differently from what was loaded. Such a figure now reads as none, as its
// save writes it; a later line of the key replaces an earlier one as before.
TEST_F(KeyFiguresFile, AFigureWithoutStrokesOrMissesReadsAsNone)
{
    KeyFigures read;
    ASSERT_TRUE(decodeKeyFigures("KeyrovaKeyFigures 1\r\n0 1 3 1 2 900\r\n0 1 0 0 4 1200\r\n"
                                 "0 2 0 0 4 1200\r\n1 3 2 0 1 100\r\n",
        read));
    EXPECT_EQ(read.figure(platform::CourseSet::Alphabet, 1), KeyFigure {});
    EXPECT_EQ(read.figure(platform::CourseSet::Alphabet, 2), KeyFigure {});
    EXPECT_EQ(read.figure(platform::CourseSet::Kana, 3), (KeyFigure { 2, 0, 1, 100 }));
    KeyFigures again;
    ASSERT_TRUE(decodeKeyFigures(encodeKeyFigures(read), again));
    EXPECT_EQ(again, read);
}

TEST_F(KeyFiguresFile, BrokenFileIsSetAsideWithAMessage)
{
    // Key 78 is accepted in the test above, so 79 is the first number out of range. The last two
    // entries are well formed but hold a negative count and one too large for 32 bits.
    const std::vector<QByteArray> broken = {
        "not ours\r\n",
        "KeyrovaKeyFigures 1\r\n0 30 12 3\r\n", // too few numbers
        "KeyrovaKeyFigures 1\r\n0 79 1 0 0 0\r\n", // past the key table
        "KeyrovaKeyFigures 1\r\n3 1 1 0 0 0\r\n", // no such course set
        "KeyrovaKeyFigures 1\r\n0 1 -1 0 0 0\r\n",
        "KeyrovaKeyFigures 1\r\n0 1 99999999999 0 0 0\r\n",
    };
    for (const QByteArray &bytes : broken) {
        dir.write("KeyFigures0.txt", bytes);
        // A figure is set beforehand so that the comparison below shows a failed load empties the
        // object and does not leave old or half-read figures in it.
        KeyFigures read;
        *read.mutableFigure(platform::CourseSet::Alphabet, 1) = { 5, 5, 0, 0 };
        const FileStatus status = loadKeyFigures(folder(), 0, read);
        EXPECT_FALSE(status.ok()) << bytes.toStdString();
        EXPECT_TRUE(status.message.startsWith(BrokenKeyFiguresText));
        EXPECT_EQ(read, KeyFigures {});
        EXPECT_FALSE(QFile::exists(dir.file("KeyFigures0.txt")));
        // The damaged bytes move to the .bad name unchanged. The passes share one folder, so each
        // later pass also shows that an earlier .bad file is replaced.
        EXPECT_EQ(dir.read("KeyFigures0.txt.bad"), bytes);
    }
}

} // namespace
