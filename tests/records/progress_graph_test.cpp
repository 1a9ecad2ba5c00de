/*
 * Pins down how typing-trial records become a text chart, from a single line up to the paged
 * window. The first tests pass records built by trial() straight to the line, header, fitting and
 * naming functions and compare whole strings. The GraphHistory tests encode records into Strok.dat
 * in a temporary folder, list a page of it, and read the speeds back out of the text. The
 * GraphState tests drive a ProgressGraph over the same file. Most history tests make a record's
 * speed equal its position in the file, so the speeds listed tell which records were chosen and in
 * what order.
 */
#include "platform/basic.h"
#include "platform/winpath.h"
#include "records/progress_graph.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <QRegularExpression>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace keyrova::records;
namespace platform = keyrova::platform;
using keyrova::testing::TempDir;

namespace {

// A fixed-pitch font as the graph is laid out for: half-width characters 90 twips, full-width
// characters 180.
double gothicWidth(const QString &text)
{
    double width = 0;
    for (QChar c : text) {
        // Half-width kana lie above 0x1100 and would otherwise count as full-width. With this
        // exception "10ﾌﾝ" measures 4 x 90 = 360 twips, while "あい" with half as many characters
        // also measures 360.
        const bool halfWidthKana = c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F;
        width += c.unicode() >= 0x1100 && !halfWidthKana ? 180 : 90;
    }
    return width;
}

// Stands in for the built-in course list with just two entries. Other pairs give an empty name,
// which tests on unknown courses rely on.
QString courseNameTable(int courseSet, int courseNo)
{
    if (courseSet == 2 && courseNo == 5)
        return QStringLiteral("IRoHa");
    if (courseSet == 1 && courseNo == 24)
        return QStringLiteral("10ﾌﾝ ﾄｳｶｲﾄﾞｳ");
    return {};
}

GraphSources sources()
{
    GraphSources s;
    s.textWidth = gothicWidth;
    s.courseName = courseNameTable;
    // One string holds both practice files, each entry opened by a backslash. Identity 1001 picks
    // the first and 1002 the second; the shown name is the part after "(", with "[" turned into a
    // dot, so the first reads b-fox.txt.
    s.FileNameList = QStringLiteral("\\amf(b-fox[txt.dat\\ksf(iroha[txt.dat");
    s.UserName = { QStringLiteral("はなこ"), QStringLiteral("Taro"), QString(), QString() };
    return s;
}

// Selects the five member boxes and four course sets with no limit to one course, so a record is
// left out only for a reason the test itself adds.
GraphSelection everyone()
{
    GraphSelection s;
    s.GraphUserSel = { true, true, true, true, true };
    s.GraphSetSel = { true, true, true, true };
    s.GraphLimitCourse = false;
    return s;
}

// The code carries the course set in its thousands (2005 is set 2), while the identity is passed
// separately and may be a practice file number such as 1001. The casts narrow silently, so codes,
// identities and counts must stay within 16 bits, and members within 0 to 255.
TrialRecord trial(int member, int code, int id, int correct, int miss, float seconds)
{
    TrialRecord r;
    r.MemberNo = std::uint8_t(member);
    r.RecordDate = keyrova::platform::toOleDate(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    r.CourseCode = std::int16_t(code);
    r.CourseId = std::int16_t(id);
    r.CorrectKeys = std::int16_t(correct);
    r.MissKeys = std::int16_t(miss);
    r.Seconds = seconds;
    return r;
}

QString dashes(int n)
{
    return QString(n, u'-');
}

QString blanks(int n)
{
    return QString(n, u' ');
}

// The tail is appended as raw bytes after the last whole record, which lets a test end the file in
// the middle of a record.
void writeRecords(
    const TempDir &dir, const std::vector<TrialRecord> &records, const QByteArray &tail = {})
{
    QByteArray bytes;
    for (const TrialRecord &r : records)
        bytes += encodeTrialRecord(r);
    dir.write(QStringLiteral("Strok.dat"), bytes + tail);
}

QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(GraphLineEnd);
    // Text that ends in a line end splits into one empty piece too many, and empty text splits
    // into a single empty piece. Dropping that last piece gives an empty list for an empty
    // listing, and leaves blank lines in the middle alone.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The speed shown at the start of a line with only the speed column.
int speedOf(const QString &line)
{
    return int(line.section(u'|', 0, 0).trimmed().toDouble());
}

} // namespace

// --- Lines --------------------------------------------------------------------------------------

TEST(GraphLine, DefaultColumnsShowSpeedAccuracyAndBothBars)
{
    // 101 strokes a minute: 50.5 dashes round half to even, to 50.
    const TrialRecord r = trial(0, 2005, 5, 101, 6, 60);
    // Accuracy is (correct - miss) / correct: (101 - 6) / 101 = 94.06 percent. Its bar has one
    // dash for each percent above 80, here 14, and blanks up to 20 cells so that the speed bars
    // line up.
    const QString line = makeGraphLine(r, GraphColumns {}, everyone(), sources());
    EXPECT_EQ(line,
        QStringLiteral(" 101.00  94.06") + dashes(14) + blanks(6) + u'|' + dashes(50)
            + QStringLiteral("\r\n"));
}

TEST(GraphLine, EveryColumnInOrder)
{
    // The flags go by position, in the order the columns are printed: the third is the name, the
    // fifth the course, the sixth the speed and the seventh the accuracy. A change in the order of
    // the fields would silently switch other columns in these tests.
    GraphColumns all { true, true, true, true, true, true, true };
    const TrialRecord r = trial(0, 2005, 5, 120, 0, 60);
    EXPECT_EQ(makeGraphLine(r, all, everyone(), sources()),
        QStringLiteral("2024/03/05 14:07  はなこ") + blanks(8) + u' ' + QStringLiteral(" R ")
            + QStringLiteral("IRoHa") + blanks(7) + u' ' + QStringLiteral(" 120.00 100.00")
            + dashes(20) + u'|' + dashes(60) + QStringLiteral("\r\n"));
}

TEST(GraphLine, ColumnsOffLeaveOnlyTheSpeedBar)
{
    GraphColumns none { false, false, false, false, false, false, false };
    // The bar mark stays even with no columns, because it divides the columns from the speed bar:
    // 40 strokes a minute give 20 dashes after it.
    EXPECT_EQ(makeGraphLine(trial(1, 5, 5, 40, 0, 60), none, everyone(), sources()),
        u'|' + dashes(20) + QStringLiteral("\r\n"));
}

TEST(GraphLine, ZeroCorrectKeysShowZeroAccuracyAndNoBar)
{
    // Accuracy divides by the correct keys, so zero of them needs its own answer: 0.00 rather than
    // a division by zero, whatever the number of misses.
    EXPECT_EQ(makeGraphLine(trial(0, 5, 5, 0, 7, 30), GraphColumns {}, everyone(), sources()),
        QStringLiteral("   0.00   0.00") + blanks(20) + QStringLiteral("|\r\n"));
}

TEST(GraphLine, AccuracyBarStartsAtEightyOnePercent)
{
    struct Case {
        int correct, miss;
        QString shown;
        int dashes;
    };
    const Case cases[] = {
        { 100, 20, QStringLiteral("  80.00"), 0 }, { 1000, 191, QStringLiteral("  80.90"), 0 },
        { 100, 19, QStringLiteral("  81.00"), 1 },
        { 200, 5, QStringLiteral("  97.50"), 18 }, // 17.5 rounds to even
        { 100, -30, QStringLiteral(" 130.00"), 20 }, // a foreign record never overruns the scale
        { 10, 25, QStringLiteral(" -150.0"), 0 }, // seven characters do not fit: cut
    };
    GraphColumns accuracyOnly { false, false, false, false, false, false, true };
    for (const Case &c : cases) {
        const QString line = makeGraphLine(
            trial(0, 5, 5, c.correct, c.miss, 60), accuracyOnly, everyone(), sources());
        // The bar field is 20 cells wide at any length, so the blanks shrink as the dashes grow.
        // Accuracy 81.00 gives 1 dash and 19 blanks; 80.90 is still below the first step and gives
        // 20 blanks.
        const QString bar = c.dashes ? dashes(c.dashes) + blanks(20 - c.dashes) : blanks(20);
        EXPECT_EQ(line.section(u'|', 0, 0), c.shown + bar) << c.correct << " " << c.miss;
    }
}

TEST(GraphLine, ZeroOrForeignDurationsGiveSpeedZeroNotGarbage)
{
    // Zero would divide by zero, a negative time would give a negative speed, and NaN would spread
    // into the text. Accuracy does not depend on the time, so it stays at 100.00 with its full
    // bar.
    for (float seconds : { 0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(),
             std::numeric_limits<float>::infinity() }) {
        const QString line = makeGraphLine(
            trial(0, 5, 5, 300, 0, seconds), GraphColumns {}, everyone(), sources());
        EXPECT_EQ(line, QStringLiteral("   0.00 100.00") + dashes(20) + QStringLiteral("|\r\n"))
            << seconds;
    }
    // Thousands of strokes in a blink: the bar stops at 1000 strokes a minute.
    const QString fast
        = makeGraphLine(trial(0, 5, 5, 32000, 0, 0.01f), GraphColumns {}, everyone(), sources());
    // The part after the bar mark still holds the two characters of the line end, hence the 2.
    // Here 32000 strokes in 0.01 seconds come to 192 million a minute, far past the limit.
    EXPECT_EQ(fast.section(u'|', 1).size(), SpeedBarLimit + 2);
}

// Damaged records found by fuzzing and probing (21 raw bytes each), all far past the speed
// scale: each gives a line with a full speed bar (the sanitizer build checks the conversions).
TEST(GraphLine, DamagedRecordsGiveBoundedLines)
{
    const char *const records[] = {
        // 4369 strokes in about 1e-28 seconds: a speed far beyond any integer.
        "00000000000010f90000"
        "1111111111111111111111",
    };
    for (const char *hex : records) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        // The decoder gets a bare pointer with no length, so the size must be right before the
        // call; a short hex string would make it read past the array.
        ASSERT_EQ(bytes.size(), TrialRecordSize) << hex;
        const QString line = makeGraphLine(
            decodeTrialRecord(bytes.constData()), GraphColumns {}, everyone(), sources());
        EXPECT_TRUE(line.endsWith(GraphLineEnd)) << hex;
        EXPECT_EQ(line.section(u'|', 1).size(), SpeedBarLimit + 2) << hex; // a full speed bar
    }
}

