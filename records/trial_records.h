#pragma once
// Strok.dat (one record per finished trial) and Max.dat (each member's best per course): files
// of packed 21-byte little-endian records, numbered from 1. A file whose length is not a
// multiple of 21 holds as many records as fit whole; the next append overwrites the stray tail.
#include "platform/course_set.h"
#include "records/file_status.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace keyrova::records {

inline const QString HistoryFileName = QStringLiteral("\\Strok.dat");
inline const QString MaxFileName = QStringLiteral("\\Max.dat");

constexpr int TrialRecordSize = 21;

struct TrialRecord {
    std::uint8_t MemberNo = 0;
    double RecordDate = 0; // OLE Automation date
    std::int16_t CourseCode = 0; // CourseSet * 1000 + CourseNo
    std::int16_t CourseId = 0;
    std::int16_t CorrectKeys = 0;
    std::int16_t MissKeys = 0;
    float Seconds = 0;

    bool operator==(const TrialRecord &) const = default;
};

QByteArray encodeTrialRecord(const TrialRecord &record);
// `bytes` must hold at least TrialRecordSize bytes.
TrialRecord decodeTrialRecord(const char *bytes);

// All whole records of a record file (a missing file has none).
FileStatus readTrialRecords(const QString &nativePath, std::vector<TrialRecord> &records);
FileStatus readTrialRecords(
    const QString &windowsFolder, const QString &fileName, std::vector<TrialRecord> &records);

// Appends `record` to Strok.dat in the folder, as record (length / 21) + 1. Failure message:
// AppendTrialRecordFailedText.
FileStatus appendTrialRecord(const QString &recordsFolder, const TrialRecord &record);

// The course whose best records are looked up.
struct RecordQuery {
    platform::CourseSet CourseSet = platform::CourseSet::Alphabet;
    int RecordCourseId = 0;
    int UserNo = 0;
};

// The best records of a course. Record numbers are 1-based, 0 = none (record then all zero).
struct MaxRecords {
    TrialRecord CourseBestRecord;
    TrialRecord MemberBestRecord;
    std::int32_t CourseBestRecNo = 0;
    std::int32_t MemberBestRecNo = 0;
};

// Does a Max.dat record belong to the queried course? The course code must lie strictly
// between CourseSet * 1000 and CourseSet * 1000 + 999, and the identity must match
// (a RecordCourseId of 1000 stands for 1001).
bool recordMatchesCourse(const TrialRecord &record, const RecordQuery &query);

// Scans records for the best speed of the course overall and of the member; ties keep the
// earlier record.
MaxRecords findMaxRecordsIn(const std::vector<TrialRecord> &records, const RecordQuery &query);

// Reads Max.dat in the folder and finds the best records (a missing file has none).
FileStatus readBestRecords(
    const QString &recordsFolder, const RecordQuery &query, MaxRecords &best);

// Writes best.MemberBestRecord into Max.dat: record 1 of an empty file, over record
// MemberBestRecNo, or appended when the member has none (or the number points past the end);
// MemberBestRecNo is updated to the record written. Failure message: SaveMaxRecordFailedText.
FileStatus saveMaxRecord(const QString &recordsFolder, MaxRecords &best);

} // namespace keyrova::records
