/*
 * Converts trial records to and from fixed 21-byte blocks and keeps them in two flat files, the
 * trial history and the table of best results. Reading goes from the raw bytes of a file through
 * the decoder into a vector, where the search for best results uses vector positions plus one as
 * record numbers. Those numbers are also write positions: record n starts at byte (n - 1) * 21. A
 * caller therefore looks up the best records first and hands the same structure back for saving,
 * so that the member's old entry is replaced.
 */
#include "records/trial_records.h"

#include "records/file_io.h"
#include "records/trial_rules.h"

#include <QtEndian>

namespace keyrova::records {
namespace {

// Field offsets inside a record.
constexpr int MemberNoAt = 0;
// The fields are packed without padding, so most multi-byte values sit at odd offsets. Each offset
// is the previous one plus that field's size, and the last field ends at 17 + 4 = 21, which must
// stay equal to TrialRecordSize.
constexpr int RecordDateAt = 1;
constexpr int CourseCodeAt = 9;
constexpr int CourseIdAt = 11;
constexpr int CorrectKeysAt = 13;
constexpr int MissKeysAt = 15;
constexpr int SecondsAt = 17;

} // namespace

QByteArray encodeTrialRecord(const TrialRecord &record)
{
    QByteArray bytes(TrialRecordSize, '\0');
    char *out = bytes.data();
    out[MemberNoAt] = char(record.MemberNo);
    // The Qt endian helpers copy bytes, so the unaligned target is allowed. The width written
    // follows the field's type: changing a type in TrialRecord would shift or overwrite its
    // neighbours in the file.
    qToLittleEndian(record.RecordDate, out + RecordDateAt);
    qToLittleEndian(record.CourseCode, out + CourseCodeAt);
    qToLittleEndian(record.CourseId, out + CourseIdAt);
    qToLittleEndian(record.CorrectKeys, out + CorrectKeysAt);
    qToLittleEndian(record.MissKeys, out + MissKeysAt);
    qToLittleEndian(record.Seconds, out + SecondsAt);
    return bytes;
}

TrialRecord decodeTrialRecord(const char *bytes)
{
    TrialRecord record;
    record.MemberNo = std::uint8_t(bytes[MemberNoAt]);
    record.RecordDate = qFromLittleEndian<double>(bytes + RecordDateAt);
    record.CourseCode = qFromLittleEndian<std::int16_t>(bytes + CourseCodeAt);
    record.CourseId = qFromLittleEndian<std::int16_t>(bytes + CourseIdAt);
    record.CorrectKeys = qFromLittleEndian<std::int16_t>(bytes + CorrectKeysAt);
    record.MissKeys = qFromLittleEndian<std::int16_t>(bytes + MissKeysAt);
    record.Seconds = qFromLittleEndian<float>(bytes + SecondsAt);
    return record;
}

FileStatus readTrialRecords(const QString &nativePath, std::vector<TrialRecord> &records)
{
    // Cleared before reading, so a missing file or a failed read leaves an empty list and not the
    // previous contents.
    records.clear();
    QByteArray bytes;
    FileStatus status = fileio::readAll(nativePath, bytes);
    if (status.errorNumber == error::FileNotFound)
        return FileStatus::success();
    if (!status.ok())
        return status;
    // Integer division drops an incomplete tail: 50 bytes give 2 records, and the last 8 bytes are
    // ignored.
    const qsizetype count = bytes.size() / TrialRecordSize;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        records.push_back(decodeTrialRecord(bytes.constData() + i * TrialRecordSize));
    return FileStatus::success();
}

FileStatus readTrialRecords(
    const QString &windowsFolder, const QString &fileName, std::vector<TrialRecord> &records)
{
    return readTrialRecords(fileio::nativeFile(windowsFolder, fileName), records);
}

FileStatus appendTrialRecord(const QString &folder, const TrialRecord &record)
{
    const QString path = fileio::nativeFile(folder, HistoryFileName);
    // Rounding down to whole records keeps every later record aligned: with 50 bytes the new
    // record goes to offset 42, over the tail.
    const qint64 wholeRecords = fileio::fileSize(path) / TrialRecordSize;
    return fileio::writeAt(path, wholeRecords * TrialRecordSize, encodeTrialRecord(record))
        .withMessage(AppendTrialRecordFailedText);
}

bool recordMatchesCourse(const TrialRecord &record, const RecordQuery &query)
{
    // For a course set stored as 2, codes 2001 to 2998 match; 2000 and 2999 do not.
    const int lowest = platform::storedNumber(query.CourseSet) * 1000;
    const int courseId = query.RecordCourseId == 1000 ? 1001 : query.RecordCourseId;
    return record.CourseCode > lowest && record.CourseCode < lowest + 999
        && record.CourseId == courseId;
}

MaxRecords findMaxRecordsIn(const std::vector<TrialRecord> &records, const RecordQuery &query)
{
    MaxRecords best;
    // Both bests start at 0 and need a strictly higher speed, so a record with speed 0 is never
    // chosen and its number stays 0. One record can be both the member's and the course's best.
    float courseBestSpeed = 0;
    float memberBestSpeed = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TrialRecord &record = records[i];
        if (!recordMatchesCourse(record, query))
            continue;
        const float speed = recordSpeed(record);
        const auto recordNo = std::int32_t(i + 1);
        if (speed > memberBestSpeed && record.MemberNo == query.UserNo) {
            memberBestSpeed = speed;
            best.MemberBestRecord = record;
            best.MemberBestRecNo = recordNo;
        }
        if (speed > courseBestSpeed) {
            courseBestSpeed = speed;
            best.CourseBestRecord = record;
            best.CourseBestRecNo = recordNo;
        }
    }
    return best;
}

FileStatus readBestRecords(const QString &folder, const RecordQuery &query, MaxRecords &best)
{
    std::vector<TrialRecord> records;
    const FileStatus status = readTrialRecords(folder, MaxFileName, records);
    // Runs after a failed read too: the list is then empty, so best is reset to zeros and does not
    // keep an earlier course's results.
    best = findMaxRecordsIn(records, query);
    return status;
}

// Does not compare speeds: whatever stands in MemberBestRecord is written, so the caller decides
// beforehand whether it is a new best.
FileStatus saveMaxRecord(const QString &folder, MaxRecords &best)
{
    const QString path = fileio::nativeFile(folder, MaxFileName);
    const qint64 recordCount = fileio::fileSize(path) / TrialRecordSize;
    qint64 target = best.MemberBestRecNo;
    if (recordCount == 0)
        target = 1;
    else if (target <= 0 || target > recordCount)
        target = recordCount + 1; // a number past the end would leave a gap of zero records
    const FileStatus status = fileio::writeAt(
        path, (target - 1) * TrialRecordSize, encodeTrialRecord(best.MemberBestRecord))
                                  .withMessage(SaveMaxRecordFailedText);
    // The number changes only after a successful write. A second save with the same structure then
    // overwrites the record just appended.
    if (status.ok())
        best.MemberBestRecNo = std::int32_t(target);
    return status;
}

} // namespace keyrova::records
