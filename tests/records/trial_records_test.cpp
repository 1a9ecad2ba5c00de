/*
 * Checks the fixed-size trial records as bytes, in files and in the search for best speeds. One
 * record worked out by hand pins the byte layout; the other tests build files through the encoder
 * itself, so they rest on that first check. Files live in a fresh temporary folder per test or
 * case, while the search runs mostly on plain vectors. Record numbers count from 1, with 0 for
 * none, so record n sits at index n - 1.
 */
#include "platform/basic.h"
#include "platform/winpath.h"
#include "records/trial_records.h"
#include "records/trial_rules.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace keyrova::records;
namespace platform = keyrova::platform;
using keyrova::testing::TempDir;

namespace {

// Member 2, 1 January 2000 18:00, course 2005 (romaji course 5), identity 5, 300 correct,
// 4 misses, 60 seconds.
const QByteArray HandRecord = QByteArray::fromHex("02"
                                                  "00000000d8d5e140" // 36526.75
                                                  "d507" // 2005
                                                  "0500"
                                                  "2c01" // 300
                                                  "0400"
                                                  "00007042"); // 60.0f

// Shorthand for a record with a fixed date and MissKeys left as constructed. The casts narrow
// silently, so arguments must fit: member in 8 bits, the other integers in 16 signed bits.
TrialRecord record(int member, int code, int id, int correct, float seconds)
{
    TrialRecord r;
    r.MemberNo = std::uint8_t(member);
    r.RecordDate = 40000;
    r.CourseCode = std::int16_t(code);
    r.CourseId = std::int16_t(id);
    r.CorrectKeys = std::int16_t(correct);
    r.Seconds = seconds;
    return r;
}

QByteArray fileOf(const std::vector<TrialRecord> &records)
{
    QByteArray bytes;
    for (const TrialRecord &r : records)
        bytes += encodeTrialRecord(r);
    return bytes;
}

QString folderOf(const TempDir &dir)
{
    return keyrova::platform::toWindowsPath(dir.path());
}

} // namespace