TEST(GraphLine, UnchosenMemberOrCourseSetGivesNoLine)
{
    // Each of the next two records fails just one check: the first has the unchecked member 1 in
    // the checked set 0, the second the checked member 0 in the unchecked set 2.
    GraphSelection selection = everyone();
    selection.GraphUserSel[1] = false;
    selection.GraphSetSel[2] = false;
    EXPECT_EQ(makeGraphLine(trial(1, 5, 5, 60, 0, 60), {}, selection, sources()), QString());
    EXPECT_EQ(makeGraphLine(trial(0, 2005, 5, 60, 0, 60), {}, selection, sources()), QString());
    // Member numbers without a check box, and codes outside every set (counted as set 0).
    for (int member : { 5, 7, 255 })
        EXPECT_EQ(
            makeGraphLine(trial(member, 5, 5, 60, 0, 60), {}, everyone(), sources()), QString());
    EXPECT_NE(makeGraphLine(trial(0, 3500, 5, 60, 0, 60), {}, selection, sources()), QString());
}

TEST(GraphLine, NameAndCourseAreCutToTheirColumns)
{
    GraphSources s = sources();
    s.UserName[0] = QStringLiteral("ながいながいなまえ"); // 9 full-width: 1620 twips
    GraphColumns nameAndCourse { false, false, true, false, true, false, false };
    // Six full-width characters take 1080 twips and are kept; a seventh would make 1260, more than
    // the column holds. Blanks then fill the rest. The course name is exactly 12 half-width cells
    // and fits uncut.
    const QString line = makeGraphLine(trial(0, 1024, 24, 60, 0, 60), nameAndCourse, everyone(), s);
    EXPECT_EQ(line,
        QStringLiteral(" ながいながい   ") + QStringLiteral("10ﾌﾝ ﾄｳｶｲﾄﾞｳ ") + u'|' + dashes(30)
            + QStringLiteral("\r\n"));
}

TEST(GraphLine, ModeLabelsByCourseCode)
{
    // The values sit on both sides of each edge. A set's label covers the codes strictly between
    // its thousands: 1001 and 1998 give K, while 1000 and 999 give no label at all.
    const std::pair<int, QString> cases[]
        = { { 0, QStringLiteral(" A ") }, { 998, QStringLiteral(" A ") }, { 999, QString() },
              { 1000, QString() }, { 1001, QStringLiteral(" K ") }, { 1998, QStringLiteral(" K ") },
              { 2001, QStringLiteral(" R ") }, { 2998, QStringLiteral(" R ") }, { 2999, QString() },
              { -4, QString() } };
    for (const auto &[code, label] : cases)
        EXPECT_EQ(modeLabelOfCode(code), label) << code;
}

TEST(GraphHeader, ColumnsAndScale)
{
    EXPECT_EQ(makeGraphHeader(GraphColumns {}, gothicWidth),
        QStringLiteral(" Speed  ｾｲｶｲﾘﾂ") + GraphHeaderScale + QStringLiteral("\r\n"));
    GraphColumns all { true, true, true, true, true, true, true };
    EXPECT_EQ(makeGraphHeader(all, gothicWidth),
        QStringLiteral("   day     time   name") + blanks(10) + QStringLiteral("  C couse")
            + blanks(7) + QStringLiteral("  Speed  ｾｲｶｲﾘﾂ") + GraphHeaderScale
            + QStringLiteral("\r\n"));
    // The scale: one dash per two strokes, so a bar of 20 ends under the "40" (in cells).
    const QString toForty
        = GraphHeaderScale.left(GraphHeaderScale.indexOf(QStringLiteral("-40")) + 3);
    // The cut includes the bar mark itself, so the difference of the widths covers only what
    // follows it, up to the end of "-40": 20 cells of 90 twips, the length of the bar for 40
    // strokes a minute.
    const QString toBar = GraphHeaderScale.left(GraphHeaderScale.indexOf(u'|') + 1);
    EXPECT_EQ(gothicWidth(toForty) - gothicWidth(toBar), 20 * 90);
}