TEST(TrialRecord, MatchesTheHandWorkedBytes)
{
    // Must hold before decoding, which gets a bare pointer with no length.
    ASSERT_EQ(HandRecord.size(), TrialRecordSize);
    const TrialRecord r = decodeTrialRecord(HandRecord.constData());
    EXPECT_EQ(r.MemberNo, 2);
    // The date counts days from 30 December 1899, so 36526 is 1 January 2000 and the fraction .75
    // is 18:00.
    EXPECT_EQ(
        keyrova::platform::fromOleDate(r.RecordDate), QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
    EXPECT_EQ(r.CourseCode, 2005);
    EXPECT_EQ(r.CourseId, 5);
    EXPECT_EQ(r.CorrectKeys, 300);
    EXPECT_EQ(r.MissKeys, 4);
    EXPECT_EQ(r.Seconds, 60.0f);
    EXPECT_EQ(recordSpeed(r), 300.0f);
    EXPECT_EQ(encodeTrialRecord(r).toHex(), HandRecord.toHex());
}

TEST(TrialRecord, ReadsWholeRecordsAndAppendsOverAStrayTail)
{
    TempDir dir;
    const TrialRecord a = record(0, 1, 1, 10, 5), b = record(1, 2, 2, 20, 6);
    // Ten bytes are less than one record, so they can't be read as a third one.
    dir.write(QStringLiteral("Strok.dat"), fileOf({ a, b }) + QByteArray(10, '\x7F'));

    std::vector<TrialRecord> records;
    ASSERT_TRUE(readTrialRecords(folderOf(dir), HistoryFileName, records).ok());
    EXPECT_EQ(records, (std::vector<TrialRecord> { a, b }));

    const TrialRecord c = record(2, 3, 3, 30, 7);
    ASSERT_TRUE(appendTrialRecord(folderOf(dir), c).ok());
    // The new record starts right after b, where the stray bytes began. Had it gone after them,
    // every later read would be out of step by ten bytes.
    EXPECT_EQ(dir.read(QStringLiteral("Strok.dat")), fileOf({ a, b, c }));

    // With no history file in the folder, the append has to create it.
    TempDir empty;
    ASSERT_TRUE(appendTrialRecord(folderOf(empty), a).ok());
    EXPECT_EQ(empty.read(QStringLiteral("Strok.dat")), fileOf({ a }));
}

TEST(ReadBestRecords, CountsOnlyTheCourseAndKeepsTheEarlierOfEqualSpeeds)
{
    const std::vector<TrialRecord> file = {
        record(1, 2000, 5, 900, 60), // 1: code at the lower bound does not count
        record(1, 2999, 5, 900, 60), // 2: code at the upper bound does not count
        record(0, 2005, 5, 300, 60), // 3: best of the course (another member)
        record(1, 2005, 5, 200, 60), // 4: member's best
        record(1, 2005, 5, 200, 60), // 5: a tie keeps record 4
        record(1, 2005, 6, 800, 60), // 6: another course identity
        record(1, 2005, 5, 500, 0), // 7: zero seconds: speed 0, no division
        record(1, 1005, 5, 900, 60), // 8: another course set
    };
    const MaxRecords best = findMaxRecordsIn(file, { platform::CourseSet::Romaji, 5, 1 });
    EXPECT_EQ(best.CourseBestRecNo, 3);
    EXPECT_EQ(best.CourseBestRecord, file[2]);
    // Records 4 and 5 are equal in content, so only the number shows which of them won the tie.
    EXPECT_EQ(best.MemberBestRecNo, 4);
    EXPECT_EQ(best.MemberBestRecord, file[3]);
    // Checked directly, since the search result alone shows only that record 7 did not win.
    EXPECT_EQ(recordSpeed(file[6]), 0.0f);
}

TEST(ReadBestRecords, PracticeFile1000MeansIdentity1001AndNoneGivesZeros)
{
    // The record with identity 1000 is the faster one, 100 against 50. Both answers being 2
    // therefore proves that the search looked for 1001 instead.
    const std::vector<TrialRecord> file
        = { record(0, 1003, 1000, 100, 60), record(0, 1003, 1001, 50, 60) };
    const MaxRecords best = findMaxRecordsIn(file, { platform::CourseSet::Kana, 1000, 0 });
    EXPECT_EQ(best.CourseBestRecNo, 2);
    EXPECT_EQ(best.MemberBestRecNo, 2);

    TempDir dir; // no Max.dat at all
    MaxRecords none;
    // A leftover number, to show that a missing file clears the result and still counts as
    // success.
    none.MemberBestRecNo = 7;
    ASSERT_TRUE(readBestRecords(folderOf(dir), { platform::CourseSet::Kana, 3, 0 }, none).ok());
    EXPECT_EQ(none.CourseBestRecNo, 0);
    EXPECT_EQ(none.MemberBestRecNo, 0);
    EXPECT_EQ(none.MemberBestRecord, TrialRecord());
}

TEST(SaveMaxRecord, PlacesTheRecord)
{
    // Its member, course and speed differ from those of the records already there, so a write in
    // the wrong place shows up.
    const TrialRecord newBest = record(3, 2007, 7, 400, 60);
    const struct {
        const char *name;
        int existing;
        int memberBestRecNo;
        int target;
        int countAfter;
    } cases[] = {
        { "empty file takes record 1", 0, 5, 1, 1 },
        { "over the member's record", 3, 2, 2, 3 },
        { "appended when the member has none", 3, 0, 4, 4 },
        { "appended when the number is past the end", 3, 9, 4, 4 },
    };
    for (const auto &c : cases) {
        TempDir dir;
        std::vector<TrialRecord> file;
        for (int i = 0; i < c.existing; ++i)
            file.push_back(record(i, 2001, 1, 10 + i, 60));
        dir.write(QStringLiteral("Max.dat"), fileOf(file));

        MaxRecords best;
        best.MemberBestRecord = newBest;
        best.MemberBestRecNo = c.memberBestRecNo;
        ASSERT_TRUE(saveMaxRecord(folderOf(dir), best).ok()) << c.name;
        // The save writes the number it used back into the caller's struct: 9 with three records
        // on file becomes 4, leaving no gap.
        EXPECT_EQ(best.MemberBestRecNo, c.target) << c.name;

        std::vector<TrialRecord> after;
        ASSERT_TRUE(readTrialRecords(folderOf(dir), MaxFileName, after).ok());
        // Stops the test before the indexing below could run past the end.
        ASSERT_EQ(int(after.size()), c.countAfter) << c.name;
        EXPECT_EQ(after[c.target - 1], newBest) << c.name;
        // The other records must stay untouched. When the new one is appended, target - 1 lies
        // beyond this loop, so all the old ones are compared.
        for (int i = 0; i < c.existing; ++i) {
            if (i != c.target - 1) {
                EXPECT_EQ(after[i], file[i]) << c.name;
            }
        }
    }
}