TEST(GraphFit, PadsAndCutsByMeasuredWidth)
{
    // The text is trimmed, cut while it is wider than the limit, then padded until it reaches the
    // limit, so the result may end up to one blank past it. "ab" is 180 twips; three blanks bring
    // it to 450 for a limit of 400. "あいう" at 540 loses one character, falls to 360, and one blank
    // makes 450.
    EXPECT_EQ(fitRight(QStringLiteral("  ab  "), 400, gothicWidth), QStringLiteral("ab   "));
    EXPECT_EQ(fitLeft(QStringLiteral("7.50"), 620, gothicWidth), QStringLiteral("   7.50"));
    EXPECT_EQ(fitRight(QStringLiteral("あいう"), 400, gothicWidth), QStringLiteral("あい "));
    EXPECT_EQ(fitRight(QString(), 0, gothicWidth), QString());
    // A font without widths must not loop for ever.
    EXPECT_EQ(fitRight(QStringLiteral("x"), 100, [](const QString &) { return 0.0; }),
        QStringLiteral("x"));
}

TEST(GraphCourseName, BuiltInAndPracticeFiles)
{
    const GraphSources s = sources();
    EXPECT_EQ(recordCourseName(trial(0, 2005, 5, 1, 0, 1), s), QStringLiteral("IRoHa"));
    EXPECT_EQ(recordCourseName(trial(0, 31, 1001, 1, 0, 1), s), QStringLiteral("b-fox.txt"));
    // Identity 1000 means the first practice file just as 1001 does, so the two share a name. The
    // list has two entries, which makes 1003 the first identity past its end.
    EXPECT_EQ(recordCourseName(trial(0, 31, 1000, 1, 0, 1), s), QStringLiteral("b-fox.txt"));
    EXPECT_EQ(recordCourseName(trial(0, 1031, 1002, 1, 0, 1), s), QStringLiteral("iroha.txt"));
    // Identities the list does not hold, and ones that are not course numbers.
    for (int id : { 1003, 32700, 999, -3 })
        EXPECT_EQ(recordCourseName(trial(0, 31, id, 1, 0, 1), s), QString()) << id;
}

TEST(GraphCourseName, PracticeFileNamesAreCutTo19Characters)
{
    const QString list = QStringLiteral("\\rmf(averylongname[txt.dat\\kstest.dat\\plain");
    // The 19 characters count from the backslash: "\\rmf(" takes 5, the name 13 and "[" the last
    // one, which becomes the final dot, so the extension is lost. Entries without the "(" form
    // come back as they stand, backslash included.
    EXPECT_EQ(practiceFileCourseName(list, 1001), QStringLiteral("averylongname."));
    EXPECT_EQ(practiceFileCourseName(list, 1002), QStringLiteral("\\kstest.dat"));
    EXPECT_EQ(practiceFileCourseName(list, 1003), QStringLiteral("\\plain"));
    EXPECT_EQ(practiceFileCourseName(QString(), 1001), QString());
}

TEST(GraphFontSize, FollowsTheSpeed)
{
    // The speed is rounded before it is compared: 59.4 becomes 59 and stays at 10 points, 59.5
    // becomes 60 and drops to 7. The other pairs stand at the steps 100, 140, 180, 220 and 290,
    // and a negative speed counts as slow.
    const std::pair<double, int> cases[] = { { 0, 10 }, { 59.4, 10 }, { 59.5, 7 }, { 60.5, 7 },
        { 99, 7 }, { 100, 6 }, { 139, 6 }, { 140, 5 }, { 180, 4 }, { 219, 4 }, { 220, 3 },
        { 289, 3 }, { 290, 2 }, { 1000, 2 }, { -5, 10 } };
    for (const auto &[speed, size] : cases)
        EXPECT_EQ(fontSizeForSpeed(speed), size) << speed;
}

// --- Reading the history ----------------------------------------------------------------------

class GraphHistory : public ::testing::Test {
protected:
    // Must name the same file that writeRecords() writes; otherwise the listings would look at a
    // missing file and come out empty.
    QString historyPath() const { return dir.file(QStringLiteral("Strok.dat")); }
    // Records 1..count of member 0, course 5 of set 0, record i typed at i strokes a minute.
    void writeNumbered(int count)
    {
        std::vector<TrialRecord> records;
        // With i correct keys in 60 seconds the speed is i, so a listed speed of 300 can only be
        // record 300.
        for (int i = 1; i <= count; ++i)
            records.push_back(trial(0, 5, 5, i, 0, 60));
        writeRecords(dir, records);
    }
    std::vector<int> listedSpeeds(const QString &text) const
    {
        std::vector<int> speeds;
        for (const QString &line : linesOf(text))
            speeds.push_back(speedOf(line));
        return speeds;
    }
    static GraphColumns speedOnly() { return { false, false, false, false, false, true, false }; }

    TempDir dir;
};

TEST_F(GraphHistory, EmptyOrMissingFileListsNothing)
{
    // Nothing has been written yet, so this first call meets a missing file; the second meets one
    // of zero bytes. Neither counts as an error.
    EXPECT_EQ(listHistoryPage(historyPath(), 0, {}, everyone(), sources()).GraphText, QString());
    dir.write(QStringLiteral("Strok.dat"), {});
    const GraphListing listing = listHistoryPage(historyPath(), 0, {}, everyone(), sources());
    EXPECT_EQ(listing.GraphText, QString());
    EXPECT_EQ(listing.HistoryCount, 0);
    EXPECT_TRUE(listing.status.ok());
}

TEST_F(GraphHistory, ListsUpTo201RecordsNewestFirst)
{
    writeNumbered(500);
    const GraphListing listing
        = listHistoryPage(historyPath(), 0, speedOnly(), everyone(), sources());
    EXPECT_EQ(listing.HistoryCount, 500);
    const std::vector<int> speeds = listedSpeeds(listing.GraphText);
    // Stops the test here if the size is wrong, since front() and back() on an empty vector are
    // undefined. A page holds the start record and the 200 before it: 500 down to 300.
    ASSERT_EQ(speeds.size(), 201u);
    EXPECT_EQ(speeds.front(), 500);
    EXPECT_EQ(speeds.back(), 300);
    // A start past the end is lowered to the newest; a start near the oldest stops at record 1.
    EXPECT_EQ(
        listedSpeeds(
            listHistoryPage(historyPath(), 9999, speedOnly(), everyone(), sources()).GraphText)
            .front(),
        500);
    EXPECT_EQ(listedSpeeds(
                  listHistoryPage(historyPath(), 3, speedOnly(), everyone(), sources()).GraphText),
        (std::vector<int> { 3, 2, 1 }));
    // A start of 0 stands for the newest record, but a negative one lists nothing. The paging
    // tests depend on this difference.
    EXPECT_EQ(listHistoryPage(historyPath(), -50, speedOnly(), everyone(), sources()).GraphText,
        QString());
}

TEST_F(GraphHistory, UncheckedMemberIsNeverListed)
{
    std::vector<TrialRecord> records;
    for (int i = 0; i < 40; ++i)
        records.push_back(trial(i % 4, 5 + 1000 * (i % 3), 5 + i % 2, 60 + i, 0, 60));
    records.push_back(trial(9, 5, 5, 60, 0, 60)); // no such member
    writeRecords(dir, records);
    GraphSelection selection = everyone();
    selection.GraphUserSel = { true, false, true, true, true };
    GraphColumns withNames { false, false, true, false, false, true, false };
    const QString text
        = listHistoryPage(historyPath(), 0, withNames, selection, sources()).GraphText;
    // Of the 40 records ten belong to each of the members 0 to 3. Without member 1 there are 30
    // left, and the record of member 9 adds none.
    EXPECT_EQ(linesOf(text).size(), 30u);
    EXPECT_FALSE(text.contains(QStringLiteral("Taro")));
}

TEST_F(GraphHistory, CurrentCourseOnlyMatchesTheCourseIdentity)
{
    writeRecords(dir,
        { trial(0, 5, 5, 10, 0, 60), trial(0, 7, 7, 20, 0, 60), trial(0, 31, 1001, 30, 0, 60),
            trial(0, 1005, 5, 40, 0, 60) });
    // Set and identity must both match. The record at speed 40 has the wanted identity 5 but code
    // 1005, which puts it in set 1, so only the one at speed 10 is listed.
    GraphSelection selection = everyone();
    selection.GraphSetSel = { true, false, false, false };
    selection.GraphLimitCourse = true;
    selection.RecordCourseId = 5;
    EXPECT_EQ(listedSpeeds(
                  listHistoryPage(historyPath(), 0, speedOnly(), selection, sources()).GraphText),
        std::vector<int> { 10 });
    selection.RecordCourseId = 1000; // stands for the first practice file
    EXPECT_EQ(listedSpeeds(
                  listHistoryPage(historyPath(), 0, speedOnly(), selection, sources()).GraphText),
        std::vector<int> { 30 });
}

TEST_F(GraphHistory, TruncatedOrForeignFileGivesOnlyWellFormedLines)
{
    // Three whole records and a stray tail of 10 bytes.
    writeRecords(dir,
        { trial(0, 5, 5, 10, 0, 60), trial(0, 5, 5, 20, 0, 0), trial(0, 5, 5, 30, 0, 60) },
        QByteArray(10, '\x7f'));
    GraphListing listing = listHistoryPage(historyPath(), 0, speedOnly(), everyone(), sources());
    // The file is 3 x 21 + 10 = 73 bytes, and the count takes whole records only. The zero-second
    // record still counts and gets a line, with speed 0.
    EXPECT_EQ(listing.HistoryCount, 3);
    EXPECT_EQ(listedSpeeds(listing.GraphText), (std::vector<int> { 30, 0, 10 }));

    // Bytes of another program: every listed line keeps the shape of a graph line.
    QByteArray foreign;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The length, 21
    // x 300 + 5, leaves an incomplete record at the end.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 21 * 300 + 5; ++i) {
        seed = seed * 1664525u + 1013904223u;
        foreign.append(char(seed >> 24));
    }
    // The member number is the first byte of a record, so each 21st byte is set to a value from 0
    // to 3. Left random, most would name members without a check box, and few lines would be made
    // to test.
    for (int i = 0; i < foreign.size(); i += 21)
        foreign[i] = char(i % 4); // let the members pass so that lines are made
    dir.write(QStringLiteral("Strok.dat"), foreign);
    GraphColumns all { true, true, true, true, true, true, true };
    listing = listHistoryPage(historyPath(), 0, all, everyone(), sources());
    const QStringList lines = linesOf(listing.GraphText);
    EXPECT_FALSE(lines.isEmpty());
    // The date and time classes accept blanks, and the mode label is optional because many codes
    // have none. The end is strict: two numbers, exactly 20 cells of accuracy bar, the bar mark,
    // then nothing but dashes.
    const QRegularExpression shape(QStringLiteral(
        R"(^[ 0-9/:]{10} [ 0-9:]{5}  .* (?: [AKR] )?.* +-?[0-9.]+ +-?[0-9.]+[- ]{20}\|-*$)"));
    for (const QString &line : lines) {
        EXPECT_TRUE(shape.match(line).hasMatch()) << line.toStdString();
        // None of the member, course or file names used here contains these letters, so a match
        // can only come from a number that was not finite.
        EXPECT_FALSE(line.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        EXPECT_FALSE(line.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    }
}

TEST_F(GraphHistory, HundredThousandRecordsListOnlyTheNewest)
{
    std::vector<TrialRecord> records;
    // The remainder keeps the stroke count inside 16 bits. The newest record then shows 100000 %
    // 30000 = 10000, and the last of the 201, record 99800, shows 9800.
    for (int i = 1; i <= 100000; ++i)
        records.push_back(trial(0, 5, 5, i % 30000, 0, 60));
    writeRecords(dir, records);
    const GraphListing listing
        = listHistoryPage(historyPath(), 0, speedOnly(), everyone(), sources());
    EXPECT_EQ(listing.HistoryCount, 100000); // past a 16-bit count
    const std::vector<int> speeds = listedSpeeds(listing.GraphText);
    ASSERT_EQ(speeds.size(), 201u);
    EXPECT_EQ(speeds.front(), 100000 % 30000);
    EXPECT_EQ(speeds.back(), 99800 % 30000);
}

// --- The window's state -----------------------------------------------------------------------

class GraphState : public GraphHistory {
protected:
    // Built from historyPath(), which needs the temporary folder. That works because dir belongs
    // to the base class and is constructed before this member.
    ProgressGraph graph { historyPath(), sources() };
};

TEST_F(GraphState, PagingOver500Records)
{
    writeNumbered(500);
    // The accuracy column is on by default and would keep speedOf() from reading the lines.
    graph.setColumn(GraphColumn::Accuracy, false);
    graph.activate({ 0, platform::CourseSet::Alphabet, 5, 100 });
    EXPECT_FALSE(graph.pageUpEnabled());
    // Gives the newest and oldest speed on the page, with (0, 0) for an empty page, where front()
    // and back() must not be called.
    auto range = [&] {
        const std::vector<int> speeds = listedSpeeds(graph.graphText());
        return speeds.empty() ? std::pair(0, 0) : std::pair(speeds.front(), speeds.back());
    };
    EXPECT_EQ(range(), std::pair(500, 300));
    graph.pageDown();
    EXPECT_TRUE(graph.pageUpEnabled());
    EXPECT_EQ(range(), std::pair(450, 250));
    // Each page starts 50 records before the last one while listing up to 201, so pages overlap.
    // Eight more steps lead to page 9, which starts at 500 - 9 x 50 = 50 and stops at record 1.
    for (int p = 2; p <= 9; ++p)
        graph.pageDown();
    EXPECT_EQ(range(), std::pair(50, 1));
    graph.pageDown(); // page 10 starts at 0, which means the newest record
    EXPECT_EQ(range(), std::pair(500, 300));
    graph.pageDown(); // page 11 starts before the oldest record: nothing
    EXPECT_EQ(range(), std::pair(0, 0));
    graph.pageUp(); // page 10 again
    EXPECT_EQ(graph.page(), 10);
    EXPECT_EQ(range(), std::pair(500, 300));
    EXPECT_TRUE(graph.pageUpEnabled());
    while (graph.page() > 1)
        graph.pageUp();
    EXPECT_EQ(range(), std::pair(450, 250));
    graph.pageUp();
    EXPECT_EQ(range(), std::pair(500, 300));
    EXPECT_FALSE(graph.pageUpEnabled());
}

TEST_F(GraphState, PagingUpPastTheOldestReturnsToTheNewest)
{
    writeNumbered(30);
    graph.setColumn(GraphColumn::Accuracy, false);
    graph.activate({ 0, platform::CourseSet::Alphabet, 5, 100 });
    graph.pageDown();
    graph.pageDown();
    // Page 2 starts at 30 - 100 = -70, and page 1 would start at 30 - 50 = -20, still before the
    // oldest record, so the step goes straight to page 0. A start of exactly 0 does not trigger
    // this: with 500 records, page 10 is kept.
    graph.pageUp(); // page 1 would start at record -20
    EXPECT_EQ(graph.page(), 0);
    EXPECT_FALSE(graph.pageUpEnabled());
    EXPECT_EQ(listedSpeeds(graph.graphText()).front(), 30);
}

TEST_F(GraphState, ShowingResetsTheChoicesButKeepsTheColumns)
{
    writeRecords(dir, { trial(1, 1005, 5, 10, 0, 60) });
    graph.setColumn(GraphColumn::Date, true);
    // These two choices are made before the window is shown and must not survive it: activate()
    // selects only the current member 1 and the current set 1, and turns the course limit back on.
    graph.setMemberSelected(3, true);
    graph.setCourseSetSelected(2, true);
    graph.activate({ 1, platform::CourseSet::Kana, 5, 150 });
    EXPECT_TRUE(graph.columns().ShowDate);
    EXPECT_THAT(
        graph.selection().GraphUserSel, ::testing::ElementsAre(false, true, false, false, false));
    EXPECT_THAT(graph.selection().GraphSetSel, ::testing::ElementsAre(false, true, false, false));
    EXPECT_TRUE(graph.selection().GraphLimitCourse);
    EXPECT_EQ(graph.fontSize(), ReadableFontPoints); // 5 points by the speed: too small to read
    // The header, a blank line, then the record.
    EXPECT_EQ(linesOf(graph.chartText()).size(), 3u);
    EXPECT_EQ(linesOf(graph.chartText())[1], QString());
}

TEST_F(GraphState, CourseSetAndLimitBoxesWorkTogether)
{
    writeRecords(dir,
        { trial(0, 5, 5, 10, 0, 60), trial(0, 1007, 7, 20, 0, 60), trial(0, 2005, 5, 30, 0, 60) });
    graph.setColumn(GraphColumn::Accuracy, false);
    graph.activate({ 0, platform::CourseSet::Alphabet, 5, 10 });
    EXPECT_EQ(listedSpeeds(graph.graphText()), std::vector<int> { 10 });
    // The limit would hide the set 1 record even with its box checked, because that record has
    // course 7 and the current course is 5. Choosing a set therefore has to lift the limit.
    graph.setCourseSetSelected(1, true); // lifts the limit to the current course
    EXPECT_FALSE(graph.selection().GraphLimitCourse);
    EXPECT_EQ(listedSpeeds(graph.graphText()), (std::vector<int> { 20, 10 }));
    graph.setCourseSetSelected(2, true);
    EXPECT_EQ(listedSpeeds(graph.graphText()), (std::vector<int> { 30, 20, 10 }));
    // The reverse also holds: the limit clears the boxes of the other sets, so the two added above
    // are gone and only the current set 0 stays checked.
    graph.setLimitCourse(true); // back to the current course set and course
    EXPECT_THAT(graph.selection().GraphSetSel, ::testing::ElementsAre(true, false, false, false));
    EXPECT_EQ(listedSpeeds(graph.graphText()), std::vector<int> { 10 });
    // With the only chosen member unchecked no record passes, and the text is empty rather than a
    // line of blanks.
    graph.setMemberSelected(0, false);
    EXPECT_EQ(graph.graphText(), QString());
}
